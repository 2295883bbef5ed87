// bench-libs: pravex_actions
// Cancel-all of 1 000 working orders and the follow-up engine under load.
// The session is a recorder that builds the cancel request record as the
// trading session would; the counter's round trip is not part of the figures.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/Clock.h"
#include "orders/actions/OrderActions.h"
#include "vendor/records/Orders.h"

namespace {

using namespace pravex;
using namespace pravex::actions;

// Claims to be connected at all times. Each Orderaction call appends the raw bytes of one cancel
// request record to `wire` and returns 0. That record is zeroed and carries only the order number.
// The query calls do nothing and also return 0.
class RecordingSession final : public IActionSession {
public:
    bool IsConnected() const override { return true; }
    int Orderaction(int entrustNo) override {
        COrderactionReqField r;
        // Zeroing first means every field other than EntrustNo is a known zero byte, so each
        // appended record is the same apart from the order number.
        std::memset(&r, 0, sizeof r);
        r.EntrustNo = entrustNo;
        // Each call grows `wire` by exactly sizeof(COrderactionReqField). With the reserve in
        // BM_CancelAllWorking, n calls never reallocate inside the timed part.
        wire.insert(wire.end(), reinterpret_cast<const char*>(&r), reinterpret_cast<const char*>(&r) + sizeof r);
        return 0;
    }
    int QryOrder() override { return 0; }
    int QryInvestorposition() override { return 0; }
    std::vector<char> wire;
};

// Reports every entrust as sent and counts the calls in `sent`. BM_RepriceThousandPushes checks
// that count against the number of pushes.
class NullEntrust final : public IEntrustPort {
public:
    bool SendEntrust(const TEntrustOrderReq&, bool, int, int) override {
        ++sent;
        return true;
    }
    QString GetEntrustDesc(const TEntrustOrderReq&) const override { return QStringLiteral("desc"); }
    int sent = 0;
};

// Keeps only a running total of QString::size of every written text (UTF-16 code units), so the
// log costs almost nothing.
class NullLog final : public orders::IOrderLog {
public:
    void write(int, const QString& text) override { bytes += text.size(); }
    qsizetype bytes = 0;
};

class NullLines final : public orders::IOrderLines {
public:
    void ShowReturnMsg(int, const QString&) override {}
    void ShowEntrustHint(int, const QString&) override {}
};

// Answers every confirmation and delivery prompt with true and drops warnings. No prompt can stop
// or ask about an action.
class NullPrompts final : public orders::IOrderPrompts {
public:
    bool confirm(const QString&, const QString&) override { return true; }
    bool deliveryPrompt(const QString&, bool&) override { return true; }
    void warn(const QString&, const QString&) override {}
};

// Knows nothing: each contract, quote, position and funds lookup returns nullopt, and each list
// comes back empty.
class NullMarket final : public orders::IOrderMarket {
public:
    std::optional<orders::ContractFacts> contract(const QString&) const override { return std::nullopt; }
    std::optional<orders::QuoteFacts> quote(const QString&) const override { return std::nullopt; }
    std::optional<orders::HoldFacts> position(const QString&, char, char) const override { return std::nullopt; }
    std::vector<orders::ContractFacts> contracts() const override { return {}; }
    std::vector<int> tradingDays() const override { return {}; }
    std::vector<orders::TradingCodeFacts> tradingCodes(const QString&) const override { return {}; }
    std::optional<double> availableFunds() const override { return std::nullopt; }
};

// Every dialog returns nullopt, and LockHold does nothing.
class NullDialogs final : public IActionDialogs {
public:
    std::optional<ModiPriceResult> ModiPrice(const ModiPriceInput&) override { return std::nullopt; }
    std::optional<HoldDoneResult> HoldDone(const HoldDoneInput&) override { return std::nullopt; }
    void LockHold(const LockHoldInput&) override {}
};

// Builds n rows numbered 1000 upward, all on cu2601 with amount 5. Rows with i divisible by 3 get
// status '7' and the rest '2'; n = 4 gives 7, 2, 2, 7. The bench counts the run as failed unless
// CancelAll sends one cancel per row, so both statuses must be cancelled.
std::vector<OrderRow> workingOrders(int n) {
    std::vector<OrderRow> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        OrderRow& r = rows[std::size_t(i)];
        r.EntrustNo = 1000 + i;
        r.Status = (i % 3 == 0) ? '7' : '2';
        r.ContractCode = QStringLiteral("cu2601");
        r.EntrustAmount = 5;
    }
    return rows;
}

