// One writer applies updates (as the GUI thread does when it drains the
// refresh queue) while reader threads copy lists and look records up. Every
// copy must be a whole record from one update. The number of rounds can be
// raised with PRAVEX_STORE_STRESS_ROUNDS (bench/tsan_store.sh does).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StoreTestRecords.h"

namespace pravex::data {
namespace {

int rounds() {
    const QByteArray env = qgetenv("PRAVEX_STORE_STRESS_ROUNDS");
    bool ok = false;
    const int n = env.toInt(&ok);
    return ok && n > 0 ? n : 3000;
}

// Every field an update writes is derived from its traded volume, so a torn
// copy shows as a mismatch.
OrderUpdate consistentUpdate(std::int32_t no, std::int32_t traded) {
    OrderUpdate u = test::orderUpdate(no, traded % 2 ? '7' : '1', 1000, traded);
    u.fields.EntrustPrice = traded * 1.5;
    putField(u.fields.ErrorMsg, QByteArray::number(traded));
    return u;
}

bool consistent(const TOrderRecord& o) {
    return o.EntrustPrice == o.RealAmount * 1.5 && fieldBytes(o.ErrorMsg) == QByteArray::number(o.RealAmount);
}

bool consistent(const TQuoteRecord& q) {
    return q.BidPrice1 == q.LastPrice - 1 && q.AskPrice1 == q.LastPrice + 1;
}

TEST(StoreStress, ReadersCopyWhileTheWriterApplies) {
    TBasicInfo_Impl store;
    const int n = rounds();
    std::atomic<bool> done{false};
    std::atomic<long> torn{0};
    std::atomic<long> reads{0};
    std::atomic<int> readersRunning{0};

    // Every reader finishes one pass before the writer starts; on a busy
    // machine the writer could otherwise be done before a reader is scheduled.
    auto reader = [&](int which) {
        bool first = true;
        while (first || !done.load()) {
            switch (which) {
            case 0:
                for (const TOrderRecord& o : store.Orders())
                    if (!consistent(o)) ++torn;
                break;
            case 1:
                for (int no = 0; no < 50; ++no)
                    if (auto o = store.GetOrderInfo(no); o && !consistent(*o)) ++torn;
                if (auto q = store.GetMarketDataInfo("a2401", false); q && !consistent(*q)) ++torn;
                store.GetTradeInfoByEntrustNO(7);
                break;
            default:
                store.Trades();
                store.GetHoldList();
                store.GetHoldInfo("cu2501", '1', {}, '1');
                store.CombHolds();
                if (auto info = store.GetOrderInfoMy(7)) (void)info->PlainTrades.size();
                break;
            }
            ++reads;
            if (first) ++readersRunning;
            first = false;
        }
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) readers.emplace_back(reader, i);
    while (readersRunning.load() < 3) std::this_thread::yield();

    store.AddFutucombinContract(test::comb("SP a2401&a2405"), false);
    for (int i = 0; i < n; ++i) {
        const std::int32_t no = i % 50;
        store.UpdateOrderInfo(OrderSource::Entrust, consistentUpdate(no, i));
        store.AddTradeInfo(TradeSource::Real, test::trade(QByteArray::number(i), no, "cu2501", 1, i));
        store.UpdateOrderInfobyPush(test::trade(QByteArray::number(i), no, "cu2501", 1, i));
        const double last = 4000 + i % 7;
        store.UpdateMarketDataInfo(test::quote("a2401", last, last - 1, 1, last + 1, 1), false);
        store.AddHoldInfo(test::hold(i % 3 ? "cu2501" : "al2501", '1', '1', "T1", i));
        if (i % 100 == 0) {
            store.UpdateHolddetail(test::detail("F2", "a2401", '1', 1, 4000, "SP a2401&a2405"));
            store.DealHoldFloat();
        }
        if (i % 1000 == 999) store.ClearRunningData();
    }
    done = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

}  // namespace
}  // namespace pravex::data
