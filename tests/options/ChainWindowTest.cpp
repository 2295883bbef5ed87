// The option chain in the logged-in main window against the simulated
// counter (a still market, books set by the test): opened from a board
// selection on its series, the at-the-money band and the colours follow the
// counter's prices, a quote push lands in its own row and side, scrolling
// moves the counter's subscriptions, and a double click on a call's ask
// sends a buy at the price clamped to the up limit.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QGroupBox>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "app/ui/OptionChainWiring.h"
#include "app/ui/QuoteArea.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "options/ui/ChainTableModel.h"
#include "options/ui/TfrmTQuote.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustTicket.h"
#include "orders/ui/EntrustInputPanel.h"
#include "app/ui/OrderPanel.h"
#include "quotes/QuoteColumns.h"
#include "quotes/QuoteFill.h"
#include "quotes/QuoteText.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CMdMode.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;
using options::col::Count;
namespace col = options::col;

namespace {

class ChainWindow : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        const QByteArray counterIni = pravex::test::stillCounterIni();
        ASSERT_FALSE(counterIni.isEmpty());
        options.size = {1400, 900};
        options.files = {{QStringLiteral("counter/counter.ini"), counterIni},
                         {kAccount + QStringLiteral("/DefaultAmount.csv"), "SR,2,3,1000000\n"},
                         {kAccount + QStringLiteral("/MyTrade.ini"), "[Param]\nConfirmEntrust=0\n"}};
        open();
        ASSERT_TRUE(logIn());
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        chains = wiring->OptionChain();
        ASSERT_NE(chains, nullptr);
        chain = chains->Chain();
        ASSERT_NE(chain, nullptr);
    }
    void TearDown() override { close(); }

    // The adjusted sugar call and its series' options, with books at settlement.
    void pickSeries() {
        for (const counter::Instrument& i : sim->engine().instruments().all())
            if (i.kind == counter::InstrumentKind::Option && i.product == QLatin1String("SR") && i.optionType == '1' &&
                i.code.endsWith(QLatin1Char('A')))
                adjusted = i;
        ASSERT_FALSE(adjusted.code.isEmpty());
        series = adjusted.underlying;
        sim->setQuote(pravex::test::bookAtSettlement(sim->engine().instrument(series)));
        for (const counter::Instrument& i : sim->engine().instruments().all())
            if (i.kind == counter::InstrumentKind::Option && i.underlying == series) {
                sim->setQuote(pravex::test::bookAtSettlement(i));
                if (!i.serial && i.optionType == '1') calls.push_back(i);
            }
    }

    QString cell(int row, int column) { return chain->board().text(row, column); }

    // The chain opened by "期权链" (the menu item, else the wiring's own
    // command), on the series picked.
    void openOnSeries(QAction* open = nullptr) {
        ASSERT_NO_FATAL_FAILURE(pickSeries());
        ASSERT_TRUE(WaitFor([&] { return chain->Options().size() > 0; }, 10000));
        if (open) open->trigger();
        else chains->btnTPriceFormClick(true);
        const int at = chain->seriesBox()->findText(series);
        ASSERT_GE(at, 0);
        chain->seriesBox()->setCurrentIndex(at);
        chain->cbbCodeSeriesChange(true);
    }

    counter::SimulatedCounter* sim = nullptr;
    app::OptionChainWiring* chains = nullptr;
    options::ui::TfrmTQuote* chain = nullptr;
    counter::Instrument adjusted;
    QString series;
    std::vector<counter::Instrument> calls;
};

