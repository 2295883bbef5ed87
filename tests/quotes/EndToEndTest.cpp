// The quote page against the simulated counter on loopback: the market-data
// session, the refresh queue and the board, with the subscription following
// the visible rows of a 300-row board as it scrolls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstring>
#include <memory>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "quotes/QuotePage.h"
#include "quotes/QuoteSessionAdapters.h"
#include "quotes/QuoteText.h"
#include "quotes/StoreQuoteSource.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"

namespace pravex::quotes::test {
namespace {

// Polls done(), processing events for up to 10 ms and sleeping 1 ms between checks. It returns
// true at once if done() already holds, and false once timeoutMs has passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Fixture for the quote page against a running simulated counter. The order matters: the counter
// starts, the store gets up to 300 futures, the grid port wraps the page, the thread manager
// starts, and the market-data session feeds the manager's queue. The subscriber is then bound to
// the page before connecting. TearDown destroys the sessions and manager explicitly while gridPort
// and the page still exist.
class QuotesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        counter::CounterConfig cfg;
        // Matches the 20260105 the manager's context returns below.
        cfg.tradeDate = 20260105;
        cfg.quoteIntervalMs = 0;  // the test moves the market
        counter::AccountConfig a;
        a.info.account = QStringLiteral("10001");
        a.info.name = QStringLiteral("客户10001");
        a.info.rights = QStringLiteral("78R5");
        a.info.initialBalance = 50'000'000;
        a.password = QStringLiteral("demo-1");
        cfg.accounts = {a};
        sim = std::make_unique<counter::SimulatedCounter>(cfg, home.path());
        QString error;
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        // A 300-row board of the simulator's futures (repeated codes would
        // not be a board, so take each once).
        for (const counter::Instrument& i : sim->engine().instruments().all()) {
            // continue, not break, so the loop also passes the rest of the table. codes[r-1] is
            // the code of board row r.
            if (i.kind != counter::InstrumentKind::Future || codes.size() >= 300) continue;
            data::TContractRecord c;
            // Zeroed so the fixed-width fields not set below stay empty.
            std::memset(&c, 0, sizeof c);
            setField(c.ExchType, i.exchange);
            setField(c.ContractCode, i.code);
            setField(c.ContractName, i.name);
            c.ProductKind = '1';
            c.PriceTick = i.tick;
            store.AddFutuContract(c);
            codes.append(i.code);
        }
        ports = std::make_unique<session::RecordingPorts>();
        session::SessionPorts p = ports->ports();
        // The page-facing port wraps the recorded grid port, and p.grids is replaced with it so
        // the manager and sessions update the page.
        gridPort = std::make_unique<QuoteGridPort>(page, p.grids);
        p.grids = gridPort.get();
        manager = std::make_unique<session::TRCThreadManager>(
            store, p, session::TRefreshHandlers::Context{[] { return QString(); }, [] { return 20260105; }});
        manager->CreateThreads();
        manager->SetReady(true);
        // Kept for the trader session the second test builds.
        sessionPorts = p;
        md = std::make_unique<session::CMdMode>(p, &manager->Queue(), session::CMdMode::Options{});
        subscriber = std::make_unique<MdSubscriber<session::CMdMode>>(*md);
        page.setSubscriber(subscriber.get());
        md->SetFrontAddress(sim->mdAddress());
        md->ConnectMD();
        ASSERT_TRUE(waitUntil([&] { return md->IsMdConnected(); }));
    }
    void TearDown() override {
        // Disconnect first, then process events so queued callbacks run before the sessions and
        // manager are destroyed, and stop the counter last.
        if (md) md->DisconnectMd();
        if (trader) trader->DisconnectTrade();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        md.reset();
        trader.reset();
        manager.reset();
        if (sim) sim->stop();
    }
    int subscribed(int fromRow, int toRow) const {
        int n = 0;
        // Rows are 1-based and inclusive. For example, subscribed(1, 20) counts codes[0] to
        // codes[19] that have at least one subscriber on the counter.
        for (int r = fromRow; r <= toRow; ++r) n += sim->md().subscriberCount(codes[r - 1]) > 0;
        return n;
    }

    pravex::test::TempHome home;
    std::unique_ptr<counter::SimulatedCounter> sim;
    data::TBasicInfo_Impl store;
    StoreQuoteSource source{store};
    FakeClock clock;
    // Declared after store and source, which it refers to. It starts with nullSubscriber until
    // SetUp binds the real one.
    QuotePage page{source, nullSubscriber(), clock};
    QStringList codes;
    std::unique_ptr<session::RecordingPorts> ports;
    std::unique_ptr<QuoteGridPort> gridPort;
    std::unique_ptr<session::TRCThreadManager> manager;
    std::unique_ptr<session::CMdMode> md;
    std::unique_ptr<session::CTraderMode> trader;
    session::SessionPorts sessionPorts;
    std::unique_ptr<MdSubscriber<session::CMdMode>> subscriber;

private:
    static IQuoteSubscriber& nullSubscriber();
};

// A single static instance that reports no connection and drops every request.
IQuoteSubscriber& QuotesEndToEnd::nullSubscriber() {
    struct None final : IQuoteSubscriber {
        bool IsMdConnected() const override { return false; }
        void ReqSubMarketData(const QString&, const QString&) override {}
    };
    static None none;
    return none;
}

