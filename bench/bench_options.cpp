// bench-libs: pravex_options pravex_options_ui
// The option chain over 30,000 option contracts in 600 series (25 strikes,
// call and put): the series lists at the end of the contract query, a
// chain shown on a series change (build, cells, the quotes the store holds,
// the view's reset and a repaint, the subscription text) in the real window
// (offscreen), and one quote into the window and into the board alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QTableView>
#include <cstring>
#include <vector>

#include "base/Gbk.h"
#include "options/ChainBoard.h"
#include "options/OptionIndex.h"
#include "options/ui/TfrmTQuote.h"

using namespace pravex;
using namespace pravex::options;

namespace {

// 600 series of 25 strikes, each with a call and a put, give the 30,000 contract records; the
// chain check after the series-change benchmark expects one board row per strike.
constexpr int kSeries = 600;
constexpr int kStrikes = 25;

// Holds the whole test market, built once: the flat contract table, a quote for every underlying
// and every option keyed by its code, and the underlying codes in build order, which are what the
// option benchmarks select series by.
struct Market {
    std::vector<data::TContractRecord> table;
    QHash<QString, data::TQuoteRecord> quotes;
    QStringList series;

    Market() {
        table.reserve(kSeries * kStrikes * 2);
        for (int s = 0; s < kSeries; ++s) {
            // 60 products of 10 months each, on six exchanges.
            const QString product = QStringLiteral("p%1").arg(QChar(u'a' + s / 10 % 26)) + QChar(u'a' + s / 260);
            const QString under = product + QString::number(2601 + s % 10);
            series << under;
            quotes.insert(under, quote(under, 3000 + s, 3000));
            for (int k = 0; k < kStrikes; ++k)
                for (char type : {'1', '2'}) {
                    data::TContractRecord r;
                    // Zeroing first leaves every unset text field empty and every unset number at
                    // zero.
                    std::memset(&r, 0, sizeof r);
                    const double strike = 2400 + 50 * k;
                    // Contract code is underlying, C or P, then the integer strike; e.g. "paa2601"
                    // at k = 0 gives "paa2601C2400" and "paa2601P2400", and strikes run 2400 to
                    // 3600 in steps of 50.
                    const QString code = under + QLatin1Char(type == '1' ? 'C' : 'P') + QString::number(int(strike));
                    setField(r.ContractCode, code);
                    setField(r.UnderlyingCode, under);
                    setField(r.ExchType, QStringLiteral("F%1").arg(1 + s % 6));
                    r.ProductKind = '2';
                    r.OptionType = type;
                    r.StrikePrice = strike;
                    table.push_back(r);
                    quotes.insert(code, quote(code, 100 + k, 90));
                }
        }
    }

    // Bid and ask sit one below and one above the last price, the change is last minus
    // pre-settlement and the limits are ±50 % of pre-settlement; e.g. last 3000 and pre 3000 give
    // bid 2999, ask 3001, limits 4500 and 1500.
    static data::TQuoteRecord quote(const QString& code, double last, double pre) {
        data::TQuoteRecord q;
        std::memset(&q, 0, sizeof q);
        setField(q.ContractCode, code);
        q.LastPrice = last;
        q.BidPrice1 = last - 1;
        q.AskPrice1 = last + 1;
        q.BidVolume1 = q.AskVolume1 = 10;
        q.PreSettlementPrice = pre;
        q.PriceChange = last - pre;
        q.UpLimitPrice = pre * 1.5;
        q.DownLimitPrice = pre * 0.5;
        q.Volume = 100;
        q.OpenInterest = 200;
        return q;
    }
};

// Function-local static: the market is built on the first call, which each benchmark makes before
// its timed loop, and every benchmark then shares it.
Market& market() {
    static Market m;
    return m;
}

void BM_BuildOptionSeriesLists(benchmark::State& state) {
    Market& m = market();
    for (auto _ : state) {
        // A fresh index per iteration, so each timing covers the full BuildFromTable over all
        // 30,000 records.
        OptionIndex index;
        index.BuildFromTable(m.table);
        benchmark::DoNotOptimize(index.Series().size());
    }
}
BENCHMARK(BM_BuildOptionSeriesLists)->Unit(benchmark::kMillisecond);

// Owns a real chain window whose ports read quotes from the shared market, record the last
// subscription text in sent and report a fixed time of 1000 ms.
struct Window {
    QString sent;
    std::unique_ptr<ui::TfrmTQuote> chain;
    Window() {
        Market& m = market();
        ui::TfrmTQuote::Ports ports;
        ports.quote = [&m](const QString& code) -> std::optional<data::TQuoteRecord> {
            const auto it = m.quotes.constFind(code);
            if (it == m.quotes.cend()) return std::nullopt;
            return *it;
        };
        // The lambda keeps this, so a Window must stay where it was built and must not be copied
        // or moved.
        ports.subscribeVisible = [this](const QString& codes) { sent = codes; };
        ports.nowMs = [] { return std::int64_t(1000); };
        chain = std::make_unique<ui::TfrmTQuote>(std::move(ports));
        chain->resize(1130, 420);
        chain->show();
        OptionIndex index;
        index.BuildFromTable(m.table);
        chain->SetOptions(std::move(index));
        chain->setFlash(true, 500);
        // Lets the shown window finish its pending events before any timing starts.
        QApplication::processEvents();
    }
};

void BM_ChainShowOnSeriesChange(benchmark::State& state) {
    Window w;
    QComboBox* box = w.chain->seriesBox();
    int n = 0;
    for (auto _ : state) {
        // ++n % count steps through every series in turn, starting at index 1; the handler is then
        // called directly to run the series change.
        box->setCurrentIndex(++n % box->count());
        w.chain->cbbCodeSeriesChange(true);
        // repaint() paints at once, so the cost of painting the new chain falls inside the timed
        // iteration.
        w.chain->grid()->viewport()->repaint();
    }
    if (w.chain->board().rowCount() != kStrikes) state.SkipWithError("wrong chain");
}
BENCHMARK(BM_ChainShowOnSeriesChange)->Unit(benchmark::kMicrosecond);

void BM_QuoteIntoWindow(benchmark::State& state) {
    Window w;
    Market& m = market();
    // q refers into the shared quote map, so each change made to it is what the window's quote
    // port returns when OnQuote looks the code up.
    const QString code = w.chain->board().chain().rows[10].callCode;
    data::TQuoteRecord& q = m.quotes[code];
    int n = 0;
    for (auto _ : state) {
        // (++n & 7) cycles the last price through 100 to 107, so consecutive pushes differ.
        q.LastPrice = 100 + (++n & 7);
        q.BidPrice1 = q.LastPrice - 1;
        w.chain->OnQuote(code);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuoteIntoWindow)->Unit(benchmark::kMicrosecond);

void BM_QuoteIntoBoard(benchmark::State& state) {
    Market& m = market();
    OptionIndex index;
    index.BuildFromTable(m.table);
    ChainBoard board;
    board.Load(BuildChain(index, m.series[300], QString(), OptionKind::Regular, 3300.0));
    // A copy: this benchmark feeds the board directly, with no store lookup.
    data::TQuoteRecord q = m.quotes.value(board.chain().rows[10].putCode);
    int n = 0;
    for (auto _ : state) {
        q.LastPrice = 100 + (++n & 7);
        q.BidPrice1 = q.LastPrice - 1;
        benchmark::DoNotOptimize(board.ApplyQuote(q, true, n));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuoteIntoBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is created; a platform already given in the environment is left in
    // place.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
