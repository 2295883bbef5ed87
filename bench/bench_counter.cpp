// bench-libs: pravex_counter pravex_traderapi pravex_mdapi
// The simulated counter over loopback:
//  - orders through insert -> answer -> order push -> trade push, one at a
//    time (latency p50/p99) and 64 in flight (orders per second);
//  - quote pushes to one subscriber holding 10,000 subscribed contracts.
#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "vendor/KestrinMdApi.h"
#include "vendor/KestrinTraderApi.h"
#include "vendor/PasswordEncoding.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <cstring>
#include <mutex>
#include <vector>

using namespace pravex;
using namespace pravex::counter;
using Clock = std::chrono::steady_clock;

namespace {

// Used both as the counter's trade date and for building the default instrument table in the quote
// bench.
constexpr int kTradeDate = 20260105;

// A single account, 900001, with the password the login below sends and a very large initial
// balance. Refused orders are still counted and reported as `refused`.
CounterConfig benchConfig() {
    CounterConfig cfg;
    cfg.tradeDate = kTradeDate;
    cfg.quoteIntervalMs = 0;  // the bench drives the market
    AccountConfig a;
    a.info.account = QStringLiteral("900001");
    a.info.initialBalance = 1e12;
    a.password = QStringLiteral("bench-pass");
    cfg.accounts = {a};
    return cfg;
}

// Counts what the order path needs and wakes the waiting bench thread once
// per order (on its trade push), not on every callback.
class OrderSpi final : public IKestrinTraderSpi {
public:
    // Only the connect, login and trade-push callbacks go through bump and wake the waiter.
    // Answers and order pushes are counted without a notify.
    void OnFrontConnected() override { bump(connected); }
    void OnRspFuncClientLogin(const CClientLoginRspField*, const TRspInfo* info, int, bool) override {
        // ErrorID of the answer, or -1 when no info arrives. OrderBench treats any nonzero value
        // as a failed login.
        loginError = info ? info->ErrorID : -1;
        bump(loggedIn);
    }
    void OnRspFuncOrderinsert(const COrderinsertRspField*, const TRspInfo* info, int, bool) override {
        if (info && info->ErrorID)
            errors.fetch_add(1);
        answers.fetch_add(1);
    }
    void OnRtnFuncQhEntrustPush(const CQhEntrustPushField*) override { orderPushes.fetch_add(1); }
    void OnRtnFuncQhRealPush(const CQhRealPushField*) override { bump(tradePushes); }

    void bump(std::atomic<int>& n) {
        // Incrementing under `mu` means a waiter cannot check its predicate, see the old count and
        // then sleep through this notify.
        std::lock_guard g(mu);
        n.fetch_add(1);
        cv.notify_all();
    }
    bool waitUntil(std::atomic<int>& n, int target, int ms = 10000) {
        std::unique_lock lk(mu);
        // Returns false when the count has not reached `target` within `ms` (10 s by default).
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return n.load() >= target; });
    }
    std::mutex mu;
    std::condition_variable cv;
    std::atomic<int> connected{0}, loggedIn{0}, answers{0}, orderPushes{0}, tradePushes{0}, errors{0};
    int loginError = 0;
};

