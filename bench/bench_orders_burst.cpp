// bench-libs: pravex_orders pravex_session pravex_counter pravex_traderapi pravex_mdapi
// Order entry against the simulated counter on loopback: one ticket order
// split into 100 orders, from the send to the last order-insert answer in
// the store.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "orders/EntrustSender.h"
#include "orders/SessionOrders.h"
#include "orders/StoreOrderMarket.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "session/TRCThreadManager.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::orders;

namespace {

struct NullLog : IOrderLog {
    void write(int, const QString&) override {}
};
struct NoPrompts : IOrderPrompts {
    bool confirm(const QString&, const QString&) override { return true; }
    bool deliveryPrompt(const QString&, bool&) override { return true; }
    void warn(const QString&, const QString&) override {}
};
struct NoLines : IOrderLines {
    void ShowReturnMsg(int, const QString&) override {}
    void ShowEntrustHint(int, const QString&) override {}
};

// Polls done, handing the event loop up to 1 ms per pass; returns true at once when already done,
// and false once more than ms milliseconds have passed with done still false.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void BM_SplitBurstToCounter(benchmark::State& state) {
    pravex::test::TempHome home;
    counter::CounterConfig cfg;
    cfg.tradeDate = 20260105;
    cfg.quoteIntervalMs = 0;
    cfg.database = QStringLiteral(":memory:");
    counter::AccountConfig a;
    a.info.account = QStringLiteral("10001");
    a.info.name = QStringLiteral("客户10001");
    a.info.rights = QStringLiteral("78R5");
    a.info.initialBalance = 1e13;
    a.password = QStringLiteral("demo-1");
    cfg.accounts = {a};
    counter::SimulatedCounter sim(cfg, home.path());
    QString error;
    // SkipWithError returns void, so this reports the error and leaves the benchmark in one
    // statement.
    if (!sim.start(&error)) return state.SkipWithError(error.toStdString().c_str());
    data::TBasicInfo_Impl store;
    data::LoginParams lp;
    lp.Account = "10001";
    lp.Password = "demo-1";
    store.SetLoginParams(lp);
    session::RecordingPorts ports;
    ports.quiet = true;
    std::unique_ptr<session::CTraderMode> trader;
    // These lambdas read trader, which is only created further down; the manager must exist first
    // because the trader takes its queue.
    session::TRCThreadManager manager(store, ports.ports(),
                                      {[&] { return trader->Info().FundAccount; }, [&] { return trader->Info().TradeDate; }});
    manager.CreateThreads();
    manager.SetReady(true);
    trader = std::make_unique<session::CTraderMode>(ports.ports(), &store, &manager.Queue(), session::CTraderMode::Options{});
    trader->SetFrontAddress(sim.tradeAddress());
    trader->ConnectTrade();
    // Login counts as done once the session is connected and the fund account has been filled in,
    // waiting up to 10 s.
    if (!waitFor([&] { return trader->IsConnected() && !trader->Info().FundAccount.isEmpty(); }, 10000))
        return state.SkipWithError("login failed");
    // Asks for the contracts, then waits until the one used here has reached the store.
    trader->QryFutuContractbail(QByteArray());
    const auto inst = *sim.engine().instruments().find(QStringLiteral("c2602"));
    if (!waitFor([&] { return store.GetFutuContract(toGbk(inst.code)).has_value(); }, 10000))
        return state.SkipWithError("no contracts");

    StoreOrderMarket market(store);
    SessionOrders<session::CTraderMode> orders(*trader);
    NullLog log;
    NoPrompts prompts;
    NoLines lines;
    EntrustSender sender(orders, market, log, prompts, lines, SystemClock::instance());
    TradePreferences prefs;
    prefs.bUseBigAmountBreakFunc = true;
    sender.setPreferences(prefs);
    // An amount of 100 times the per-order limit makes the split produce 100 orders, which the
    // loop checks per iteration.
    const int maxVolume = market.contract(inst.code)->MaxLimitVolume;
    TEntrustOrderReq req{};
    setField(req.ContractCode, inst.code);
    setField(req.EntrustBS, QStringLiteral("1"));
    setField(req.EntrustKP, QStringLiteral("1"));
    // Below the market: the orders rest, nothing fills.
    setField(req.EntrustPrice, QString::number(inst.downLimit() + 5 * inst.tick, 'f', 0));
    setField(req.EntrustAmount, QString::number(100 * maxVolume));
    setField(req.Hedge, QStringLiteral("0"));
    // Starts from the orders already stored and adds 100 per iteration; each burst is done once
    // that many answers have reached the store, waiting up to 30 s.
    std::size_t expected = store.OrderCount();
    for (auto _ : state) {
        expected += 100;
        const SendResult r = sender.SendEntrust(req, false, EntrustSender::Normal);
        if (r.ordersSent != 100) return state.SkipWithError("burst not sent");
        if (!waitFor([&] { return store.OrderCount() >= expected; }, 30000))
            return state.SkipWithError("answers missing");
    }
    // 100 orders per iteration over the measured real time.
    state.counters["orders/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    trader->DisconnectTrade();
    QCoreApplication::processEvents();
    // The trader is destroyed before the counter stops.
    trader.reset();
    sim.stop();
}
// Real time is used because the answers come back through the event loop and the session while the
// benchmark thread waits.
BENCHMARK(BM_SplitBurstToCounter)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown option ends the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
