// bench-libs: pravex_testsupport_mainwindow pravex_app_ui pravex_app pravex_login_ui pravex_login pravex_session pravex_sites pravex_counter pravex_config pravex_data pravex_grid pravex_logsys pravex_traderapi pravex_mdapi Qt6::Widgets
// Time from pressing login to a ready terminal, against the local-simulation
// site (embedded counter on loopback, demo account 100001):
// - BM_LoginToReadyChain: the after-login chain alone, the main window's own
//   work replaced by empty steps, default instruments, an empty account;
// - BM_LoginToReadyMainWindowLargeAccount: the real main window (offscreen)
//   until the chain has finished, the refresh queue is empty, the store holds
//   the account's 10,000 orders and 20,000 trades and the 30,000 contracts'
//   margin pages, the order and trade grids show their first page of 1,000
//   rows and the six exchange boards list every contract. Five logins; the median counts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <ctime>
#include <memory>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "counter/CounterConfig.h"
#include "counter/CounterStore.h"
#include "counter/SimulatedCounter.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "grid/RCCommnGrid.h"
#include "quotes/QuotePage.h"
#include "session/TRCThreadManager.h"
#include "session/CTraderMode.h"
#include "session/login/AfterLoginChain.h"
#include "session/login/LoginSessions.h"
#include "session/login/TAfterLoginSteps.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace {

using namespace pravex;
using namespace pravex::login;

