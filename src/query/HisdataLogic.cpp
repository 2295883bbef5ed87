/*
 * Checks history dates and drives each tab's first and later pages. Dates travel as yyyymmdd
 * integers, so comparing numbers gives the same order as comparing dates. Query gates on the link
 * and the shared one-second guard, checks the dates, resets the tab, clears it and sends from
 * position "0". Answered stores the continuation, and NextPage sends it once and then clears it.
 */
#include "query/HisdataLogic.h"

namespace pravex::query {

namespace {
const QString kDisconnected = QStringLiteral("交易服务器断开连接，请稍候重试！");
}

int DateNumber(const QDate& d) { return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0; }

// The parts are split back out. Numbers that do not form a real day yield an invalid QDate.
QDate DateOf(int v) { return v > 0 ? QDate(v / 10000, v / 100 % 100, v % 100) : QDate(); }

QDate DefaultHistoryDate(int tradeDate, const QDate& today) {
    const QDate trading = DateOf(tradeDate);
    return (trading.isValid() ? trading : today).addDays(-1);
}

QString CheckHistoryDates(HisTab tab, const QDate& start, const QDate& end, int tradeDate) {
    const QString later = QStringLiteral("查询起始日期不能大于结束日期");
    const QString span = QStringLiteral("查询跨度不能大于7天");
    const QString endNotBefore = QStringLiteral("查询结束日期不能大于等于当前日期");
    const bool known = tradeDate > 0;
    // The transfers tab checks its end against the trading date before the order and span checks.
    // The other tabs check order and span first.
    if (tab == HisTab::Transfers) {
        if (known && DateNumber(end) >= tradeDate) return endNotBefore;
        if (start > end) return later;
        // daysTo counts whole days, so start and end seven days apart pass and eight apart are
        // refused.
        if (start.daysTo(end) > 7) return span;
        return {};
    }
    if (start > end) return later;
    if (start.daysTo(end) > 7) return span;
    if (known && DateNumber(start) >= tradeDate) return QStringLiteral("查询起始日期不能大于等于当前日期");
    if (known && DateNumber(end) >= tradeDate) return endNotBefore;
    return {};
}

QString TQueryHisdataLogic::Query(HisTab tab, const QDate& start, const QDate& end, int tradeDate) {
    if (ports_.connected && !ports_.connected()) return kDisconnected;
    const std::int64_t now = ports_.monotonicMs();
    if (!last_.Allows(now, kQueryIntervalMs)) return QStringLiteral("请不要在短时间内频繁执行查历史操作，请稍候重试！");
    // The time is recorded before the dates are checked, so a query refused for its dates still
    // starts the one-second wait.
    last_.Record(now);
    const QString refusal = CheckHistoryDates(tab, start, end, tradeDate);
    if (!refusal.isEmpty()) return refusal;
    Tab& t = tab_(tab);
    t.tag = kFresh;
    t.marker.clear();
    // begin and end are kept so that NextPage can repeat the same range with a continuation.
    t.begin = DateNumber(start);
    t.end = DateNumber(end);
    if (ports_.clear) ports_.clear(tab);
    ports_.send(tab, t.begin, t.end, QByteArrayLiteral("0"));
    return {};
}

QString TQueryHisdataLogic::NextPage(HisTab tab) {
    Tab& t = tab_(tab);
    if (t.marker.isEmpty()) return {};
    if (ports_.pagingAllowed && !ports_.pagingAllowed()) return QStringLiteral("您的查询频率太快了，请减慢按键速度！");
    if (ports_.connected && !ports_.connected()) return kDisconnected;
    const QByteArray position = t.marker;
    // The marker is cleared before sending, so a second key press before Answered arrives returns
    // empty and sends nothing.
    t.marker.clear();
    t.tag = kAppending;
    ports_.send(tab, t.begin, t.end, position);
    return {};
}

}  // namespace pravex::query
