// The account folder and the MyTrade.ini values kept by the configuration.
#include <QFileInfo>
#include <QtEndian>

#include "ConfigFixture.h"

namespace pravex::test {
namespace {

class MyTradeTest : public ConfigFixture {};

// Without CreateUserDir there is no MyTrade.ini path. Writes are dropped, reads give the caller's
// default, and the home folder still holds only Client.ini and UserInfo.ini.
TEST_F(MyTradeTest, NothingIsWrittenBeforeLogin) {
    auto cfg = load();
    cfg->WriteTradeString("Param", "x", "1");
    cfg->WriteTradeInteger("Param", "y", 2);
    cfg->WriteTradeBool("Param", "z", true);
    EXPECT_EQ(cfg->ReadTradeInteger("Param", "y", 7), 7);
    EXPECT_TRUE(cfg->myTradeIniPath().isEmpty());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              (QStringList{"Client.ini", "UserInfo.ini"}));
    // The bill report needs the account folder too, so it returns no path.
    EXPECT_FALSE(cfg->ShowBillReport("text", {}).has_value());
}

TEST_F(MyTradeTest, AccountFolderIsCreatedWithItsSubfolders) {
    auto cfg = load();
    // Blanks around the account are trimmed before the folder is named, and the Log and style
    // subfolders are made along with it.
    const QString dir = cfg->CreateUserDir(" 880001 ");
    EXPECT_EQ(dir, home.file("880001"));
    EXPECT_TRUE(QFileInfo(dir + "/Log").isDir());
    EXPECT_TRUE(QFileInfo(dir + "/style").isDir());
    EXPECT_EQ(cfg->UserDir, dir);
    cfg->WriteTradeInteger("Param", "y", 2);
    // Section and key are matched without regard to case.
    EXPECT_EQ(cfg->ReadTradeInteger("param", "Y", 0), 2);
    cfg->WriteTradeBool("Param", "b", true);
    cfg->WriteTradeString("Param", "s", QString::fromUtf8("中文"));
    EXPECT_EQ(IniFile(dir + "/MyTrade.ini").readString("Param", "s"), QString::fromUtf8("中文"));
    // The file is written in GBK, so its raw bytes hold the GBK form of the text.
    EXPECT_TRUE(home.read("880001/MyTrade.ini").contains(toGbk(u"中文")));
}

TEST_F(MyTradeTest, AccountsThatCannotNameAFolderAreRefused) {
    auto cfg = load();
    // Empty text, path parts, separators, 17 characters, non-ASCII letters and blanks are each
    // refused with an exception. A refused call leaves UserDir empty.
    for (const char* bad : {"", "../etc", "a/b", "12345678901234567", "中文", "a b"})
        EXPECT_THROW(cfg->CreateUserDir(QString::fromUtf8(bad)), std::runtime_error) << bad;
    EXPECT_TRUE(cfg->UserDir.isEmpty());
}

TEST_F(MyTradeTest, StatusColoursDefaultsAndStoredValues) {
    auto cfg = load();
    const StatusColors defaults = cfg->EntrustStatusColors;
    EXPECT_EQ(defaults[1], 0xFF0000);
    EXPECT_EQ(defaults[2], 0x800080);
    EXPECT_EQ(defaults[3], 0x8000);
    EXPECT_EQ(defaults[7], 255);
    EXPECT_EQ(defaults[9], 0x8000);
    cfg->CreateUserDir("880001");
    cfg->LoadEntrustStatusColor();  // no MyTrade.ini yet: defaults stay
    EXPECT_EQ(cfg->EntrustStatusColors, defaults);

    // The keys map to slots: ColorWithDrawAbolish to 0, ColorNotReport to 1, ColorCheckError to 16
    // and colorcancel to 7, matched without case. clRed parses to 0xFF because these colour values
    // keep red in the lowest byte.
    writeGbk("880001/MyTrade.ini", "[EntrustStatusColor]\nColorWithDrawAbolish=$000000FF\nColorNotReport=clRed\n"
                                   "ColorCheckError=12345\ncolorcancel=not a colour\n"
                                   "[HoldProfitLose]\nProfit=$00FF0000\n"
                                   "[Param]\nsPromptInfo=F3;202601|F1;202602\nsShowHintMsg=0\nCurrentTradeDate=20260105\n"
                                   "CheckHedge=1\nBankVisible=1\nFundVisible=1\n");
    cfg->LoadEntrustStatusColor();
    EXPECT_EQ(cfg->EntrustStatusColors[0], 0xFF);
    EXPECT_EQ(cfg->EntrustStatusColors[1], 0xFF);
    EXPECT_EQ(cfg->EntrustStatusColors[16], 12345);
    // "not a colour" cannot be parsed, so slot 7 keeps its default of 255.
    EXPECT_EQ(cfg->EntrustStatusColors[7], 255);  // unreadable: default
    EXPECT_EQ(cfg->EntrustStatusColors[3], 0x8000);

    cfg->LoadTradeDisplayValues();
    EXPECT_EQ(cfg->HoldProfitColor, 0xFF0000);
    // Profit comes from the file; Lose is absent and keeps its default of 32768, which is 0x8000.
    EXPECT_EQ(cfg->HoldLoseColor, 32768);
    EXPECT_EQ(cfg->sPromptInfo, "F3;202601|F1;202602");
    EXPECT_FALSE(cfg->sShowHintMsg);
    EXPECT_EQ(cfg->CurrentTradeDate, "20260105");
    EXPECT_TRUE(cfg->CheckHedge);
    EXPECT_TRUE(cfg->BankVisible);
    EXPECT_TRUE(cfg->FundVisible);
}

TEST_F(MyTradeTest, StatusColoursGoToTheBatchOrderPluginAsOneBlockInOrder) {
    auto cfg = load();
    // Each slot gets a distinct value, 0x100 plus its index, so the order within the block can be
    // checked.
    for (int i = 0; i < kStatusColorCount; ++i) cfg->EntrustStatusColors[std::size_t(i)] = 0x100 + i;
    QString plugin;
    int code = 0;
    QByteArray block;
    cfg->SendStatusColorToBatchOrder([&](const QString& p, int c, const QByteArray& b) {
        plugin = p;
        code = c;
        block = b;
    });
    EXPECT_EQ(plugin, "c_batchorder.dll");
    EXPECT_EQ(code, 14);
    // The plugin receives all 17 colours as 4-byte little-endian integers in slot order, 68 bytes
    // in a single call.
    ASSERT_EQ(block.size(), 17 * 4);
    for (int i = 0; i < kStatusColorCount; ++i)
        EXPECT_EQ(qFromLittleEndian<qint32>(block.constData() + i * 4), 0x100 + i);
}

TEST(ColorValues, ParsesIniColourForms) {
    EXPECT_EQ(parseColor("$00FF0000", 1), 0xFF0000);
    EXPECT_EQ(parseColor("0x8000", 1), 0x8000);
    EXPECT_EQ(parseColor("255", 1), 255);
    EXPECT_EQ(parseColor("clBlue", 1), 0xFF0000);
    EXPECT_EQ(parseColor("CLGREEN", 1), 0x8000);
    // Negative values are passed through unchanged.
    EXPECT_EQ(parseColor("-16777201", 1), -16777201);  // system colours stay as stored
    // Empty text, bad hex after $ and unknown cl names all return the given default.
    EXPECT_EQ(parseColor("", 7), 7);
    EXPECT_EQ(parseColor("$zz", 7), 7);
    EXPECT_EQ(parseColor("clNoSuch", 7), 7);
}

TEST_F(MyTradeTest, BillReportIsWrittenTranslatedInGbk) {
    auto cfg = load();
    cfg->CreateUserDir("880001");
    const auto path = cfg->ShowBillReport(QString::fromUtf8("结算单\r\n权益"),
                                          [](const QString& t) { return QString(t).replace("权益", "Equity"); });
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, home.file("880001/bill.prn"));
    // The translation hook runs before the GBK encoding, and the CRLF of the input is kept.
    EXPECT_EQ(home.read("880001/bill.prn"), toGbk(QString::fromUtf8("结算单\r\nEquity")));
}

}  // namespace
}  // namespace pravex::test
