// "外观自定义" in the logged-in main window against the local-simulation
// counter: colours change on screen at once, and only what OK stored comes
// back after a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "base/IniFile.h"
#include "config/StatusColors.h"
#include "counter/SimulatedCounter.h"
#include "app/ui/GridStyleWiring.h"
#include "app/ui/QuoteArea.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TfrmGridStyleConfig.h"
#include "i18n/Translation.h"
#include "login/LoginFakes.h"
#include "quotes/QuoteColumns.h"
#include "quotes/QuoteText.h"
#include "quotes/ui/QuoteBoardModel.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CMdMode.h"
#include "session/login/EmbeddedSite.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

namespace {

// Colour that every stubbed chooser returns; the tests first assert it differs from the design
// colours.
const QColor kChosen(200, 30, 40);
constexpr int kTraded = 9;  // "已成" among the status colours

// Background of the named grid view; the view is assumed to exist.
QColor baseOf(app::LoginWiring& wiring, const char* grid) {
    return wiring.Grids().ViewOf(QLatin1String(grid))->palette().color(QPalette::Base);
}

// Picks the background colour (and the colour of traded orders on the order
// grids), then presses OK or Cancel through the window's menu item.
void restyle(app::LoginWiring& wiring, const char* grid, bool ok) {
    app::GridStyleWiring* style = wiring.GridStyle();
    ASSERT_NE(style, nullptr);
    // The chooser is stubbed before the menu item fires, so picking a colour opens no dialog and
    // always yields kChosen.
    style->Choosers.color = [](const QColor&, QWidget*) { return std::optional<QColor>(kChosen); };
    style->OnStyleDialog = [ok](grid::TfrmGridStyleConfig& d) {
        d.btn2->click();
        // When the window offers status colours, index kTraded is selected and pnlDemoStatusClick
        // gives that status the chooser's colour; a grid with an empty box skips this.
        if (d.CbbEntrustStatusColor->count() > 0) {
            d.CbbEntrustStatusColor->setCurrentIndex(kTraded);
            d.pnlDemoStatusClick();
            // The status box as the Status item shows it, for the pictures.
            for (int i = 0; i < d.chklstFiledSelect->count(); ++i)
                if (d.chklstFiledSelect->item(i)->text() == GetTransInfo(QStringLiteral("状态")))
                    emit d.chklstFiledSelect->itemClicked(d.chklstFiledSelect->item(i));
            d.show();
            test::snapshot(d, "grid-style-window.png");
        }
        (ok ? d.btnOK : d.btnCancel)->click();
    };
    grid::TGridView* view = wiring.Grids().ViewOf(QLatin1String(grid));
    ASSERT_NE(view, nullptr);
    QAction* item = view->findChild<QAction*>(QStringLiteral("MenuStyleConfig"));
    ASSERT_NE(item, nullptr) << grid;
    // Triggering the item opens the style window, where OnStyleDialog runs and closes it with OK
    // or Cancel.
    item->trigger();
}

// The foreground of the status cell of a traded order, invalid when none shows.
QVariant tradedStatusColor(grid::TGridModel& m) {
    // Looked up by name, so the column's position in the layout does not matter. Rows are scanned
    // for the translated text, and the first match gives the answer.
    const int status = m.layout().logicalByName(QStringLiteral("Status"));
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.cell(r, status) == GetTransInfo(QStringLiteral("已成")))
            return m.data(m.index(r, status), grid::TGridModel::ForegroundColorRole);
    return {};
}

}  // namespace

