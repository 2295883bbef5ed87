// The refresh queue, the refresh throttle and the GUI-thread handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <thread>

#include "SessionFixture.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "session/TRCThreadRefresh.h"
#include "session/TRefreshHandlers.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionTable.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::session::test {

TEST(RefreshQueue, CopiesTheKindsSizeAndIgnoresUnknownKinds) {
    ItemLog log;
    CRefreshThd queue(log.handler());
    std::vector<char> big(5000, 'x');
    struct Case {
        int kind;
        bool accepted;
        int size;
    };
    const Case cases[] = {{0, true, 360}, {2, true, 808}, {16, true, 4002}, {43, true, 0}, {4, false, 0}, {99, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) EXPECT_EQ(queue.AddBuffer(c.kind, big.data(), true), c.accepted) << c.kind;
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 4; }));
    int i = 0;
    for (const Case& c : cases) {
        if (!c.accepted) continue;
        EXPECT_EQ(log.items[std::size_t(i)].kind, c.kind);
        EXPECT_EQ(log.items[std::size_t(i)].record.size(), c.size);
        ++i;
    }
}

TEST(RefreshQueue, AShortRecordIsZeroPaddedNotOverRead) {
    ItemLog log;
    CRefreshThd queue(log.handler());
    const char shortRecord[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    queue.AddBuffer(3, shortRecord, true, sizeof shortRecord);
    ASSERT_TRUE(waitUntil([&] { return log.items.size() == 1; }));
    const QByteArray& r = log.items[0].record;
    ASSERT_EQ(r.size(), 552);
    EXPECT_EQ(r.left(10), QByteArray(shortRecord, 10));
    EXPECT_EQ(r.mid(10), QByteArray(542, '\0'));
}

// Two producers push while the GUI thread drains: every item arrives once,
// each producer's items in its own order, and no wake-up is lost (the queue
// empties without any further push).
TEST(RefreshQueue, TwoProducersLoseNothingAndKeepOrder) {
    constexpr int kPerProducer = 20000;
    std::vector<std::pair<int, int>> seen;
    CRefreshThd queue([&](const RefreshItem& item) {
        int producer = 0, n = 0;
        std::memcpy(&producer, item.record.constData(), 4);
        std::memcpy(&n, item.record.constData() + 4, 4);
        seen.emplace_back(producer, n);
    });
    queue.batchSize = 97;  // many drains, many chances to lose a wake-up
    auto produce = [&](int producer) {
        char rec[360] = {};
        for (int n = 0; n < kPerProducer; ++n) {
            std::memcpy(rec, &producer, 4);
            std::memcpy(rec + 4, &n, 4);
            queue.AddBuffer(0, rec, true);
            if (n % 1000 == 0) std::this_thread::yield();
        }
    };
    std::thread a(produce, 1), b(produce, 2);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2 * kPerProducer; }, 20000)) << seen.size();
    a.join();
    b.join();
    settle();
    EXPECT_EQ(seen.size(), std::size_t(2 * kPerProducer));
    int next[3] = {0, 0, 0};
    for (const auto& [p, n] : seen) {
        ASSERT_EQ(n, next[p]) << "producer " << p;
        ++next[p];
    }
    EXPECT_EQ(queue.Pending(), 0u);
    // About 15 MB went through: the blocks made beside the lock while the
    // other producer linked its own are counted once, and all but those kept
    // for reuse (64) and the one being read are freed.
    EXPECT_LE(queue.BlocksHeld(), 65u);
}

TEST(RefreshQueue, AFailingItemDoesNotStopTheOthersAndStopFreesTheRest) {
    int handled = 0;
    CRefreshThd queue([&](const RefreshItem& item) {
        ++handled;
        if (item.kind == 8) throw std::runtime_error("bad record");
    });
    char rec[600] = {};
    queue.AddBuffer(8, rec, true);
    queue.AddBuffer(9, rec, true);
    ASSERT_TRUE(waitUntil([&] { return handled == 2; }));

    CRefreshThd stopped([&](const RefreshItem&) { ++handled; });
    stopped.AddBuffer(9, rec, true);
    stopped.AddBuffer(9, rec, true);
    stopped.Stop();
    EXPECT_EQ(stopped.Pending(), 0u);
    EXPECT_FALSE(stopped.AddBuffer(9, rec, true));
    settle();
    EXPECT_EQ(handled, 2);
}