// "全部撤单" of type 3 over a grid of N working orders: the GUI thread is
// busy for the whole call (it returns after the last cancel request).
void BM_CancelAllWorking(benchmark::State& state) {
    const int n = int(state.range(0));
    // Built once and only read. The same vector is passed as both row arguments of CancelAll.
    const auto grid = workingOrders(n);
    FakeClock clock;
    NullEntrust entrust;
    NullLog log;
    NullLines lines;
    NullPrompts prompts;
    NullMarket market;
    NullDialogs dialogs;
    for (auto _ : state) {
        // The session, pending list, actions object and preferences are rebuilt here with the
        // clock paused. Each timed call therefore starts from an empty `wire` and an empty pending
        // list, unaffected by earlier iterations.
        state.PauseTiming();
        RecordingSession session;
        session.wire.reserve(std::size_t(n) * sizeof(COrderactionReqField));
        TProcEntrustList pending(entrust, session, log, lines, clock);
        TOrderActions actions({pending, entrust, session, market, log, lines, prompts, dialogs, clock});
        orders::TradePreferences prefs;
        // Cancel-all type 3 is the mode this bench measures. The message-box preference is
        // switched off as well; NullPrompts would answer yes to any question anyway.
        prefs.WithDrawAllType = 3;
        prefs.DlClickWithDrawShowMessageBox = false;
        actions.setPreferences(prefs);
        // An empty selection; the rows to cancel come from the grid arguments.
        OrderSelection selection;
        state.ResumeTiming();
        // Only this call is timed. It returns the number of cancel requests sent, which must equal
        // n.
        const int sent = actions.CancelAll(selection, grid, grid, false);
        benchmark::DoNotOptimize(sent);
        // Marks the run as an error, so its times are not reported as a valid figure.
        if (sent != n) state.SkipWithError("not every order was cancelled");
    }
    // Counts cancelled orders over all iterations, so items per second reads as cancels per
    // second.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CancelAllWorking)->Arg(1000)->Unit(benchmark::kMillisecond);

// 1 000 re-price actions waiting; the cancel pushes arrive one by one, each
// sending its new order.
void BM_RepriceThousandPushes(benchmark::State& state) {
    const int n = int(state.range(0));
    FakeClock clock;
    NullLog log;
    NullLines lines;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh NullEntrust per iteration makes `sent` count only this iteration's follow-up
        // orders.
        NullEntrust entrust;
        RecordingSession session;
        TProcEntrustList pending(entrust, session, log, lines, clock);
        // Queues n re-price actions for orders 1000 upward, each at price 70000 and volume 5, with
        // the clock paused.
        for (int i = 0; i < n; ++i) {
            TProcEntrustItem item;
            item.Kind = ProcKind::Reprice;
            item.EntrustNo = 1000 + i;
            item.ContractCode = QStringLiteral("cu2601");
            item.Price = QStringLiteral("70000");
            item.Volume = 5;
            pending.Add(item);
        }
        state.ResumeTiming();
        // Only the pushes are timed: one per waiting order, in the order they were added. Each
        // push is expected to send exactly one follow-up through SendEntrust.
        for (int i = 0; i < n; ++i) pending.UpdateProceEntrustByRB({1000 + i, '6', 5, 0});
        if (entrust.sent != n) state.SkipWithError("follow-ups missing");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RepriceThousandPushes)->Arg(1000)->Unit(benchmark::kMillisecond);

// One order-query answer of 5 000 orders against 100 waiting actions (none due).
void BM_TablePassNoneDue(benchmark::State& state) {
    FakeClock clock;
    NullEntrust entrust;
    NullLog log;
    NullLines lines;
    RecordingSession session;
    // Set up once outside the loop, so every iteration passes over the same pending list.
    TProcEntrustList pending(entrust, session, log, lines, clock);
    // The order numbers are 1000, 1050, …, 5950. All of them fall inside the table's range
    // 1000..5999, so every waiting action finds its row.
    for (int i = 0; i < 100; ++i) {
        TProcEntrustItem item;
        item.Kind = ProcKind::Reprice;
        item.EntrustNo = 1000 + i * 50;
        pending.Add(item);
    }
    std::vector<OrderReport> table;
    // The answer holds 5000 reports, numbers 1000..5999, all with status '2'.
    for (int i = 0; i < 5000; ++i) table.push_back({1000 + i, '2', 5, 0});
    // The whole table pass is timed repeatedly. Because no action is due, the list is unchanged
    // from one pass to the next.
    for (auto _ : state) pending.UpdateProcEntrust(table);
    // Checked once after all iterations. Any action dropped by a pass shows up as a count other
    // than 100.
    if (pending.Items().size() != 100) state.SkipWithError("actions lost");
}
BENCHMARK(BM_TablePassNoneDue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
