// bench-libs: pravex_testsupport_mainwindow pravex_app_ui pravex_app pravex_login_ui pravex_login pravex_quotes pravex_quotes_ui pravex_session pravex_sites pravex_counter pravex_config pravex_data pravex_grid pravex_logsys pravex_traderapi pravex_mdapi Qt6::Widgets
// The whole main window under the simulated market: logged in to the
// embedded site as the demo account, every contract of the market subscribed,
// the counter's generator paced at about 30,000 quotes a second, an exchange
// board in front. Three runs of 3 s each report, per run: the quotes that
// reached the window per second, the GUI thread's busy fraction (time inside
// event processing, painting included, over wall time), the push-to-screen
// latency p50/p99 and the resident memory of the whole process (counter
// included). The latency comes from probes: a side thread moves the first
// visible contract of the board in front to its up or down limit in turn (a
// price the random walk cannot reach from the other limit), and the clock
// stops when that price is in the board's row; the repaint follows at the
// next frame.
//
//   bench_mainwindow_quotes [quotes-per-second] [board]   (default 30000 3)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "app/ui/LoginWiring.h"
#include "app/ui/QuoteArea.h"
#include "app/ui/TradeGrids.h"
#include "counter/CounterConfig.h"
#include "counter/SimulatedCounter.h"
#include "quotes/QuoteColumns.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CMdMode.h"
#include "session/CRefreshThd.h"
#include "session/TRCThreadManager.h"
#include "session/login/EmbeddedSite.h"
#include "session/login/LoginSessions.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;

namespace {

using bench::pct;
using bench::rssMb;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int target = argc > 1 ? std::atoi(argv[1]) : 30000;
    const int front = argc > 2 ? std::atoi(argv[2]) : 3;

    pravex::test::MainWindowHarness h;
    h.options.size = QSize(1600, 1000);
    QString error;
    counter::CounterConfig cfg;
    if (!counter::CounterConfig::load(login::EmbeddedSite::DefaultSampleConfig(), cfg, &error)) {
        std::fprintf(stderr, "bench_mainwindow_quotes: %s\n", qPrintable(error));
        return 2;
    }
    cfg.useInProcessFronts();
    cfg.database = h.home.file(QStringLiteral("counter.db"));
    cfg.tradeDate = 20260105;  // the instrument table is built for a trade date
    const counter::InstrumentTable table = counter::InstrumentTable::buildDefault(cfg.tradeDate);
    QStringList codes;
    for (const counter::Instrument& i : table.all())
        if (i.kind != counter::InstrumentKind::Combination) codes << i.code;
    // Every contract moves once per interval.
    cfg.quoteIntervalMs = std::max(1, int(std::lround(double(codes.size()) * 1000.0 / target)));
    auto sim = std::make_shared<counter::SimulatedCounter>(cfg, h.home.path(), nullptr, table);
    if (!sim->start(&error)) {
        std::fprintf(stderr, "bench_mainwindow_quotes: counter: %s\n", qPrintable(error));
        return 2;
    }
    h.open();
    h.main->ShowModalQuestionMessage = [](const QString&, const QString&) {};
    h.wiring->Sessions().Embedded().Adopt(sim);
    sim->setMarketRunning(false);
    if (!h.logIn()) {
        std::fprintf(stderr, "bench_mainwindow_quotes: login failed\n");
        return 2;
    }
    app::QuoteArea* quotesArea = h.wiring->Quotes();
    if (!quotesArea || !quotesArea->Boards()) {
        std::fprintf(stderr, "bench_mainwindow_quotes: no quote boards\n");
        return 2;
    }
    quotesArea->Boards()->setCurrentIndex(quotes::PageOfBoard(front));
    quotes::QuoteBoard& board = quotesArea->Page().grid().board(front);
    // The exchange boards are filled once the contracts' margins are in.
    QElapsedTimer filled;
    filled.start();
    while ((board.rowCount() == 0 || board.visibleRows() == 0) && filled.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const QString probeCode = board.codeOfRow(board.topRow());
    const int probeRow = board.topRow();
    if (probeCode.isEmpty()) {
        std::fprintf(stderr, "bench_mainwindow_quotes: board %d is empty (%d rows, %d visible, window %s)\n", front,
                     board.rowCount(), board.visibleRows(), h.main->isVisible() ? "shown" : "hidden");
        return 2;
    }
    h.wiring->Sessions().Md().ReqMySubMarketData(codes.join(u',') + u',');

    std::int64_t quotes = 0;
    std::atomic<double> probeTarget{0};
    std::atomic<std::int64_t> probeStartNs{0};
    std::atomic<bool> probePending{false};
    std::vector<double> latencyUs;
    h.wiring->Grids().AddEventListener([&](session::WindowEvent e, const QByteArray& data) {
        if (e != session::WindowEvent::QuoteUpdated) return;
        ++quotes;
        if (!probePending.load() || QString::fromLatin1(data).trimmed() != probeCode) return;
        const std::optional<double> shown = board.number(probeRow, quotes::tag::CurrentPrice);
        if (!shown || std::fabs(*shown - probeTarget.load()) > 1e-6) return;
        latencyUs.push_back(double(nowNs() - probeStartNs.load()) / 1000.0);
        probePending = false;
    });

    const counter::Instrument probe = sim->engine().instrument(probeCode);
    sim->setMarketRunning(true);
    std::atomic<bool> probing{true};
    std::thread prober([&] {
        bool up = true;
        while (probing) {
            const auto q = sim->engine().quote(probeCode);
            if (!q) break;
            probeTarget = probe.roundToTick(up ? q->upLimit : q->downLimit);
            probeStartNs = nowNs();
            probePending = true;
            sim->movePrice(probeCode, probeTarget);
            for (int i = 0; i < 50 && probePending && probing; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            probePending = false;  // lost or late: the next probe starts afresh
            up = !up;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    // One second to settle (every subscription answered, the first frames painted).
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    session::CRefreshThd& queue = h.wiring->Sessions().Refresh().Queue();
    std::printf("contracts %lld, generator interval %d ms (%.0f quotes/s asked), board %d in front, probe %s\n",
                static_cast<long long>(codes.size()), cfg.quoteIntervalMs,
                double(codes.size()) * 1000.0 / cfg.quoteIntervalMs, front, qPrintable(probeCode));
    for (int run = 1; run <= 3; ++run) {
        quotes = 0;
        latencyUs.clear();
        std::size_t maxDepth = 0;
        double busyNs = 0;
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 3000) {
            const std::int64_t t0 = nowNs();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            busyNs += double(nowNs() - t0);
            maxDepth = std::max(maxDepth, queue.Pending());
            QThread::usleep(200);
        }
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        std::printf("run %d: quotes %.0f/s, GUI busy %.3f, push-to-row p50 %.0f us p99 %.0f us (%zu probes), "
                    "queue max %zu, RSS %.1f MB\n",
                    run, double(quotes) / seconds, busyNs / 1e9 / seconds, pct(latencyUs, 0.5),
                    pct(latencyUs, 0.99), latencyUs.size(), maxDepth, rssMb());
    }
    probing = false;
    prober.join();
    sim->setMarketRunning(false);
    h.close();
    return 0;
}
