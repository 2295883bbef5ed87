// bench-libs: pravex_testsupport_mainwindow pravex_app_ui pravex_app pravex_login_ui pravex_login pravex_session pravex_sites pravex_counter pravex_config pravex_data pravex_grid pravex_logsys pravex_traderapi pravex_mdapi Qt6::Widgets
// Chaos soak: the real main window (offscreen) on the local-simulation site
// while the counter drops the trading and market-data links again and again;
// orders are placed, filled, partly filled and cancelled meanwhile, and the
// market fills resting orders while the links are down. Afterwards the
// terminal's orders, trades, positions and funds must equal the counter's and
// no order may have reached the counter twice.
//
//   bench_chaos [orders] [drops] [seed]      (default 1000 100 20261213)
//
// Prints one line of figures; the exit status is 0 only when the run
// completed with equal books and no duplicate.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "support/mainwindow/ChaosRun.h"
#include "support/mainwindow/MainWindowHarness.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pravex::test::ChaosOptions options;
    if (argc > 1) options.orders = std::atoi(argv[1]);
    if (argc > 2) options.drops = std::atoi(argv[2]);
    if (argc > 3) options.seed = unsigned(std::strtoul(argv[3], nullptr, 10));

    pravex::test::MainWindowHarness h;
    h.open();
    h.main->ShowModalQuestionMessage = [](const QString&, const QString&) {};
    if (!h.logIn()) {
        std::fprintf(stderr, "bench_chaos: login failed\n");
        return 2;
    }
    const pravex::test::ChaosReport r = pravex::test::runChaos(h, options);
    std::printf("%s\n", r.summary().toUtf8().constData());
    h.close();
    return r.completed && r.differences.isEmpty() && r.duplicates == 0 ? 0 : 1;
}