TEST_F(ChainWindow, OpensOnTheBoardsSeriesFollowsTheCounterAndSendsTheClampedBuy) {
    ASSERT_NO_FATAL_FAILURE(pickSeries());
    ASSERT_TRUE(WaitFor([&] { return chain->Options().size() > 0; }, 10000));

    // The adjusted call selected on the Zhengzhou board opens the chain on its series.
    app::QuoteArea& area = *wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area.Boards();
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF1));
    const quotes::QuoteBoard& f1 = area.Page().grid().board(quotes::kBoardF1);
    int boardRow = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int r = 1; r <= f1.rowCount(); ++r)
                if (f1.text(r, quotes::tag::Code).trimmed() == adjusted.code) boardRow = r;
            return boardRow > 0;
        },
        10000));
    area.Page().Click(quotes::kBoardF1, boardRow);
    QAction* open = main->findChild<QAction*>(QStringLiteral("mniTPrice"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    EXPECT_EQ(chain->seriesBox()->currentText(), series);
    EXPECT_EQ(boards->currentWidget(), chains->Dock()->parentWidget()) << "the option page comes to the front";
    EXPECT_TRUE(chain->isVisible());

    // The band: the strikes nearest the underlying's previous settlement.
    const double pre = sim->engine().instrument(series).preSettle;
    double best = 1e18;
    for (const counter::Instrument& c : calls) best = std::min(best, std::fabs(c.strike - pre));
    const options::Chain& t = chain->board().chain();
    ASSERT_EQ(int(t.rows.size()), int(calls.size()));
    // Opened before the underlying's quote reached the store, the chain bands
    // every row until that quote comes.
    const auto bandIsNearest = [&] {
        if (!t.hasBand()) return false;
        for (int r = 0; r < int(t.rows.size()); ++r)
            if ((std::fabs(t.rows[std::size_t(r)].strike - pre) == best) != (r >= t.atmFirst && r <= t.atmLast))
                return false;
        return true;
    };
    ASSERT_TRUE(WaitFor(bandIsNearest, 10000)) << t.atmFirst << ".." << t.atmLast;

    // The underlying's summary is coloured as the option's quote: white at
    // the previous settlement, red above it.
    auto* summary = chain->findChild<QTableWidget*>(QStringLiteral("AdvGrid_TCodeDetailMes"));
    ASSERT_NE(summary, nullptr);
    const auto summaryLast = [&] { return summary->item(0, 1); };
    ASSERT_TRUE(WaitFor([&] { return summaryLast()->text() == quotes::GeneralNumber(pre); }, 10000));
    EXPECT_EQ(summaryLast()->foreground().color(), QColor(Qt::white));
    const double higher = pre + 5 * sim->engine().instrument(series).tick;
    sim->movePrice(series, higher);
    ASSERT_TRUE(WaitFor([&] { return summaryLast()->text() == quotes::GeneralNumber(higher); }, 10000));
    EXPECT_EQ(summaryLast()->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(summary->item(1, 1)->foreground().color(), QColor(Qt::red)) << "the change";
    const options::ChainSpot regular = t.Locate(adjusted.code.chopped(1));
    const options::ChainSpot adjustedSpot = t.Locate(adjusted.code);
    ASSERT_GE(regular.row, 0);
    ASSERT_EQ(adjustedSpot.row, regular.row + 1) << "equal strikes in table order";
    const QString adjustedPut = cell(adjustedSpot.row, col::PCode);
    EXPECT_EQ(adjustedPut, sim->engine().instrument(adjustedPut).code);
    EXPECT_TRUE(adjustedPut.endsWith(QLatin1Char('A')));

    // Snapshots arrive for the rows on screen; a book at settlement shows white.
    ASSERT_TRUE(WaitFor([&] { return cell(adjustedSpot.row, col::PLastPrice) != QLatin1String("-"); }, 10000));
    const counter::Instrument put = sim->engine().instrument(adjustedPut);
    EXPECT_EQ(*quotes::CellNumber(cell(adjustedSpot.row, col::PLastPrice)), put.preSettle);
    const options::ui::ChainTableModel& model = *chain->model();
    const auto font = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::ForegroundRole).value<QColor>();
    };
    const auto back = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(font(adjustedSpot.row, col::PLastPrice), QColor(Qt::white));
    EXPECT_EQ(back(adjustedSpot.row, col::PLastPrice), options::ui::WinQColor(chain->style().atTheMoney));
    EXPECT_EQ(back(int(t.rows.size()) - 1, col::PLastPrice), options::ui::WinQColor(chain->style().inTheMoney));
    EXPECT_EQ(back(int(t.rows.size()) - 1, col::CLastPrice), options::ui::WinQColor(chain->style().outOfTheMoney));
    EXPECT_EQ(back(int(t.rows.size()) - 1, col::ExecutePrice), options::ui::WinQColor(chain->style().strike));

    // A push for the adjusted put lands in its row and side only, red above settlement.
    const double moved = put.preSettle + 3 * put.tick;
    sim->movePrice(adjustedPut, moved);
    ASSERT_TRUE(WaitFor([&] { return quotes::CellNumber(cell(adjustedSpot.row, col::PLastPrice)) == moved; }, 10000));
    EXPECT_EQ(font(adjustedSpot.row, col::PLastPrice), QColor(Qt::red));
    EXPECT_EQ(*quotes::CellNumber(cell(regular.row, col::PLastPrice)),
              sim->engine().instrument(cell(regular.row, col::PCode)).preSettle);
    EXPECT_EQ(cell(adjustedSpot.row, col::CLastPrice), quotes::GeneralNumber(adjusted.preSettle));

    // A click on the put side selects the put and feeds the depth frame.
    QTableView* grid = chain->grid();
    const QModelIndex putCell = grid->model()->index(adjustedSpot.row, col::PBuyPrice);
    grid->scrollTo(putCell);
    QCoreApplication::processEvents();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(putCell).center());
    EXPECT_EQ(chain->board().SelectedCode(), adjustedPut);
    EXPECT_EQ(area.Page().depth().code(), adjustedPut);

    // A double click on the regular call's ask buys at ask + offset, clamped to the up limit.
    const counter::Instrument call = sim->engine().instrument(cell(regular.row, col::CCode));
    const QModelIndex ask = grid->model()->index(regular.row, col::CSellPrice);
    grid->scrollTo(ask);
    QCoreApplication::processEvents();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(ask).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(ask).center());
    orders::TEntrustTicket& ticket = wiring->Orders()->Ticket();
    const orders::EntrustPanel& p = ticket.panel();
    EXPECT_EQ(p.code.section('|', 0, 0).trimmed(), call.code);
    EXPECT_EQ(p.direction, orders::kBuyItem);
    EXPECT_EQ(p.offset, orders::kOpenItem);
    EXPECT_EQ(p.volume, QStringLiteral("2"));
    ASSERT_TRUE(quotes::CellNumber(p.price).has_value()) << p.price.toStdString();
    EXPECT_DOUBLE_EQ(*quotes::CellNumber(p.price), call.upLimit());
    ASSERT_TRUE(WaitFor([&] { return !ticket.panel().tradingCode.isEmpty(); }, 5000));
    ASSERT_TRUE(ticket.btnEntrustClick().ok());
    std::optional<counter::Order> order;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const counter::Order& o : sim->engine().orders(kAccount))
                if (o.code == call.code) order = o;
            return order.has_value();
        },
        10000));
    EXPECT_DOUBLE_EQ(order->price, call.upLimit());
    EXPECT_EQ(order->direction, '1');
    EXPECT_EQ(order->volume, 2);
    if (!qEnvironmentVariableIsEmpty("PRAVEX_SCREENSHOT_DIR")) {
        QTest::qWait(300);
        pravex::test::snapshot(*main, "option-chain.png");
    }
}

