/*
 * Gates the margin and fee windows' buttons and builds their rows. Each logic holds one LastQuery.
 * The margin window's refresh asks the session again. The fee window's query and refresh only
 * check and record the shared time.
 */
#include "query/RateWindows.h"

namespace pravex::query {

QString RefusalText(Refusal r) {
    switch (r) {
    case Refusal::Disconnected: return QStringLiteral("交易服务器断开连接，请稍候重试！");
    case Refusal::TooSoon: return QStringLiteral("请不要在短时间内频繁执行此刷新操作，请稍候重试！");
    case Refusal::None: break;
    }
    return {};
}

void TQueryBailLogic::Query() {
    if (ports_.queryMargins) ports_.queryMargins();
}

// The 10 s check applies only to refreshes. "查询" (Query) is never throttled here.
Refusal TQueryBailLogic::Refresh() {
    if (ports_.connected && !ports_.connected()) return Refusal::Disconnected;
    const std::int64_t now = ports_.monotonicMs();
    if (!refresh_.Allows(now, kRateRefreshMs)) return Refusal::TooSoon;
    refresh_.Record(now);
    Query();
    return Refusal::None;
}

std::vector<QStringList> TQueryBailLogic::Fill(const BailFilter& filter) const {
    // When no contracts port is set, the filter runs on an empty list and yields no rows.
    return BailRows(ports_.contracts ? ports_.contracts() : std::vector<data::TContractRecord>{}, filter);
}

void TQueryFareLogic::FormCreate() {
    if (ports_.queryFees) ports_.queryFees();
}

// This checks only the 1 s spacing and does not check the link. A query one second after a refresh
// passes, but a refresh within 10 s of that query is refused.
Refusal TQueryFareLogic::Query() {
    const std::int64_t now = ports_.monotonicMs();
    if (!shared_.Allows(now, kFeeQueryMs)) return Refusal::TooSoon;
    shared_.Record(now);
    return Refusal::None;
}

Refusal TQueryFareLogic::Refresh() {
    if (ports_.connected && !ports_.connected()) return Refusal::Disconnected;
    const std::int64_t now = ports_.monotonicMs();
    if (!shared_.Allows(now, kRateRefreshMs)) return Refusal::TooSoon;
    shared_.Record(now);
    return Refusal::None;
}

std::vector<QStringList> TQueryFareLogic::Fill(const FareFilter& filter) const {
    return FareRows(ports_.contracts ? ports_.contracts() : std::vector<data::TContractRecord>{}, filter);
}

}  // namespace pravex::query
