// The page "预埋挂单" and the dialog "修改" offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "orders/parked/ui/ParkedOrdersPage.h"
#include "orders/parked/ui/TfrmPreMody.h"
#include "i18n/LanguageSetting.h"
#include "i18n/Translation.h"
#include "support/TempHome.h"

using namespace pravex::orders::parked;
using namespace pravex::orders::parked::ui;

namespace {

// Builds a parked order with price 3500, volume 2, hedge "0", a fixed time and trading code, so
// each test varies only the number, code, direction, offset and status. The code is read as UTF-8
// and the other fields as Latin-1.
ParkedOrder order(const char* number, const char* code, const char* dir, const char* offset, const char* status) {
    ParkedOrder o;
    o.number = QString::fromLatin1(number);
    o.code = QString::fromUtf8(code);
    o.direction = QString::fromLatin1(dir);
    o.offset = QString::fromLatin1(offset);
    o.price = QStringLiteral("3500");
    o.volume = QStringLiteral("2");
    o.hedge = QStringLiteral("0");
    o.time = QStringLiteral("09:30:00");
    o.tradingCode = QStringLiteral("SH001");
    o.status = QString::fromLatin1(status);
    return o;
}

}  // namespace

TEST(ParkedOrdersPageTest, NewestFirstWithTextsTicksAndTheCurrentRowKept) {
    TParkedOrdersPage page;
    // The orders are stored as N1, N2, N3, but the page lists them newest first, so row 0 holds
    // N3.
    const QVector<ParkedOrder> file{order("N1", "rb2605", "2", "6", "0"), order("N2", "SP m2605&m2609", "1", "1", "1"),
                                    order("N3", "ag2606", "1", "4", "0")};
    page.Load(file);
    ASSERT_EQ(page.RowCount(), 3);
    struct Row {
        const char* number;
        const char* direction;
        const char* offset;
        const char* status;
    };
    // Direction "1" shows 买入 and "2" shows 卖出. Offset "6" shows 平今+平仓, "1" shows 开仓 and "4" shows
    // 平今仓. Status "0" shows 未发送 and "1" shows 已发送. ID is the 1-based row, not the order number.
    const Row rows[] = {{"N3", "买入", "平今仓", "未发送"}, {"N2", "买入", "开仓", "已发送"}, {"N1", "卖出", "平今+平仓", "未发送"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(page.CellText(r, QStringLiteral("PreEntrustNo")), QString::fromLatin1(rows[r].number));
        EXPECT_EQ(page.CellText(r, QStringLiteral("EntrustBS")), QString::fromUtf8(rows[r].direction));
        EXPECT_EQ(page.CellText(r, QStringLiteral("EntrustKP")), QString::fromUtf8(rows[r].offset));
        EXPECT_EQ(page.CellText(r, QStringLiteral("Status")), QString::fromUtf8(rows[r].status));
        EXPECT_EQ(page.CellText(r, QStringLiteral("Hedge")), QStringLiteral("投机"));
        EXPECT_EQ(page.CellText(r, QStringLiteral("ID")), QString::number(r + 1));
    }

    // Rows 2 and 0 are ticked in that order, yet the result is N3 before N1, so TickedNumbers
    // follows grid order rather than tick order.
    page.AdvGridPreEntrust->item(2, 0)->setCheckState(Qt::Checked);
    page.AdvGridPreEntrust->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(page.TickedNumbers(), (QStringList{"N3", "N1"}));
    page.chkSelectAll->click();
    EXPECT_EQ(page.TickedNumbers(), (QStringList{"N3", "N2", "N1"}));
    page.chkSelectAll->click();
    EXPECT_TRUE(page.TickedNumbers().isEmpty());

    // Reloading keeps the current row (clamped to the shorter list).
    page.AdvGridPreEntrust->setCurrentCell(2, 1);
    // Reloading three rows keeps row 2. Reloading only N1 and N2 leaves two rows, so the current
    // row is clamped to 1.
    page.Load(file);
    EXPECT_EQ(page.AdvGridPreEntrust->currentRow(), 2);
    page.Load(file.mid(0, 2));
    EXPECT_EQ(page.AdvGridPreEntrust->currentRow(), 1);

    // Double click and "修改" go to the owner with the row.
    int clicked = -1, modified = -1;
    // The double click's column 3 is not passed on, only its row. 修改 reports 1, which is the
    // current row after the clamp above.
    page.OnDoubleClick = [&](int row) { clicked = row; };
    page.OnModify = [&](int row) { modified = row; };
    emit page.AdvGridPreEntrust->cellDoubleClicked(1, 3);
    page.mniPreMody->trigger();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(modified, 1);
}

TEST(TfrmPreModyTest, OffsetsPerExchangeAndChecksOfPriceAndVolume) {
    struct Offsets {
        const char* exchange;
        bool both;
        int items;
    };
    // F1 with both set gives 2 offset choices, F3 without gives 3, and F5 with both gives 4.
    for (const Offsets c : {Offsets{"F1", true, 2}, Offsets{"F3", false, 3}, Offsets{"F5", true, 4}}) {
        TfrmPreMody d(order("N1", "rb2605", "2", "4", "0"), QString::fromLatin1(c.exchange), c.both);
        EXPECT_EQ(d.cbbEntrustKP->count(), c.items) << c.exchange;
        EXPECT_TRUE(d.edtContractCode->isReadOnly());
        EXPECT_TRUE(d.edtFutuAccount->isReadOnly());
    }

    // Direction "2" and offset "6" preselect 卖出 and 平今+平仓, and Edit reports them before any
    // change.
    TfrmPreMody d(order("N1", "rb2605", "2", "6", "0"), QStringLiteral("F3"), true);
    QStringList warnings;
    d.Warn = [&](const QString& t) { warnings << t; };
    EXPECT_EQ(d.Edit().directionText, QStringLiteral("卖出"));
    EXPECT_EQ(d.Edit().offsetText, QStringLiteral("平今+平仓"));
    struct Input {
        const char* price;
        const char* volume;
        const char* warning;  // empty: accepted
    };
    const Input inputs[] = {{"abc", "1", "请输入合法的价格"}, {"3500", "0", "请输入合法的手数"},
                            {"3500", "x", "请输入合法的手数"}, {"3510", "4", ""}};
    for (const Input& in : inputs) {
        warnings.clear();
        d.edtEntrustPrice->setText(QString::fromLatin1(in.price));
        d.edtEntrustAmount->setText(QString::fromLatin1(in.volume));
        // btnOKClick accepts exactly when the expected warning is empty, and the joined warnings
        // must equal that single text.
        EXPECT_EQ(d.btnOKClick(), *in.warning == 0) << in.price << in.volume;
        EXPECT_EQ(warnings.join(QString()), QString::fromUtf8(in.warning));
    }
    // On F3 with both set, index 1 of the offset box is 平仓. Price and volume are still 3510 and 4
    // from the last input.
    d.cbbEntrustBS->setCurrentIndex(0);
    d.cbbEntrustKP->setCurrentIndex(1);
    const ParkedEdit e = d.Edit();
    EXPECT_EQ(e.directionText, QStringLiteral("买入"));
    EXPECT_EQ(e.offsetText, QStringLiteral("平仓"));
    EXPECT_EQ(e.price, QStringLiteral("3510"));
    EXPECT_EQ(e.volume, QStringLiteral("4"));
}

TEST(ParkedOrdersPageTest, EnglishTexts) {
    // Loads the English pack from the source tree's locales folder. The last line installs a fresh
    // default Translator so English does not carry into later tests.
    pravex::i18n::LanguageSetting english;
    english.language = pravex::i18n::kEnglish;
    english.packName = QStringLiteral("ZEZAvo1033");
    auto translator = pravex::i18n::LoadTransLibrary(english, pravex::test::sourceDir() + QStringLiteral("/locales"));
    ASSERT_TRUE(translator->active());
    pravex::i18n::Translator::install(translator);
    {
        TParkedOrdersPage page;
        page.Load({order("N1", "rb2605", "2", "6", "0")});
        TfrmPreMody dialog(order("N1", "rb2605", "2", "6", "0"), QStringLiteral("F3"), true);
        const QString texts[] = {page.chkSelectAll->text(), page.btnSendPreEntrust->text(),
                                 page.AdvGridPreEntrust->horizontalHeaderItem(1)->text(),
                                 page.CellText(0, QStringLiteral("EntrustKP")), page.lblPreEntrustNote->text(),
                                 dialog.windowTitle(), dialog.cbbEntrustKP->currentText()};
        for (const QString& t : texts) {
            bool chinese = false;
            // A text counts as Chinese if any character lies in U+4E00 to U+9FFF.
            for (QChar c : t) chinese |= c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff;
            EXPECT_FALSE(chinese) << t.toStdString();
        }
        // The dialog still gives the Chinese keys the file mapping reads.
        EXPECT_EQ(dialog.Edit().offsetText, QStringLiteral("平今+平仓"));
    }
    pravex::i18n::Translator::install(std::make_shared<pravex::i18n::Translator>());
}
