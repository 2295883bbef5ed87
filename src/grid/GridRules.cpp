/*
 * Pure display rules for the business grids, with no widget or store state. Price decimals come
 * from an override tick, then the tick lookup, then a default of 3. Order property and type codes
 * become texts by a substring scan of fixed tables. Order-status codes are ranked against each
 * other, filtered, and turned into colour indexes through the shared status colour key table.
 */
#include "grid/GridRules.h"

#include "config/StatusColors.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/NumberFormat.h"

namespace pravex::grid {
namespace {

struct CodeText {
    const char* code;
    const char* text;
};

// Walks the table in its own order and returns the first entry whose code occurs anywhere in the
// text. Table order, not position in the text, decides: for "A1" the "1" entry comes before "A"
// and wins.
template <std::size_t N>
QString firstOccurring(QStringView text, const CodeText (&table)[N], const char* none) {
    for (const CodeText& e : table)
        if (text.contains(QLatin1String(e.code))) return QString::fromUtf8(e.text);
    return QString::fromUtf8(none);
}

constexpr CodeText kProperty[] = {
    {"0", "限价单"},       {"1", "市价单"},       {"2", "止损定单"},     {"3", "止盈定单"},
    {"4", "限价止损定单"}, {"5", "限价止盈定单"}, {"6", "止损"},         {"7", "组合定单"},
    {"9", "TAS定单"},      {"A", "跨期套利确认"}, {"B", "持仓套保确认"}, {"C", "请求询价"},
    {"D", "期权权利行使"}, {"E", "期权权利放弃"}, {"FF", "双边报价"},    {"G", "五档市价"},
    {"H", "最优价"},
};

constexpr CodeText kWeave[] = {
    {"0", "基本订单"},         {"1", "套利定单"},         {"2", "组合定单"},     {"3", "批量定单"},
    {"4", "期权执行申请定单"}, {"5", "双边报价定单"},     {"6", "互换订单"},     {"7", "跨期套利"},
    {"8", "跨品种套利"},       {"9", "期权垂直买权套利"}, {"A", "期权垂直卖权套利"},
    {"D", "期权跨式套利"},     {"E", "期权宽跨式套利"},
};

}  // namespace

// The override wins whenever it is non-zero. A zero override falls through to the lookup.
int priceDecimals(const QString& code, double tickOverride, const TickLookup& ticks) {
    if (tickOverride != 0) return numfmt::decimalsOf(tickOverride, 3);
    // An empty lookup function is tested before the call, so it counts as "no tick" and is never
    // invoked.
    const std::optional<double> tick = ticks ? ticks(code) : std::nullopt;
    if (tick && *tick != 0) return numfmt::decimalsOf(*tick, 3);
    // Reached when the override is 0 and the lookup is empty, returns nothing, or returns 0.
    return 3;
}

QString PriceText(const QString& code, double tickOverride, double value, const TickLookup& ticks) {
    TextBuf buf;
    numfmt::formatFixed(buf, value, priceDecimals(code, tickOverride, ticks));
    return buf.toString();
}

QString EntrustPropertyText(QStringView text) { return firstOccurring(text, kProperty, "未知类型"); }
QString WeaveTypeText(QStringView text) { return firstOccurring(text, kWeave, ""); }

QChar StatusCodeOfText(const QString& text) {
    // Only a one-character code is taken. An empty or longer result becomes '-', which
    // CanReplaceShownStatus accepts as replaceable by anything.
    const QString code = TBusinessToolKit::EntrustStatusCode(text);
    return code.size() == 1 ? code.front() : QChar(u'-');
}

// Each shown status lists the pushed statuses it refuses, so a row cannot step back to them. Shown
// '2' refuses '0', '1' and 'C' but takes '8'. Shown '5', '6', '8', '9' and 'D' accept only
// themselves, and any other shown value accepts everything.
bool CanReplaceShownStatus(QChar shown, QChar next) {
    auto notIn = [next](const char* set) {
        for (const char* p = set; *p; ++p)
            if (next == QLatin1Char(*p)) return false;
        return true;
    };
    switch (shown.unicode()) {
    case u'1': return notIn("0");
    case u'2': return notIn("01C");
    case u'3': return notIn("1C");
    case u'4': return notIn("27");
    case u'7': return notIn("012C");
    case u'C': return notIn("01");
    case u'5': case u'6': case u'8': case u'9': case u'D': return next == shown;
    default: return true;
    }
}

bool IsShownAsCancellable(char status) {
    return status == '0' || status == '2' || status == '7' || status == 'C' || status == 'D';
}

// Only digits and 'C'/'D' are listed at all. The two flags then drop '6' and '8' respectively.
bool ShownByQueryFilter(char status, bool hideCancelled, bool hideTraded) {
    const bool listed = (status >= '0' && status <= '9') || status == 'C' || status == 'D';
    if (!listed) return false;
    if (hideCancelled && status == '6') return false;
    if (hideTraded && status == '8') return false;
    return true;
}

bool IsCancellableStatusText(const QString& shownText) {
    for (const char* t : {"未报", "已报", "部成", "撤废"})
        if (dict::matchesTrimmed(shownText, QString::fromUtf8(t))) return true;
    return false;
}

// Maps the text to a colour key name, then finds that name in kStatusColorKeys. The result
// therefore follows kStatusColorKeys' order, not this table's order.
int StatusColorIndex(const QString& shownText) {
    static const CodeText kKeys[] = {
        {"ColorAllOver", "已成"},        {"ColorReported", "已报"},       {"ColorPartOver", "部成"},
        {"ColorCancel", "已撤"},         {"ColorNotReport", "未报"},      {"ColorWaitReport", "待报"},
        {"ColorReportedWaitCancel", "已报待撤"}, {"ColorPartOverWaitCancel", "部成待撤"},
        {"ColorPartCancel", "部撤"},     {"ColorAbolish", "废单"},        {"ColorReporting", "正报"},
        {"ColorWaitCancel", "待撤"},     {"ColorCancelling", "正撤"},     {"ColorWithDrawAbolish", "撤废"},
        {"ColorWaitCheck", "待查"},      {"ColorChecked", "已查"},        {"ColorCheckError", "查错"},
    };
    // If a matching text's key is not in kStatusColorKeys, the scan moves on to later entries. It
    // gives -1 only when nothing resolves.
    for (const CodeText& k : kKeys) {
        if (!dict::matchesTrimmed(shownText, QString::fromUtf8(k.text))) continue;
        for (int i = 0; i < kStatusColorCount; ++i)
            if (qstrcmp(kStatusColorKeys[std::size_t(i)].key, k.code) == 0) return i;
    }
    return -1;
}

}  // namespace pravex::grid