// Records of every size cross the queue's storage blocks intact and in order,
// and the blocks of a burst are given back once it is drained.
TEST(RefreshQueue, RecordsOfEverySizeCrossBlocksIntactAndABurstsBlocksAreGivenBack) {
    struct Case {
        int kind;
        int size;
    };
    const Case cases[] = {{0, 360}, {1, 168}, {2, 808}, {31, 4632}, {18, 8}, {43, 0}};
    std::vector<LoggedItem> seen;
    CRefreshThd queue([&](const RefreshItem& item) { seen.push_back({item.kind, item.isLast, item.record.toByteArray()}); });
    constexpr int kRounds = 400;  // about 2.9 MB: dozens of blocks
    std::vector<char> rec(4632);
    for (int round = 0; round < 3; ++round) {
        seen.clear();
        for (int n = 0; n < kRounds; ++n) {
            for (const Case& c : cases) {
                for (int i = 0; i < c.size; ++i) rec[std::size_t(i)] = char((n * 31 + i + c.kind) & 0xFF);
                ASSERT_TRUE(queue.AddBuffer(c.kind, c.size ? rec.data() : nullptr, n % 2 == 0));
            }
        }
        ASSERT_TRUE(waitUntil([&] { return seen.size() == std::size(cases) * kRounds; }, 20000)) << seen.size();
        for (int n = 0; n < kRounds; ++n) {
            for (std::size_t k = 0; k < std::size(cases); ++k) {
                const Case& c = cases[k];
                const LoggedItem& got = seen[std::size_t(n) * std::size(cases) + k];
                ASSERT_EQ(got.kind, c.kind) << n;
                ASSERT_EQ(got.isLast, n % 2 == 0) << n;
                ASSERT_EQ(got.record.size(), c.size) << "kind " << c.kind;
                for (int i = 0; i < c.size; ++i)
                    ASSERT_EQ(got.record[i], char((n * 31 + i + c.kind) & 0xFF)) << "kind " << c.kind << " byte " << i;
            }
        }
        EXPECT_EQ(queue.Pending(), 0u);
        // Later bursts of the same size reuse the blocks of the first.
        static std::size_t firstBurst = 0;
        if (round == 0) firstBurst = queue.BlocksHeld();
        else EXPECT_LE(queue.BlocksHeld(), firstBurst) << "round " << round;
    }
}

// A drain from inside a handler runs the items after the handler's own, in
// order, and the handler's record stays intact while blocks are reused.
TEST(RefreshQueue, ANestedDrainGoesOnInOrderAndLeavesTheOuterRecordIntact) {
    constexpr int kItems = 3000;  // about 2.5 MB: dozens of blocks
    constexpr int kAfter = 6000;  // about 5 MB: more blocks than are kept for reuse
    std::vector<int> order;
    bool nested = false;
    CRefreshThd* self = nullptr;
    auto add = [&](int from, int to) {
        char rec[808] = {};
        for (int m = from; m < to; ++m) {
            std::memcpy(rec, &m, 4);
            std::memset(rec + 4, m & 0xFF, sizeof rec - 4);
            self->AddBuffer(2, rec, true);
        }
    };
    CRefreshThd queue([&](const RefreshItem& item) {
        int n = 0;
        std::memcpy(&n, item.record.constData(), 4);
        order.push_back(n);
        if (n == 100 && !nested) {
            nested = true;
            const QByteArray before = item.record.toByteArray();
            add(kItems, 2 * kItems);
            self->Drain(1 << 20);
            // Blocks emptied by the nested drain must not take these while
            // this item is still being handled: more than the emptied blocks
            // kept for reuse, so every one of them would be written again.
            add(2 * kItems, 2 * kItems + kAfter);
            EXPECT_EQ(item.record.toByteArray(), before) << "the outer item's bytes were reused";
        }
    });
    self = &queue;
    queue.batchSize = 50;
    add(0, kItems);
    constexpr int kAll = 2 * kItems + kAfter;
    ASSERT_TRUE(waitUntil([&] { return order.size() == std::size_t(kAll); }, 30000)) << order.size();
    for (int n = 0; n < kAll; ++n) ASSERT_EQ(order[std::size_t(n)], n);
    EXPECT_EQ(queue.Pending(), 0u);
}

