// The margin and fee windows of the real main window, logged in to the
// local-simulation site: what they list equals the counter's own rates,
// and the list exports to CSV.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "counter/WireRecords.h"
#include "login/LoginFakes.h"
#include "query/RateText.h"
#include "query/ui/QueryWindows.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

// Fixture for the margin and fee window tests. SetUp queues the still counter's ini as a harness
// file and calls open(), then adjustConfig(), then logIn(). It then takes the simulated counter
// from the embedded session and waits until the store holds every traded contract, so each test
// starts with the contract list complete.
class RateWindowsE2E : public ::testing::Test, protected test::MainWindowHarness {
protected:
    void SetUp() override {
        const QByteArray counterIni = test::stillCounterIni();
        ASSERT_FALSE(counterIni.isEmpty());
        // The counter file goes into the harness options before open() is called.
        options.files.emplace_back(QStringLiteral("counter/counter.ini"), counterIni);
        open();
        // Runs after open() and before logIn(); RateWindowsHiddenRatioE2E sets bHideBuyBailRatio
        // here.
        adjustConfig();
        ASSERT_TRUE(logIn());
        // Non-owning pointer into the embedded session; the tests use it to read the counter's own
        // instruments and rates.
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        ASSERT_NE(wiring->Queries(), nullptr);
        // Every contract still traded is known before a window opens (the contract answers come in pages).
        std::size_t traded = 0;
        // Counts each non-combination instrument not yet expired. The bool adds as 0 or 1: one
        // expiring on the trade date counts, one that expired the day before does not.
        for (const auto& i : sim->engine().instruments().all())
            traded += i.kind != counter::InstrumentKind::Combination && i.expireDate >= sim->engine().tradeDate();
        // Uses >= so extra contracts in the store do not fail the wait. The streamed text shows
        // progress, such as how many of the traded contracts arrived in 20000 ms.
        ASSERT_TRUE(WaitFor([&] { return store.Contracts().size() >= traded; }, 20000))
            << store.Contracts().size() << " of " << traded;
    }
    void TearDown() override { close(); }
    // Changes the configuration the login reads.
    virtual void adjustConfig() {}