TEST(MainWindowGridStyle, ColoursChangeLiveAndOnlyOkSurvivesARestart) {
    test::MainWindowHarness h;
    h.useStillCounter();
    h.open();
    ASSERT_TRUE(h.logIn());
    ASSERT_NE(h.buyOneLot(), nullptr);
    grid::TGridModel& orders = h.wiring->Grids().Set()->Entrust();
    // Waits up to ten seconds for the simulated counter to trade the order and for the grid to
    // show it.
    ASSERT_TRUE(WaitFor([&] { return tradedStatusColor(orders).isValid(); }, 10000));
    const QColor before = baseOf(*h.wiring, "AdvGridQueryBusin");
    ASSERT_NE(before, kChosen);

    // OK on AdvGridQueryHold keeps kChosen; Cancel on AdvGridQueryBusin restores its earlier
    // background.
    restyle(*h.wiring, "AdvGridQueryHold", true);
    EXPECT_EQ(baseOf(*h.wiring, "AdvGridQueryHold"), kChosen);
    restyle(*h.wiring, "AdvGridQueryBusin", false);
    EXPECT_EQ(baseOf(*h.wiring, "AdvGridQueryBusin"), before);
    // Cancel on the order grid: the traded colour shows until the program ends.
    restyle(*h.wiring, "AdvGridEntrust", false);
    // Compared as the integer from winColor, the form the grid model returns in
    // ForegroundColorRole.
    EXPECT_EQ(tradedStatusColor(orders).toUInt(), grid::winColor(kChosen));
    const QString myTrade = h.home.file(test::MainWindowHarness::kAccount + QStringLiteral("/MyTrade.ini"));
    // The cancelled status colour reached no file: MyTrade.ini has no status colour section.
    EXPECT_FALSE(IniFile(myTrade).sectionExists(QLatin1String(kStatusColorSection)));

    // A restart over the account's files.
    h.close();
    test::MainWindowHarness again;
    again.useStillCounter();
    const QString account = h.home.file(test::MainWindowHarness::kAccount);
    for (QDirIterator it(account, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // Path relative to the home: its length plus one strips the home directory and the
        // separator, so <home>/<account>/MyTrade.ini becomes <account>/MyTrade.ini.
        const QString relative = path.mid(h.home.path().size() + 1);
        // Each file of the account is handed to the new harness, so the second start reads what
        // the first one stored.
        again.options.files.emplace_back(relative, h.home.read(relative));
    }
    again.open();
    ASSERT_TRUE(again.logIn());
    // Only the colour confirmed with OK came back; the cancelled one did not.
    EXPECT_EQ(baseOf(*again.wiring, "AdvGridQueryHold"), kChosen);
    EXPECT_EQ(baseOf(*again.wiring, "AdvGridQueryBusin"), before);

    // OK on the order grid stores the colour.
    ASSERT_NE(again.buyOneLot(), nullptr);
    grid::TGridModel& orders2 = again.wiring->Grids().Set()->Entrust();
    ASSERT_TRUE(WaitFor([&] { return tradedStatusColor(orders2).isValid(); }, 10000));
    // The traded colour from before the restart was cancelled, so it is not shown now.
    EXPECT_NE(tradedStatusColor(orders2).toUInt(), grid::winColor(kChosen));
    restyle(*again.wiring, "AdvGridEntrust", true);
    EXPECT_EQ(tradedStatusColor(orders2).toUInt(), grid::winColor(kChosen));
    // The stored value for kTraded is the same winColor integer, read back as std::int32_t.
    EXPECT_EQ(readStatusColors(IniFile(again.home.file(test::MainWindowHarness::kAccount + QStringLiteral("/MyTrade.ini"))))
                  [kTraded],
              std::int32_t(grid::winColor(kChosen)));
}

// The boards' "外观自定义": OK switches grid lines and flashing on every
// board at once and stores them; Cancel changes nothing.
TEST(MainWindowGridStyle, BoardSwitchesTakeEffectOnOk) {
    test::MainWindowHarness h;
    h.useStillCounter();
    h.open();
    ASSERT_TRUE(h.logIn());
    app::QuoteArea* area = h.wiring->Quotes();
    ASSERT_NE(area, nullptr);
    quotes::ui::QuoteBoardsWidget* boards = area->Boards();
    QMenu* menu = area->PriceConfigMenu(quotes::kBoardF2);
    QAction* item = menu->findChild<QAction*>(QStringLiteral("NStyleConfig"));
    ASSERT_NE(item, nullptr);
    const QString myTrade = h.home.file(test::MainWindowHarness::kAccount + QStringLiteral("/MyTrade.ini"));
    // Lines on, flashing off: the defaults.
    ASSERT_TRUE(boards->view(quotes::kBoardF2)->showGrid());
    ASSERT_FALSE(boards->flashTimerActive());

    struct Case {
        const char* what;
        bool lines, flash, ok;
        bool linesAfter, flashAfter;
    };
    // The cancelled case comes first, so it runs on the defaults and must leave them.
    const Case cases[] = {
        {"lines off, flashing on, cancelled", false, true, false, true, false},
        {"lines off, flashing on", false, true, true, false, true},
        {"lines on, flashing off", true, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boards->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF2));
        bool shown = false;
        h.wiring->GridStyle()->OnStyleDialog = [&](grid::TfrmGridStyleConfig& d) {
            // Records whether the board switches are visible in the window the board item opens.
            shown = !d.chkUseHQGrid->isHidden();
            d.chkUseHQGrid->setChecked(c.lines);
            d.chkUseHQFlash->setChecked(c.flash);
            (c.ok ? d.btnOK : d.btnCancel)->click();
        };
        item->trigger();
        EXPECT_TRUE(shown);
        // Every board changes, not only the one whose menu was used.
        for (int b = 0; b < quotes::kBoardCount; ++b)
            EXPECT_EQ(boards->view(b)->showGrid(), c.linesAfter) << "board " << b;
        EXPECT_EQ(boards->flashTimerActive(), c.flashAfter);
        const IniFile ini(myTrade);
        // The read defaults equal the on-screen defaults, so after the cancelled case, with no key
        // written, the reads give true and false, matching linesAfter and flashAfter.
        EXPECT_EQ(ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseQuotationNet"), true), c.linesAfter);
        EXPECT_EQ(ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseHQFlash"), false), c.flashAfter);
    }
}

namespace {

// Logical column of the named field on a board's model, or -1 when no column has that name.
int boardColumn(quotes::ui::QuoteBoardsWidget* boards, int board, const char* name) {
    const quotes::ui::QuoteBoardModel* m = boards->model(board);
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->column(c).name == QLatin1String(name)) return c;
    return -1;
}

// Sets the check on every entry whose text is the translated header; no match leaves the list
// unchanged.
void setTicked(grid::TfrmGridStyleConfig& d, const char* header, bool on) {
    for (int i = 0; i < d.chklstFiledSelect->count(); ++i)
        if (d.chklstFiledSelect->item(i)->text() == GetTransInfo(QString::fromUtf8(header)))
            d.chklstFiledSelect->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The first row of a board with its contract's book set by the counter.
struct QuotedRow {
    int row = -1;  // of the view
    const counter::Instrument* inst = nullptr;
};
// Returns row -1 and no instrument when the simulator is absent, no rows arrive within 15 seconds,
// or no instrument has the code.
QuotedRow quoteFirstRow(test::MainWindowHarness& h, int board) {
    QuotedRow q;
    counter::SimulatedCounter* sim = h.wiring->Sessions().Embedded().Counter();
    const quotes::QuoteBoard& rows = h.wiring->Quotes()->Page().grid().board(board);
    if (!sim || !WaitFor([&] { return rows.rowCount() > 0; }, 15000)) return q;
    // Board text row 1 is view row 0, the same offset as in the current-row test below, where
    // board row 2 becomes view row 1.
    const QString code = rows.text(1, quotes::tag::Code).trimmed();
    for (const counter::Instrument& i : sim->engine().instruments().all())
        if (i.code == code) q.inst = &i;
    if (!q.inst) return q;
    // The simulator's book is set to the settlement book, then the code is subscribed so the quote
    // reaches the board.
    sim->setQuote(test::bookAtSettlement(*q.inst));
    h.wiring->Sessions().Md().ReqMySubMarketData(code);
    q.row = 0;
    return q;
}

}  // namespace

// A board's columns, fonts and colours in the logged-in main window: the
// style window shows its choices on the board while it is open, Cancel puts
// the board back, OK keeps them; a column the trader drags or sizes keeps
// its place; the next start shows the board as it was left, and a column
// shown by the window carries the counter's figure.
TEST(MainWindowGridStyle, BoardColumnsFontsAndColoursShowLiveAndTheNextStartKeepsThem) {
    test::MainWindowHarness h;
    h.useStillCounter();
    h.open();
    ASSERT_TRUE(h.logIn());
    app::QuoteArea* area = h.wiring->Quotes();
    ASSERT_NE(area, nullptr);
    quotes::ui::QuoteBoardsWidget* boards = area->Boards();
    const int b = quotes::kBoardF2;
    boards->setCurrentIndex(quotes::PageOfBoard(b));
    QTableView* view = boards->view(b);
    QHeaderView* header = view->horizontalHeader();
    const int volume = boardColumn(boards, b, "RealAmount"), up = boardColumn(boards, b, "UpLimitPrice"),
              name = boardColumn(boards, b, "CodeName"), last = boardColumn(boards, b, "CurrentPrice");
    // Design state: volume shown, up-limit price hidden, black background and a point size other
    // than 12, so each change below is visible.
    ASSERT_FALSE(view->isColumnHidden(volume));
    ASSERT_TRUE(view->isColumnHidden(up));
    const QColor designBase = view->palette().color(QPalette::Base);
    ASSERT_EQ(designBase, QColor(Qt::black));
    const int designSize = view->font().pointSize();
    ASSERT_NE(designSize, 12);

    // The trader drags the name to the front and widens the last price.
    header->moveSection(header->visualIndex(name), 0);
    header->resizeSection(last, 99);

    // The hand-made order and width above must survive both buttons. The choosers are stubbed, so
    // the window's colour and font buttons open no dialog.
    app::GridStyleWiring* style = h.wiring->GridStyle();
    const QColor navy(0, 0, 96);
    style->Choosers.color = [navy](const QColor&, QWidget*) { return std::optional<QColor>(navy); };
    style->Choosers.font = [](const QFont&, QWidget*) { return std::optional<QFont>(QFont(QStringLiteral("Courier"), 12)); };
    QAction* item = area->PriceConfigMenu(b)->findChild<QAction*>(QStringLiteral("NStyleConfig"));
    ASSERT_NE(item, nullptr);
    // Cancel runs first, so the OK pass starts from the design state.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        struct {
            bool volumeHidden = false, upShown = false;
            int upWidth = 0, size = 0;
            QColor base;
        } during;
        style->OnStyleDialog = [&](grid::TfrmGridStyleConfig& d) {
            EXPECT_TRUE(d.chklstFiledSelect->isEnabled());
            setTicked(d, "成交量", false);
            setTicked(d, "涨停价", true);
            d.btn2->click();
            d.btnFont->click();
            // Captured while the window is still open: the choices already show on the board.
            during = {view->isColumnHidden(volume), !view->isColumnHidden(up), view->columnWidth(up),
                      view->font().pointSize(), view->palette().color(QPalette::Base)};
            if (ok) {
                d.show();
                test::snapshot(d, "grid-style-window-boards.png");
            }
            (ok ? d.btnOK : d.btnCancel)->click();
        };
        item->trigger();
        EXPECT_TRUE(during.volumeHidden);
        EXPECT_TRUE(during.upShown);
        // A column shown by the window comes up 64 wide, and this width is also expected after the
        // restart.
        EXPECT_EQ(during.upWidth, 64);
        EXPECT_EQ(during.size, 12);
        EXPECT_EQ(during.base, navy);
        // After closing, OK keeps every choice and Cancel restores the design state.
        EXPECT_EQ(view->isColumnHidden(volume), ok);
        EXPECT_EQ(view->isColumnHidden(up), !ok);
        EXPECT_EQ(view->font().pointSize(), ok ? 12 : designSize);
        EXPECT_EQ(view->palette().color(QPalette::Base), ok ? navy : designBase);
        EXPECT_EQ(header->visualIndex(name), 0) << "the window moves no column";
        EXPECT_EQ(view->columnWidth(last), 99);
    }

    // The next start over the account's files.
    h.close();
    test::MainWindowHarness again;
    again.useStillCounter();
    const QString account = h.home.file(test::MainWindowHarness::kAccount);
    for (QDirIterator it(account, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        // Same copy of the account's files as in the colour test, so the next start reads what OK
        // stored.
        const QString relative = it.next().mid(h.home.path().size() + 1);
        again.options.files.emplace_back(relative, h.home.read(relative));
    }
    again.open();
    ASSERT_TRUE(again.logIn());
    // The board, view and header are fetched again from the new harness.
    boards = again.wiring->Quotes()->Boards();
    boards->setCurrentIndex(quotes::PageOfBoard(b));
    view = boards->view(b);
    header = view->horizontalHeader();
    EXPECT_TRUE(view->isColumnHidden(volume));
    EXPECT_FALSE(view->isColumnHidden(up));
    EXPECT_EQ(view->columnWidth(up), 64);
    EXPECT_EQ(header->visualIndex(name), 0);
    EXPECT_EQ(view->columnWidth(last), 99);
    EXPECT_EQ(view->font().pointSize(), 12);
    EXPECT_EQ(view->palette().color(QPalette::Base), navy);
    // Another board keeps its own look.
    EXPECT_EQ(boards->view(quotes::kBoardF3)->palette().color(QPalette::Base), designBase);

    const QuotedRow quoted = quoteFirstRow(again, b);
    ASSERT_NE(quoted.inst, nullptr);
    // Expected cell text: the instrument's up-limit price formatted by FormatPrice3.
    const QString upLimit = quotes::FormatPrice3(quoted.inst->upLimit());
    const QModelIndex cell = view->model()->index(quoted.row, up);
    // Waits up to 15 seconds for the quote to reach the cell of the column the window showed.
    EXPECT_TRUE(WaitFor([&] { return cell.data().toString() == upLimit; }, 15000))
        << cell.data().toString().toStdString() << " != " << upLimit.toStdString();
    again.wiring->Quotes()->SelectQuoteCode(quoted.inst->code);  // outlined in white
    boards->frame();
    test::snapshot(*boards, "quote-board-columns.png");
}

// With grid lines on the current row of a board is outlined in white and
// keeps the grid's background; with them off it is filled with the
// selection colour and has no frame.
TEST(MainWindowGridStyle, TheCurrentBoardRowIsFramedInWhiteOnlyWithGridLines) {
    test::MainWindowHarness h;
    h.useStillCounter();
    h.open();
    ASSERT_TRUE(h.logIn());
    app::QuoteArea* area = h.wiring->Quotes();
    quotes::ui::QuoteBoardsWidget* boards = area->Boards();
    const int b = quotes::kBoardF2;
    boards->setCurrentIndex(quotes::PageOfBoard(b));
    QTableView* view = boards->view(b);
    const quotes::QuoteBoard& rows = area->Page().grid().board(b);
    // More than two rows are needed so the third board row exists; selecting its code makes view
    // row 1 current.
    ASSERT_TRUE(WaitFor([&] { return rows.rowCount() > 2; }, 15000));
    ASSERT_TRUE(area->SelectQuoteCode(rows.text(2, quotes::tag::Code).trimmed()));
    const int price = boardColumn(boards, b, "CurrentPrice");
    QAction* item = area->PriceConfigMenu(b)->findChild<QAction*>(QStringLiteral("NStyleConfig"));
    ASSERT_NE(item, nullptr);

    struct Case {
        bool lines;
        bool framed;
    };
    // On, off, then on again, so the frame must come back after being switched off.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.lines ? "grid lines on" : "grid lines off");
        h.wiring->GridStyle()->OnStyleDialog = [&](grid::TfrmGridStyleConfig& d) {
            d.chkUseHQGrid->setChecked(c.lines);
            d.btnOK->click();
        };
        item->trigger();
        ASSERT_EQ(view->currentIndex().row(), 1);
        const QImage shot = view->viewport()->grab().toImage();
        const QRect current = view->visualRect(view->model()->index(1, price));
        const QRect other = view->visualRect(view->model()->index(0, price));
        // The top edge at the cell's centre holds the frame colour; a pixel just inside the left
        // edge shows the fill.
        const QColor edge = shot.pixelColor(current.center().x(), current.top());
        const QColor inside = shot.pixelColor(current.left() + 1, current.center().y());
        EXPECT_EQ(edge == QColor(Qt::white), c.framed) << edge.name().toStdString();
        // Row 0 is not framed in any of the cases.
        EXPECT_EQ(shot.pixelColor(other.center().x(), other.top()) == QColor(Qt::white), false);
        const QColor selection = view->palette().color(QPalette::Highlight);
        // The fill equals the palette's highlight only with lines off; with them on it differs
        // from the highlight.
        EXPECT_EQ(inside == selection, !c.lines) << inside.name().toStdString();
    }
}