// Stopping from inside a handler ends the drain: nothing after it runs.
TEST(RefreshQueue, AStopFromAHandlerEndsTheDrainUnderWay) {
    int handled = 0;
    CRefreshThd* self = nullptr;
    CRefreshThd queue([&](const RefreshItem&) {
        if (++handled == 5) self->Stop();
    });
    self = &queue;
    char rec[360] = {};
    for (int n = 0; n < 400; ++n) queue.AddBuffer(0, rec, true);
    EXPECT_EQ(queue.Drain(1000), 5);
    settle();
    EXPECT_EQ(handled, 5);
    EXPECT_EQ(queue.Pending(), 0u);
    EXPECT_FALSE(queue.AddBuffer(0, rec, true));
}

TEST(RefreshThreads, ClosingWithItemsQueuedFreesThemUnhandled) {
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    TRCThreadManager manager(store, ports.ports(), {[] { return QStringLiteral("10001"); }, [] { return 20260105; }});
    manager.CreateThreads();
    CInvestorpositionField h{};
    setField(h.ContractCode, QStringLiteral("c2605"));
    for (int i = 0; i < 10; ++i) manager.Queue().AddBuffer(9, &h, true);
    EXPECT_EQ(manager.Queue().Pending(), 10u);
    manager.FreeThreads();
    EXPECT_EQ(manager.Queue().Pending(), 0u);
    settle();
    EXPECT_TRUE(store.HoldList().empty());
    EXPECT_EQ(ports.countRefreshes(Grid::Positions), 0);
}

TEST(RefreshThrottle, RequestsWithinASecondAreServedOnceAfterIt) {
    FakeClock clock;
    std::vector<int> served;
    TRCThreadRefresh throttle(clock, [&](int kind) { served.push_back(kind); });
    throttle.RequestRefresh(1);
    throttle.Poll();
    EXPECT_TRUE(served.empty()) << "ignored until the main window is ready";

    throttle.SetReady(true);
    throttle.RequestRefresh(1);
    throttle.Poll();
    ASSERT_EQ(served, std::vector<int>{1});  // the first one at once
    for (int i = 0; i < 10; ++i) {
        clock.advanceMs(90);
        throttle.RequestRefresh(1);
        throttle.Poll();
    }
    EXPECT_EQ(served.size(), 1u);
    EXPECT_TRUE(throttle.IsPending(1));
    clock.advanceMs(200);
    throttle.Poll();
    EXPECT_EQ(served, (std::vector<int>{1, 1}));
    EXPECT_FALSE(throttle.IsPending(1));
    // The kinds are throttled apart.
    throttle.RequestRefresh(0);
    throttle.Poll();
    EXPECT_EQ(served.back(), 0);
}

// ---- handlers ------------------------------------------------------------------

class Handlers : public ::testing::Test {
protected:
    Handlers()
        : handlers(store, ports.ports(), {[this] { return account; }, [] { return 20260105; }}),
          throttle(clock, [this](int kind) { handlers.ServeRefresh(kind); }) {
        throttle.SetReady(true);
        handlers.SetThrottle(&throttle);
    }

    // An item as the queue hands it over; the fixture keeps its bytes.
    template <class T>
    RefreshItem item(int kind, const T& rec, bool last = true) {
        RefreshItem i;
        i.kind = std::uint8_t(kind);
        i.isLast = last;
        i.record = kept.emplace_back(reinterpret_cast<const char*>(&rec), int(sizeof rec));
        return i;
    }
    std::deque<QByteArray> kept;

    static CQhEntrustPushField orderPush(int no, char status, const char* acct = "10001") {
        CQhEntrustPushField p{};
        p.EntrustNo = no;
        setField(p.FundAccount, QString::fromLatin1(acct));
        setField(p.ContractCode, QStringLiteral("c2605"));
        setField(p.ExchType, QStringLiteral("F2"));
        setField(p.LocalNo, QStringLiteral("L%1").arg(no));
        p.EntrustBS = '1';
        p.EntrustKP = '1';
        p.Hedge = '0';
        p.EntrustAmount = 5;
        p.EntrustPrice = 2500;
        p.Status = status;
        return p;
    }
    static CQhRealPushField tradePush(int no, const char* tradeId, int vol, int total, char status) {
        CQhRealPushField p{};
        p.EntrustNo = no;
        setField(p.FundAccount, QStringLiteral("10001"));
        setField(p.ContractCode, QStringLiteral("c2605"));
        setField(p.ExchType, QStringLiteral("F2"));
        setField(p.RealNo, QString::fromLatin1(tradeId));
        p.EntrustBS = '1';
        p.EntrustKP = '1';
        p.Hedge = '0';
        p.RealAmount = vol;
        p.TotalRealAmount = total;
        p.RealPrice = 2500;
        p.Status = status;
        return p;
    }

