/*
 * Timer tick logic: the refresh tick resets the query gates every 30 ticks and re-reads pages
 * every 15; the reconnect tick re-reads trading data once both links are up, otherwise it retries
 * the site every 20 s.
 */
#include "session/login/SessionTimers.h"

namespace pravex::login {

void TRefreshTimerLogic::Tick(IRefreshTarget& target) {
    ++tag_;
    if (tag_ >= kGateResetTicks) {
        tag_ = 0;
        target.SetQueryGates();
    }
    // At 30 the tag goes back to 0, which also passes.
    if (tag_ % kPageTicks != 0) return;
    target.RefreshQueryPage();
    if (!target.MarginLoaded()) target.QueryMarginPage();
    if (!target.ComboLoaded()) target.QueryCombinations();
    target.CheckOptionExpiry();
}

void TReconnectTimerLogic::Tick(IReconnectTarget& target) {
    enabled_ = false;
    if (target.TradeConnected() && target.MdConnected()) {
        interval_ = kFirstIntervalMs;
        target.IsChangeSite();
        target.QryTrade();
        target.QryInvestorposition();
        target.QryOrderFromStart();
        target.QryTradingaccount();
    } else {
        target.ReConnectSite();
        interval_ = kRetryIntervalMs;
        enabled_ = true;
    }
    target.ReconnectChannels();
}

}  // namespace pravex::login
