/*
 * Drives the refresh and reconnect timer logic by hand, tick by tick, against a fake target that
 * records each callback as one word in its log, so the tests check which calls a tick makes and in
 * what order. FakeTarget implements both target interfaces at once; its four flags answer the
 * loaded and connected questions and so decide which branches the timers take.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "session/login/SessionTimers.h"

using namespace pravex::login;

namespace {

class FakeTarget : public IRefreshTarget, public IReconnectTarget {
public:
    QStringList log;
    // Every flag starts true, so a tick sees margin and combinations loaded and both links up
    // until a test clears one.
    bool margin = true, combo = true, trade = true, md = true;
    void SetQueryGates() override { log << "gates"; }
    void RefreshQueryPage() override { log << "page"; }
    bool MarginLoaded() const override { return margin; }
    void QueryMarginPage() override { log << "margin"; }
    bool ComboLoaded() const override { return combo; }
    void QueryCombinations() override { log << "combo"; }
    void CheckOptionExpiry() override { log << "expiry"; }

    bool TradeConnected() const override { return trade; }
    bool MdConnected() const override { return md; }
    void IsChangeSite() override { log << "changeSite"; }
    void QryTrade() override { log << "qryTrade"; }
    void QryInvestorposition() override { log << "qryPosition"; }
    void QryOrderFromStart() override { log << "qryOrder"; }
    void QryTradingaccount() override { log << "qryFunds"; }
    void ReConnectSite() override { log << "reconnect"; }
    void ReconnectChannels() override { log << "channels"; }
};

}  // namespace

// Ticks 1 to 14 log nothing and tick 15 refreshes the page and checks expiry; by tick 30 the gates
// step comes first, the cleared flags add the margin and combination queries, and the tag is back
// at 0.
TEST(RefreshTimer, QueriesEvery15TicksAndOpensGatesEvery30) {
    FakeTarget t;
    TRefreshTimerLogic timer;
    for (int i = 0; i < 14; ++i) timer.Tick(t);
    EXPECT_TRUE(t.log.isEmpty());
    timer.Tick(t);
    EXPECT_EQ(t.log, QStringList({"page", "expiry"}));
    t.log.clear();
    t.margin = false;
    t.combo = false;
    for (int i = 0; i < 15; ++i) timer.Tick(t);
    EXPECT_EQ(t.log, QStringList({"gates", "page", "margin", "combo", "expiry"}));
    EXPECT_EQ(timer.Tag(), 0);
}

// After LinkLost the timer runs at 1000 ms; a tick with market data down reconnects and slows to
// 20000 ms, and a tick with both links up stops the timer, goes back to 1000 ms and re-queries
// trades, positions, orders and funds before the channels.
TEST(ReconnectTimer, RetriesEvery20SecondsUntilBothLinksAreBack) {
    FakeTarget t;
    TReconnectTimerLogic timer;
    timer.LinkLost();
    EXPECT_EQ(timer.Interval(), 1000);
    t.md = false;
    timer.Tick(t);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 20000);
    EXPECT_EQ(t.log, QStringList({"reconnect", "channels"}));
    t.log.clear();
    t.md = true;
    timer.Tick(t);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_EQ(t.log, QStringList({"changeSite", "qryTrade", "qryPosition", "qryOrder", "qryFunds", "channels"}));
}