    // The contracts the terminal knows whose code contains `part` (any case),
    // as rows of the margin window with the counter's own rates.
    std::vector<QStringList> counterMargins(const QString& part) {
        std::vector<QStringList> rows;
        for (const auto& c : store.Contracts()) {
            // A store contract the engine does not know yields an instrument with an empty code,
            // which the next line skips. Matching is case-insensitive, so "cu" matches a code such
            // as "CU2605". Rows follow store.Contracts() order, as the window's rows must.
            const counter::Instrument i = sim->engine().instrument(getField(c.ContractCode));
            if (i.code.isEmpty() || !i.code.toUpper().contains(part.toUpper())) continue;
            const auto r = counter::wire::marginRateRecord(i);
            // Column order is code, multiplier, tick, then buy ratio, buy amount, sell ratio and
            // sell amount. The tests compare it with model columns 1, 3, 4, 7, 8, 9, 10 in that
            // order.
            rows.push_back({i.code, QString::number(i.multiplier), query::ShortestText(i.tick),
                            query::ShortestText(r.BuyBailRatio), query::ShortestText(r.BuyBailAmount),
                            query::ShortestText(r.SellBailRatio), query::ShortestText(r.SellBailAmount)});
        }
        return rows;
    }
    // Copies the given columns of every model row, in the order the columns are listed. Cells are
    // read by index whether or not a column is visible.
    static std::vector<QStringList> shown(grid::TGridModel& m, std::initializer_list<int> columns) {
        std::vector<QStringList> rows;
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList row;
            for (int c : columns) row << m.cell(r, c);
            rows.push_back(row);
        }
        return rows;
    }
    static bool columnShown(grid::TGridModel& m, const char* name) {
        // Resolves the column name to its logical index, then reads that column's visibility.
        return m.layout().column(m.layout().logicalByName(QLatin1String(name))).visible();
    }
    static QStringList csv(const QString& path) {
        QFile f(path);
        // An unopenable file gives an empty list, so the size assertions fail instead of indexing
        // into nothing.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Decoded from GBK and split on CRLF. Empty parts are dropped, so a trailing line end adds
        // no line.
        return fromGbk(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    counter::SimulatedCounter* sim = nullptr;
};

TEST_F(RateWindowsE2E, MarginWindowListsTheCountersRatesOfAProductAndExportsThem) {
    // Triggering the main window's menu action is what creates and shows the margin window.
    main->findChild<QAction*>(QStringLiteral("mniQueryBail"))->trigger();
    query::ui::TfrmQueryBail* bail = wiring->Queries()->Bail();
    ASSERT_NE(bail, nullptr);
    ASSERT_TRUE(bail->isVisible());
    bail->cbbCondition->setCurrentIndex(0);  // "合约代码"
    bail->edtValue->setText(QStringLiteral("cu"));
    bail->btnQuery->click();
    // The rows come when the margin answers end (and the contracts may still be arriving).
    EXPECT_TRUE(WaitFor([&] { return shown(bail->Model(), {1, 3, 4, 7, 8, 9, 10}) == counterMargins(QStringLiteral("cu")); }, 15000));
    const auto expected = counterMargins(QStringLiteral("cu"));
    // An empty window equals an empty expected list, so this guard rules out a match with no rows
    // at all.
    ASSERT_GT(expected.size(), 4u);
    EXPECT_EQ(shown(bail->Model(), {1, 3, 4, 7, 8, 9, 10}), expected);
    EXPECT_TRUE(columnShown(bail->Model(), "BuyRatio"));
    test::snapshot(*bail, "query-bail.png");

    // A refresh within ten seconds of the last is refused.
    QStringList refusals;
    // Captures the refusal text instead of showing it.
    bail->ShowRefusal = [&](const QString& t) { refusals << t; };
    bail->btnRefreshClick();
    bail->btnRefreshClick();
    // Exactly one message: the first of the two back-to-back refreshes is accepted, the second
    // refused.
    EXPECT_EQ(refusals, QStringList{QStringLiteral("请不要在短时间内频繁执行此刷新操作，请稍候重试！")});

    bail->edtValue->setText(QStringLiteral("cu"));
    bail->btnQuery->click();
    const QString path = home.file(QStringLiteral("bail.csv"));
    // Answers the save prompt with the temp path, after checking the suggested name.
    bail->Export.ask = [&](const QString& name) {
        EXPECT_EQ(name, QStringLiteral("合约保证金信息"));
        return path;
    };
    bail->Export.report = false;
    bail->AdvGridQueryBail->findChild<QAction*>(QStringLiteral("mniExportData"))->trigger();
    const QStringList lines = csv(path);
    // One header line plus one line per expected row, in the window's row order.
    ASSERT_EQ(lines.size(), int(expected.size()) + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("交易所,合约代码,合约名称,")));
    // The first data line begins with the exchange label and the first expected contract code.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("上海,") + expected[0][0] + u','));
}

// The main window's setting "bHideBuyBailRatio" (Client.ini, "Param").
class RateWindowsHiddenRatioE2E : public RateWindowsE2E {
protected:
    // Set in adjustConfig so the flag is in place before logIn().
    void adjustConfig() override { config->bHideBuyBailRatio = true; }
};

TEST_F(RateWindowsHiddenRatioE2E, MarginWindowHidesTheBuyRatioAndStillListsTheCountersRates) {
    main->findChild<QAction*>(QStringLiteral("mniQueryBail"))->trigger();
    query::ui::TfrmQueryBail* bail = wiring->Queries()->Bail();
    ASSERT_NE(bail, nullptr);
    bail->cbbCondition->setCurrentIndex(0);  // "合约代码"
    bail->edtValue->setText(QStringLiteral("cu"));
    bail->btnQuery->click();
    // shown() ignores visibility, so the hidden buy ratio is still compared cell by cell with the
    // counter's rates.
    EXPECT_TRUE(WaitFor([&] { return shown(bail->Model(), {1, 3, 4, 7, 8, 9, 10}) == counterMargins(QStringLiteral("cu")); }, 15000));
    // Not empty, since an empty list would also satisfy the wait above.
    EXPECT_GT(bail->Model().rowCount(), 4);
    EXPECT_FALSE(columnShown(bail->Model(), "BuyRatio"));
    for (const char* name : {"ContractCode", "BuyAmount", "SellRatio", "SellAmount"})
        EXPECT_TRUE(columnShown(bail->Model(), name)) << name;
    test::snapshot(*bail, "query-bail-hidden-ratio.png");
}

