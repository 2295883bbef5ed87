#pragma once
// Constants of the two text scramblers. The defaults live here and only here;
// a deployment may override them from an ini section, for example
//   [Scrambler]
//   Seed=24671  Multiplier=52845  Addend=22719
//   SeedOffset=29713  SeedAddend=17389  SeedFiller=...
// Both directions must use the same values, and values already stored (ini
// files, proxy-client passwords) stay readable only with the values they were
// written with.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pravex {

class IniFile;

struct TextScramblerKeys {
    std::uint16_t seed;
    std::uint16_t multiplier;
    std::uint16_t addend;
};

struct SeedScramblerKeys {
    std::uint16_t offset;  // multiplier = start value + offset
    std::uint16_t addend;
    QByteArray filler;     // result of a descramble that cannot be converted
};

struct ScramblerSettings {
    TextScramblerKeys text;
    SeedScramblerKeys seeded;

    static ScramblerSettings defaults();
    // Defaults overridden by the keys present in `section` of `ini`.
    static ScramblerSettings fromIni(const IniFile& ini, const QString& section = QStringLiteral("Scrambler"));

    // Process-wide settings used by TToolKit's scramble operations; install
    // once at start-up. Safe from any thread.
    static ScramblerSettings current();
    static void install(const ScramblerSettings& settings);
};

}  // namespace pravex
