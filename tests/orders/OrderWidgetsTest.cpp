/*
 * Drives the real Qt widgets over the fake ticket. The order panel is tested by typing, by
 * arrow-key price steps and by a layout that follows the stored field order. The config dialog
 * reads an MyTrade.ini written into a temporary home, enforces its option rules and writes the
 * file on OK. Each dialog test then reads the file back through IniFile or LoadTradeConfig. The
 * last test checks that sound output with missing files returns without playing.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "OrderFakes.h"
#include "base/IniFile.h"
#include "orders/EntrustChoices.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "orders/ui/EntrustInputPanel.h"
#include "orders/ui/QtOrderPorts.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::orders;
using namespace pravex::orders::test;

namespace {

struct PanelFixture : ::testing::Test, FakeTicket {
    // The panel is built after the FakeTicket base, so the ticket and its fakes exist when the
    // panel attaches to them.
    ui::TEntrustInputPanel panel{ticket};
};

}  // namespace

TEST_F(PanelFixture, TypingAnOrderAndSendingIt) {
    panel.show();
    panel.activateWindow();
    // Key clicks and focus changes only reach the widgets once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    panel.cbbEntrustCode->setFocus();
    QTest::keyClicks(panel.cbbEntrustCode, QStringLiteral("rb2605"));
    panel.edtEntrustAmount->setFocus();  // leaving the code box loads the contract
    EXPECT_EQ(panel.cbbFutuAccount->currentText(), QStringLiteral("SH001"));
    // Three offset choices appear once the contract has loaded.
    EXPECT_EQ(panel.cbbEntrustKP->count(), 3);
    // The price is filled in from the rb2605 quote in standardMarket, and the up limit also comes
    // from that quote.
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("3500"));
    EXPECT_EQ(panel.lbledtUpLimit->text(), QStringLiteral("3800"));
    EXPECT_TRUE(panel.edtProductPrice->isVisible());
    QTest::keyClicks(panel.edtEntrustAmount, QStringLiteral("3x"));  // the letter is filtered out
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("3"));
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].volume, 3);
    EXPECT_EQ(session.sent[0].contract, QStringLiteral("rb2605"));
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
    // After a send the volume is cleared and the button is enabled again, ready for the next
    // order.
    EXPECT_TRUE(panel.btnEntrust->isEnabled());
}

TEST_F(PanelFixture, ArrowKeysStepThePriceWhenNotUsedForNavigation) {
    TradePreferences prefs;
    // With the arrow keys not acting as Tab, Up and Left reach the price box's own key handling.
    prefs.UPDOWNTAB = false;
    ticket.setPreferences(prefs);
    panel.show();
    // ag2606 has 0.5 as its step in standardMarket. 3500.3 is off that grid: Up gives 3501.0, and
    // Left then goes one step down to 3500.5.
    ticket.cbbEntrustCodeChange(QStringLiteral("ag2606"));
    ticket.cbbEntrustCodeExit();
    ticket.edtEntrustPriceChange(QStringLiteral("3500.3"), true);
    panel.edtEntrustPrice->setFocus();
    QTest::keyClick(panel.edtEntrustPrice, Qt::Key_Up);
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("3501.0"));
    QTest::keyClick(panel.edtEntrustPrice, Qt::Key_Left);
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("3500.5"));
}

TEST_F(PanelFixture, LayoutFollowsTheStoredFieldOrderAndButtons) {
    TradePreferences prefs;
    prefs.EntrustOrder = QStringLiteral("价格|合约|买卖|开平|数量|");
    prefs.MarketOrder = true;
    ticket.setPreferences(prefs);
    panel.SetEntrustOrder();
    panel.show();
    EXPECT_TRUE(panel.btnMarketOrder->isVisible());
    // UseCancel keeps its default here, and the cancel button stays hidden.
    EXPECT_FALSE(panel.btnCancel->isVisible());
    // Price comes first in the stored order, so its box sits above the code box.
    EXPECT_LT(panel.edtEntrustPrice->mapTo(&panel, QPoint()).y(), panel.cbbEntrustCode->mapTo(&panel, QPoint()).y());
}

TEST(EntrustConfigDialogTest, QuickOptionsExcludeOneAnotherAndOkWrites) {
    pravex::test::TempHome home;
    QDir().mkpath(home.file(QStringLiteral("u")));
    // The file sets only the quick-code option and the follow interval; every other box shows the
    // dialog's defaults, such as 15:30 for the first close time.
    home.write(QStringLiteral("u/MyTrade.ini"), "[Param]\r\nUseQuickCode=1\r\nUpdateTimeInterval=4\r\n");
    ui::TfrmEntrustConfig dlg;
    dlg.SetIniFile(home.file(QStringLiteral("u/MyTrade.ini")));
    int asked = 0;
    // Counts confirmation questions and always agrees, so a question never stops OK.
    dlg.ask = [&](const QString&) { return ++asked, true; };
    QStringList errors;
    dlg.error = [&](const QString& e) { errors << e; };
    dlg.FormShow();
    EXPECT_TRUE(dlg.check(QStringLiteral("使用快捷合约"))->isChecked());
    EXPECT_EQ(dlg.followInterval()->text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.closeTime(0)->text(), QStringLiteral("15:30"));
    // Fuzzy search and quick code exclude each other, and fuzzy search also disables the
    // up/down-as-Tab box.
    dlg.check(QStringLiteral("使用模糊查询"))->setChecked(true);
    EXPECT_FALSE(dlg.check(QStringLiteral("使用快捷合约"))->isChecked());
    EXPECT_FALSE(dlg.check(QStringLiteral("上下键=Tab键"))->isEnabled());
    // Row 3 moves up to row 2, so the default order becomes 合约|买卖|价格|开平|数量 when it is written.
    dlg.orderList()->setCurrentRow(3);
    dlg.btnUpClick();
    EXPECT_EQ(dlg.orderList()->item(2)->text(), QStringLiteral("价格"));
    dlg.followInterval()->clear();
    // An empty interval is refused with one error message and the dialog is not accepted; the
    // second OK below succeeds.
    dlg.btnOkClick();
    EXPECT_EQ(errors, QStringList{QStringLiteral("刷新价格间隔时间不能为空！")});
    dlg.followInterval()->setText(QStringLiteral("1"));
    // Turning this option on asks exactly one question before saving.
    dlg.check(QStringLiteral("下单前再次确认"))->setChecked(true);
    dlg.btnOkClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    IniFile ini(home.file(QStringLiteral("u/MyTrade.ini")));
    ini.reload();
    EXPECT_EQ(ini.readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order")),
              QStringLiteral("合约|买卖|价格|开平|数量|"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Param"), QStringLiteral("UseFilterSearch"), 0), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Param"), QStringLiteral("UseQuickCode"), 1), 0);
    EXPECT_EQ(ini.readString(QStringLiteral("Quotation"), QStringLiteral("ZZCT")), QStringLiteral("15:30"));
    // Saving also creates CheckChange.ini next to MyTrade.ini.
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("u/CheckChange.ini"))));
}

TEST(EntrustConfigDialogTest, OrderFeedbackSoundSwitchRoundTrips) {
    // The file's value shows in the box; the flipped box is saved and read back.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored on" : "stored off");
        pravex::test::TempHome home;
        // With the switch off the file holds only the section header, so the box starts from the
        // default value.
        home.write(QStringLiteral("u/MyTrade.ini"), stored ? "[Param]\r\nUseSoundHint=1\r\n" : "[Param]\r\n");
        const QString path = home.file(QStringLiteral("u/MyTrade.ini"));
        ui::TfrmEntrustConfig dlg;
        dlg.SetIniFile(path);
        dlg.ask = [](const QString&) { return true; };
        dlg.FormShow();
        QCheckBox* box = dlg.check(QStringLiteral("下单反馈启用声音提示"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), stored);
        box->setChecked(!stored);
        dlg.btnOkClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The loader takes the user folder and the program folder; the saved switch comes back
        // flipped.
        EXPECT_EQ(LoadTradeConfig({home.file(QStringLiteral("u")), home.path()}).Sounds.UseSoundHint, !stored);
        // Showing the dialog again rereads the file, so the box keeps the saved state.
        dlg.FormShow();
        EXPECT_EQ(box->isChecked(), !stored);
    }
}

TEST(EntrustConfigDialogTest, MarketOpenCloseSoundPageRoundTrips) {
    // A relative sound file stays as stored; the loader puts it below the program folder.
    pravex::test::TempHome home;
    home.write(QStringLiteral("u/MyTrade.ini"),
               "[Quotation]\r\nUseQuoSound=1\r\nOpenSound=res/sound/open.wav\r\nSHOT=21:00\r\nZJCT=15:15\r\n");
    const QString path = home.file(QStringLiteral("u/MyTrade.ini"));
    ui::TfrmEntrustConfig dlg;
    dlg.SetIniFile(path);
    dlg.ask = [](const QString&) { return true; };
    dlg.FormShow();
    ASSERT_NE(dlg.quoteSoundSwitch(), nullptr);
    EXPECT_TRUE(dlg.quoteSoundSwitch()->isChecked());
    EXPECT_EQ(dlg.quoteSoundFile(0)->text(), QStringLiteral("res/sound/open.wav"));
    EXPECT_EQ(dlg.quoteSoundFile(1)->text(), QString());
    EXPECT_EQ(dlg.openTime(0)->text(), QStringLiteral("09:00"));
    EXPECT_EQ(dlg.openTime(2)->text(), QStringLiteral("21:00"));
    EXPECT_EQ(dlg.closeTime(3)->text(), QStringLiteral("15:15"));

    const QString closeFile = home.file(QStringLiteral("sounds/close.wav"));
    dlg.quoteSoundSwitch()->setChecked(false);
    // The close sound gets an absolute path, which the loader returns unchanged.
    dlg.quoteSoundFile(1)->setText(closeFile);
    dlg.openTime(3)->setText(QStringLiteral("09:30"));
    dlg.btnOkClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);

    IniFile ini(path);
    ini.reload();
    // The file keeps the relative path as it was typed.
    EXPECT_EQ(ini.readString(QStringLiteral("Quotation"), QStringLiteral("OpenSound")), QStringLiteral("res/sound/open.wav"));
    const TradePreferences loaded = LoadTradeConfig({home.file(QStringLiteral("u")), home.path()});
    EXPECT_FALSE(loaded.Quotation.UseQuoSound);
    // Only on loading is the relative path joined to the program folder.
    EXPECT_EQ(loaded.Quotation.OpenSound, QDir(home.path()).filePath(QStringLiteral("res/sound/open.wav")));
    EXPECT_EQ(loaded.Quotation.CloseSound, closeFile);
    EXPECT_EQ(loaded.Quotation.Open[2], QStringLiteral("21:00"));
    EXPECT_EQ(loaded.Quotation.Open[3], QStringLiteral("09:30"));
    // Reopened, the window shows what was saved.
    dlg.FormShow();
    EXPECT_FALSE(dlg.quoteSoundSwitch()->isChecked());
    EXPECT_EQ(dlg.quoteSoundFile(1)->text(), closeFile);
}

TEST(EntrustConfigDialogTest, ReverseControlsHiddenWithoutTheSitesReverseOrders) {
    pravex::test::TempHome home;
    home.write(QStringLiteral("u/MyTrade.ini"), "[Param]\r\nDopOpenNeedConfirm=0\r\nDropOpenType=1\r\n");
    const QString path = home.file(QStringLiteral("u/MyTrade.ini"));
    ui::TfrmEntrustConfig dlg;
    dlg.SetIniFile(path);
    dlg.ask = [](const QString&) { return true; };
    dlg.FormShow();
    // Called after FormShow, it hides both reverse-order confirmations and the drop-open type box,
    // but leaves quick close visible.
    dlg.SetReverseAllowed(false);
    for (const char* caption : {"反向开仓指令发送前需要确认", "市价反手指令发送需要确认"}) {
        ASSERT_NE(dlg.check(QString::fromUtf8(caption)), nullptr);
        EXPECT_TRUE(dlg.check(QString::fromUtf8(caption))->isHidden()) << caption;
    }
    EXPECT_TRUE(dlg.dropOpenType()->isHidden());
    EXPECT_FALSE(dlg.check(QStringLiteral("快捷平仓需要确认"))->isHidden());
    // Hidden values are kept as stored.
    dlg.btnOkClick();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    const TradePreferences loaded = LoadTradeConfig({home.file(QStringLiteral("u")), home.path()});
    EXPECT_FALSE(loaded.DopOpenNeedConfirm);
    EXPECT_EQ(loaded.DropOpenType, 1);
    dlg.SetReverseAllowed(true);
    EXPECT_FALSE(dlg.dropOpenType()->isHidden());
    EXPECT_FALSE(dlg.check(QStringLiteral("反向开仓指令发送前需要确认"))->isHidden());
}

TEST(SoundOutputTest, MissingFilesNeverPlayAndNothingBlocks) {
    ui::QtSoundOutput out;
    // A missing file reports false instead of playing.
    EXPECT_FALSE(out.playFile(QStringLiteral("/nonexistent/x.wav")));
    FakeClock clock;
    EntrustSoundPlayer player(out, clock);
    SoundPreferences prefs;
    prefs.UseSoundHint = true;
    prefs.EntrustOKSound = QStringLiteral("/nonexistent/ok.wav");
    player.setPreferences(prefs);
    // Even with sound hints on, a missing file yields an empty result here.
    EXPECT_TRUE(player.PlayEntrustSound('2').isEmpty());
}
