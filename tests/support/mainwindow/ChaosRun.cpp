/*
 * Drives a random trading run against the simulated counter inside the main window harness, then
 * checks that the terminal's books match the counter's. run() places orders of four kinds through
 * the trader session and cancels those at marked prices. At spaced points it drops both links
 * while quotes sweep across resting orders. All random choices come from one mt19937 seeded from
 * the options. differences() then compares orders, trades, positions and funds, and count()
 * tallies the counter's orders by state.
 */
#include "support/mainwindow/ChaosRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <cmath>
#include <random>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace pravex::test {

namespace {

template <class Pred>
bool waitFor(Pred pred, int ms) {
    // Processes events in 10 ms slices. The final pred() call decides, so a condition met during
    // the last slice counts.
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

// A five-level book around `mid` (bid one tick below, ask one tick above),
// `depth` lots on the best ask and bid, 100 on the other levels.
counter::Quote bookAround(const counter::Instrument& inst, double mid, int depth) {
    // The other quote fields come from the settlement book. With mid 100 and tick 0.5, the bids
    // run from 99.5 down to 97.5 and the asks from 100.5 up to 102.5.
    counter::Quote q = bookAtSettlement(inst);
    q.last = mid;
    for (int i = 0; i < 5; ++i) {
        q.bid[std::size_t(i)] = mid - (i + 1) * inst.tick;
        q.ask[std::size_t(i)] = mid + (i + 1) * inst.tick;
        q.bidVol[std::size_t(i)] = i == 0 ? depth : 100;
        q.askVol[std::size_t(i)] = i == 0 ? depth : 100;
    }
    return q;
}

class Chaos {
public:
    // Holds references into the harness, which must outlive the run.
    Chaos(MainWindowHarness& h, const ChaosOptions& o)
        : h_(h), o_(o), sim_(*h.wiring->Sessions().Embedded().Counter()), trader_(h.wiring->Sessions().Trader()),
          md_(h.wiring->Sessions().Md()), rng_(o.seed) {}

    ChaosReport run() {
        QElapsedTimer clock;
        clock.start();
        // Quick reconnects and refresh pages, as the session tests shorten them.
        h_.wiring->ReconnectRetryMs = 200;
        h_.wiring->tmrRefresh->setInterval(20);
        sim_.setMarketRunning(false);  // the run moves the market itself
        sim_.engine().deposit(MainWindowHarness::kAccount, 1e9);
        // Uses up to three futures of exchange F2, each starting with a 100-lot book around its
        // settlement price.
        for (const counter::Instrument& i : sim_.engine().instruments().all())
            if (i.kind == counter::InstrumentKind::Future && i.exchange == QLatin1String("F2") && codes_.size() < 3)
                codes_ << i.code;
        for (const QString& c : codes_) sim_.setQuote(bookAround(inst(c), inst(c).preSettle, 100));

        // Sets how many orders come between drops. With 100 orders and 4 drops, a drop comes
        // before orders 25, 50 and 75, and the fourth after the loop. With no drops the divisor
        // exceeds every n, so no drop happens.
        const int perDrop = o_.drops > 0 ? std::max(1, o_.orders / o_.drops) : o_.orders + 1;
        report_.completed = true;
        for (int n = 0; n < o_.orders && report_.completed; ++n) {
            if (n > 0 && n % perDrop == 0 && report_.drops < o_.drops) report_.completed = dropRound();
            if (!report_.completed) break;
            placeOne();
            cancelMarked();
        }
        while (report_.completed && report_.drops < o_.drops) report_.completed = dropRound();
        cancelMarked();

        // The terminal catches up by its refresh timer; the books must then agree.
        waitFor([&] { return differences().isEmpty(); }, o_.settleMs);
        // Taken after the wait even if it timed out, so any remaining mismatch ends up in the
        // report.
        report_.differences = differences();
        count();
        report_.seconds = double(clock.elapsed()) / 1000.0;
        return report_;
    }

private:
    // Dereferenced without a check; each code passed here comes from the instrument list or from a
    // counter order.
    const counter::Instrument& inst(const QString& code) { return *sim_.engine().instruments().find(code); }

    bool linksUp() {
        return trader_.IsConnected() && md_.IsMdConnected() &&
               sim_.trading().sessionCount(MainWindowHarness::kAccount) > 0;
    }

    // Both links drop; while they are down the market sweeps through the
    // resting orders of one side, so fills happen that no push carries.
    bool dropRound() {
        sim_.trading().drop(MainWindowHarness::kAccount, 4097, QStringLiteral("chaos"));
        sim_.md().drop(4097, QStringLiteral("chaos"));
        // Each side's down state is latched on its own: the terminal
        // reconnects after 200 ms, and on a loaded machine a poll can miss
        // the moment both are down at once.
        bool terminalDown = false, counterClosed = false;
        if (!waitFor(
                [&] {
                    terminalDown = terminalDown || !trader_.IsConnected();
                    counterClosed = counterClosed || sim_.trading().sessionCount(MainWindowHarness::kAccount) == 0;
                    return terminalDown && counterClosed;
                },
                10000))
            return false;
        // One random direction per round. Down moves the mid 3 ticks under settlement, so a buy
        // resting 2 ticks under meets the best ask at mid plus 1 tick. Up does the same for sells
        // resting 2 ticks above. The book then returns to settlement.
        const bool down = rng_() % 2;
        for (const QString& c : codes_) {
            const counter::Instrument& i = inst(c);
            sim_.setQuote(bookAround(i, i.preSettle + (down ? -3 : 3) * i.tick, 100));
            sim_.setQuote(bookAround(i, i.preSettle, 100));
        }
        // The round counts only once the terminal and the counter are connected again.
        if (!waitFor([&] { return linksUp(); }, 30000)) return false;
        ++report_.drops;
        return true;
    }

    void placeOne() {
        if (!waitFor([&] { return linksUp(); }, 30000)) {
            report_.completed = false;
            return;
        }
        const QString code = codes_[int(rng_() % unsigned(codes_.size()))];
        const counter::Instrument& i = inst(code);
        const bool buy = rng_() % 2;
        const char direction = buy ? '1' : '2';
        const double side = buy ? 1 : -1;
        double price = i.preSettle;
        int volume = 1 + int(rng_() % 3);
        // With the mid at settlement, case 0's price meets the best level. Case 1 moves the mid
        // one tick against the order and leaves 1 lot at the best level, which then lies at
        // settlement. An order of 2 to 4 lots fills one lot and rests with the rest.
        switch (rng_() % 4) {
        case 0:  // crosses the book: filled
            price = i.preSettle + side * i.tick;
            break;
        case 1:  // one lot at the settlement price: partly filled, the rest works there (and is cancelled)
            sim_.setQuote(bookAround(i, i.preSettle - side * i.tick, 1));
            volume = 2 + int(rng_() % 3);
            cancelPrices_.insert(qRound64(price / i.tick));
            break;
        case 2:  // rests far away and is cancelled through the terminal
            price = i.preSettle - side * 8 * i.tick;
            cancelPrices_.insert(qRound64(price / i.tick));
            break;
        default:  // rests two ticks away until the market comes (often while a link is down)
            price = i.preSettle - side * 2 * i.tick;
            break;
        }
        // Counting before the insert lets the wait below see this order arrive at the counter.
        const int before = int(sim_.engine().orders(MainWindowHarness::kAccount).size());
        // Only a return of 0 counts as sent.
        if (trader_.Orderinsert({}, code, direction, '1', '0', volume, price, QStringLiteral("F0")) == 0) {
            ++report_.ordersSent;
            // The book goes back once the order has met it.
            waitFor([&] { return int(sim_.engine().orders(MainWindowHarness::kAccount).size()) > before; }, 5000);
        }
        // Restores the 100-lot book at settlement, undoing case 1's thin book even when the order
        // never arrived.
        sim_.setQuote(bookAround(i, i.preSettle, 100));
    }

    // Working orders at a cancel price get one cancel request each.
    void cancelMarked() {
        for (const data::TOrderRecord& o : h_.store.Orders()) {
            // Each entrust number gets at most one cancel request, even if the order stays working
            // afterwards.
            if (cancelRequested_.contains(o.EntrustNo)) continue;
            const auto at = sim_.engine().order(o.EntrustNo);
            if (!at || !at->working()) continue;
            const counter::Instrument& i = inst(at->code);
            // Prices are compared as whole tick counts from qRound64(price / tick), so doubles for
            // the same level match.
            if (!cancelPrices_.contains(qRound64(at->price / i.tick))) continue;
            if (trader_.Orderaction(o.EntrustNo) == 0) {
                cancelRequested_.insert(o.EntrustNo);
                ++report_.cancelsSent;
            }
        }
    }

    QStringList differences() {
        QStringList out;
        const QString& account = MainWindowHarness::kAccount;
        const QVector<counter::Order> orders = sim_.engine().orders(account);
        // Each entry names one mismatch; an empty list means the books agree.
        if (h_.store.OrderCount() != std::size_t(orders.size()))
            out << QStringLiteral("orders: terminal %1, counter %2").arg(h_.store.OrderCount()).arg(orders.size());
        for (const counter::Order& o : orders) {
            const auto t = h_.store.GetOrderInfo(o.orderNo);
            if (!t)
                out << QStringLiteral("order %1 missing").arg(o.orderNo);
            else if (t->Status != o.status || t->RealAmount != o.traded)
                out << QStringLiteral("order %1: terminal %2/%3, counter %4/%5")
                           .arg(o.orderNo)
                           .arg(QChar::fromLatin1(t->Status))
                           .arg(t->RealAmount)
                           .arg(QChar::fromLatin1(o.status))
                           .arg(o.traded);
        }
        // Trades are compared as sets of ids: the counter's tradeId against the terminal's RealNo.
        QSet<QString> counterTrades, terminalTrades;
        for (const counter::Trade& t : sim_.engine().trades(account)) counterTrades << QString::number(t.tradeId);
        for (const data::TTradeRecord& t : h_.store.Trades()) terminalTrades << getField(t.RealNo);
        if (counterTrades != terminalTrades)
            out << QStringLiteral("trades: terminal %1, counter %2, %3 missing, %4 extra")
                       .arg(terminalTrades.size())
                       .arg(counterTrades.size())
                       .arg((counterTrades - terminalTrades).size())
                       .arg((terminalTrades - counterTrades).size());
        // Positions with a positive total are summed per code plus direction character and
        // compared as whole maps.
        QMap<QString, int> counterHolds, terminalHolds;
        for (const counter::Position& p : sim_.engine().positions(account))
            if (p.total() > 0) counterHolds[p.code + QChar::fromLatin1(p.direction)] += p.total();
        for (const data::THoldRecord& p : h_.store.GetHoldList())
            if (p.TotalHold > 0) terminalHolds[getField(p.ContractCode) + QChar::fromLatin1(p.EntrustBS)] += p.TotalHold;
        if (counterHolds != terminalHolds) out << QStringLiteral("positions differ");
        const double available = sim_.engine().funds(account).available();
        // Available funds may differ by up to 0.01 before they count as a mismatch.
        if (std::abs(h_.store.Fund().EnableBalance - available) > 0.01)
            out << QStringLiteral("available funds: terminal %1, counter %2")
                       .arg(h_.store.Fund().EnableBalance, 0, 'f', 2)
                       .arg(available, 0, 'f', 2);
        return out;
    }

    void count() {
        const QString& account = MainWindowHarness::kAccount;
        const QVector<counter::Order> orders = sim_.engine().orders(account);
        report_.counterOrders = int(orders.size());
        // Counter orders beyond those sent count as duplicates. For example, 52 against 50 sent
        // gives 2, and the count never goes below 0.
        report_.duplicates = std::max(0, report_.counterOrders - report_.ordersSent);
        for (const counter::Order& o : orders) {
            // A partly cancelled order counts as both partly filled and cancelled, and a partly
            // filled one as both partly filled and working.
            if (o.status == counter::status::Filled) ++report_.filled;
            else if (o.status == counter::status::PartCancelled) ++report_.partlyFilled, ++report_.cancelled;
            else if (o.status == counter::status::Cancelled) ++report_.cancelled;
            else if (o.status == counter::status::PartFilled) ++report_.partlyFilled, ++report_.working;
            else if (o.working()) ++report_.working;
        }
        report_.trades = int(sim_.engine().trades(account).size());
        for (const counter::Position& p : sim_.engine().positions(account)) report_.positions += p.total() > 0;
    }

    MainWindowHarness& h_;
    const ChaosOptions o_;
    counter::SimulatedCounter& sim_;
    session::CTraderMode& trader_;
    session::CMdMode& md_;
    // Seeded from the options, so one seed fixes the sequence of random draws.
    std::mt19937 rng_;
    QStringList codes_;
    QSet<qint64> cancelPrices_;  // in ticks
    // Entrust numbers that have already been sent a cancel request.
    QSet<int> cancelRequested_;
    ChaosReport report_;
};

}  // namespace

QString ChaosReport::summary() const {
    return QStringLiteral("%1 s: %2 drops, %3 orders sent, %4 cancels sent; counter: %5 orders (%6 filled, %7 partly "
                          "filled, %8 cancelled, %9 working), %10 trades, %11 positions; duplicates %12; %13")
        .arg(seconds, 0, 'f', 1)
        .arg(drops)
        .arg(ordersSent)
        .arg(cancelsSent)
        .arg(counterOrders)
        .arg(filled)
        .arg(partlyFilled)
        .arg(cancelled)
        .arg(working)
        .arg(trades)
        .arg(positions)
        .arg(duplicates)
        .arg(differences.isEmpty() ? QStringLiteral("books equal") : differences.join(QStringLiteral("; ")));
}

// A fresh Chaos per call, so codes, marks and counts never carry over between runs.
ChaosReport runChaos(MainWindowHarness& h, const ChaosOptions& options) { return Chaos(h, options).run(); }

}  // namespace pravex::test