    pravex::test::TempHome home;
    FakeClock clock;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    QString account = QStringLiteral("10001");
    TRefreshHandlers handlers;
    TRCThreadRefresh throttle;
};

TEST_F(Handlers, OrderPushForAnotherAccountLeavesTheStoreAlone) {
    handlers.Handle(item(2, orderPush(7, '2', "20002")));
    EXPECT_EQ(store.OrderCount(), 0u);
    EXPECT_TRUE(ports.eventLines().empty());
    handlers.Handle(item(2, orderPush(7, '2')));
    EXPECT_EQ(store.OrderCount(), 1u);
    ASSERT_EQ(ports.eventLines().size(), 1u);
    EXPECT_TRUE(ports.eventLines()[0].contains(QStringLiteral("委托号：[7] 下单成功：[本地单号：L7]")));
    EXPECT_EQ(ports.sounds(), std::vector<QString>{QStringLiteral("entrust:2")});
}

TEST_F(Handlers, OrderEventTexts) {
    struct Case {
        char status;
        const char* text;
        bool error;
    };
    const Case cases[] = {{'0', "委托号：[3] 下单未报", false},
                          {'5', "委托号：[3] 撤单成功：[撤单数量：2][本地单号:L3]", false},
                          {'D', "委托号：[3] 撤单废单：[本地单号：L3]", false},
                          {'9', "委托号：[3] 下单废单：[本地单号：L3]", true},
                          {'1', "", false}};
    for (const Case& c : cases) {
        ports.clear();
        auto p = orderPush(3, c.status);
        p.WithdrawAmount = 2;
        handlers.Handle(item(2, p));
        const auto lines = ports.eventLines();
        if (!*c.text) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].startsWith(c.error ? QStringLiteral("E|") : QStringLiteral("I|")));
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.text))) << lines[0].toStdString();
    }
}

TEST_F(Handlers, ARepeatedTradePushWritesItsLineButChangesNothingAndPlaysNoSound) {
    handlers.Handle(item(2, orderPush(9, '2')));
    handlers.Handle(item(3, tradePush(9, "T1", 2, 2, '7')));
    ASSERT_EQ(store.TradeCount(), 1u);
    ASSERT_EQ(unpacked(store.GetOrderInfo(9)->RealAmount), 2);
    EXPECT_EQ(ports.sounds(), (std::vector<QString>{QStringLiteral("entrust:2"), QStringLiteral("entrust:7")}));
    int prefills = 0;
    for (const auto& e : ports.events()) prefills += e.event == WindowEvent::ClosingOrderPrefill;
    EXPECT_EQ(prefills, 1);

    ports.clear();
    handlers.Handle(item(3, tradePush(9, "T1", 2, 2, '7')));
    EXPECT_EQ(ports.eventLines().size(), 1u);
    EXPECT_EQ(store.TradeCount(), 1u);
    EXPECT_EQ(unpacked(store.GetOrderInfo(9)->RealAmount), 2);
    for (const auto& e : ports.events()) EXPECT_NE(e.event, WindowEvent::ClosingOrderPrefill);
    EXPECT_TRUE(ports.sounds().empty()) << "no order sound for a trade already known";
}

TEST_F(Handlers, AMultiPiecePositionAnswerRedrawsOnceOnItsLastPiece) {
    CInvestorpositionField h{};
    setField(h.ContractCode, QStringLiteral("c2605"));
    setField(h.ExchType, QStringLiteral("F2"));
    h.EntrustBS = '1';
    for (int i = 0; i < 5; ++i) handlers.Handle(item(9, h, i == 4));
    EXPECT_EQ(ports.countRefreshes(Grid::Positions), 1);
}

TEST_F(Handlers, MarginDetailPiecesCarryTheirKindAndLastFlag) {
    for (int kind = 49; kind <= 54; ++kind) {
        ports.clear();
        const QByteArray bytes(40, 'x');
        RefreshItem piece;
        piece.kind = std::uint8_t(kind);
        piece.isLast = kind % 2 == 0;
        piece.record = bytes;
        handlers.Handle(piece);
        std::vector<RecordedEvent> margin;
        for (const auto& e : ports.events())
            if (e.event == WindowEvent::MarginDetail) margin.push_back(e);
        ASSERT_EQ(margin.size(), 1u) << kind;
        EXPECT_EQ(int(static_cast<unsigned char>(margin[0].data[0])), kind);
        EXPECT_EQ(margin[0].data[1] != 0, piece.isLast);
        EXPECT_EQ(margin[0].data.mid(2), piece.record);
    }
}