// A started counter with one account logged in through the client library,
// and a deep book on m2602 so every order fills at once.
struct OrderBench {
    // On any failure it sets `error` and returns early, so callers must check `error` first. If
    // the counter fails to start, `api` stays null and the destructor releases nothing.
    explicit OrderBench(bool inMemory) {
        CounterConfig cfg = benchConfig();
        if (inMemory)
            cfg.database = QStringLiteral(":memory:");
        counter = std::make_unique<SimulatedCounter>(cfg, home.path());
        QString e;
        if (!counter->start(&e)) {
            error = e.toStdString();
            return;
        }
        // The instrument that send() trades and whose book is set up below.
        m = counter->engine().instrument(QStringLiteral("m2602"));
        Quote book;
        book.code = m.code;
        book.exchange = m.exchange;
        book.preSettle = m.preSettle;
        book.upLimit = m.upLimit();
        book.downLimit = m.downLimit();
        book.last = 3000;
        // Five levels per side, each with volume 1e9. The bids run down from 3000 and the asks up
        // from 3001 in steps of the tick; with a tick of 1 the bids are 3000..2996 and the asks
        // 3001..3005. The buy price 3001 and sell price 3000 in send() meet the best level
        // straight away.
        for (int i = 0; i < 5; ++i) {
            book.bid[i] = 3000 - i * m.tick;
            book.ask[i] = 3001 + i * m.tick;
            book.bidVol[i] = book.askVol[i] = 1'000'000'000;
        }
        counter->setQuote(book);
        CreateKestrinTraderApi("", 0, 0, &api);
        api->RegisterFront(counter->tradeAddress().toLatin1().constData(), 0);
        api->RegisterSpi(&spi);
        TProxyInfo proxy;
        CSafeLevelInfo safe;
        api->Init(&proxy, &safe);
        // Login is sent only after the connect callback. A connect timeout is not checked here; it
        // surfaces as a failed login wait.
        spi.waitUntil(spi.connected, 1);
        CClientLoginReqField login;
        std::memset(&login, 0, sizeof login);
        setField(login.Account, QStringLiteral("900001"));
        encodePasswordInto(login.Password, QByteArrayLiteral("bench-pass"));
        api->ReqFuncClientLogin(&login, 0);
        // Fails on a 10 s timeout as well as on a nonzero error in the answer.
        if (!spi.waitUntil(spi.loggedIn, 1) || spi.loginError)
            error = "login failed";
    }
    ~OrderBench() {
        if (api) {
            // Detaches the spi before Release, because the spi is a member destroyed together with
            // this object.
            api->RegisterSpi(nullptr);
            api->Release();
        }
    }
    // Open and close in turn so the position stays small.
    void send(int n) {
        COrderinsertReqField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ContractCode, m.code);
        // Even n sends the '1'/'1' side at 3001 (the best ask) and odd n the '2'/'2' side at 3000
        // (the best bid). n = 0 opens, n = 1 closes the same lot, and n = 2 opens again.
        const bool open = n % 2 == 0;
        r.EntrustBS = open ? '1' : '2';
        r.EntrustKP = open ? '1' : '2';
        r.Hedge = '0';
        r.EntrustAmount = 1;
        r.EntrustPrice = open ? 3001 : 3000;
        // Request ids run 1, 2, 3, … matching the order count.
        api->ReqFuncOrderinsert(&r, n + 1);
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
    Instrument m;
    OrderSpi spi;
    IKestrinTraderApi* api = nullptr;
    std::string error;
};

// Arg 0: database file (write-through as in production); 1: ":memory:" (no disk).
void BM_OrderRoundTrip(benchmark::State& state) {
    // Arg 1 selects the in-memory database; Arg 0 keeps the database file.
    OrderBench b(state.range(0) == 1);
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    std::vector<double> latencies;
    // Reserved above the fixed 3000 iterations, so push_back never reallocates while timing.
    latencies.reserve(100000);
    int n = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.send(n);
        ++n;
        // Only one order is outstanding, so reaching n trade pushes means this order's push has
        // arrived. The time up to here is its round trip.
        if (!b.spi.waitUntil(b.spi.tradePushes, n)) {
            state.SkipWithError("no trade push");
            break;
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    // Measured over the whole loop, so orders_per_s also includes the bookkeeping between orders.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["orders_per_s"] = double(latencies.size()) / seconds;
        // With 3000 samples, p50 is index 1500 and p99 is index 2970. The min clamps the p99 index
        // for very small sample counts.
        state.counters["p50_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        state.counters["refused"] = b.spi.errors.load();
    }
}
BENCHMARK(BM_OrderRoundTrip)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Up to 64 orders in flight on one connection (refilled 16 at a time), until
// 20,000 orders have their trade push; database file as in production.
void BM_OrdersInFlight(benchmark::State& state) {
    // Sends until 64 orders lack a trade push, then waits until at least 16 of them have one, and
    // repeats. The first round sends 64 and waits for 16 pushes. The min keeps the last wait from
    // asking for more than 20,000 pushes.
    constexpr int kOrders = 20000, kWindow = 64, kStep = 16;
    double perSecond = 0;
    for (auto _ : state) {
        // A fresh counter and connection per iteration. The clock starts only after setup, and
        // that time is reported as manual iteration time.
        OrderBench b(false);
        if (!b.error.empty()) {
            state.SkipWithError(b.error.c_str());
            return;
        }
        const auto start = Clock::now();
        int sent = 0;
        while (sent < kOrders) {
            while (sent < kOrders && sent - b.spi.tradePushes.load() < kWindow) b.send(sent++);
            if (!b.spi.waitUntil(b.spi.tradePushes, std::min(kOrders, sent - kWindow + kStep), 30000)) {
                state.SkipWithError("no trade push");
                return;
            }
        }
        // The loop exits once all orders are sent, not filled; this waits for the remaining trade
        // pushes.
        if (!b.spi.waitUntil(b.spi.tradePushes, kOrders, 30000)) {
            state.SkipWithError("no trade push");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        perSecond = kOrders / seconds;
        state.counters["refused"] = b.spi.errors.load();
    }
    // Taken from the last iteration run in the repetition.
    state.counters["orders_per_s"] = perSecond;
}
BENCHMARK(BM_OrdersInFlight)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

class QuoteSpi final : public IKestrinMdSpi {
public:
    void OnFrontConnected() override { bump(connected); }
    void OnRspSubMarketData(const char*, const TRspInfo*) override { bump(answers); }
    void OnRtnSingleHq(const CKestrinSingleHqField*) override { bump(quotes); }
    void bump(std::atomic<int>& n) {
        // fetch_add returns the old value, so +1 is the new count. Notifying only when the target
        // is reached wakes the waiter once per batch, not once per quote.
        if (n.fetch_add(1) + 1 >= target.load()) {
            std::lock_guard g(mu);
            cv.notify_all();
        }
    }
    bool waitUntil(std::atomic<int>& n, int t, int ms = 60000) {
        std::unique_lock lk(mu);
        // One target is shared by all three counters. A bump of another counter can therefore
        // notify early, and the predicate then re-checks the counter being waited on.
        target = t;
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return n.load() >= t; });
    }
    std::mutex mu;
    std::condition_variable cv;
    std::atomic<int> target{1};
    std::atomic<int> connected{0}, answers{0}, quotes{0};
};