TEST_F(ChainWindow, TheDockedChainShowsADozenRowsAboveAScrollingOrderPanel) {
    ASSERT_NO_FATAL_FAILURE(openOnSeries(main->findChild<QAction*>(QStringLiteral("mniTPrice"))));
    ASSERT_TRUE(chains->Docked());
    QCoreApplication::processEvents();
    QTableView* grid = chain->grid();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    EXPECT_GE(grid->viewport()->height() / rowHeight, app::OptionChainWiring::kChainRowsWanted)
        << "room for a dozen rows, whatever the series has";
    // The region below keeps its share; the order panel scrolls inside it.
    const QList<int> sizes = main->splMain->sizes();
    EXPECT_GE(sizes.value(1), app::OptionChainWiring::kMinLowerHeight);
    EXPECT_TRUE(main->pnlEntrustInput->isVisible());
    if (!qEnvironmentVariableIsEmpty("PRAVEX_SCREENSHOT_DIR")) {
        chain->btnFastFlatClick();
        QTest::qWait(300);
        pravex::test::snapshot(*main, "option-chain-docked.png");
    }
}

// A code typed into the order panel, or the self-selected board's current
// code when the option page comes to the front, moves the docked chain to
// its row and side; with another quote page in front the chain stays.
TEST_F(ChainWindow, TheOrderPanelAndTheBoardsLocateTheirCodeInTheChain) {
    ASSERT_NO_FATAL_FAILURE(openOnSeries());
    const options::Chain& t = chain->board().chain();
    ASSERT_GE(t.rows.size(), 4u);
    app::QuoteArea& area = *wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area.Boards();
    orders::ui::TEntrustInputPanel* panel = wiring->Orders()->Panel();
    ASSERT_NE(panel, nullptr);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const auto typeCode = [&](const QString& code) {
        panel->cbbEntrustCode->setFocus();
        panel->cbbEntrustCode->lineEdit()->selectAll();
        QTest::keyClicks(panel->cbbEntrustCode, code);
        panel->edtEntrustPrice->setFocus();  // leaving the code box loads the contract
        QCoreApplication::processEvents();
    };
    QTableView* grid = chain->grid();
    const auto shownAt = [&](int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).intersects(grid->viewport()->rect());
    };

    struct Case {
        const char* what;
        int row;
        bool put;
    };
    const int last = int(t.rows.size()) - 1;
    for (const Case c : {Case{"a put at the bottom", last, true}, Case{"a call at the top", 0, false},
                         Case{"a call at the bottom", last, false}}) {
        SCOPED_TRACE(c.what);
        const QString code = c.put ? t.rows[std::size_t(c.row)].putCode : t.rows[std::size_t(c.row)].callCode;
        ASSERT_FALSE(code.isEmpty());
        typeCode(code);
        ASSERT_EQ(wiring->Orders()->Ticket().panel().code.section('|', 0, 0).trimmed(), code);
        EXPECT_EQ(chain->board().currentRow(), c.row);
        EXPECT_EQ(chain->board().putSide(), c.put);
        EXPECT_EQ(chain->board().SelectedCode(), code);
        EXPECT_TRUE(shownAt(c.row, c.put ? col::PLastPrice : col::CLastPrice));
    }

    // Another page in front: the docked chain stays where it is.
    const QString top = t.rows.front().putCode;
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF1));
    typeCode(top);
    EXPECT_EQ(chain->board().currentRow(), last);
    EXPECT_NE(chain->board().SelectedCode(), top);

    // The self-selected board's current code, taken to the option page.
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF1));
    const quotes::QuoteBoard& f1 = area.Page().grid().board(quotes::kBoardF1);
    int topRow = -1;
    for (int r = 1; r <= f1.rowCount(); ++r)
        if (f1.text(r, quotes::tag::Code).trimmed() == top) topRow = r;
    ASSERT_GT(topRow, 0);
    area.Page().Click(quotes::kBoardF1, topRow);
    ASSERT_TRUE(area.NAddToSelectClick());
    const quotes::QuoteBoard& self = area.Page().grid().board(quotes::kBoardSelect);
    int selfRow = -1;
    for (int r = 1; r <= self.rowCount(); ++r)
        if (self.text(r, quotes::tag::Code).trimmed() == top) selfRow = r;
    ASSERT_GT(selfRow, 0);
    area.Page().Click(quotes::kBoardSelect, selfRow);
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardOption));
    EXPECT_EQ(chain->board().SelectedCode(), top);
    EXPECT_EQ(chain->board().currentRow(), 0);
    EXPECT_TRUE(chain->board().putSide());
}

