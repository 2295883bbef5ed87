// The quote area of the logged-in main window against the local-simulation
// site: the boards take the place of the placeholder tabs, an exchange board
// shows the simulator's prices for the rows in view (and only those are
// subscribed), a double click on an ask fills the order panel with the
// price-link price clamped to the up limit, and that order reaches the
// simulated counter with the clamped price.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/ui/QuoteArea.h"
#include "app/ui/TradeGrids.h"
#include "grid/GridSet.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustTicket.h"
#include "orders/ui/EntrustInputPanel.h"
#include "quotes/QuoteColumns.h"
#include "quotes/QuoteFill.h"
#include "quotes/ui/LevelPriceFrameWidget.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "quotes/ui/SelfPriceSelectDialog.h"
#include "quotes/SelfSelectList.h"
#include "session/CMdMode.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

int columnOf(const quotes::ui::QuoteBoardModel& model, const QString& name) {
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.column(c).name == name) return c;
    return -1;
}

class MainWindowQuotes : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        // Price link for copper: buy 2, sell 3, an offset far beyond any limit.
        options.files = {{QStringLiteral("100001/DefaultAmount.csv"), "cu,2,3,1000000\n"}};
        options.size = {1100, 760};
        open();
        ASSERT_TRUE(logIn());
        ASSERT_NE(wiring->Quotes(), nullptr);
    }
    void TearDown() override { close(); }
};

TEST_F(MainWindowQuotes, ExchangeBoardShowsSubscribedPricesAndAnAskDoubleClickFillsTheClampedPrice) {
    app::QuoteArea& area = *wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area.Boards();
    ASSERT_NE(boards, nullptr);
    // The boards replaced the placeholder tabs of pcPrice.
    EXPECT_EQ(static_cast<QTabWidget*>(boards), main->pcPrice);
    EXPECT_TRUE(boards->isVisible());
    ASSERT_NE(area.Depth(), nullptr);

    // The Shanghai board: rows from the contract table, prices from the simulator.
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF3));
    quotes::QuotePage& page = area.Page();
    const quotes::QuoteBoard& board = page.grid().board(quotes::kBoardF3);
    ASSERT_TRUE(WaitFor([&] { return board.rowCount() > 0; }, 10000)) << "no Shanghai contracts";
    int row = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int r = 1; r <= board.rowCount() && board.isVisible(r); ++r)
                if (board.text(r, quotes::tag::Code).startsWith(QLatin1String("cu")) &&
                    board.text(r, quotes::tag::CurrentPrice) != QLatin1String("-") &&
                    board.text(r, quotes::tag::UpLimitPrice) != QLatin1String("-")) {
                    row = r;
                    return true;
                }
            return false;
        },
        15000))
        << "no copper price on the board";
    const QString code = board.text(row, quotes::tag::Code);

    // Only the visible rows are subscribed.
    session::CMdMode& md = wiring->Sessions().Md();
    EXPECT_TRUE(md.IsSubscribed(code));
    if (board.rowCount() >= board.topRow() + board.visibleRows()) {
        const QString below = board.codeOfRow(board.rowCount());
        EXPECT_FALSE(md.BoardCodes().split(',').contains(below)) << below.toStdString();
    }

    // Double click on the ask of that row.
    QTableView* view = boards->view(quotes::kBoardF3);
    const int askColumn = columnOf(*boards->model(quotes::kBoardF3), QStringLiteral("SellPrice1"));
    ASSERT_GE(askColumn, 0);
    const QModelIndex ask = view->model()->index(row - 1, askColumn);
    view->scrollTo(ask);
    QCoreApplication::processEvents();
    const QString up = board.text(row, quotes::tag::UpLimitPrice);
    // A double click is a press and release followed by the double-click press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(ask).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(ask).center());
    QCoreApplication::processEvents();

    ASSERT_NE(wiring->Orders(), nullptr);
    orders::TEntrustTicket& ticket = wiring->Orders()->Ticket();
    const orders::EntrustPanel& p = ticket.panel();
    EXPECT_EQ(p.code.section('|', 0, 0).trimmed(), code);
    EXPECT_EQ(p.direction, orders::kBuyItem);
    EXPECT_EQ(p.offset, orders::kOpenItem);
    EXPECT_EQ(p.volume, QStringLiteral("2"));
    ASSERT_TRUE(quotes::CellNumber(p.price).has_value()) << p.price.toStdString();
    EXPECT_DOUBLE_EQ(*quotes::CellNumber(p.price), *quotes::CellNumber(up)) << "ask + offset is clamped to the up limit";
    // The panel's price box shows it.
    auto* priceBox = wiring->Orders()->Panel()->findChild<QLineEdit*>(QStringLiteral("edtEntrustPrice"));
    ASSERT_NE(priceBox, nullptr);
    EXPECT_EQ(priceBox->text(), p.price);

    // Sent, the order reaches the simulated counter with the clamped price.
    ASSERT_TRUE(WaitFor([&] { return !ticket.panel().tradingCode.isEmpty(); }, 5000));
    const orders::SendResult sent = ticket.btnEntrustClick();
    ASSERT_TRUE(sent.ok()) << int(sent.outcome);
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    ASSERT_NE(sim, nullptr);
    std::optional<counter::Order> order;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const counter::Order& o : sim->engine().orders(QStringLiteral("100001")))
                if (o.code == code) order = o;
            return order.has_value();
        },
        10000));
    EXPECT_DOUBLE_EQ(order->price, *quotes::CellNumber(up));
    EXPECT_EQ(order->direction, '1');
    EXPECT_EQ(order->volume, 2);
    // ... and comes back into the main window's order grid.
    grid::TGridModel& orderGrid = wiring->Grids().Set()->Entrust();
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int r = 0; r < orderGrid.rowCount(); ++r)
                if (orderGrid.cellByName(r, QStringLiteral("ContractCode")) == code) return true;
            return false;
        },
        10000));
    if (!qEnvironmentVariableIsEmpty("PRAVEX_SCREENSHOT_DIR")) {
        main->resize(1280, 960);
        QTest::qWait(300);
        pravex::test::snapshot(*main, "main-window.png");
    }
}

