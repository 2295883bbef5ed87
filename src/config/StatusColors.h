#pragma once
// The seventeen order-status colours of MyTrade.ini "EntrustStatusColor" and
// the colour values of ini files (Windows colour integers 0x00BBGGRR).
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace pravex {

class IniFile;

inline constexpr int kStatusColorCount = 17;
inline constexpr const char* kStatusColorSection = "EntrustStatusColor";

struct StatusColorKey {
    const char* key;
    std::int32_t defaultColor;
};

// In the order the block is handed over.
extern const std::array<StatusColorKey, kStatusColorCount> kStatusColorKeys;

using StatusColors = std::array<std::int32_t, kStatusColorCount>;

StatusColors defaultStatusColors();

// "$00BBGGRR", "0x..", a decimal number or a colour name ("clRed", "clBlue"...);
// anything else yields the default.
std::int32_t parseColor(const QString& text, std::int32_t def);

StatusColors readStatusColors(const IniFile& ini);

// The seventeen colours as one block of 32-bit little-endian integers.
QByteArray statusColorBlock(const StatusColors& colors);

}  // namespace pravex
