// The chain's look dialog: the samples follow every choice at once, the
// file is written only by "确定", and the chain takes the written look.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ChainFixture.h"
#include "options/ChainStyle.h"
#include "options/ui/ChainTableModel.h"
#include "options/ui/TfrmTQuote.h"
#include "options/ui/TfrmTStyleConfig.h"
#include "support/TempHome.h"
#include "support/mainwindow/MainWindowHarness.h"

namespace pravex::options::test {
namespace {

// Reads the window colour of the named sample label. A missing label gives an invalid QColor, so
// the comparison fails instead of dereferencing null.
QColor sampleBackground(QWidget& dialog, const char* name) {
    auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
    return l ? l->palette().color(QPalette::Window) : QColor();
}

TEST(ChainLookDialog, SamplesFollowAtOnceAndOnlyOkWritesTheFile) {
    pravex::test::TempHome home;
    const QString path = ChainStylePath(home.path());
    // 0x808080 is the header background fallback; the style read here is the baseline that cancel
    // must leave unchanged.
    const ChainStyle before = LoadChainStyle(path, 0x808080);

    {
        // The first dialog lives in its own scope, so it is gone before the file is read again.
        ui::TfrmTStyleConfig dialog(home.path(), before);
        dialog.setCellBackground(0x112233);
        dialog.setHeaderBackground(0x445566);
        EXPECT_EQ(sampleBackground(dialog, "pnlCellSample"), ui::WinQColor(0x112233));
        EXPECT_EQ(sampleBackground(dialog, "pnlHeaderSample"), ui::WinQColor(0x445566));
        dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(LoadChainStyle(path, 0x808080).bgColor, before.bgColor) << "cancel writes nothing";

    ui::TfrmTQuote::Ports ports;
    ports.userDir = home.path();
    // Only SR602 has a quote and every other code yields nullopt, so only the underlying has
    // prices.
    ports.quote = [](const QString& code) -> std::optional<data::TQuoteRecord> {
        if (code == QLatin1String("SR602")) return quote("SR602", 6000, 5999, 6001, 6000);
        return std::nullopt;
    };
    ui::TfrmTQuote chain(ports);
    OptionIndex index;
    index.Build(sampleOptions());
    chain.SetOptions(std::move(index));
    ASSERT_EQ(chain.board().chain().series, QStringLiteral("SR602"));
    const ui::ChainTableModel& model = *chain.model();
    // This is the first at-the-money row's put last-price cell, used to watch the band's
    // background before and after the new look.
    const QModelIndex band = model.index(chain.board().chain().atmFirst, col::PLastPrice);
    EXPECT_EQ(model.data(band, Qt::BackgroundRole).value<QColor>(), ui::WinQColor(before.atTheMoney));

    ui::TfrmTStyleConfig dialog(home.path(), chain.style());
    // The second of the four colours is the at-the-money one, as the written file and the band
    // check below show.
    dialog.setMoneyness(0x000011, 0x000022, 0x000033, 0x000044);
    dialog.setCellBackground(0x112233);
    if (!qEnvironmentVariableIsEmpty("PRAVEX_SCREENSHOT_DIR")) {
        dialog.show();
        QTest::qWait(200);
        pravex::test::snapshot(dialog, "option-chain-look.png");
    }
    dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ChainStyle written = LoadChainStyle(path, 0x808080);
    EXPECT_EQ(written.atTheMoney, 0x000022);
    EXPECT_EQ(written.bgColor, 0x112233);
    // The chain rereads the file. model refers to the chain's own model, so the same index now
    // shows the new at-the-money colour.
    chain.LoadChainStyle();
    EXPECT_EQ(model.data(band, Qt::BackgroundRole).value<QColor>(), ui::WinQColor(0x000022));
}

}  // namespace
}  // namespace pravex::options::test
