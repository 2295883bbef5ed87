/*
 * Checks how trade preferences are read from and written to the user's MyTrade.ini, together with
 * the audit file of changed confirmations, the option colour file, the commit step for entrust
 * settings and the time-field check. PrefsFixture gives every test a temporary home: its user
 * folder holds the ini files and its root stands for the program folder. load() reads both folders
 * through LoadTradeConfig, so each test writes the file first and loads afterwards. Missing or
 * unreadable values fall back to defaults, out-of-range ones are clamped, and relative sound paths
 * are made absolute against the program folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/IniFile.h"
#include "orders/CheckChange.h"
#include "orders/OptionColors.h"
#include "orders/TradePreferences.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::orders;

namespace {

struct PrefsFixture : ::testing::Test {
    pravex::test::TempHome home;
    // Tests that load without writing a file first create this folder with mkpath.
    QString userDir() const { return home.file(QStringLiteral("user")); }
    QString programDir() const { return home.path(); }
    void writeMyTrade(const QByteArray& text) { home.write(QStringLiteral("user/MyTrade.ini"), text); }
    // LoadTradeConfig takes the user folder first and the program folder second. Each call builds
    // a fresh value, so a rewritten file is seen on the next load.
    TradePreferences load() { return LoadTradeConfig({userDir(), programDir()}); }
};

}  // namespace

// With neither MyTrade.ini nor a Default.ini template present, these are the built-in values: the
// Chinese field order, the quotation times and the success sound under the program folder.
TEST_F(PrefsFixture, MissingFileGivesTheDefaults) {
    QDir().mkpath(userDir());
    const TradePreferences p = load();
    EXPECT_TRUE(p.UPDOWNTAB);
    EXPECT_FALSE(p.LEFTRIGHTTAB);
    EXPECT_TRUE(p.SHFirstCloseToday);
    EXPECT_TRUE(p.bF4HedgeDefault);
    EXPECT_TRUE(p.DlClickWithDrawShowMessageBox);
    EXPECT_TRUE(p.QuickDropNeedConfirm);
    EXPECT_FALSE(p.ConfirmEntrust);
    EXPECT_FALSE(p.bUseBigAmountBreakFunc);
    EXPECT_EQ(p.WithDrawAllType, 0);
    EXPECT_EQ(p.EntrustStyle, 1);
    EXPECT_EQ(p.EntrustOrder, QStringLiteral("合约|买卖|开平|价格|数量|"));
    EXPECT_EQ(p.AutoLockSeconds, 300);
    EXPECT_EQ(p.HoldFHeight, 145);
    EXPECT_EQ(p.ProfitColor, 255);
    EXPECT_EQ(p.LoseColor, 32768);
    EXPECT_EQ(p.QuoteRefreshMs, 500);
    EXPECT_EQ(p.Quotation.Close[0], QStringLiteral("15:00"));
    EXPECT_EQ(p.Quotation.Open[3], QStringLiteral("09:15"));
    EXPECT_EQ(p.Sounds.EntrustOKSound, QDir(programDir()).filePath(QStringLiteral("res/sound/委托成功.WAV")));
    EXPECT_FALSE(p.Sounds.UseSoundHint);
    EXPECT_TRUE(p.UsePriceLink);
    EXPECT_TRUE(p.Quotation.OpenSound.isEmpty());
    EXPECT_TRUE(p.Quotation.CloseSound.isEmpty());
}

TEST_F(PrefsFixture, PriceLinkSwitchAndMarketSoundFiles) {
    struct Case {
        const char* text;
        bool usePriceLink;
        QString openSound;  // expected; "@P/" stands for the program folder
        QString closeSound;
    };
    // Zero turns the price link off, any other number turns it on, and text leaves the default. A
    // relative sound path written with backslashes becomes a forward-slash path under the program
    // folder, a blank one stays empty, and an absolute one is kept as written.
    const Case cases[] = {
        {"[PriceLink]\r\nUsePriceLink=0\r\n", false, {}, {}},
        {"[PriceLink]\r\nUsePriceLink=2\r\n", true, {}, {}},
        {"[PriceLink]\r\nUsePriceLink=off\r\n", true, {}, {}},  // not a number: the default
        {"[Quotation]\r\nOpenSound=res\\sound\\open.wav\r\nCloseSound=  \r\n", true,
         QStringLiteral("@P/res/sound/open.wav"), {}},
        {"[Quotation]\r\nCloseSound=/srv/close.wav\r\n", true, {}, QStringLiteral("/srv/close.wav")},
    };
    // Expands the placeholder so expected paths follow wherever the temporary home was made; an
    // empty expectation stays empty.
    auto expand = [&](QString v) { return v.replace(QStringLiteral("@P/"), programDir() + QLatin1Char('/')); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeMyTrade(c.text);
        const TradePreferences p = load();
        EXPECT_EQ(p.UsePriceLink, c.usePriceLink);
        EXPECT_EQ(p.Quotation.OpenSound, expand(c.openSound));
        EXPECT_EQ(p.Quotation.CloseSound, expand(c.closeSound));
    }
}

// An empty user folder means no login yet: defaults come back and no file is created in the
// program folder.
TEST_F(PrefsFixture, BeforeLoginNothingIsReadOrWritten) {
    const TradePreferences p = LoadTradeConfig({QString(), programDir()});
    EXPECT_TRUE(p.UPDOWNTAB);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("MyTrade.ini"))));
}

TEST_F(PrefsFixture, ValuesAndClamps) {
    struct Case {
        const char* line;
        std::function<void(const TradePreferences&)> check;
    };
    // WithDrawAllType accepts 3 but sets 7, -1 and text back to 0. AutoLockTime is in minutes with
    // a floor of one, so 0 and 1 give 60 seconds and 2 gives 120. A flag turns off only on 0,
    // keeps its default for text, and turns on for any nonzero number.
    const Case cases[] = {
        {"WithDrawAllType=3", [](auto& p) { EXPECT_EQ(p.WithDrawAllType, 3); }},
        {"WithDrawAllType=abc", [](auto& p) { EXPECT_EQ(p.WithDrawAllType, 0); }},
        {"WithDrawAllType=7", [](auto& p) { EXPECT_EQ(p.WithDrawAllType, 0); }},
        {"WithDrawAllType=-1", [](auto& p) { EXPECT_EQ(p.WithDrawAllType, 0); }},
        {"AutoLockTime=0", [](auto& p) { EXPECT_EQ(p.AutoLockSeconds, 60); }},
        {"AutoLockTime=1", [](auto& p) { EXPECT_EQ(p.AutoLockSeconds, 60); }},
        {"AutoLockTime=2", [](auto& p) { EXPECT_EQ(p.AutoLockSeconds, 120); }},
        {"UPDOWNTAB=x", [](auto& p) { EXPECT_TRUE(p.UPDOWNTAB); }},
        {"UPDOWNTAB=0", [](auto& p) { EXPECT_FALSE(p.UPDOWNTAB); }},
        {"ConfirmEntrust=5", [](auto& p) { EXPECT_TRUE(p.ConfirmEntrust); }},
        {"FlashEntrustPrice=1", [](auto& p) { EXPECT_EQ(p.FlashEntrustPrice, 1); }},
    };
    for (const Case& c : cases) {
        // Each case rewrites the whole file, so lines from earlier cases do not carry over.
        writeMyTrade(QByteArray("[Param]\r\n") + c.line + "\r\n");
        SCOPED_TRACE(c.line);
        c.check(load());
    }
    // A flash time of 50 gives a 100 ms refresh instead of the default 500, and Style in its own
    // section sets EntrustStyle.
    writeMyTrade("[PriceLink]\r\nFlashShowTime=50\r\n[EntrustOrder]\r\nStyle=0\r\n");
    const TradePreferences p = load();
    EXPECT_EQ(p.QuoteRefreshMs, 100);
    EXPECT_EQ(p.EntrustStyle, 0);
}

// With both quick tables switched on, loading keeps QuickCode, turns QuickMode off both in the
// result and in the file, and still reads both tables.
TEST_F(PrefsFixture, BothQuickTablesOnSwitchesQuickProductsOffInTheFile) {
    writeMyTrade(QByteArray("[Param]\r\nUseQuickCode=1\r\nUseQuickMode=1\r\n[QuickCode]\r\nR=rb2605\r\n0=IF2606\r\n"
                            "[QuickMode]\r\nA=ag\r\n"));
    const TradePreferences p = load();
    EXPECT_TRUE(p.UseQuickCode);
    EXPECT_FALSE(p.UseQuickMode);
    // Keys map to table slots through QuickKeyIndex, and a lower-case letter finds the entry
    // written under its upper-case key. The digit 0 is slot 0 and the letter A is slot 10.
    EXPECT_EQ(p.QuickCode[std::size_t(QuickKeyIndex(QLatin1Char('r')))], QStringLiteral("rb2605"));
    EXPECT_EQ(p.QuickCode[0], QStringLiteral("IF2606"));
    EXPECT_EQ(p.QuickMode[10], QStringLiteral("ag"));
    IniFile ini(home.file(QStringLiteral("user/MyTrade.ini")));
    ini.reload();
    // A default of 9 proves the key was really written as 0 and is not just absent.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Param"), QStringLiteral("UseQuickMode"), 9), 0);
}

// A missing MyTrade.ini is made from Default.ini in the program folder, and its values are read.
// Sound paths in the written file are stored absolute, including default sounds the template did
// not list.
TEST_F(PrefsFixture, FirstUseCopiesDefaultIniAndMakesSoundsAbsolute) {
    home.write(QStringLiteral("Default.ini"),
               QByteArray("[Param]\r\nConfirmEntrust=1\r\nRealBackSound=res\\sound\\trade.wav\r\n"));
    QDir().mkpath(userDir());
    const TradePreferences p = load();
    EXPECT_TRUE(p.ConfirmEntrust);
    EXPECT_EQ(p.Sounds.RealBackSound, QDir(programDir()).filePath(QStringLiteral("res/sound/trade.wav")));
    IniFile ini(home.file(QStringLiteral("user/MyTrade.ini")));
    ini.reload();
    EXPECT_EQ(ini.readString(QStringLiteral("Param"), QStringLiteral("EntrustOKSound")),
              QDir(programDir()).filePath(QStringLiteral("res/sound/委托成功.WAV")));
    // An existing MyTrade.ini is never replaced by the template.
    writeMyTrade("[Param]\r\nConfirmEntrust=0\r\n");
    EXPECT_FALSE(load().ConfirmEntrust);
}

TEST_F(PrefsFixture, WindowKeysRoundTripAndEnglishFieldNamesAreStoredInChinese) {
    QDir().mkpath(userDir());
    TradePreferences p;
    p.ConfirmEntrust = true;
    p.WithDrawAllType = 2;
    p.AutoLockMinutes = 0;
    p.EntrustOrder = QStringLiteral("Price|Contract|B/S|O/C|Quantity|");
    p.EntrustStyle = 0;
    p.UpdateTimeInterval = 3;
    IniFile ini(home.file(QStringLiteral("user/MyTrade.ini")));
    // English field names are saved as their Chinese equivalents, so the order read back keeps the
    // same positions but in Chinese text.
    WriteWindowPreferences(ini, p, true);
    const TradePreferences back = load();
    EXPECT_TRUE(back.ConfirmEntrust);
    EXPECT_EQ(back.WithDrawAllType, 2);
    EXPECT_EQ(back.AutoLockMinutes, 1);  // 0 is stored as 1
    EXPECT_EQ(back.EntrustOrder, QStringLiteral("价格|合约|买卖|开平|数量|"));
    EXPECT_EQ(back.EntrustStyle, 0);
    EXPECT_EQ(back.UpdateTimeInterval, 3);
}

TEST(EntrustFieldOrderTest, PriceFirstAndMisspeltNames) {
    // Each slot gives the 1-based position of a field counted from the default order contract,
    // side, open/close, price, volume; putting price first gives 4,1,2,3,5. A misspelt or
    // duplicated name, or an empty text, falls back to 1 to 5.
    EXPECT_EQ(EntrustFieldOrder(QStringLiteral("价格|合约|买卖|开平|数量|")), (std::array<int, 5>{4, 1, 2, 3, 5}));
    EXPECT_EQ(EntrustFieldOrder(QStringLiteral("价钱|合约|买卖|开平|数量|")), (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(EntrustFieldOrder(QStringLiteral("合约|合约|买卖|开平|数量|")), (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(EntrustFieldOrder(QString()), (std::array<int, 5>{1, 2, 3, 4, 5}));
}

// Only fields that differ between before and after are audited, and the return value is the number
// written. Each audit value is the timestamp, then the field's Chinese label, then its new state.
TEST_F(PrefsFixture, OneChangedConfirmationWritesExactlyOneAuditValue) {
    QDir().mkpath(userDir());
    TradePreferences before, after;
    after.ConfirmEntrust = true;
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 11, 12));
    EXPECT_EQ(WriteCheckChange(userDir(), before, after, now), 1);
    IniFile ini(home.file(QStringLiteral("user/CheckChange.ini")));
    ini.reload();
    EXPECT_EQ(ini.keys(QStringLiteral("Param")).size(), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("Param"), QStringLiteral("ConfirmEntrust")),
              QStringLiteral("20260302 10:11:12下单前再次确认:开启"));
    // Equal preferences write nothing and return 0.
    EXPECT_EQ(WriteCheckChange(userDir(), after, after, now), 0);
}

TEST_F(PrefsFixture, OptionColoursFallBackWhenUnreadable) {
    // The colour given as text falls back to its default, and iDefault reads 0 as false. Saving
    // and then loading carries a changed colour through.
    home.write(QStringLiteral("user/FutuOptColorSetConfig.ini"),
               "[OpColor]\r\niDefault=0\r\niOptionActual0=abc\r\niOptionActual1=$000000FF\r\n");
    const OptionColors c = LoadOptionColors(userDir());
    EXPECT_FALSE(c.iDefault);
    EXPECT_EQ(c.OutOfMoney, 65408);
    EXPECT_EQ(c.AtTheMoney, 255);
    EXPECT_EQ(c.InTheMoney, 16744703);
    OptionColors saved = c;
    saved.InTheMoney = 42;
    ASSERT_TRUE(SaveOptionColors(userDir(), saved));
    EXPECT_EQ(LoadOptionColors(userDir()).InTheMoney, 42);
}

#include "orders/EntrustConfigCommit.h"

TEST_F(PrefsFixture, CommitChecksTheIntervalAndAsksAboutConfirmations) {
    QDir().mkpath(userDir());
    // The request holds the user folder, the original and edited preferences, the follow interval
    // text, a flag and the commit time.
    CommitRequest req{userDir(), TradePreferences{}, TradePreferences{}, QString(), false,
                      QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    int asked = 0;
    auto yes = [&](const QString&) { return ++asked, true; };
    auto no = [&](const QString&) { return ++asked, false; };
    // An empty follow interval is refused before any question is asked, so asked stays 0 here.
    EXPECT_EQ(CommitEntrustConfig(req, yes), CommitResult::IntervalMissing);
    req.followInterval = QStringLiteral("2");
    req.edited.QuickDropNeedConfirm = false;
    // Turning off a confirmation makes the commit ask. Declining leaves both the preferences file
    // and the audit file unwritten.
    EXPECT_EQ(CommitEntrustConfig(req, no), CommitResult::Declined);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("user/MyTrade.ini"))));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("user/CheckChange.ini"))));
    // Accepting saves the interval and the setting and writes the audit line. asked is 2 because
    // each of the last two commits asked once.
    EXPECT_EQ(CommitEntrustConfig(req, yes), CommitResult::Saved);
    EXPECT_EQ(asked, 2);
    const TradePreferences back = load();
    EXPECT_FALSE(back.QuickDropNeedConfirm);
    EXPECT_EQ(back.UpdateTimeInterval, 2);
    IniFile audit(home.file(QStringLiteral("user/CheckChange.ini")));
    audit.reload();
    EXPECT_EQ(audit.readString(QStringLiteral("Param"), QStringLiteral("QuickDropNeedConfirm")),
              QStringLiteral("20260302 09:00:00快捷平仓需确认修改:关闭"));
}

// Only two-digit hours 00 to 23 and two-digit minutes 00 to 59 pass, with surrounding spaces
// trimmed; anything else gives an empty text.
TEST(TimeEditTest, HoursAndMinutes) {
    EXPECT_EQ(NormaliseTimeEdit(QStringLiteral(" 15:30 ")), QStringLiteral("15:30"));
    EXPECT_TRUE(NormaliseTimeEdit(QStringLiteral("24:00")).isEmpty());
    EXPECT_TRUE(NormaliseTimeEdit(QStringLiteral("9:30")).isEmpty());
    EXPECT_TRUE(NormaliseTimeEdit(QStringLiteral("09:60")).isEmpty());
    EXPECT_TRUE(NormaliseTimeEdit(QStringLiteral("ab:cd")).isEmpty());
}
