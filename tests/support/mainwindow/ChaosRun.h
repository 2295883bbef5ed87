#pragma once
// A chaos run against the real main window logged in to the local-simulation
// site: orders are placed through the trading session (filled, partly
// filled, resting, cancelled) while the counter drops the trading and the
// market-data links again and again and the market fills resting orders
// while the links are down. Afterwards the terminal's books are compared with
// the counter's. The tests run a short version, bench_chaos the long one.
#include <QString>
#include <QStringList>

namespace pravex::test {

class MainWindowHarness;

struct ChaosOptions {
    int orders = 1000;
    int drops = 100;          // rounds in which both links drop
    unsigned seed = 20261213;
    int settleMs = 60000;     // how long the books may take to agree at the end
};

struct ChaosReport {
    int ordersSent = 0;       // order requests the terminal sent
    int cancelsSent = 0;
    int drops = 0;            // rounds in which both links dropped and came back
    int counterOrders = 0;    // orders the counter holds
    int duplicates = 0;       // counter orders beyond the requests sent
    int filled = 0, partlyFilled = 0, cancelled = 0, working = 0;  // final states at the counter
    int trades = 0;
    int positions = 0;
    QStringList differences;  // terminal against counter; empty when the books are equal
    double seconds = 0;
    bool completed = false;   // every round ran (the links always came back)

    QString summary() const;
};

// `h` must be logged in with the market-data link up. Runs on the GUI thread.
ChaosReport runChaos(MainWindowHarness& h, const ChaosOptions& options);

}  // namespace pravex::test
