// Money, price, volume, date and time texts of TToolKit.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "data/toolkit/NumberFormat.h"
#include "data/toolkit/ToolKit.h"

namespace pravex {

namespace {

// Writes the magnitude's digits, zero-padded on the left to `width`; the caller writes any sign.
void padDigits(TextBuf& out, std::int64_t value, int width) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
    const int len = int(res.ptr - buf);
    for (int i = len; i < width; ++i) out.push('0');
    out.append(std::string_view(buf, std::size_t(len)));
}

}  // namespace

void TToolKit::FormatDateIntTo(TextBuf& out, int yyyymmdd) {
    const std::int64_t v = yyyymmdd;
    TextBuf digits;
    // Inputs shorter than eight digits get leading zeros, which end up in the year; longer inputs
    // put every extra digit into the last group, so 123456789 gives "1234-56-789".
    padDigits(digits, v, 8);
    out.clear();
    if (v < 0) out.push('-');
    const std::string_view d = digits.view();
    // "-" after the year (4 characters) and after the month (2 more).
    out.append(d.substr(0, 4));
    out.push('-');
    out.append(d.substr(4, 2));
    out.push('-');
    out.append(d.substr(6));
}

QString TToolKit::FormatDateInt(int yyyymmdd) {
    TextBuf buf;
    FormatDateIntTo(buf, yyyymmdd);
    return buf.toString();
}

void TToolKit::FormatTimeIntTo(TextBuf& out, int hhmmss) {
    out.clear();
    if (hhmmss < 0) out.push('-');
    // 93005 gives "093005"; -5 gives "-000005".
    padDigits(out, hhmmss, 6);
}

QString TToolKit::FormatTimeInt(int hhmmss) {
    TextBuf buf;
    FormatTimeIntTo(buf, hhmmss);
    return buf.toString();
}

void TToolKit::FormatMoneyTo(TextBuf& out, double x) {
    const double ax = std::fabs(x);
    // The body is formatted from |x|, so formatFixed never writes a sign, and magnitudes of
    // 0.00001 or less never get one.
    const bool sign = x < 0 && ax > 0.00001;
    TextBuf body;
    numfmt::formatFixed(body, ax, 2, true);
    out.clear();
    if (sign) out.push('-');
    out.append(body.view());
}

QString TToolKit::FormatMoney(double x) {
    TextBuf buf;
    FormatMoneyTo(buf, x);
    return buf.toString();
}

QString TToolKit::InsertThousands(QStringView digits) {
    QStringView body = digits;
    QString out;
    if (body.startsWith(u'-')) {
        out.append(u'-');
        body = body.mid(1);
    }
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(u',');
        out.append(body[i]);
    }
    return out;
}

double TToolKit::ParseMoney(QStringView text) {
    const QStringView t = text.trimmed();
    const qsizetype point = t.indexOf(u'.');
    if (point < 0) throw std::invalid_argument("ParseMoney: no decimal point in money text");
    char buf[128];
    std::size_t len = 0;
    auto put = [&](QChar c) {
        // Any non-ASCII character, or text longer than the buffer, is rejected the same way as a
        // malformed number.
        if (c.unicode() > 0x7f || len + 1 >= sizeof buf)
            throw std::invalid_argument("ParseMoney: not a money text");
        buf[len++] = char(c.unicode());
    };
    for (QChar c : t.left(point))
        if (c != u',') put(c);
    for (QChar c : t.mid(point)) put(c);
    const char* first = buf;
    const char* last = buf + len;
    // std::from_chars does not accept a leading '+', so it is skipped here; "1,234.50" parses as
    // 1234.5.
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last)
        throw std::invalid_argument("ParseMoney: not a money text");
    return value;
}

QString TToolKit::MoneyToChinese(double x) {
    const double ax = std::fabs(x);
    if (std::isnan(x)) return QStringLiteral("零");
    // Above 1e11 this returns the money text of |x| with no sign.
    if (ax > 1e11) return FormatMoney(ax);
    if (ax < 0.01) return QStringLiteral("零");

    static const char16_t kDigits[] = u"零壹贰叁肆伍陆柒捌玖";
    static const char16_t kUnits[] = u"仟佰拾亿仟佰拾万仟佰拾元角分";
    constexpr int kPositions = 14;
    constexpr int kYi = 3, kWan = 7, kYuan = 11, kFen = 13;

    // Whole fen, rounded like FormatMoney.
    TextBuf fixed;
    numfmt::formatFixed(fixed, ax, 2);
    char digits[24];
    int len = 0;
    for (char c : fixed.view())
        if (c >= '0' && c <= '9' && (len > 0 || c != '0') && len < int(sizeof digits)) digits[len++] = c;
    if (len == 0) return QStringLiteral("零");
    // Up to 1e11 the count is at most 14 (12 integer digits plus 2), so every digit has a unit.
    if (len > kPositions) return FormatMoney(ax);

    QString out;
    if (x < 0) out.append(u"负");
    // The digits are right-aligned on kUnits, so the last digit always falls on the fen position;
    // five digits start at index 9.
    const int first = kPositions - len;
    for (int i = 0; i < len; ++i) {
        const int unit = first + i;
        const int d = digits[i] - '0';
        if (d != 0) {
            out.append(QChar(kDigits[d]));
            out.append(QChar(kUnits[unit]));
            continue;
        }
        // A zero writes its unit only at the yi and yuan positions, and at wan only if one of the
        // three digits before it is nonzero, so a wan group that is all zeros writes nothing.
        bool withUnit = unit == kYi || unit == kYuan;
        if (unit == kWan)
            for (int k = i - 3; k < i; ++k)
                if (k >= 0 && digits[k] != '0') withUnit = true;
        if (withUnit) out.append(QChar(kUnits[unit]));
        // A zero followed by a nonzero digit writes one "零", so a run of zeros gives a single "零";
        // the fen position never adds one.
        if (unit != kFen && i + 1 < len && digits[i + 1] != '0') out.append(QChar(kDigits[0]));
    }
    // 100.50 traces as 壹佰, a silent tens zero, 元 then 零 before the 5, 伍角, a silent fen zero and
    // then 整, giving "壹佰元零伍角整".
    if (digits[len - 1] == '0') out.append(u"整");
    return out;
}

void TToolKit::FormatPriceTo(TextBuf& out, double x, int decimals) {
    // A negative `decimals` selects the "0.###" form (at most 3 decimals).
    if (decimals < 0)
        numfmt::formatMaxDecimals(out, x, 3);
    else
        numfmt::formatFixed(out, x, decimals);
}

QString TToolKit::FormatPrice(double x, int decimals) {
    TextBuf buf;
    FormatPriceTo(buf, x, decimals);
    return buf.toString();
}

void TToolKit::FormatVolumeTo(TextBuf& out, std::int64_t v) { numfmt::formatInteger(out, v); }

// Builds the text with QString::number directly instead of going through the TextBuf form.
QString TToolKit::FormatVolume(std::int64_t v) { return QString::number(v); }

double TToolKit::TimeToNumber(const QTime& time) {
    if (!time.isValid()) return 0;
    // 09:30:05.250 gives 93005.25.
    return time.hour() * 10000.0 + time.minute() * 100.0 + time.second() + time.msec() * 0.001;
}

// Uses the month length from QDate, so February follows the leap-year rule.
int TToolKit::DaysOfMonth(const QDate& date) { return date.isValid() ? date.daysInMonth() : 0; }

}  // namespace pravex