TEST_F(QuotesEndToEnd, SubscriptionFollowsTheVisibleRowsOfA300RowBoard) {
    ASSERT_GE(codes.size(), 60) << "the simulator's instrument table is smaller than expected";
    std::vector<ListEntry> entries;
    for (const QString& c : codes) entries.push_back({c, c});
    page.SetPage(0);
    page.grid().board(kBoardSelect).setVisible(1, 20);
    page.grid().LoadListBoard(kBoardSelect, entries);
    page.SubscribeVisibleQuotes();
    // Only the first 20 rows are subscribed; every later row has no subscriber.
    ASSERT_TRUE(waitUntil([&] { return subscribed(1, 20) == 20; }));
    EXPECT_EQ(subscribed(21, int(codes.size())), 0);

    // Scroll in steps; only the final window is sent once the burst is over.
    const int last = int(codes.size());
    // With 300 codes the tops run 2, 5, …, 281. The extra call makes the last window end on the
    // last row whatever the code count. Advancing the clock 1000 ms lets poll() send it.
    for (int top = 2; top <= last - 19; top += 3) page.SetVisibleRows(kBoardSelect, top, 20);
    page.SetVisibleRows(kBoardSelect, last - 19, 20);
    clock.advanceMs(1000);
    EXPECT_TRUE(page.subscription().poll());
    // The new window is subscribed and the first one dropped.
    ASSERT_TRUE(waitUntil([&] { return subscribed(last - 19, last) == 20 && subscribed(1, 20) == 0; }));
    EXPECT_EQ(subscribed(1, last - 20), 0);

    // A push for a visible row reaches its cells through the refresh queue.
    const QString code = codes[last - 1];
    const counter::Instrument& inst = *sim->engine().instruments().find(code);
    // Three ticks above pre-settlement, rounded to the tick.
    const double price = inst.roundToTick(inst.preSettle + 3 * inst.tick);
    sim->movePrice(code, price);
    ASSERT_TRUE(waitUntil([&] {
        return page.grid().board(kBoardSelect).text(last, tag::BuyPrice1) != QLatin1String("-");
    })) << store.GetMarketDataInfo(code.toLatin1(), false).has_value();
    const auto q = store.GetMarketDataInfo(code.toLatin1(), false);
    ASSERT_TRUE(q);
    EXPECT_EQ(page.grid().board(kBoardSelect).text(last, tag::CurrentPrice),
              q->Volume != 0 ? FormatPrice3(q->LastPrice) : QStringLiteral("-"));
    EXPECT_EQ(page.grid().board(kBoardSelect).text(last, tag::BuyPrice1), FormatPrice3(q->BidPrice1));
}

TEST_F(QuotesEndToEnd, DoubleClickOnTheAskSendsTheClampedPriceToTheCounter) {
    data::LoginParams lp;
    lp.Account = "10001";
    lp.Password = "demo-1";
    store.SetLoginParams(lp);
    trader = std::make_unique<session::CTraderMode>(sessionPorts, &store, &manager->Queue(),
                                                    session::CTraderMode::Options{});
    trader->SetFrontAddress(sim->tradeAddress());
    trader->ConnectTrade();
    ASSERT_TRUE(waitUntil([&] { return ports->countMessages(session::msg::LoginResult) > 0; }));
    // lParam 0 is the successful login result this test requires.
    ASSERT_EQ(ports->messages().back().lParam, 0);

    const counter::Instrument inst = *sim->engine().instruments().find(codes[0]);
    const double up = inst.upLimit();
    counter::Quote q;
    q.code = inst.code;
    q.exchange = inst.exchange;
    q.preSettle = inst.preSettle;
    q.upLimit = up;
    q.downLimit = inst.downLimit();
    // A book near the up limit: ask 1 one tick under it, other asks empty, bids from two ticks
    // under it downward.
    q.last = up - 2 * inst.tick;
    for (int i = 0; i < 5; ++i) {
        q.bid[std::size_t(i)] = up - (2 + i) * inst.tick;
        q.ask[std::size_t(i)] = i == 0 ? up - inst.tick : 0;
        q.bidVol[std::size_t(i)] = 10;
        q.askVol[std::size_t(i)] = i == 0 ? 10 : 0;
    }
    page.SetPage(0);
    page.grid().board(kBoardSelect).setVisible(1, 20);
    page.grid().LoadListBoard(kBoardSelect, {{inst.code, inst.name}});
    page.SubscribeVisibleQuotes();
    ASSERT_TRUE(waitUntil([&] { return sim->md().subscriberCount(inst.code) > 0; }));
    sim->setQuote(q);
    const QString askText = FormatPrice3(up - inst.tick);
    ASSERT_TRUE(waitUntil([&] { return page.grid().board(kBoardSelect).text(1, tag::SellPrice1) == askText; }));

    // The price-link line adds five ticks: the buy must stop at the up limit.
    page.setLinkLookup([&](const QString&, bool) { return LinkLine{"2", "2", 5 * inst.tick}; });
    QString code;
    const std::optional<FillResult> fill = page.DoubleClick(kBoardSelect, 1, QStringLiteral("SellPrice1"), &code);
    ASSERT_TRUE(fill);
    ASSERT_EQ(fill->side, FillSide::Buy);
    EXPECT_EQ(fill->price, GeneralNumber(up));
    // Volume comes from the link's buy field, "2". Orderinsert must return 0.
    ASSERT_EQ(trader->Orderinsert({}, code, '1', '1', '0', fill->volume->toInt(), fill->price.toDouble(),
                                  QStringLiteral("F0")),
              0);
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 1; }));
    const int orderNo = store.Orders().front().EntrustNo;
    const auto order = sim->engine().order(orderNo);
    ASSERT_TRUE(order);
    // The counter's order carries the clamped up-limit price.
    EXPECT_DOUBLE_EQ(order->price, up);
}

}  // namespace
}  // namespace pravex::quotes::test
