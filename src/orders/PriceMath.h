#pragma once
// Price and volume arithmetic of the order ticket: the tick grid, stepping,
// the strict number readers and the text forms of prices.
#include <QString>
#include <optional>

namespace pravex::orders {

inline constexpr double kMaxPrice = 99999999.0;

// A decimal number as typed: optional sign, digits, at most one point. No
// blanks inside, no exponent, no hex, no thousands separators.
std::optional<double> ParsePrice(const QString& text);
// A whole, positive or zero, decimal number of lots (digits only).
std::optional<long long> ParseVolume(const QString& text);

// The spinner tag of a tick: tick x 1000 rounded, at least 1.
int TickTag(double tick);
inline double TickOfTag(int tag) { return tag / 1000.0; }

// Formats a price on the tick grid with the tick's decimals (at most 3 from the tag).
QString FormatOnTick(double price, int tag);
// Plain price text: up to 6 decimals, trailing zeros dropped.
QString FormatPrice(double price);

// Snaps a price to the nearest multiple of the tick (halves to even, as "%.0f").
double SnapToTick(double price, int tag);

enum class StepResult { Ok, NotANumber };
struct PriceStep {
    StepResult result = StepResult::Ok;
    QString text;
};
// One press of the price spinner: empty becomes the tick; otherwise snap and step.
// Down stops at 0 unless negative prices are allowed.
PriceStep StepPrice(const QString& price, int tag, bool up, bool allowNegative);
// One press of the volume spinner; nullopt when the volume is not a whole number.
std::optional<QString> StepVolume(const QString& volume, int step, bool up);

}  // namespace pravex::orders