// Login view with no widgets. It supplies fixed input and records in `ended` how the dialog
// finished: -1 while it is still open, 1 when EndDialog succeeds, 0 for a failed end, a message
// box or a password-change request.
class View final : public ILoginView {
public:
    LoginInput input;
    int ended = -1;
    LoginInput Input() const override { return input; }
    bool SaveNameChecked() const override { return false; }
    void ShowUserInfo(bool, const QString&) override {}
    // Setting 0 here lets spin() stop at once on an error box instead of waiting out the 20 s
    // limit.
    void MessageBox(const QString&, const QString&, BoxIcon) override { ended = 0; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void Focus(LoginField) override {}
    void SetLoginEnabled(bool) override {}
    void ShowWaiting(bool) override {}
    void SetConfirmCode(const QString&) override {}
    void ClearConfirmBox() override {}
    void SetLoginTypeLabel(const QString&) override {}
    void SelectSite(int) override {}
    void OpenPasswordChange() override { ended = 0; }
    void EndDialog(bool ok) override { ended = ok ? 1 : 0; }
};

// Main-window side with empty steps. Only the login-message callback does anything, and it
// continues the chain at its current step.
class Main final : public ILoginSessionsView, public IMainWindowSteps {
public:
    AfterLoginChain* chain = nullptr;
    // `chain` must be set before the chain starts; the benchmark assigns it before calling
    // StartLogin.
    void AfterLoginMessage() override { chain->Continue(chain->CurrentStep()); }
    void DoAfterLogin() override {}
    void ShowMainWindow() override {}
    void LoginFailed(int, const QString&) override {}
};

// CPU time of the whole process (terminal, counter and client-library threads).
double processCpuSeconds() {
    timespec ts{};
    // CLOCK_PROCESS_CPUTIME_ID sums the CPU time of every thread in the process, not only the
    // caller's.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Polls `done` while pumping the Qt event loop in 5 ms slices, so work posted to this thread can
// run while we wait. It returns the final value of `done`, so a timeout yields false.
template <class Pred>
bool spin(Pred done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void BM_LoginToReadyChain(benchmark::State& state) {
    QTemporaryDir home;
    // A fresh ini in a temporary home: confirm codes off and exactly one login server, the
    // embedded simulation site.
    IniFile ini(home.path() + QStringLiteral("/Client.ini"));
    ini.writeString(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), QStringLiteral("0"));
    ini.writeInteger(QStringLiteral("LoginServer"), QStringLiteral("Count"), 1);
    ini.writeString(QStringLiteral("LoginServer"), QStringLiteral("Server1"), QStringLiteral("Sim;embedded;0;LoginSvr;"));
    ConfigOptions o;
    o.programDir = home.path();
    TLoadIniFile_Impl config(o);
    config.LoadIniFile();
    for (auto _ : state) {
        // Store, views, sessions and chain are rebuilt in each iteration, so no login reuses the
        // previous one's state.
        data::TBasicInfo_Impl store;
        Main main;
        View view;
        view.input.account = QStringLiteral("100001");
        view.input.password = QStringLiteral("demo100001");
        LoginSessions sessions(config, store, home.path(), &main);
        sessions.Embedded().Start();  // the counter's start-up is not part of the figure
        LoginDialogLogic logic(config, view, sessions);
        sessions.SetLoginLogic(&logic);
        TAfterLoginSteps steps(sessions.Trader(), store, main);
        AfterLoginChain chain(steps, 10000);
        main.chain = &chain;

        QElapsedTimer t;
        t.start();
        logic.StartLogin();
        // Only ended == 1 counts as success. A refusal (0) or a 20 s timeout skips the benchmark
        // and leaves the loop.
        if (!spin([&] { return view.ended != -1; }, 20000) || view.ended != 1) {
            state.SkipWithError("login refused or timed out");
            break;
        }
        sessions.SetLoginLogic(nullptr);
        chain.Start();
        if (!spin([&] { return chain.state() == AfterLoginChain::State::Finished; }, 30000)) {
            state.SkipWithError("chain did not finish");
            break;
        }
        // The manual time covers StartLogin through the finished chain, not the setup above it.
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
// With UseManualTime, the reported time is the value passed to SetIterationTime. Five iterations
// means five logins.
BENCHMARK(BM_LoginToReadyChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kContracts = 30000;
constexpr int kOrders = 10000;
constexpr int kTradesPerOrder = 2;
constexpr int kTradeDate = 20260105;
const QString kAccount = QStringLiteral("100001");
// The order and trade grids show one page of rows at first.
constexpr int kShownRows = grid::TRCCommnGrid::kPageRows;

// The default instruments filled up to 30,000 with copies of one future.
counter::InstrumentTable largeTable() {
    // Codes are "b" plus the index zero-padded to five digits, e.g. i = 1234 gives "b01234". The
    // loop starts at the default table's size, so the table ends with 30,000 entries.
    counter::InstrumentTable table = counter::InstrumentTable::buildDefault(kTradeDate);
    const counter::Instrument base = *table.find(QStringLiteral("m2602"));
    for (int i = table.size(); i < kContracts; ++i) {
        counter::Instrument c = base;
        c.code = QStringLiteral("b%1").arg(i, 5, 10, QLatin1Char('0'));
        table.add(c);
    }
    return table;
}

// The account's day written into the counter's database before it starts:
// 10,000 filled orders of two trades each on the first 200 contracts.
void seedDatabase(const QString& path, const counter::InstrumentTable& table) {
    counter::CounterStore db(path);
    // All orders and trades are written in one transaction, committed at the end.
    db.begin();
    db.setMetaInt(QStringLiteral("trade_date"), kTradeDate);
    int tradeId = 1;
    for (int n = 1; n <= kOrders; ++n) {
        // Orders cycle over the first 200 contracts: order 201 uses contract 0 again, so each of
        // them gets 50 orders.
        const counter::Instrument& inst = table.all()[(n - 1) % 200];
        counter::Order o;
        o.orderNo = n;
        o.account = kAccount;
        o.code = inst.code;
        o.exchange = inst.exchange;
        // Odd order numbers buy and even ones sell.
        o.direction = n % 2 ? counter::dir::Buy : counter::dir::Sell;
        o.volume = kTradesPerOrder;
        o.price = inst.preSettle;
        o.status = counter::status::Filled;
        o.traded = kTradesPerOrder;
        o.tradeDate = kTradeDate;
        // n % 3000 keeps insert times in 90000..92999.
        o.insertTime = 90000 + n % 3000;
        o.tradedAmount = o.price * o.volume * inst.multiplier;
        db.saveOrder(o);
        for (int k = 0; k < kTradesPerOrder; ++k) {
            counter::Trade t;
            // tradeId runs across all orders, so the 20,000 trades get ids 1..20000 with no
            // repeats.
            t.tradeId = tradeId++;
            t.orderNo = n;
            t.account = kAccount;
            t.code = o.code;
            t.exchange = o.exchange;
            t.direction = o.direction;
            t.price = o.price;
            t.volume = 1;
            t.tradeDate = kTradeDate;
            t.tradeTime = o.insertTime;
            db.saveTrade(t);
        }
    }
    db.commit();
}

// The counter is built, seeded and started once, outside the loop. Each repetition's window then
// adopts the same running counter.
void BM_LoginToReadyMainWindowLargeAccount(benchmark::State& state) {
    QTemporaryDir counterHome;
    const counter::InstrumentTable table = largeTable();
    counter::CounterConfig cfg;
    QString error;
    if (!counter::CounterConfig::load(EmbeddedSite::DefaultSampleConfig(), cfg, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    cfg.useInProcessFronts();
    cfg.tradeDate = kTradeDate;
    cfg.quoteIntervalMs = 0;  // no market moves while measuring
    cfg.database = counterHome.filePath(QStringLiteral("bench.db"));
    seedDatabase(cfg.database, table);
    auto counter = std::make_shared<counter::SimulatedCounter>(cfg, counterHome.path(), nullptr, table);
    // Confirms the seed was read: the engine must hold exactly 10,000 orders for the account
    // before anything is timed.
    if (!counter->start(&error) || counter->engine().orders(kAccount).size() != kOrders) {
        state.SkipWithError("counter not seeded");
        return;
    }

    // Contracts the exchange boards list (combinations go to their own board).
    std::size_t boardContracts = 0;
    // Codes containing '&' are combinations, which the exchange boards do not list, so they are
    // left out of the expected row count.
    for (const counter::Instrument& i : table.all())
        if (!i.code.contains(QLatin1Char('&'))) ++boardContracts;

    double chainMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        double cpuStart = 0;
        pravex::test::MainWindowHarness h;
        // The clock and CPU baseline start when the login dialog appears, so building the main
        // window before it is not measured.
        h.options.onLoginDialog = [&](login::TfrmLogin&) {
            t.start();
            cpuStart = processCpuSeconds();
        };
        h.open();
        // Question messages are silenced so no modal box blocks the event loop during the run.
        h.main->ShowModalQuestionMessage = [](const QString&, const QString&) {};
        app::LoginWiring& wiring = *h.wiring;
        data::TBasicInfo_Impl& store = h.store;
        wiring.Sessions().Embedded().Adopt(counter);
        bool chainDone = false;
        // Time to the end of the chain is summed here and averaged over iterations into chain_ms
        // after the loop.
        wiring.OnReady = [&] {
            chainDone = true;
            chainMs += double(t.nsecsElapsed()) / 1e6;
        };
        h.startLogin();
        // Sums the row counts of boards 1 to 6, or gives 0 while there is no quote area.
        const auto boardRows = [&] {
            std::size_t rows = 0;
            if (app::QuoteArea* q = wiring.Quotes())
                for (int b = 1; b <= 6; ++b) rows += std::size_t(q->Page().grid().board(b).rowCount());
            return rows;
        };
        // Ready only when all of these hold: the chain is done, the refresh queue is empty, the
        // store holds every order and trade, the margin pages are loaded, both grids show at least
        // a page of rows and the boards list every non-combination contract.
        const auto ready = [&] {
            grid::TGridSet* grids = wiring.Grids().Set();
            return chainDone && wiring.Sessions().Refresh().Queue().Pending() == 0 &&
                   store.OrderCount() >= std::size_t(kOrders) &&
                   store.TradeCount() >= std::size_t(kOrders * kTradesPerOrder) &&
                   wiring.Sessions().Trader().Paging().MarginLoaded() && grids &&
                   grids->QueryEntrust().rowCount() >= kShownRows && grids->QueryBusin().rowCount() >= kShownRows &&
                   boardRows() >= boardContracts;
        };
        // Reports each condition's value for the skip message; a missing grid set shows as -1
        // rows.
        const auto why = [&] {
            grid::TGridSet* grids = wiring.Grids().Set();
            return QStringLiteral("not ready: chain %1 queue %2 orders %3 trades %4 order rows %5 trade rows %6 board rows %7")
                                        .arg(chainDone)
                                        .arg(wiring.Sessions().Refresh().Queue().Pending())
                                        .arg(store.OrderCount())
                                        .arg(store.TradeCount())
                                        .arg(grids ? grids->QueryEntrust().rowCount() : -1)
                                        .arg(grids ? grids->QueryBusin().rowCount() : -1)
                                        .arg(boardRows())
                                        .toStdString();
        };
        if (!spin(ready, 60000)) {
            state.SkipWithError(why().c_str());
            break;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // CPU time of every thread, counter included, from the dialog's appearance to ready.
        state.counters["process_cpu_ms"] = (processCpuSeconds() - cpuStart) * 1e3;
        state.counters["contracts"] = double(store.ContractCount());
        state.counters["board_rows"] = double(boardRows());
    }
    state.counters["chain_ms"] = benchmark::Counter(chainMs, benchmark::Counter::kAvgIterations);
}
// One iteration in each of five repetitions gives five independent logins, and the aggregates
// report their median.
BENCHMARK(BM_LoginToReadyMainWindowLargeAccount)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    // Runs offscreen unless the environment chooses a platform, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication must exist before any benchmark builds widgets or pumps events.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
