// Paged queries and the market-data subscription sets.
#include <gtest/gtest.h>

#include <QMutex>

#include "SessionFixture.h"
#include "session/CMdMode.h"
#include "session/QueryPaging.h"
#include "session/RecordingPorts.h"
#include "session/SubscriptionBook.h"

namespace pravex::session::test {

// ---- paging ---------------------------------------------------------------------

TEST(QueryPaging, AnEarlyUnfinishedOrderHoldsTheRestartPositionButNotTheScan) {
    // A fresh QueryPaging keeps the order gate shut, so SetOrderQueryReady must come before the
    // first BeginOrderQuery can succeed.
    QueryPaging p;
    p.SetOrderQueryReady();
    QByteArray from;
    // No restart position is held yet, so the first scan starts from the beginning and the
    // out-parameter comes back empty.
    ASSERT_TRUE(p.BeginOrderQuery(&from));
    EXPECT_TRUE(from.isEmpty());
    // While a scan is running, the gate stays shut and a second BeginOrderQuery is refused.
    EXPECT_FALSE(p.BeginOrderQuery(&from)) << "one query at a time";

    // Page 1: order 1 finished, order 2 still working, then 498 finished.
    EXPECT_EQ(p.OrderRecord(true, '6', "1", false), QueryPaging::Next::Wait);
    // Order 2 is still working (status '2'), so the restart position stays at the last finished
    // order before it, "1", while the scan goes on past it.
    EXPECT_EQ(p.OrderRecord(true, '2', "2", false), QueryPaging::Next::Wait);
    for (int n = 3; n <= 499; ++n) p.OrderRecord(true, '5', QByteArray::number(n), false);
    // Page 1 is full, with 500 records (orders 1 to 500), so its last piece asks for the next
    // page. Page 2's 200 records end the scan.
    EXPECT_EQ(p.OrderRecord(true, '5', "500", true), QueryPaging::Next::QueryNextPage);
    // The scan position follows the last number seen. The restart position stays behind the first
    // unfinished order.
    EXPECT_EQ(p.OrderScanPosition(), "500");
    EXPECT_EQ(p.OrderRestartPosition(), "1");
    EXPECT_FALSE(p.OrderQueryReady()) << "the scan is still running";

    // Page 2 is short: the scan ends, the gate opens.
    for (int n = 501; n < 700; ++n) p.OrderRecord(true, '8', QByteArray::number(n), false);
    EXPECT_EQ(p.OrderRecord(true, '8', "700", true), QueryPaging::Next::Done);
    EXPECT_TRUE(p.OrderQueryReady());

    // The next scan starts again after the finished run; when order 2 has
    // finished meanwhile the restart position moves on.
    ASSERT_TRUE(p.BeginOrderQuery(&from));
    // The new scan resumes from the restart position, not from the end of the previous scan.
    EXPECT_EQ(from, "1");
    // Order 2 has now finished and order 3 is finished, so nothing blocks any more and the restart
    // position advances to "3".
    p.OrderRecord(true, '6', "2", false);
    p.OrderRecord(true, '5', "3", true);
    EXPECT_EQ(p.OrderRestartPosition(), "3");

    // Reset clears both positions and shuts the gate again, so SetOrderQueryReady is needed once
    // more.
    p.Reset();
    EXPECT_TRUE(p.OrderRestartPosition().isEmpty());
    EXPECT_TRUE(p.OrderScanPosition().isEmpty());
    EXPECT_FALSE(p.OrderQueryReady());
}

TEST(QueryPaging, AnEmptyOrRefusedAnswerOpensTheGate) {
    QueryPaging p;
    p.SetOrderQueryReady();
    ASSERT_TRUE(p.BeginOrderQuery(nullptr));
    // A last piece that carries no record ends the scan and reopens the gate.
    EXPECT_EQ(p.OrderRecord(false, 0, {}, true), QueryPaging::Next::Done);
    ASSERT_TRUE(p.BeginOrderQuery(nullptr));
    // A refused query also reopens the gate.
    p.OrderRefused();
    EXPECT_TRUE(p.OrderQueryReady());

    // Trade queries have a gate of their own, opened separately from the order gate.
    p.SetTradeQueryReady();
    ASSERT_TRUE(p.BeginTradeQuery(nullptr));
    for (int n = 1; n < 500; ++n) p.TradeRecord(true, QByteArray::number(n), false);
    EXPECT_EQ(p.TradeRecord(true, "500", true), QueryPaging::Next::QueryNextPage);
    // The empty answer that follows a full page ends the trade scan and keeps "500" as the
    // position to resume from.
    EXPECT_EQ(p.TradeRecord(false, {}, true), QueryPaging::Next::Done);
    EXPECT_EQ(p.TradePosition(), "500");

    EXPECT_FALSE(p.MarginLoaded());
    // A single last margin record finishes the load and sets MarginLoaded.
    EXPECT_EQ(p.MarginRecord(true, "1", true), QueryPaging::Next::Done);
    EXPECT_TRUE(p.MarginLoaded());
}

// ---- subscription sets ---------------------------------------------------------------

TEST(SubscriptionBook, WholeCodesAndHoldersPerConsumer) {
    SubscriptionBook b;
    // SplitCodes trims the space, drops empty pieces and drops the repeated c2405. Text gives the
    // codes back comma-joined with a trailing comma.
    auto c = b.Replace(Consumer::Board, SubscriptionBook::SplitCodes("sc2405, c2405,,c2405,"));
    EXPECT_EQ(c.subscribe, (QStringList{"sc2405", "c2405"}));
    EXPECT_EQ(b.Text(Consumer::Board), QStringLiteral("sc2405,c2405,"));

    // "c2405" is not inside "sc2405": dropping one keeps the other.
    c = b.Replace(Consumer::Board, {"sc2405"});
    // Codes are compared whole, so dropping c2405 is unaffected by sc2405 containing it.
    EXPECT_EQ(c.unsubscribe, QStringList{"c2405"});
    EXPECT_TRUE(c.subscribe.isEmpty());

    // A code held by positions stays subscribed when the page drops it.
    b.Add(Consumer::My, {"m2605"});
    b.Replace(Consumer::Board, {"sc2405", "m2605"});
    // m2605 is held by both Board and My. When Board lets go, only My remains, so there is no
    // unsubscribe and the holder count is 1.
    c = b.Replace(Consumer::Board, {"rb2605"});
    EXPECT_EQ(c.unsubscribe, QStringList{"sc2405"});
    EXPECT_EQ(c.subscribe, QStringList{"rb2605"});
    EXPECT_TRUE(b.IsSubscribed("m2605"));
    EXPECT_EQ(b.Holders("m2605"), 1);

    // The same list twice changes nothing.
    EXPECT_TRUE(b.Replace(Consumer::Board, {"rb2605"}).empty());
    // The chain and the board share a code: it stays until both let go.
    b.Replace(Consumer::Chain, {"rb2605"});
    // Chain still holds rb2605, so Board releasing it changes nothing. Only Chain's release
    // unsubscribes it.
    EXPECT_TRUE(b.Replace(Consumer::Board, {}).empty());
    EXPECT_EQ(b.Replace(Consumer::Chain, {}).unsubscribe, QStringList{"rb2605"});
    EXPECT_EQ(b.All(), QStringList{"m2605"});
}

namespace {

// A market-data API that records the subscription calls.
class FakeMdApi final : public IKestrinMdApi {
public:
    // The reference counting is stubbed out because the fake lives on the test's stack.
    long QueryInterface(const char*, void**) override { return -1; }
    long AddRef() override { return 1; }
    long Release() override { return 0; }
    void RegisterFront(const char*, int) override {}
    void RegisterSpi(IKestrinMdSpi* s) override { spi = s; }
    int Init(const TProxyInfo*, const CSafeLevelInfo*) override { return 0; }
    const char* GetErrorText(int) override { return ""; }
    void Disconnect(int) override {}
    // Each call is logged as a sign ("+", "-", with "&" added for combinations) followed by the
    // comma-joined codes.
    int SubscribeMarketData(char* codes[], int high, int count, int) override { return record("+", codes, high, count); }
    int UnSubscribeMarketData(char* codes[], int high, int count, int) override { return record("-", codes, high, count); }
    int SubscribeCombineMarketData(char* codes[], int high, int count, int) override { return record("+&", codes, high, count); }
    int UnSubscribeCombineMarketData(char* codes[], int high, int count, int) override { return record("-&", codes, high, count); }
    int record(const char* op, char* codes[], int high, int count) {
        // The API is given the highest index, not the count, so this checks the two always differ
        // by one.
        EXPECT_EQ(high, count - 1);
        QStringList l;
        for (int i = 0; i < count; ++i) l << QString::fromLatin1(codes[i]);
        calls << QString::fromLatin1(op) + l.join(QLatin1Char(','));
        return 0;
    }
    QStringList calls;
    // Set by RegisterSpi and unused by the tests here.
    IKestrinMdSpi* spi = nullptr;
};

}  // namespace

TEST(CMdMode, ASpreadAmongTheSingleCodesIsAskedForAsACombination) {
    FakeMdApi api;
    RecordingPorts ports;
    QStringList snapshots;
    CMdMode::Options o;
    // The factory hands CMdMode the stack fake, so every subscription call lands in api.calls.
    o.factory = [&](const QByteArray&, int) -> IKestrinMdApi* { return &api; };
    o.snapshot = [&](const QString& code, bool comb) { snapshots << (comb ? "&" : "") + code; };
    CMdMode md(ports.ports(), nullptr, o);
    md.ConnectMD();
    // The fake's Init never calls back, so the test reports the front connection itself.
    md.OnFrontConnected();
    // The spread contains '&', so although it comes in the single-code list it gets a combination
    // snapshot and a "+&" call of its own.
    md.ReqSubMarketData("c2605,SP c2605&c2609,", "");
    EXPECT_EQ(snapshots, (QStringList{"c2605", "&SP c2605&c2609"}));
    EXPECT_EQ(api.calls, (QStringList{"+c2605", "+&SP c2605&c2609"}));
}

TEST(CMdMode, PageChangesSubscribeOnlyTheDifferenceAndAReconnectResubscribesAllOnce) {
    FakeMdApi api;
    RecordingPorts ports;
    QStringList snapshots;
    CMdMode::Options o;
    o.factory = [&](const QByteArray&, int) -> IKestrinMdApi* { return &api; };
    o.snapshot = [&](const QString& code, bool comb) { snapshots << (comb ? "&" : "") + code; };
    CMdMode md(ports.ports(), nullptr, o);
    md.ConnectMD();
    md.OnFrontConnected();
    // Connecting subscribes only codes somebody holds, and none are held yet.
    EXPECT_TRUE(api.calls.isEmpty()) << "nothing held yet";

    md.ReqMySubMarketData("m2605,");
    // m2605 is already subscribed through positions, so only c2605 and the combination go to the
    // API. Snapshots are still asked for all three page codes.
    md.ReqSubMarketData("c2605,m2605,", "c2605&c2609,");
    EXPECT_EQ(api.calls, (QStringList{"+m2605", "+c2605", "+&c2605&c2609"}));
    EXPECT_EQ(snapshots, (QStringList{"c2605", "m2605", "&c2605&c2609"}));

    api.calls.clear();
    snapshots.clear();
    // The same lists subscribe nothing new but repeat every snapshot.
    md.ReqSubMarketData("c2605,m2605,", "c2605&c2609,");
    EXPECT_TRUE(api.calls.isEmpty());
    EXPECT_EQ(snapshots.size(), 3) << "the snapshots are asked again";

    md.ReqSubMarketData("rb2605,", "");
    // m2605 stays because positions still hold it.
    EXPECT_EQ(api.calls, (QStringList{"-c2605", "+rb2605", "-&c2605&c2609"})) << "m2605 stays: positions hold it";
    EXPECT_EQ(md.BoardCodes(), QStringLiteral("rb2605,"));

    api.calls.clear();
    md.ReqSubTMarketData("rb2605,io2605-C-4000,");
    md.OnFrontDisconnected(0x1001, "");
    md.ReqSubMarketData("", "");  // while disconnected the sets still follow the page
    EXPECT_EQ(api.calls, QStringList{"+io2605-C-4000"});
    api.calls.clear();
    // On reconnect, everything still held (My's m2605, the T list's rb2605 and the io code) goes
    // out in a single subscribe call. The test sorts the codes because their order is not fixed.
    md.OnFrontConnected();
    ASSERT_EQ(api.calls.size(), 1);
    // mid(1) strips the leading "+".
    QStringList again = api.calls[0].mid(1).split(',');
    again.sort();
    EXPECT_EQ(again, (QStringList{"io2605-C-4000", "m2605", "rb2605"}));
    // Host calls are queued, so they are counted only after settle. There are two counter resets
    // across the two front connections and one reconnect notice.
    settle();
    EXPECT_EQ(ports.countHostCalls("resetmdcounter"), 2);
    EXPECT_EQ(ports.countHostCalls("reconnect"), 1);
    md.DisconnectMd();
}

}  // namespace pravex::session::test
