/*
 * Keeps one process-wide ScramblerSettings behind a mutex, built on first use from the compiled
 * defaults. fromIni starts from those defaults and replaces only the values a section supplies.
 * install swaps the whole set at once, so current() returns either the old set or the new one,
 * never a mix.
 */
#include "base/ScramblerSettings.h"

#include <mutex>

#include "base/Gbk.h"
#include "base/IniFile.h"

namespace pravex {

namespace {

constexpr TextScramblerKeys kTextDefaults{24671, 52845, 22719};
constexpr std::uint16_t kSeedOffset = 29713;
constexpr std::uint16_t kSeedAddend = 17389;
constexpr char kSeedFiller[] = "!#$%&()*+,-./:;<=>?@[]^_{|}";
static_assert(sizeof kSeedFiller - 1 == 27, "the filler text has 27 punctuation characters");

std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

ScramblerSettings& installed() {
    static ScramblerSettings s = ScramblerSettings::defaults();
    return s;
}

// A value outside 0..65535, such as -1 or 70000, falls back to the default instead of being cut to
// 16 bits; a missing or non-numeric key already gives the default through readInteger.
std::uint16_t readWord(const IniFile& ini, const QString& section, const QString& key, std::uint16_t def) {
    const int v = ini.readInteger(section, key, def);
    return v >= 0 && v <= 0xFFFF ? std::uint16_t(v) : def;
}

}  // namespace

ScramblerSettings ScramblerSettings::defaults() {
    return ScramblerSettings{kTextDefaults, SeedScramblerKeys{kSeedOffset, kSeedAddend, QByteArray(kSeedFiller)}};
}

ScramblerSettings ScramblerSettings::fromIni(const IniFile& ini, const QString& section) {
    ScramblerSettings s = defaults();
    s.text.seed = readWord(ini, section, QStringLiteral("Seed"), s.text.seed);
    s.text.multiplier = readWord(ini, section, QStringLiteral("Multiplier"), s.text.multiplier);
    s.text.addend = readWord(ini, section, QStringLiteral("Addend"), s.text.addend);
    s.seeded.offset = readWord(ini, section, QStringLiteral("SeedOffset"), s.seeded.offset);
    s.seeded.addend = readWord(ini, section, QStringLiteral("SeedAddend"), s.seeded.addend);
    // An empty or missing SeedFiller keeps the default filler; otherwise its text is stored as GBK
    // bytes, the form decodeBytes returns it in.
    const QString filler = ini.readString(section, QStringLiteral("SeedFiller"));
    if (!filler.isEmpty()) s.seeded.filler = toGbk(filler);
    return s;
}

ScramblerSettings ScramblerSettings::current() {
    std::lock_guard lock(settingsMutex());
    return installed();
}

void ScramblerSettings::install(const ScramblerSettings& settings) {
    std::lock_guard lock(settingsMutex());
    installed() = settings;
}

}  // namespace pravex