// New preferences from the preferences window reach the quote area at once:
// the market open/close sound timer starts and stops with its switch.
TEST_F(MainWindowQuotes, NewPreferencesStartAndStopTheMarketSoundTimer) {
    app::QuoteArea& area = *wiring->Quotes();
    orders::TradePreferences prefs = wiring->Orders()->Ticket().preferences();
    prefs.Quotation.UseQuoSound = true;
    prefs.UseHQFlash = !prefs.UseHQFlash;
    area.ApplyPreferences(prefs);
    EXPECT_TRUE(area.MarketSoundTimerActive());
    EXPECT_TRUE(area.Settings().sound.on);
    EXPECT_EQ(area.Settings().flash.on, prefs.UseHQFlash);
    prefs.Quotation.UseQuoSound = false;
    area.ApplyPreferences(prefs);
    EXPECT_FALSE(area.MarketSoundTimerActive());
}

TEST_F(MainWindowQuotes, DepthFrameFollowsTheClickedRowWhenShown) {
    app::QuoteArea& area = *wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area.Boards();
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF3));
    const quotes::QuoteBoard& board = area.Page().grid().board(quotes::kBoardF3);
    ASSERT_TRUE(WaitFor([&] { return board.rowCount() > 0 && board.text(1, quotes::tag::CurrentPrice) != "-"; }, 15000));

    area.ShowLevelPriceBox()->setChecked(true);
    EXPECT_EQ(area.Depth()->width(), 175);
    QTableView* view = boards->view(quotes::kBoardF3);
    const QModelIndex first = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    const QString code = board.text(1, quotes::tag::Code);
    EXPECT_EQ(area.Page().depth().code(), code);
    // A push for that contract reaches the frame: the ask level 1 is a price.
    ASSERT_TRUE(WaitFor([&] { return area.Page().depth().text(quotes::TLevelPriceFrame::AskRow(1), 1) != "-"; }, 10000));

    // A double click on the bid level 1 puts a sell at that level into the panel.
    QTableView* grid = area.Depth()->grid();
    const int bidRow = quotes::TLevelPriceFrame::BidRow(1);
    const QString bid = area.Page().depth().text(bidRow, 1);
    ASSERT_TRUE(quotes::CellNumber(bid).has_value()) << bid.toStdString();
    const QModelIndex level = grid->model()->index(bidRow, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(level).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(level).center());
    const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
    EXPECT_EQ(p.code.section('|', 0, 0).trimmed(), code);
    EXPECT_EQ(p.direction, orders::kSellItem);
    EXPECT_EQ(p.offset, orders::kOpenItem);
    ASSERT_TRUE(quotes::CellNumber(p.price).has_value()) << p.price.toStdString();
    EXPECT_DOUBLE_EQ(*quotes::CellNumber(p.price), *quotes::CellNumber(bid));
    EXPECT_TRUE(p.volume.isEmpty());

    area.ShowLevelPriceBox()->setChecked(false);
    EXPECT_FALSE(area.Depth()->isVisible());
    EXPECT_FALSE(area.Page().depthOpen());
}

