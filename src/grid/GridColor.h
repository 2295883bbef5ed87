#pragma once
// Colour texts of the layout files: "$00BBGGRR" (Windows colour integer in
// hexadecimal) or a colour name, including the system colours the design
// uses. Values are 0x00BBGGRR integers; the widget layer turns them into
// its own colour type.
#include <QString>
#include <cstdint>

namespace pravex::grid {

using WinColor = std::uint32_t;  // 0x00BBGGRR

// The colour of a text, `def` when it is neither a number nor a known name.
WinColor colorFromText(const QString& text, WinColor def);
// "$00BBGGRR" with eight upper-case hexadecimal digits.
QString colorText(WinColor color);

inline constexpr WinColor kBlack = 0x000000;
inline constexpr WinColor kWhite = 0xFFFFFF;
inline constexpr WinColor kMaroon = 0x000080;
inline constexpr WinColor kGreen = 0x008000;
inline constexpr WinColor kRed = 0x0000FF;
inline constexpr WinColor kEvenRow = 0xF5F5F5;  // red, green and blue 245
// The usual value of the system colour "clGradientInactiveCaption".
inline constexpr WinColor kGradientInactiveCaption = 0xF2E4D7;

inline int redOf(WinColor c) { return int(c & 0xFF); }
inline int greenOf(WinColor c) { return int((c >> 8) & 0xFF); }
inline int blueOf(WinColor c) { return int((c >> 16) & 0xFF); }

}  // namespace pravex::grid
