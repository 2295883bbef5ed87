/*
 * Exercises the Qt widgets over the same 300-row page as the page tests: a shown QuoteBoardsWidget
 * with board 3 in front, the depth frame widget, the self-select dialog and the cell painter. The
 * fixture pumps work by advancing the fake clock past the debounce and calling frame(), which is
 * where queued subscriptions and repaints come out. Tests then inspect the recording subscriber,
 * model signals or grabbed images. The painter test builds a reference table from scratch and
 * compares images, so any stale kept layout shows up as different pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QTableView>

#include "QuoteFixtures.h"
#include "support/TempHome.h"
#include "quotes/SelfSelectList.h"
#include "quotes/ui/LevelPriceFrameWidget.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "quotes/ui/QuoteCellDelegate.h"
#include "quotes/ui/SelfPriceSelectDialog.h"

using namespace pravex;
using namespace pravex::quotes;
using namespace pravex::quotes::test;

namespace {

class QuoteWidgetsTest : public ::testing::Test {
protected:
    QuoteWidgetsTest() : page(store, sub, clock) {
        for (int i = 0; i < 300; ++i)
            store.contracts.push_back(MakeContract("F3", QStringLiteral("c%1").arg(i + 1), "n"));
        page.grid().FillExchangeBoard(3);
        boards = std::make_unique<ui::QuoteBoardsWidget>(page);
        boards->resize(800, 300);
        boards->show();
        boards->setCurrentIndex(3);
        boards->reloadBoard(3);
    }
    // A second is well past the debounce, so one frame after it sends whatever window the view
    // last reported.
    void flushSubscription() {
        clock.advanceMs(1000);
        boards->frame();
    }
    FakeStore store;
    RecordingSubscriber sub;
    FakeClock clock;
    QuotePage page;
    std::unique_ptr<ui::QuoteBoardsWidget> boards;
};

TEST_F(QuoteWidgetsTest, ScrollingA300RowBoardMovesTheSubscription) {
    flushSubscription();
    ASSERT_FALSE(sub.singles.isEmpty());
    EXPECT_TRUE(sub.singles.last().startsWith("c1,c2,"));
    EXPECT_FALSE(sub.singles.last().contains("c200,"));
    QTableView* v = boards->view(3);
    // Scrolling to the bottom of 300 rows must move the window off c1 and onto c300.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
    flushSubscription();
    EXPECT_TRUE(sub.singles.last().contains("c300,"));
    EXPECT_FALSE(sub.singles.last().contains("c1,"));
}

TEST_F(QuoteWidgetsTest, QuotesOfOneFrameCoalesceIntoOneRepaint) {
    QSignalSpy spy(boards->model(3), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(boards->model(3), &QAbstractItemModel::modelReset);
    // i % 5 + 1 cycles through c1 to c5 with ten updates each; the last update for c5 is i = 49,
    // price 149, which is read at model row 4, column 2.
    for (int i = 0; i < 50; ++i) {
        data::TQuoteRecord q = MakeQuote("F3", QStringLiteral("c%1").arg(i % 5 + 1));
        q.LastPrice = 100 + i;
        q.Volume = i + 1;
        store.quotes.insert(getField(q.ContractCode), q);
        page.OnQuoteUpdated(getField(q.ContractCode));
    }
    boards->frame();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(boards->model(3)->data(boards->model(3)->index(4, 2), Qt::DisplayRole).toString(), "149");
}

TEST_F(QuoteWidgetsTest, DoubleClickOnAskFillsWithClampedPrice) {
    data::TQuoteRecord q = MakeQuote("F3", "c1");
    q.AskPrice1 = 3798;
    q.AskVolume1 = 1;
    q.UpLimitPrice = 3800;
    q.Volume = 1;
    q.LastPrice = 3797;
    store.quotes.insert("c1", q);
    page.OnQuoteUpdated("c1");
    page.setLinkLookup([](const QString&, bool) { return LinkLine{"2", "2", 5}; });
    QString gotCode;
    FillResult got;
    boards->setDoubleClickHandler([&](const QString& c, const FillResult& f) { gotCode = c, got = f; });
    QTableView* v = boards->view(3);
    // The ask of 3798 plus the lookup's 5 would be 3803, above UpLimitPrice 3800, so the fill
    // price is clamped to 3800; a double click on an ask column gives a buy.
    emit v->doubleClicked(v->model()->index(0, 5));  // SellPrice1
    EXPECT_EQ(gotCode, "c1");
    EXPECT_EQ(got.side, FillSide::Buy);
    EXPECT_EQ(got.price, "3800");
}

TEST(QuoteWidgets, DepthWidgetShowsFrame) {
    TLevelPriceFrame frame;
    data::TQuoteRecord q = MakeQuote("F3", "rb2605");
    q.AskPrice1 = 3501;
    q.AskVolume1 = 4;
    frame.SetLevelCode("rb2605", q, true);
    ui::LevelPriceFrameWidget w(frame);
    int clicked = -1;
    w.setDoubleClickHandler([&](int row) { clicked = row; });
    w.refresh();
    EXPECT_EQ(w.grid()->model()->data(w.grid()->model()->index(4, 1)).toString(), "3501");
    // The handler receives the model row, 4, of the ask-one line set above.
    emit w.grid()->doubleClicked(w.grid()->model()->index(4, 1));
    EXPECT_EQ(clicked, 4);
}

TEST(QuoteWidgets, EditorDialogSavesOnOk) {
    pravex::test::TempHome home;
    SelfSelectEditor ed(ListMode::Normal, {MakeContract("F1", "SR605", "sugar")});
    ui::SelfPriceSelectDialog dlg(ed, home.path());
    dlg.setWarningsShown(false);
    ASSERT_EQ(dlg.availableList()->count(), 1);
    dlg.availableList()->setCurrentRow(0);
    // A double click on an available contract moves it to the selected list; accept() then writes
    // the list file in code|name|exchange form.
    emit dlg.availableList()->itemDoubleClicked(dlg.availableList()->item(0));
    EXPECT_EQ(dlg.selectedList()->count(), 1);
    dlg.accept();
    EXPECT_EQ(ReadListFile(ListFilePath(home.path(), ListMode::Normal)), QStringList{"SR605|sugar|F1"});
}

}  // namespace

namespace {

// A table of quote-like texts painted by the quote cell painter.
struct PaintedTable {
    // Each row puts the same text in both columns, one left aligned and one right aligned, so both
    // alignments are painted from the kept layouts.
    explicit PaintedTable(const QStringList& texts, const QFont& font) : model(int(texts.size()), 2) {
        for (int r = 0; r < texts.size(); ++r) {
            for (int c = 0; c < 2; ++c) {
                auto* item = new QStandardItem(texts[r]);
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                model.setItem(r, c, item);
            }
        }
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.setFont(font);
        view.setColumnWidth(0, 90);
        view.setColumnWidth(1, 90);
        view.resize(240, 220);
    }
    QImage image() { return view.grab().toImage(); }
    QStandardItemModel model;
    QTableView view;
    ui::QuoteCellDelegate delegate;
};

}  // namespace

// Texts are laid out once per string and kept; what is painted must not
// depend on what was kept: after a text or font change the table looks as a
// new table painted once from scratch.
TEST(QuoteCellPainter, KeptLayoutsPaintWhatAFreshPainterPaints) {
    const QStringList texts{QStringLiteral("3500"), QStringLiteral("3499"), QStringLiteral("-"),
                            QStringLiteral("3500"), QStringLiteral("螺纹钢2605")};
    QFont small = QApplication::font();
    small.setPointSize(9);
    QFont large = small;
    large.setPointSize(14);
    large.setBold(true);

    PaintedTable table(texts, small);
    const QImage first = table.image();
    // Five texts with 3500 twice give four distinct strings, so both columns of a row and both
    // 3500 rows share one layout.
    EXPECT_EQ(table.delegate.laidOutTexts(), 4) << "one layout per distinct text";
    EXPECT_EQ(table.image(), first) << "painted again from the kept layouts";

    table.model.item(1, 1)->setText(QStringLiteral("3501"));
    {
        // The reference table is built from scratch with the same change, so equal images mean no
        // stale layout of 3499 was painted.
        PaintedTable fresh(texts, small);
        fresh.model.item(1, 1)->setText(QStringLiteral("3501"));
        EXPECT_EQ(table.image(), fresh.image()) << "a changed text";
    }
    // Changing only the view's font must drop the layouts made for the small font.
    table.view.setFont(large);
    {
        PaintedTable fresh(texts, large);
        fresh.model.item(1, 1)->setText(QStringLiteral("3501"));
        EXPECT_EQ(table.image(), fresh.image()) << "a changed font";
    }
    // A text wider than its cell stays inside it: the cell beside it looks
    // as it did with a short text.
    table.view.setFont(small);
    const QRect beside = table.view.visualRect(table.model.index(2, 1));
    // grab() covers the whole view including its headers, while visualRect is in viewport
    // coordinates, so the cell rectangle is shifted by the viewport's offset.
    const QPoint offset = table.view.viewport()->mapTo(&table.view, QPoint(0, 0));
    const QImage before = table.image().copy(beside.translated(offset));
    table.model.item(2, 0)->setText(QStringLiteral("123456789012345678901234567890"));
    EXPECT_EQ(table.image().copy(beside.translated(offset)), before);
}
