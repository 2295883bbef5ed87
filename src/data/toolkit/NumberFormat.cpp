/*
 * Formats doubles by working on their shortest decimal digits from std::to_chars instead of the
 * binary value, so rounding acts on the digits a reader would see. Each public function first
 * sends NaN, infinity and magnitudes of 1e18 or more to the general form, converts |x| to a
 * Decimal, rounds it at a digit count measured from exp, and then writes plain or exponent text
 * into a TextBuf. The sign is handled apart from the magnitude and is written only when nonzero
 * digits remain after rounding.
 */
#include "data/toolkit/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pravex::numfmt {
namespace {

// |x| = 0.d[0]d[1]...d[n-1] x 10^exp; n == 0 means zero.
struct Decimal {
    char d[24];
    int n = 0;
    int exp = 0;

    // Positions outside the stored digits read as '0'; emitFixed relies on this to fill integer
    // and fraction places the digits do not reach.
    char digit(int i) const { return i >= 0 && i < n ? d[i] : '0'; }

    void trimZeros() {
        while (n > 0 && d[n - 1] == '0') --n;
        // Zero keeps exp 0, so every zero has the same form.
        if (n == 0) exp = 0;
    }

    // Keeps the first `keep` digits, rounding half away from zero.
    void roundAt(int keep) {
        if (n == 0 || keep >= n) return;
        // The first dropped digit lies more than one place past the kept ones and is below half,
        // so the result is 0: 0.0004 at 2 decimals has d "4", exp -3, keep -1.
        if (keep < 0) {
            n = 0;
            exp = 0;
            return;
        }
        // With keep 0 only a carry can remain: 0.006 at 2 decimals gives d "6", exp -2; it rounds
        // up to d "1", exp -1, which is 0.01.
        const bool up = d[keep] >= '5';
        n = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d[i] == '9') --i;
            if (i < 0) {
                d[0] = '1';
                n = 1;
                ++exp;
            } else {
                ++d[i];
                n = i + 1;
            }
        }
        trimZeros();
    }
};

Decimal toDecimal(double ax) {
    Decimal dec;
    if (ax == 0.0) return dec;
    char buf[48];
    // With no precision given this is the shortest form that reads back as the same value: 2.675
    // gives "2.675e+00", so d is "2675" and exp 1, and rounding at 3 digits turns the '7' into '8'
    // (2.68).
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific);
    const char* p = buf;
    while (p < res.ptr && *p != 'e') {
        if (*p >= '0' && *p <= '9' && dec.n < int(sizeof dec.d)) dec.d[dec.n++] = *p;
        ++p;
    }
    int e = 0;
    if (p < res.ptr) {
        ++p;
        bool neg = false;
        if (p < res.ptr && (*p == '+' || *p == '-')) neg = *p++ == '-';
        std::from_chars(p, res.ptr, e);
        if (neg) e = -e;
    }
    // The form d.ddd x 10^e equals 0.dddd x 10^(e+1).
    dec.exp = e + 1;
    dec.trimZeros();
    return dec;
}

bool special(TextBuf& out, double x) {
    if (std::isnan(x)) {
        out.assign("NAN");
        return true;
    }
    if (std::isinf(x)) {
        out.assign(x < 0 ? "-INF" : "INF");
        return true;
    }
    if (std::fabs(x) >= 1e18) {
        formatGeneral(out, x);
        return true;
    }
    return false;
}

void emitFixed(TextBuf& out, bool negative, const Decimal& dec, int fracDigits, bool group) {
    out.clear();
    // No sign on a result that rounds to zero: -0.001 at 2 decimals prints "0.00".
    if (negative && dec.n > 0) out.push('-');
    if (dec.exp <= 0) {
        out.push('0');
    } else {
        for (int i = 0; i < dec.exp; ++i) {
            // A comma goes before every position whose count of remaining integer digits is a
            // multiple of 3: for exp 7 that is before i 1 and i 4, giving 1,234,567.
            if (group && i > 0 && (dec.exp - i) % 3 == 0) out.push(',');
            out.push(dec.digit(i));
        }
    }
    if (fracDigits > 0) {
        out.push('.');
        for (int j = 0; j < fracDigits; ++j) out.push(dec.digit(dec.exp + j));
    }
}

int clampDecimals(int d) { return d < 0 ? 0 : (d > 15 ? 15 : d); }

}  // namespace

void formatFixed(TextBuf& out, double x, int decimals, bool group) {
    if (special(out, x)) return;
    decimals = clampDecimals(decimals);
    Decimal dec = toDecimal(std::fabs(x));
    dec.roundAt(dec.exp + decimals);
    emitFixed(out, x < 0, dec, decimals, group);
}

void formatMaxDecimals(TextBuf& out, double x, int maxDecimals) {
    if (special(out, x)) return;
    maxDecimals = clampDecimals(maxDecimals);
    Decimal dec = toDecimal(std::fabs(x));
    dec.roundAt(dec.exp + maxDecimals);
    // Only the fraction digits left after rounding and zero trimming are shown: 1.5 gives d "15",
    // exp 1, frac 1, "1.5"; 2.0 gives "2" with no point.
    const int frac = dec.n > dec.exp ? dec.n - dec.exp : 0;
    emitFixed(out, x < 0, dec, frac, false);
}

int decimalsOf(double x, int maxDecimals) {
    if (!std::isfinite(x) || std::fabs(x) >= 1e18) return 0;
    maxDecimals = clampDecimals(maxDecimals);
    Decimal dec = toDecimal(std::fabs(x));
    dec.roundAt(dec.exp + maxDecimals);
    // A tick of 0.2 gives d "2", exp 0, so the result is 1.
    return dec.n > dec.exp ? dec.n - dec.exp : 0;
}

void formatGeneral(TextBuf& out, double x) {
    if (std::isnan(x) || std::isinf(x)) {
        // Handles NaN and infinity itself instead of calling special, which would send large
        // values back into this function.
        out.assign(std::isnan(x) ? "NAN" : (x < 0 ? "-INF" : "INF"));
        return;
    }
    Decimal dec = toDecimal(std::fabs(x));
    // Keeps 15 significant digits.
    dec.roundAt(15);
    if (dec.n == 0) {
        out.assign("0");
        return;
    }
    const double ax = std::fabs(x);
    // Plain form when |x| is at least 1e-5 and the integer part has at most 15 digits; 1e20 has
    // exp 21, so it prints "1E20", with exp - 1 as the exponent.
    if (ax >= 0.00001 && dec.exp <= 15) {
        const int frac = dec.n > dec.exp ? dec.n - dec.exp : 0;
        emitFixed(out, x < 0, dec, frac, false);
        return;
    }
    out.clear();
    if (x < 0) out.push('-');
    // dec.n is at least 1 here, so d[0] is the leading significant digit.
    out.push(dec.d[0]);
    if (dec.n > 1) {
        out.push('.');
        for (int i = 1; i < dec.n; ++i) out.push(dec.d[i]);
    }
    out.push('E');
    char buf[8];
    const auto res = std::to_chars(buf, buf + sizeof buf, dec.exp - 1);
    out.append(std::string_view(buf, std::size_t(res.ptr - buf)));
}

void formatInteger(TextBuf& out, std::int64_t v) {
    char buf[24];
    // The longest int64 text has 20 characters with its sign, which fits in 24.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.assign(std::string_view(buf, std::size_t(res.ptr - buf)));
}

}  // namespace pravex::numfmt