// A depth double click beyond the fifth trade page brings the order page;
// a combination in the frame needs generic order entry and fills nothing.
TEST_F(MainWindowQuotes, DepthDoubleClicksBringTheOrderPageAndRefuseCombinationsWithoutGenericEntry) {
    app::QuoteArea& area = *wiring->Quotes();
    area.Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF3));
    const quotes::QuoteBoard& board = area.Page().grid().board(quotes::kBoardF3);
    ASSERT_TRUE(WaitFor([&] { return board.rowCount() > 0 && board.text(1, quotes::tag::CurrentPrice) != "-"; }, 15000));
    const QString code = board.text(1, quotes::tag::Code).trimmed();
    area.ShowLevelPriceBox()->setChecked(true);
    QStringList messages;
    main->ShowMessage = [&](const QString& title, const QString& text) { messages << title + u':' + text; };
    orders::TEntrustTicket& ticket = wiring->Orders()->Ticket();
    QTableView* grid = area.Depth()->grid();
    const int askRow = quotes::TLevelPriceFrame::AskRow(1);

    struct Case {
        const char* name;
        bool combination;
        int pageBefore, pageAfter;
        bool fills;
    };
    const Case cases[] = {
        {"fifth page stays", false, 4, 4, true},
        {"sixth page: the order page", false, 5, 0, true},
        {"combination without generic order entry", true, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = c.combination ? code + QStringLiteral("&") + code : code;
        area.ShowInDepth(shown);
        ASSERT_EQ(area.Page().depth().code(), shown);
        ticket.cbbEntrustCodeSelect(QString());
        messages.clear();
        main->pcTrade->setCurrentIndex(c.pageBefore);
        emit grid->doubleClicked(grid->model()->index(askRow, 1));
        EXPECT_EQ(main->pcTrade->currentIndex(), c.pageAfter);
        EXPECT_EQ(ticket.panel().code.section('|', 0, 0).trimmed(), c.fills ? code : QString());
        EXPECT_EQ(messages, c.fills ? QStringList{} : QStringList{QStringLiteral("操作提示:请先打开通用委托界面！")});
    }
}

