#pragma once
// Number texts without heap allocation. Rounding is half away from zero on
// the shortest decimal form of the value, so 0.125 shows as 0.13 and 2.675 as
// 2.68, as a trader reading the number expects. Values of 1e18 and more (and
// NaN or infinity) fall back to the general number form, as no fixed form of
// them is meaningful.
#include <cstdint>

#include "data/toolkit/TextBuf.h"

namespace pravex::numfmt {

// Exactly `decimals` decimals (0..15), optional "," grouping of the integer part.
void formatFixed(TextBuf& out, double x, int decimals, bool group = false);
// At most `maxDecimals` decimals, trailing zeros and a bare point dropped
// (the "0.###" form for 3, "0.####" for 4).
void formatMaxDecimals(TextBuf& out, double x, int maxDecimals);
// Shortest general form: up to 15 significant digits, exponent form ("1.5E-6",
// "1E20") only for very small or very large values.
void formatGeneral(TextBuf& out, double x);
// Decimal integer.
void formatInteger(TextBuf& out, std::int64_t v);
// Number of decimals `x` shows in the "0.###" form (0..3): a tick of 0.2 gives 1.
int decimalsOf(double x, int maxDecimals = 3);

}  // namespace pravex::numfmt