TEST_F(RateWindowsE2E, FeeWindowListsTheCountersFeesOfAContractAndExportsThem) {
    // An option of m the terminal knows.
    const counter::Instrument* option = nullptr;
    // Keeps the first option of product m found among the store's contracts. The wait's result is
    // not checked; the assertion after it is.
    WaitFor([&] {
        for (const auto& c : store.Contracts()) {
            const counter::Instrument* i = sim->engine().instruments().find(getField(c.ContractCode));
            if (i && i->kind == counter::InstrumentKind::Option && i->product == QLatin1String("m") && !option) option = i;
        }
        return option != nullptr;
    }, 15000);
    ASSERT_NE(option, nullptr);
    std::vector<QStringList> shownRows;
    bool exported = false;
    const QString path = home.file(QStringLiteral("fare.csv"));
    const auto r = counter::wire::commissionRateRecord(*option);
    // The expected fee row without its exchange cell. Ratios go through PercentText and amounts
    // through ShortestText, as the window formats them.
    const QStringList expected{QStringLiteral("期权"), option->product, option->code,
                               query::PercentText(r.OpenRatio), query::ShortestText(r.OpenAmount),
                               query::PercentText(r.CloseRatio), query::ShortestText(r.CloseAmount),
                               query::PercentText(r.CloseTodayRatio), query::ShortestText(r.CloseTodayAmount),
                               query::PercentText(r.ExerciseRatio), query::ShortestText(r.ExerciseAmount)};
    // Runs when the fee window opens, before it shows, so the export hooks and code box are set in
    // time.
    wiring->Queries()->OnFareOpen = [&](query::ui::TfrmQueryFare& fare) {
        fare.Export.ask = [&](const QString&) { return path; };
        fare.Export.report = false;
        // The code box names one option before the window shows; the rows
        // follow when the fee answers end.
        fare.edtCode->setText(option->code);
        // exported is asserted right after trigger() returns, so all of this runs within that
        // call. The zero-delay timer defers the checks until the window is processing events, and
        // btnOK closes it.
        QTimer::singleShot(0, &fare, [&] {
            // The option, and its month's future, whose code the option's contains.
            WaitFor([&] {
                // Waits for exactly two rows with row 1, from cell 1 on, equal to the expected
                // option row. Cell 0 is the exchange.
                if (fare.Model().rowCount() != 2) return false;
                const auto& cells = fare.Model().row(1).cells;
                return QStringList(cells.begin() + 1, cells.end()) == expected;
            }, 15000);
            for (int row = 0; row < fare.Model().rowCount(); ++row)
                shownRows.push_back(QStringList(fare.Model().row(row).cells.begin(), fare.Model().row(row).cells.end()));
            test::snapshot(fare, "query-fare.png");
            fare.AdvGridQueryFare->findChild<QAction*>(QStringLiteral("mniExportData"))->trigger();
            exported = true;
            fare.btnOK->click();
        });
    };
    main->findChild<QAction*>(QStringLiteral("mniQueryFare"))->trigger();
    // False here would mean the deferred block never ran before trigger() returned.
    ASSERT_TRUE(exported);
    ASSERT_EQ(shownRows.size(), 2u);
    // Row 0 is the future; its code in cell 3 is a prefix of the option's code.
    EXPECT_TRUE(option->code.startsWith(shownRows[0][3]));
    EXPECT_EQ(shownRows[0][1], QStringLiteral("期货"));
    EXPECT_EQ(shownRows[1][0], QStringLiteral("大连"));
    // Joined to std::string so a mismatch prints as one readable line.
    EXPECT_EQ(shownRows[1].mid(1).join(u',').toStdString(), expected.join(u',').toStdString());
    const QStringList lines = csv(path);
    // Header plus the future's and the option's lines; the option is the last line.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("大连,期权,m,") + option->code + u','));
}

}  // namespace