TEST_F(MainWindowQuotes, QuotePushesMoveTheTicketsFollowPrice) {
    app::QuoteArea& area = *wiring->Quotes();
    area.Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF3));
    const quotes::QuoteBoard& board = area.Page().grid().board(quotes::kBoardF3);
    ASSERT_TRUE(WaitFor([&] { return board.rowCount() > 0 && board.text(1, quotes::tag::SellPrice1) != "-"; }, 15000));
    const QString code = board.text(1, quotes::tag::Code);
    orders::TEntrustTicket& ticket = wiring->Orders()->Ticket();
    // A buy of the contract at a price far from the market, in follow mode.
    ticket.cbbEntrustCodeChange(code);
    ticket.RefreshCodeInfo(code, false, '0');
    ticket.cbbEntrustBSChange(orders::kBuyItem);
    if (ticket.panel().priceMode != 1) ticket.lblEntrustPriceDblClick();
    ticket.edtEntrustPriceChange(QStringLiteral("1"), false);

    // The simulator moves the contract; its push brings the ask into the price box.
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    ASSERT_NE(sim, nullptr);
    const auto before = sim->engine().quote(code);
    ASSERT_TRUE(before.has_value());
    sim->movePrice(code, before->last + 2 * sim->engine().instrument(code).tick);
    ASSERT_TRUE(WaitFor([&] { return ticket.panel().price != QLatin1String("1"); }, 10000)) << "no follow price";
    EXPECT_EQ(quotes::CellNumber(ticket.panel().price), quotes::CellNumber(board.text(1, quotes::tag::SellPrice1)));
}

}  // namespace

namespace {

TEST_F(MainWindowQuotes, PopupMenuCommandsEditTheSelfSelectedList) {
    app::QuoteArea& area = *wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area.Boards();
    const quotes::QuoteBoard& self = area.Page().grid().board(quotes::kBoardSelect);
    const quotes::QuoteBoard& f3 = area.Page().grid().board(quotes::kBoardF3);
    const QString listFile = main->Session.UserDir + QStringLiteral("/SelectPriceCode.ini");

    // The menu offers per board what applies there.
    const auto shown = [&](int board, const char* name) {
        return area.PriceConfigMenu(board)->findChild<QAction*>(QLatin1String(name))->isVisible();
    };
    EXPECT_TRUE(shown(quotes::kBoardF3, "NAddToSelect"));
    EXPECT_FALSE(shown(quotes::kBoardF3, "mniNDeleteCode"));
    EXPECT_FALSE(shown(quotes::kBoardSelect, "NAddToSelect"));
    EXPECT_TRUE(shown(quotes::kBoardSelect, "mniNDeleteCode"));
    EXPECT_TRUE(shown(quotes::kBoardSelect, "mniSelectHoldCode"));

    // "加入自选" from the Shanghai board, twice: listed once.
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF3));
    ASSERT_TRUE(WaitFor([&] { return f3.rowCount() > 1; }, 10000));
    area.Page().Click(quotes::kBoardF3, 2);
    const QString code = f3.text(2, quotes::tag::Code);
    ASSERT_TRUE(area.NAddToSelectClick());
    EXPECT_FALSE(area.NAddToSelectClick());
    ASSERT_EQ(self.rowCount(), 1);
    EXPECT_EQ(self.text(1, quotes::tag::Code), code);
    EXPECT_EQ(boards->model(quotes::kBoardSelect)->rowCount(), 1);
    EXPECT_EQ(quotes::ReadListFile(listFile).size(), 1);

    // The editor, from the main menu's "自选普通行情", adds the first
    // available contract of the first exchange on OK.
    QString caption;
    area.OnSelfSelectDialog = [&caption](quotes::ui::SelfPriceSelectDialog& dialog) {
        caption = dialog.windowTitle();
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.availableList()->setCurrentRow(0);
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("右移->")) b->click();
            dialog.accept();
        });
    };
    auto* menuItem = main->findChild<QAction*>(QStringLiteral("NSelfPriceSelect"));
    ASSERT_NE(menuItem, nullptr);
    ASSERT_TRUE(menuItem->isEnabled());
    menuItem->trigger();
    EXPECT_EQ(caption, QStringLiteral("自选行情设置"));
    EXPECT_EQ(self.rowCount(), 2);

    // "删除自选" on the self-selected board removes the current row's contract.
    boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardSelect));
    area.Page().Click(quotes::kBoardSelect, 1);
    ASSERT_TRUE(area.mniNDeleteCodeClick());
    EXPECT_EQ(self.rowCount(), 1);
    EXPECT_NE(self.text(1, quotes::tag::Code), code);
    EXPECT_EQ(quotes::ReadListFile(listFile).size(), 1);
}

}  // namespace
