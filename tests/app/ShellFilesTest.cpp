/*
 * Checks a few small helpers of the shell. One reads the order channel code from EntrustWay.ini
 * through a descrambler. One stores and reads maximised window geometry in a MyTrade.ini. One
 * fills the three security records from a trade site and a market-data site. The descrambler is
 * passed in as an ITextUnscrambler, so most cases use a fixed table, and the last test scrambles
 * with TToolKit and reads the value back through ToolkitUnscrambler.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "app/OrderChannel.h"
#include "app/SafeLevel.h"
#include "app/WindowGeometry.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "support/TempHome.h"

namespace pravex::app {
namespace {

// Stands in for the toolkit's descrambler: a fixed table of stored texts.
struct TableUnscrambler final : ITextUnscrambler {
    QMap<QString, QString> table;
    QString UnscrambleText(const QString& s) const override { return table.value(s, QStringLiteral("??")); }
};

TEST(OrderChannel, DefaultUnlessExactlyOneCharacter) {
    test::TempHome home;
    TableUnscrambler unscrambler;
    unscrambler.table = {{"AAAB", "5"}, {"AAAC", "57"}, {"AAAD", ""}, {"AAAE", " "}};
    const QString path = home.file("EntrustWay.ini");
    EXPECT_EQ(ReadOrderChannelCode(path, &unscrambler), '7') << "no file";

    struct Case {
        const char* stored;
        char code;
    } cases[] = {{"AAAB", '5'}, {"AAAC", '7'}, {"AAAD", '7'}, {"AAAE", '7'}, {"ZZZZ", '7'}};
    // One character is taken as the code, so "AAAB" gives '5'. "57", an empty text, a single blank
    // and the unknown "ZZZZ" all give the default '7'. A missing file, a null descrambler and a
    // Type key outside [EntrustWay] give '7' as well.
    for (const Case& c : cases) {
        home.write("EntrustWay.ini", QByteArray("[EntrustWay]\r\nType=") + c.stored + "\r\n");
        EXPECT_EQ(ReadOrderChannelCode(path, &unscrambler), c.code) << c.stored;
    }
    home.write("EntrustWay.ini", "[EntrustWay]\r\nType=AAAB\r\n");
    EXPECT_EQ(ReadOrderChannelCode(path, nullptr), '7') << "without a descrambler";
    home.write("EntrustWay.ini", "[Other]\r\nType=AAAB\r\n");
    EXPECT_EQ(ReadOrderChannelCode(path, &unscrambler), '7') << "wrong section";
}

TEST(WindowGeometry, MaximisingStoresTopAsMainXAndLeftAsMainY) {
    test::TempHome home;
    IniFile ini(home.file("8001/MyTrade.ini"));
    // The rectangle's left is 30 and its top is 120, yet the file gets MainX=120 and MainY=30.
    // ReadMainGeometry swaps them back, so top and left return in place together with the size and
    // a priceHeight of 260. The 8001 subfolder is created by the store.
    ASSERT_TRUE(StoreMaximizedGeometry(ini, QRect(QPoint(30, 120), QSize(1024, 700)), 260));  // left 30, top 120
    const QString text = QString::fromLatin1(home.read("8001/MyTrade.ini"));
    EXPECT_TRUE(text.contains("MainX=120")) << text.toStdString();
    EXPECT_TRUE(text.contains("MainY=30")) << text.toStdString();
    IniFile again(home.file("8001/MyTrade.ini"));
    const MainGeometry g = ReadMainGeometry(again);
    EXPECT_TRUE(g.maximized);
    EXPECT_EQ(g.top, 120);
    EXPECT_EQ(g.left, 30);
    EXPECT_EQ(g.height, 700);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.priceHeight, 260);
}

// Builds a site with a fixed CA file and certificate store, so that each case varies only the
// mode, the certificate kind and the site option.
SiteSecurity site(const char* mode, const char* kind, char option) {
    SiteSecurity s;
    s.SafeMode = mode;
    s.SafeString2 = "ca.pem";
    s.CertKind = kind;
    s.CertStore = "store";
    s.SiteOption = option;
    return s;
}

TEST(SafeLevel, FillsThreeRecordsAndKeepsThePin) {
    SafeLevelSet records;
    setField(records.Trade.CertPin, u"123456");
    SiteSecurity md = site("", "", 0);
    md.CertStore = "md-store";
    // The 20-character account is cut to 16 in the trade record, and the PIN set beforehand
    // survives. The market-data record takes its store from the second site. The condition record
    // copies the trade mode but not the trade site option.
    InitSafeLevelInfo(records, "80012345678901234567", "pw", site("ssl", "rsa", 'A'), md);
    EXPECT_EQ(getField(records.Trade.Account).toStdString(), "8001234567890123");  // 16 characters
    EXPECT_EQ(getField(records.Trade.CertPin).toStdString(), "123456");
    EXPECT_EQ(getField(records.Trade.SafeMode).toStdString(), "ssl");
    EXPECT_EQ(records.Trade.SiteOption, 'A');
    EXPECT_EQ(records.Trade.Enabled, 1);
    EXPECT_EQ(getField(records.Md.CertStore).toStdString(), "md-store");
    EXPECT_EQ(records.Md.Enabled, 1);
    EXPECT_EQ(getField(records.Condition.SafeMode).toStdString(), "ssl");
    EXPECT_EQ(records.Condition.SiteOption, 0);
}

TEST(SafeLevel, NationalCipherCertificateLeavesTheConditionChannelPlain) {
    struct Case {
        const char* mode;
        const char* kind;
        const char* conditionMode;
    } cases[] = {{"ssl", "gergmssl", ""}, {"ssl", "xasjgmssl", ""}, {"ssl", "rsa", "ssl"}, {"tcp", "gergmssl", "tcp"}};
    for (const Case& c : cases) {
        SafeLevelSet records;
        // With mode "ssl", the kinds "gergmssl" and "xasjgmssl" leave the condition mode empty,
        // while "rsa" copies it. With "tcp" the mode is copied whatever the kind, and the trade
        // record keeps the site's mode in every case.
        InitSafeLevelInfo(records, "8001", "pw", site(c.mode, c.kind, 'B'), site("", "", 0));
        EXPECT_EQ(getField(records.Condition.SafeMode).toStdString(), c.conditionMode) << c.kind;
        EXPECT_EQ(getField(records.Trade.SafeMode).toStdString(), c.mode);
    }
}

}  // namespace
}  // namespace pravex::app

#include "app/ui/ToolkitUnscrambler.h"

namespace pravex::app {
namespace {

TEST(OrderChannel, ReadsWhatTheToolkitScrambled) {
    test::TempHome home;
    ToolkitUnscrambler unscrambler;
    struct Case {
        const char* plain;
        char code;
    } cases[] = {{"5", '5'}, {"A", 'A'}, {"57", '7'}};
    for (const Case& c : cases) {
        // The stored value comes from TToolKit::ScrambleText, so this test passes only if the
        // scrambler and ToolkitUnscrambler agree. "A" shows that a letter is taken as a code, and
        // "57" falls back to '7'.
        const QString stored = TToolKit::ScrambleText(QString::fromLatin1(c.plain));
        home.write("EntrustWay.ini", "[EntrustWay]\r\nType=" + stored.toLatin1() + "\r\n");
        EXPECT_EQ(ReadOrderChannelCode(home.file("EntrustWay.ini"), &unscrambler), c.code) << c.plain;
    }
}

}  // namespace
}  // namespace pravex::app