TEST_F(Handlers, ExpiredContractsAreNotStored) {
    CFutuContractbailField c{};
    setField(c.ExchType, QStringLiteral("F2"));
    setField(c.ContractCode, QStringLiteral("c2601"));
    c.LastTradeDate = 20260102;  // before the trading day
    handlers.Handle(item(30, c, false));
    setField(c.ContractCode, QStringLiteral("c2605"));
    c.LastTradeDate = 20260515;
    handlers.Handle(item(30, c, false));
    setField(c.ContractCode, QStringLiteral("c0000"));
    c.LastTradeDate = 0;
    handlers.Handle(item(30, c, true));
    EXPECT_EQ(store.ContractCount(), 1u);
    EXPECT_TRUE(store.GetFutuContract("c2605").has_value());
    EXPECT_EQ(ports.countRefreshes(Grid::ContractBoards), 1);
}

// Each trade page of the window holds its own grid, live while hidden: a
// throttled refresh serves the order and trade grids, or the position and
// fund grids, whichever page is in front.
TEST_F(Handlers, ThrottledRefreshesServeEveryGridOfTheirKindOnEveryPage) {
    ItemLog log;
    CRefreshThd queue(log.handler());
    handlers.SetQueue(&queue);
    for (int page : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(page);
        log.items.clear();
        ports.clear();
        ports.activePage = page;
        handlers.ServeRefresh(TRCThreadRefresh::OrdersTrades);
        settle();
        ASSERT_EQ(log.items.size(), 2u);
        EXPECT_EQ(log.items[0].kind, 43);
        EXPECT_EQ(log.items[1].kind, 44);
        handlers.ServeRefresh(TRCThreadRefresh::PositionsFunds);
        EXPECT_EQ(ports.countRefreshes(Grid::Positions), 1);
        EXPECT_EQ(ports.countRefreshes(Grid::Funds), 1);
    }
}

