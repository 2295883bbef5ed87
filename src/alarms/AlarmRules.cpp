/*
 * Maps alarm type and condition codes to their texts and back, judges a condition against a
 * threshold within a tolerance, and turns a shown money figure into a number. kTypes is indexed by
 * the type code and holds each type's two texts and its position in the summary text, so the text
 * functions and both FigureOf overloads share one table. The fund-record figure is formatted as
 * money and parsed back, so both sources end in FigureFromText. The functions keep no state.
 */
#include "alarms/AlarmRules.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

#include "data/toolkit/ToolKit.h"

namespace pravex::alarms {

namespace {
struct TypeNames {
    const char16_t* chinese;
    const char16_t* english;
    // Zero-based index of the type's field in the "|"-separated summary text.
    int summaryField;
};
constexpr TypeNames kTypes[] = {
    {u"当前权益", u"Current Equity", 4},
    {u"可用资金", u"Balance", 8},
    {u"持仓浮动盈亏", u"Floating P&L", 0},
    {u"持仓盯市盈亏", u"Market-to-market P&L", 1},
};
constexpr const char16_t* kConditions[] = {u"<", u"<=", u"=", u">=", u">"};
constexpr int kChinese = 2052;
}  // namespace

QString TypeText(int type, int language) {
    if (type < 0 || type > 3) return {};
    return QString::fromUtf16(language == kChinese ? kTypes[type].chinese : kTypes[type].english);
}

QString ConditionText(int condition) {
    if (condition < 0 || condition > 4) return {};
    return QString::fromUtf16(kConditions[condition]);
}

int TypeFromText(const QString& text) {
    for (int i = 0; i < 4; ++i)
        if (text == QString::fromUtf16(kTypes[i].chinese) || text == QString::fromUtf16(kTypes[i].english)) return i;
    return kNoCode;
}

int ConditionFromText(const QString& text) {
    for (int i = 0; i < 5; ++i)
        if (text == QString::fromUtf16(kConditions[i])) return i;
    return kNoCode;
}

QStringList TypeTexts(int language) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << TypeText(i, language);
    return out;
}

QStringList ConditionTexts() {
    QStringList out;
    for (int i = 0; i < 5; ++i) out << ConditionText(i);
    return out;
}

// Example: Equal with value 100.000004 and threshold 100 gives d = 4e-6, within 1e-5, so true;
// Less with value 99.99999 gives d = -1e-5, which is not below -1e-5, so false.
bool ConditionHolds(int condition, double value, double threshold) {
    const double d = value - threshold;
    switch (condition) {
    case Less: return d < -kTolerance;
    case LessOrEqual: return d <= kTolerance;
    case Equal: return std::fabs(d) <= kTolerance;
    case GreaterOrEqual: return d >= -kTolerance;
    case Greater: return d > kTolerance;
    default: return false;
    }
}

double FigureFromText(QStringView text) {
    // Money texts are short and Latin-1: parsed from a stack buffer, no allocation.
    char digits[64];
    std::size_t n = 0;
    // Example: " 1,234.50 " trims to "1234.50" and gives 1234.5; for "12abc" strtod stops at "a",
    // short of n, so the result is 0; 64 or more kept characters also give 0.
    for (QChar c : text.trimmed()) {
        if (c == u',') continue;
        if (c.unicode() > 0x7f || n + 1 >= sizeof digits) return 0;
        digits[n++] = char(c.unicode());
    }
    digits[n] = '\0';
    if (n == 0) return 0;
    char* end = nullptr;
    const double v = std::strtod(digits, &end);
    return end == digits + n ? v : 0;
}

std::optional<double> FigureOf(int type, const data::TFundRecord& f) {
    double v = 0;
    switch (type) {
    case CurrentEquity: v = f.CurrentBalance; break;
    case Balance: v = f.EnableBalance; break;
    case FloatingPL: v = f.HoldProfit_F; break;
    case MarkToMarketPL: v = f.HoldProfit; break;
    default: return std::nullopt;
    }
    // Compared as shown: in money text, to the cent.
    return FigureFromText(TToolKit::FormatMoney(v));
}

std::optional<double> FigureOf(int type, QStringView summary) {
    if (type < 0 || type > 3) return std::nullopt;
    int field = 0;
    // Empty fields are kept and counted, so with field 4, "a||c|d|1,000.00" gives 1000; a summary
    // with fewer fields gives nullopt.
    for (QStringView part : summary.tokenize(u'|')) {
        if (field++ == kTypes[type].summaryField) return FigureFromText(part);
    }
    return std::nullopt;
}

QString ShortestText(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

}  // namespace pravex::alarms
