// bench-libs: pravex_orders
// Order entry: contract search per keystroke over the day's contracts, and
// the send path of a burst of split orders (confirm off, split on) into a
// session that accepts at once.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "base/Clock.h"
#include "base/Gbk.h"
#include "orders/EntrustHistory.h"
#include "orders/EntrustSender.h"

using namespace pravex;
using namespace pravex::orders;

namespace {

// Codes are product, month 2601–2612, -C- or -P-, then 1000 + i, so each is unique; e.g. i = 16
// gives "ag2602-C-1016".
std::vector<THistoryEntrustItem> makeContracts(int n) {
    static const char* products[] = {"rb", "ag", "au", "cu", "al", "zn", "ru", "IF", "IC", "m", "y", "p", "SR", "CF", "TA"};
    std::vector<THistoryEntrustItem> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const QString product = QString::fromLatin1(products[i % 15]);
        // Options make up most of a day's list: product, month, call/put and strike.
        const QString code = product + QString::number(2601 + (i / 15) % 12) + (i % 2 ? QStringLiteral("-C-") : QStringLiteral("-P-")) +
                             QString::number(1000 + i);
        out.push_back({code, QStringLiteral("合约") + QString::number(i), 0});
    }
    return out;
}

void BM_ContractSearchPerKeystroke(benchmark::State& state) {
    EntrustHistory h;
    h.setContracts(makeContracts(int(state.range(0))));
    // Calls makeContracts(50) again on every pass; it returns the same first 50 codes as the
    // loaded list, so the history starts with 50 codes counted once each.
    for (int i = 0; i < 50; ++i) h.count(makeContracts(50)[std::size_t(i)].code);
    // Each keystroke adds one character to "rb2605", and k % 6 repeats the sequence from "r".
    const QString typed[] = {QStringLiteral("r"), QStringLiteral("rb"), QStringLiteral("rb2"), QStringLiteral("rb26"),
                             QStringLiteral("rb260"), QStringLiteral("rb2605")};
    std::size_t k = 0, items = 0;
    for (auto _ : state) {
        const QStringList list = h.filterItems(typed[k++ % 6]);
        items += std::size_t(list.size());
        benchmark::DoNotOptimize(list);
    }
    // Mean number of items filterItems returned per keystroke over the run.
    state.counters["items/keystroke"] = double(items) / double(state.iterations());
}
BENCHMARK(BM_ContractSearchPerKeystroke)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_HistoryCount(benchmark::State& state) {
    EntrustHistory h;
    const auto contracts = makeContracts(30000);
    h.setContracts(contracts);
    std::size_t i = 0;
    // A working history of 200 contracts, as after weeks of use.
    for (auto _ : state) h.count(contracts[(i++ * 7919) % 200].code);
}
BENCHMARK(BM_HistoryCount)->Unit(benchmark::kNanosecond);

// Loading HistoryEntrust.csv: read before the day's contracts arrive, every
// entry is one the list does not know yet (the worst case for the check
// that a code counts once).
void BM_HistoryLoad(benchmark::State& state) {
    // The directory and the file written into it are removed when dir goes out of scope after the
    // run.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HistoryEntrust.csv"));
    QByteArray csv = "EntrustCode,EntrustName,EntrustFreq\r\n";
    for (const auto& c : makeContracts(int(state.range(0))))
        csv += toGbk(CsvQuote(c.code) + QLatin1Char(',') + CsvQuote(c.name) + QStringLiteral(",3\r\n"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size()) state.SkipWithError("cannot write the file");
    f.close();
    for (auto _ : state) {
        // A new history per iteration, so every load starts from an empty list.
        EntrustHistory h;
        benchmark::DoNotOptimize(h.load(path).read);
    }
    // Bytes per iteration are the whole file, header included.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * csv.size());
}
BENCHMARK(BM_HistoryLoad)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// One CSV line whose first field holds a letter and then many quotes.
void BM_CsvSplitManyQuotes(benchmark::State& state) {
    // E.g. an argument of 1000 gives "a", 1000 quote characters, then ",b,1": 1005 characters.
    const QString line = QStringLiteral("a") + QString(int(state.range(0)), QLatin1Char('"')) + QStringLiteral(",b,1");
    for (auto _ : state) benchmark::DoNotOptimize(CsvSplit(line));
    // Counts QChar units of the line, not encoded bytes.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * line.size());
}
BENCHMARK(BM_CsvSplitManyQuotes)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// Knows every code with the same contract facts and has no quotes, positions, lists or funds.
struct NullMarket : IOrderMarket {
    std::optional<ContractFacts> contract(const QString& code) const override {
        return ContractFacts{QStringLiteral("F3"), code, QString(), '1', 1.0, 10, 5, 20261231};
    }
    std::optional<QuoteFacts> quote(const QString&) const override { return std::nullopt; }
    std::optional<HoldFacts> position(const QString&, char, char) const override { return std::nullopt; }
    std::vector<ContractFacts> contracts() const override { return {}; }
    std::vector<int> tradingDays() const override { return {}; }
    std::vector<TradingCodeFacts> tradingCodes(const QString&) const override { return {}; }
    std::optional<double> availableFunds() const override { return std::nullopt; }
};
// Always connected; each order insert only increments sent and returns 0.
struct CountingSession : IOrderSession {
    long sent = 0;
    bool IsConnected() const override { return true; }
    int Orderinsert(const QString&, const QString&, char, char, char, int, double, const QString&, int, int) override {
        // The comma expression counts the order, then returns 0.
        return ++sent, 0;
    }
    int Maxordervolume(const QString&, char, char, double, char) override { return 0; }
};
struct NullLog : IOrderLog {
    // DoNotOptimize keeps the log text from being dropped as unused.
    void write(int, const QString& t) override { benchmark::DoNotOptimize(t); }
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

// 100 orders of 1 000 lots with a limit maximum of 10: 10 000 session calls per iteration.
void BM_SplitBurst100(benchmark::State& state) {
    NullMarket market;
    CountingSession session;
    NullLog log;
    NoPrompts prompts;
    NoLines lines;
    SystemClock clock;
    // The sender is given the stubs and clock declared above, which are destroyed after it.
    EntrustSender sender(session, market, log, prompts, lines, clock);
    TradePreferences prefs;
    // Turns on splitting of large orders, the path this benchmark times.
    prefs.bUseBigAmountBreakFunc = true;
    sender.setPreferences(prefs);
    // Value-initialised, so every field left unset here is zero.
    TEntrustOrderReq req{};
    setField(req.ContractCode, QStringLiteral("rb2605"));
    setField(req.FutuAccount, QStringLiteral("SH001"));
    setField(req.EntrustBS, QStringLiteral("1"));
    setField(req.EntrustKP, QStringLiteral("1"));
    setField(req.EntrustPrice, QStringLiteral("3500"));
    setField(req.EntrustAmount, QString::number(state.range(0)));
    setField(req.Hedge, QStringLiteral("0"));
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) sender.SendEntrust(req, false, EntrustSender::Normal);
    // A rate counter: the total count of session calls divided by the run's time.
    state.counters["orders/s"] = benchmark::Counter(double(session.sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitBurst100)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