// A query's snapshot can reach the queue after a push taken later (the
// trading and market-data links race); it must not turn the board back. The
// cases run in order on one contract.
TEST_F(Handlers, QuerySnapshotsNeverOverwriteANewerPush) {
    const auto quote = [](int volume, double last) {
        CKestrinSingleHqField hq{};
        setField(hq.ExchType, QStringLiteral("F2"));
        setField(hq.ContractCode, QStringLiteral("c2605"));
        hq.Volume = volume;
        hq.LastPrice = last;
        return hq;
    };
    struct Case {
        const char* what;
        bool live;
        int volume;
        double last;
        double shown;  // the stored last price afterwards
    };
    const Case cases[] = {
        {"first snapshot", false, 10, 3000, 3000},
        {"push after a trade", true, 12, 3037, 3037},
        {"snapshot taken before that trade", false, 10, 3000, 3037},
        {"snapshot with the same volume (price moved without a trade)", false, 12, 3040, 3040},
        {"push with fewer lots (a replay started again)", true, 2, 2990, 2990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handlers.Handle(item(0, quote(c.volume, c.last), c.live ? kLiveQuote : kQuoteSnapshot));
        const auto stored = store.GetMarketDataInfo("c2605", false);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(unpacked(stored->LastPrice), c.shown);
    }
}

// Pushes reach the order row and the trade grid whichever page is in front
// (a resting order that fills later shows at once on every page).
// A quote costs a plug-in packet on the market-data thread and a push on
// the GUI thread only while a plug-in is active to take them.
TEST_F(Handlers, QuotePluginPacketsAreBuiltOnlyWhileAPluginIsActive) {
    struct Case {
        bool active;
        std::size_t forwards;  // packets from the market-data callback
        std::size_t pushes;    // quote pushes after the store took the quote
    };
    const Case cases[] = {{false, 0, 0}, {true, 1, 1}};
    double price = 4000;
    for (const Case& c : cases) {
        ports.clear();
        ports.pluginsActive = c.active;
        int handled = 0;
        CRefreshThd queue([&](const RefreshItem& i) {
            handlers.Handle(i);
            ++handled;
        });
        CMdMode md(ports.ports(), &queue, CMdMode::Options{});
        CKestrinSingleHqField q{};
        setField(q.ContractCode, QStringLiteral("c2605"));
        setField(q.ExchType, QStringLiteral("F2"));
        q.LastPrice = ++price;
        md.OnRtnSingleHq(&q);
        ASSERT_TRUE(waitUntil([&] { return handled == 1; }));
        const auto stored = store.GetMarketDataInfo("c2605", false);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(double(stored->LastPrice), price) << "the quote is stored either way";
        EXPECT_EQ(ports.forwards().size(), c.forwards) << c.active;
        std::size_t pushes = 0;
        for (const RecordedHandOff& h : ports.handOffs())
            if (h.text.startsWith(QStringLiteral("push")) && h.text.contains(QString::number(plugin::kQuotePush))) ++pushes;
        EXPECT_EQ(pushes, c.pushes) << c.active;
    }
}

TEST_F(Handlers, PushesReachTheirRowsOnEveryPage) {
    for (int page : {0, 2, 3, 4}) {
        SCOPED_TRACE(page);
        ports.clear();
        ports.activePage = page;
        const int no = 20 + page;
        handlers.Handle(item(2, orderPush(no, '2')));
        handlers.Handle(item(3, tradePush(no, QByteArray("T").append(QByteArray::number(no)).constData(), 1, 1, '7')));
        int orderRows = 0, tradeRows = 0;
        for (const auto& e : ports.events()) {
            orderRows += e.event == WindowEvent::OrderRow;
            tradeRows += e.event == WindowEvent::TradeRow;
        }
        EXPECT_EQ(orderRows, 2);  // the order push and the trade push
        EXPECT_EQ(tradeRows, 1);
    }
}

// An order accepted and then turned invalid: the hint line, which said it
// was sent, turns red with the counter's reason.
TEST_F(Handlers, AnOrderTurnedInvalidTurnsTheHintRedWithTheReason) {
    auto p = orderPush(5, '9');
    setField(p.ErrorMsg, QStringLiteral("价格超出涨跌停板"));
    handlers.Handle(item(2, p));
    std::vector<RecordedLine> hints;
    for (const RecordedLine& l : ports.lines())
        if (l.line == Line::EntrustHint) hints.push_back(l);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_FALSE(hints[0].ok);
    EXPECT_TRUE(hints[0].text.contains(QStringLiteral("委托号：[5] 下单废单"))) << hints[0].text.toStdString();
    EXPECT_TRUE(hints[0].text.endsWith(QStringLiteral("价格超出涨跌停板"))) << hints[0].text.toStdString();
    // Other statuses leave the hint line alone.
    ports.clear();
    handlers.Handle(item(2, orderPush(6, '2')));
    for (const RecordedLine& l : ports.lines()) EXPECT_NE(l.line, Line::EntrustHint);
}

// ---- order follow-up -------------------------------------------------------------

// What the follow-up engine was told, with the store's order and trade
// counts at that moment (equal to the counts after the item when the store
// took the record first).
class FlowLog final : public IOrderFlow {
public:
    struct Call {
        QString text;
        std::size_t orders, trades;
    };
    explicit FlowLog(const data::TBasicInfo_Impl& store) : store_(store) {}

    void InsertAnswered(const COrderinsertRspField& a) override { add(QStringLiteral("insert %1").arg(a.EntrustNo)); }
    void OrderPushed(const CQhEntrustPushField& p) override {
        add(QStringLiteral("order %1 %2").arg(p.EntrustNo).arg(QLatin1Char(p.Status)));
    }
    void TradePushed(const CQhRealPushField& p) override {
        add(QStringLiteral("trade %1 %2").arg(p.EntrustNo).arg(getField(p.RealNo)));
    }
    void OrderQueryComplete() override { add(QStringLiteral("query complete")); }

    std::vector<Call> calls;

private:
    void add(const QString& text) { calls.push_back({text, store_.OrderCount(), store_.TradeCount()}); }
    const data::TBasicInfo_Impl& store_;
};

// The cases run in order: the re-sent trade push repeats the one before it.
TEST_F(Handlers, TheOrderFlowGetsOwnOrdersNewTradesAndTheEndOfAnOrderQuery) {
    FlowLog flow(store);
    handlers.SetOrderFlow(&flow);

    COrderinsertRspField insert{};
    insert.EntrustNo = 7;
    setField(insert.FundAccount, QStringLiteral("10001"));
    setField(insert.ContractCode, QStringLiteral("c2605"));
    insert.Status = '0';
    COrderinsertRspField foreignInsert = insert;
    foreignInsert.EntrustNo = 8;
    setField(foreignInsert.FundAccount, QStringLiteral("20002"));
    CQhRealPushField foreignTrade = tradePush(9, "T9", 1, 1, '7');
    setField(foreignTrade.FundAccount, QStringLiteral("20002"));
    COrderactionRspField cancel{};
    cancel.EntrustNo = 7;
    setField(cancel.FundAccount, QStringLiteral("10001"));
    COrderField queried{};
    queried.EntrustNo = 11;
    setField(queried.FundAccount, QStringLiteral("10001"));
    queried.Status = '2';
    COrderField queriedLast = queried;
    queriedLast.EntrustNo = 12;
    CTradeField queriedTrade{};
    queriedTrade.EntrustNo = 11;
    setField(queriedTrade.RealNo, QStringLiteral("T11"));
    RefreshItem emptyQueryEnd;
    emptyQueryEnd.kind = 7;

    struct Case {
        const char* what;
        RefreshItem item;
        const char* call;  // nullptr: the flow is not told
    };
    const Case cases[] = {
        {"insert answer", item(5, insert), "insert 7"},
        {"another account's insert answer", item(5, foreignInsert), nullptr},
        {"order push", item(2, orderPush(7, '2')), "order 7 2"},
        {"another account's order push", item(2, orderPush(8, '2', "20002")), nullptr},
        {"new trade push", item(3, tradePush(7, "T1", 2, 2, '7')), "trade 7 T1"},
        {"re-sent trade push", item(3, tradePush(7, "T1", 2, 2, '7')), nullptr},
        {"another account's trade push", item(3, foreignTrade), nullptr},
        {"cancel answer", item(6, cancel), nullptr},
        {"a piece of an order query", item(7, queried, false), nullptr},
        {"the last piece of an order query", item(7, queriedLast, true), "query complete"},
        {"an empty order query answer", emptyQueryEnd, "query complete"},
        {"trade query", item(8, queriedTrade, true), nullptr},
    };
    for (const Case& c : cases) {
        flow.calls.clear();
        handlers.Handle(c.item);
        if (!c.call) {
            EXPECT_TRUE(flow.calls.empty()) << c.what << ": " << flow.calls[0].text.toStdString();
            continue;
        }
        ASSERT_EQ(flow.calls.size(), 1u) << c.what;
        EXPECT_EQ(flow.calls[0].text, QString::fromLatin1(c.call)) << c.what;
        EXPECT_EQ(flow.calls[0].orders, store.OrderCount()) << c.what << ": told before the store took it";
        EXPECT_EQ(flow.calls[0].trades, store.TradeCount()) << c.what << ": told before the store took it";
    }
}

TEST_F(Handlers, WithoutAnOrderFlowTheOrderKindsStillReachTheStore) {
    FlowLog flow(store);
    handlers.SetOrderFlow(&flow);
    handlers.SetOrderFlow(nullptr);  // the engine went away
    COrderinsertRspField insert{};
    insert.EntrustNo = 7;
    setField(insert.FundAccount, QStringLiteral("10001"));
    COrderField queried{};
    queried.EntrustNo = 11;
    handlers.Handle(item(5, insert));
    handlers.Handle(item(2, orderPush(7, '2')));
    handlers.Handle(item(3, tradePush(7, "T1", 2, 2, '7')));
    handlers.Handle(item(7, queried, true));
    EXPECT_TRUE(flow.calls.empty());
    EXPECT_EQ(store.OrderCount(), 2u);
    EXPECT_EQ(store.TradeCount(), 1u);
}

// The flow set on the trading session reaches the handlers of its queue,
// also when it was set before the handlers were attached; a refused insert
// answer is never queued, so the flow only hears of accepted ones.
TEST(OrderFlowChain, TheTradingSessionHandsItsFlowToTheRefreshHandlers) {
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    TRCThreadManager manager(store, ports.ports(), {[] { return QStringLiteral("10001"); }, [] { return 20260105; }});
    manager.CreateThreads();
    CTraderMode::Options o;
    o.factory = [](const QByteArray&, int) -> IKestrinTraderApi* { return nullptr; };
    CTraderMode trader(ports.ports(), &store, &manager.Queue(), o);
    FlowLog flow(store);
    trader.SetOrderFlow(&flow);
    trader.SetRefreshHandlers(&manager.Handlers());

    const TraderFunctionInfo* fn = findTraderFunction(FunctionId::FuncOrderinsert);
    ASSERT_NE(fn, nullptr);
    auto answer = [&](int entrustNo, int error) {
        COrderinsertRspField r{};
        r.EntrustNo = entrustNo;
        setField(r.FundAccount, QStringLiteral("10001"));
        TRspInfo info{};
        info.ErrorID = error;
        dispatchTraderCallback(trader, *fn, &r, sizeof r, &info, 0, true);
    };
    answer(21, 0);
    answer(22, 330007);
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 1; }));
    settle();
    ASSERT_EQ(flow.calls.size(), 1u);
    EXPECT_EQ(flow.calls[0].text, QStringLiteral("insert 21"));

    trader.SetOrderFlow(nullptr);
    answer(23, 0);
    ASSERT_TRUE(waitUntil([&] { return store.OrderCount() == 2; }));
    settle();
    EXPECT_EQ(flow.calls.size(), 1u);
}