// A direction change runs the price-link fill for the panel's contract
// while the code box keeps the focus: the contract's row on the board in
// front becomes current again, and with the option page in front the chain
// moves back to it.
TEST_F(ChainWindow, ADirectionChangeSelectsThePanelsCodeOnTheBoardAndInTheChain) {
    ASSERT_NO_FATAL_FAILURE(openOnSeries());
    const options::Chain& t = chain->board().chain();
    ASSERT_GE(t.rows.size(), 2u);
    app::QuoteArea& area = *wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area.Boards();
    orders::ui::TEntrustInputPanel* panel = wiring->Orders()->Panel();
    ASSERT_NE(panel, nullptr);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const QString code = t.rows.back().callCode, other = t.rows.front().callCode;
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(other.isEmpty());
    const quotes::QuoteBoard& f1 = area.Page().grid().board(quotes::kBoardF1);
    const auto f1Row = [&](const QString& c) {
        for (int r = 1; r <= f1.rowCount(); ++r)
            if (f1.text(r, quotes::tag::Code).trimmed() == c) return r;
        return -1;
    };
    ASSERT_GT(f1Row(code), 0);
    ASSERT_GT(f1Row(other), 0);
    // The contract typed and loaded; the code box keeps the focus afterwards.
    const auto loadCode = [&] {
        panel->cbbEntrustCode->setFocus();
        panel->cbbEntrustCode->lineEdit()->selectAll();
        QTest::keyClicks(panel->cbbEntrustCode, code);
        panel->edtEntrustPrice->setFocus();
        panel->cbbEntrustCode->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(wiring->Orders()->Ticket().panel().code.section('|', 0, 0).trimmed(), code);
    };
    const auto switchDirection = [&] {
        panel->cbbEntrustBS->setCurrentIndex(panel->cbbEntrustBS->currentIndex() == 0 ? 1 : 0);
        QCoreApplication::processEvents();
    };

    // The Zhengzhou board in front: another row clicked, then the direction changed.
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF1));
    ASSERT_NO_FATAL_FAILURE(loadCode());
    area.Page().Click(quotes::kBoardF1, f1Row(other));
    ASSERT_EQ(f1.currentRow(), f1Row(other));
    switchDirection();
    EXPECT_EQ(f1.currentRow(), f1Row(code));
    EXPECT_EQ(boards->view(quotes::kBoardF1)->currentIndex().row(), f1Row(code) - 1);

    // The option page in front: the chain moved elsewhere comes back.
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardOption));
    ASSERT_NO_FATAL_FAILURE(loadCode());
    ASSERT_TRUE(chain->LocateChainCode(other));
    ASSERT_EQ(chain->board().SelectedCode(), other);
    switchDirection();
    EXPECT_EQ(chain->board().SelectedCode(), code);
    EXPECT_EQ(chain->board().currentRow(), int(t.rows.size()) - 1);
}

