#pragma once
// Text forms of the quote boards: prices "0.###", volumes, change and
// change percent, with "-" for a value that is missing.
#include <QString>
#include <optional>

namespace pravex::quotes {

inline const QString kDash = QStringLiteral("-");

// "0.###": at most three decimals, trailing zeros dropped, never "-0".
QString FormatPrice3(double x);
// The shortest general form of a number (15 significant digits).
QString GeneralNumber(double x);
// Board price: "-" when |x| < 0.00001 unless forced or the product kind is
// '8' (combinations, whose prices may be 0 or negative).
QString QuotePriceText(char productKind, bool force, double x);
// Decimal, "-" for 0.
QString VolumeText(qint64 v);
// Change percent against the previous settlement: "0.00%" for no change,
// "-" without a previous settlement, else "%8.2f" trimmed and "%".
QString ChangePercentText(double preSettlement, double change);
// A cell's number: the leading number of the text ("0.40%" reads 0.4);
// nothing for "-", empty or unreadable text.
std::optional<double> ReadNumber(const QString& text);
// Rounds a price to the nearest multiple of `tick` (no change for tick <= 0).
double RoundToTick(double price, double tick);

}  // namespace pravex::quotes