void BM_QuotePushesTo10kSubscribed(benchmark::State& state) {
    constexpr int kContracts = 10000;
    InstrumentTable table;
    const Instrument base = *InstrumentTable::buildDefault(kTradeDate).find(QStringLiteral("m2602"));
    // Makes 10,000 copies of m2602 named b00000 to b09999 (five digits, zero-padded; i = 42 gives
    // b00042).
    for (int i = 0; i < kContracts; ++i) {
        Instrument c = base;
        c.code = QStringLiteral("b%1").arg(i, 5, 10, QChar('0'));
        table.add(c);
    }
    pravex::test::TempHome home;
    SimulatedCounter counter(benchConfig(), home.path(), nullptr, table);
    QString error;
    if (!counter.start(&error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    QuoteSpi spi;
    IKestrinMdApi* md = nullptr;
    CreateKestrinMdApi("", 0, &md);
    md->RegisterFront(counter.mdAddress().toLatin1().constData(), 0);
    md->RegisterSpi(&spi);
    TProxyInfo proxy;
    CSafeLevelInfo safe;
    md->Init(&proxy, &safe);
    spi.waitUntil(spi.connected, 1);
    std::vector<QByteArray> codes;
    std::vector<char*> ptrs;
    // The encoded codes are kept alive in `codes`. The char pointers are taken only after `codes`
    // has stopped growing.
    for (const auto& i : table.all())
        codes.push_back(i.code.toLatin1());
    for (auto& c : codes)
        ptrs.push_back(c.data());
    md->SubscribeMarketData(ptrs.data(), kContracts - 1, kContracts, 0);
    // The per-contract snapshots must all arrive before timing, so every later count starts from a
    // settled baseline.
    if (!spi.waitUntil(spi.quotes, kContracts)) {  // the snapshots of the subscription
        state.SkipWithError("snapshots missing");
        return;
    }
    std::int64_t pushed = 0;
    double seconds = 0;
    for (auto _ : state) {
        const int before = spi.quotes.load();
        const auto t0 = Clock::now();
        counter.stepMarket();  // one snapshot of every contract, pushed to the subscriber
        // Each iteration waits for exactly one more push per contract. Only the step and its
        // pushes are added to `seconds`.
        if (!spi.waitUntil(spi.quotes, before + kContracts)) {
            state.SkipWithError("pushes missing");
            break;
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        pushed += kContracts;
    }
    // Total quotes pushed divided by the summed timed seconds; 0 when nothing was timed.
    state.counters["quote_pushes_per_s"] = seconds > 0 ? double(pushed) / seconds : 0;
    md->RegisterSpi(nullptr);
    md->Release();
}
BENCHMARK(BM_QuotePushesTo10kSubscribed)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filling the text fields of a record, as every answer and push does: a
// contract code, an order number, a date and a time (ASCII), and with Arg 1
// a status text in Chinese as well.
void BM_TextFieldCopy(benchmark::State& state) {
    struct {
        // Fixed-width char fields like a record's, filled by setField on every iteration.
        char code[31], sysId[21], date[9], time[9], status[81];
    } rec;
    const QString code = QStringLiteral("rb2605"), sysId = QStringLiteral("       1234567"),
                  date = QStringLiteral("20260105"), time = QStringLiteral("09:30:15"),
                  status = QStringLiteral("全部成交");
    for (auto _ : state) {
        setField(rec.code, code);
        setField(rec.sysId, sysId);
        setField(rec.date, date);
        setField(rec.time, time);
        // Arg 1 also writes the non-ASCII status, so the two args compare cost with and without
        // it.
        if (state.range(0)) setField(rec.status, status);
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_TextFieldCopy)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