TEST_F(ChainWindow, ScrollingMovesTheCountersSubscriptions) {
    // Floating and low, the chain shows a few rows; the boards show Dalian.
    ASSERT_NO_FATAL_FAILURE(openOnSeries());
    chains->SetFloating(true);
    if (!qEnvironmentVariableIsEmpty("PRAVEX_SCREENSHOT_DIR")) {
        chain->btnFastFlatClick();
        QTest::qWait(300);
        pravex::test::snapshot(*chains->Dock(), "option-chain-floating.png");
    }
    chains->Dock()->resize(1130, 200);
    wiring->Quotes()->Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF2));
    QCoreApplication::processEvents();
    const options::Chain& t = chain->board().chain();
    ASSERT_GE(t.rows.size(), 8u);
    QTableView* grid = chain->grid();
    ASSERT_LT(grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(), int(t.rows.size()) - 2);
    const QString first = t.rows.front().callCode, last = t.rows.back().callCode;
    counter::MdFront& md = sim->md();

    grid->scrollToTop();
    ASSERT_TRUE(WaitFor([&] { return md.subscriberCount(first) > 0 && md.subscriberCount(last) == 0; }, 10000));
    grid->scrollToBottom();
    ASSERT_TRUE(WaitFor([&] { return md.subscriberCount(last) > 0 && md.subscriberCount(first) == 0; }, 10000));
    EXPECT_TRUE(wiring->Sessions().Md().ChainCodes().split(',').contains(last));
    EXPECT_GT(md.subscriberCount(series), 0) << "the series stays subscribed";
}

TEST_F(ChainWindow, SwitchingTheDepthPanelOnRepeatsTheDockedChainsClick) {
    ASSERT_NO_FATAL_FAILURE(openOnSeries());
    ASSERT_TRUE(chains->Docked());
    ASSERT_GE(chain->board().rowCount(), 2);
    app::QuoteArea& area = *wiring->Quotes();
    QCheckBox* depthBox = area.ShowLevelPriceBox();
    ASSERT_NE(depthBox, nullptr);

    struct Case {
        int column;
        int codeColumn;
    };
    for (const Case c : {Case{col::PLastPrice, col::PCode}, Case{col::CLastPrice, col::CCode}}) {
        depthBox->setChecked(false);
        chain->AdvGridTOptionClickCell(1, c.column);
        const QString option = cell(1, c.codeColumn);
        ASSERT_EQ(area.Page().depth().code(), option);
        // Something else reaches the depth frame while its panel is closed.
        area.Page().depth().SetLevelCode(series, std::nullopt, false);
        depthBox->setChecked(true);
        EXPECT_EQ(area.Page().depth().code(), option) << c.column;
    }
}

}  // namespace