// The records the plug-ins are given: the condition orders hear of own
// orders, new trades and insert answers; the batch orders of their complete
// answer; every plug-in of a stored quote, the generic order entry of a
// stored combination quote. The cases run in order (the re-sent trade push
// repeats the one before it).
TEST_F(Handlers, PluginHandOffsFollowTheStore) {
    COrderinsertRspField insert{};
    insert.EntrustNo = 7;
    setField(insert.FundAccount, QStringLiteral("10001"));
    setField(insert.ContractCode, QStringLiteral("c2605"));
    CKestrinSingleHqField hq{};
    setField(hq.ExchType, QStringLiteral("F2"));
    setField(hq.ContractCode, QStringLiteral("c2605"));
    hq.LastPrice = 2512;
    CKestrinCombineHqField comb{};
    setField(comb.ExchType, QStringLiteral("F2"));
    setField(comb.ArbitCode, QStringLiteral("c2605&c2609"));
    comb.LastPrice = -14;
    const QByteArray batchPiece(632, '\0');
    RefreshItem batchFirst, batchLast;
    batchFirst.kind = batchLast.kind = 17;
    batchFirst.isLast = false;
    batchFirst.record = batchLast.record = batchPiece;

    struct Case {
        const char* what;
        RefreshItem item;
        std::vector<const char*> handOffs;  // in order; empty: none
        int size;                           // bytes handed over by each
    };
    const Case cases[] = {
        {"insert answer", item(5, insert), {"c_condition 10/4"}, 176},
        {"order push", item(2, orderPush(7, '2')), {"c_condition 10/2", "push * 33101/48"}, 808},
        {"another account's order push", item(2, orderPush(8, '2', "20002")), {}, 0},
        {"new trade push", item(3, tradePush(7, "T1", 2, 2, '7')), {"c_condition 10/3", "push * 33101/66"}, 552},
        {"re-sent trade push", item(3, tradePush(7, "T1", 2, 2, '7')), {}, 0},
        {"a piece of the batch answer", batchFirst, {}, 0},
        {"the last piece of the batch answer", batchLast, {"c_batchorder 4011/0"}, 0},
        {"quote", item(0, hq), {"push * 33102/0"}, int(sizeof(CQuoteField))},
        {"combination quote", item(1, comb), {"push c_commtrade 33102/0"}, int(sizeof(CQuoteField))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ports.clear();
        handlers.Handle(c.item);
        const auto handOffs = ports.handOffs();
        ASSERT_EQ(handOffs.size(), c.handOffs.size());
        for (std::size_t i = 0; i < handOffs.size(); ++i) {
            EXPECT_EQ(handOffs[i].text, QString::fromLatin1(c.handOffs[i]));
            EXPECT_EQ(handOffs[i].record.size(), c.size);
        }
    }
    // The quotes handed over are the ones the store now holds.
    const auto stored = store.GetMarketDataInfo("c2605", false);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(unpacked(stored->LastPrice), 2512);
    const auto combined = store.GetMarketDataInfo("c2605&c2609", false);
    ASSERT_TRUE(combined.has_value());
    const auto last = ports.handOffs();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].record, QByteArray(reinterpret_cast<const char*>(&*combined), sizeof(CQuoteField)));
}

}  // namespace pravex::session::test
