// Values handed to the main window after login: the upgrade tip, the
// "CommFiled" flags, the transfer hint and the menu switches.
#include "ConfigFixture.h"
#include "config/VersionTip.h"

namespace pravex::test {
namespace {

TEST(VersionTip, ComparesAllFourNumbers) {
    struct Case {
        const char* stored;
        const char* program;
        bool due;
    };
    const Case cases[] = {
        {"6.1.3.230", "6.1.3.231", true},
        {"6.1.3.230", "6.1.3.230", false},
        {"6.1.3.230", "6.1.3.229", false},
        {"6.1.3.230", "6.1.4.1", true},  // newer minor release, lower build number
        {"6.1.3.230", "7.0.0.0", true},
        {"6.1.3.230", "6.0.9.999", false},
        {"6.1.3.230", "0.1.0.1", false},
        {"garbage", "0.1.0.1", true},
        {"", "1.0.0.0", true},
        {"1.2", "1.2.0.0", false},  // missing parts count as 0, as everywhere versions are compared
        {"1.2", "1.2.0.1", true},
        {"1.2.3.4", "1.2.3.x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upgradeTipDue(c.stored, c.program), c.due) << c.stored << " vs " << c.program;
}

TEST(VersionTip, ParsesDottedNumbers) {
    EXPECT_EQ(parseVersion("6.1.3.230"), (std::array<int, 4>{6, 1, 3, 230}));
    // Blanks around the text are ignored, and both a non-numeric part and a part absent from the
    // text come back as -1.
    EXPECT_EQ(parseVersion(" 1.x.3 "), (std::array<int, 4>{1, -1, 3, -1}));
}

TEST(BailAndFareMenus, TableOfValues) {
    using V = MenuVisibility;
    struct Case {
        const char* value;
        V fee;
        V margin;
    };
    // Only "1" shows both menus; "2" hides the fee query and leaves margin info as it is, "3" does
    // the reverse, and any other value, empty included, hides both.
    const Case cases[] = {{"0", V::Hidden, V::Hidden},    {"1", V::Shown, V::Shown},  {"2", V::Hidden, V::Unchanged},
                          {"3", V::Unchanged, V::Hidden}, {"4", V::Hidden, V::Hidden}, {"", V::Hidden, V::Hidden}};
    for (const auto& c : cases) {
        const auto m = bailAndFareMenus(c.value);
        EXPECT_EQ(m.FeeQuery, c.fee) << c.value;
        EXPECT_EQ(m.MarginInfo, c.margin) << c.value;
    }
}

class MainFormConfigTest : public ConfigFixture {};

TEST_F(MainFormConfigTest, DefaultsWithEmptyFile) {
    auto cfg = load();
    // With no LastTipVer key in the file no tip is shown and the key is not created; the statement
    // query mode falls back to 2.
    const MainFormConfig m = cfg->LoadMainFormConfig("6.1.3.230");
    EXPECT_EQ(m.StatementQueryMode, 2);
    EXPECT_FALSE(m.CommFlagsSet);
    EXPECT_FALSE(m.TransferHint.has_value());
    EXPECT_FALSE(m.ShowUpgradeTip);
    EXPECT_FALSE(m.PriceHeightNoLimit);
    EXPECT_FALSE(m.ShowComplaints);
    EXPECT_FALSE(m.NoHintBeforeOut);
    EXPECT_FALSE(client().valueExists("Param", "LastTipVer"));
}

TEST_F(MainFormConfigTest, TipIsShownOncePerNewVersion) {
    writeGbk("Client.ini", "[Param]\nLastTipVer=6.1.3.230\n");
    auto cfg = load();
    EXPECT_TRUE(cfg->LoadMainFormConfig("6.1.3.231").ShowUpgradeTip);
    // Showing the tip stores the program version as LastTipVer, so a second call with the same
    // version finds nothing newer.
    EXPECT_EQ(client().readString("Param", "LastTipVer"), "6.1.3.231");
    EXPECT_FALSE(cfg->LoadMainFormConfig("6.1.3.231").ShowUpgradeTip);
}

TEST_F(MainFormConfigTest, ReadsTheWindowValues) {
    writeGbk("Client.ini", QString::fromUtf8("[Param]\nCommFiled=SCRAMBLED\n转帐提示信息=第一行^第二行\nMoveHint=滚动\n"
                                             "[MonthBill]\nQueryType=0\n[CFMMC]\nAutoLogin=1\n"
                                             "[Common]\nPriceHeightNoLimit=1\n"
                                             "[投诉与建议]\nComplaints&Suggestions=mailto:x\n"
                                             "[other]\nbNoHintBeforOut=1\n"));
    ConfigOptions opts;
    QString seen;
    opts.unscramble = [&seen](const QString& s) {
        seen = s;
        return QStringLiteral("1011");
    };
    auto cfg = load(opts);
    // The flags come from this member, not from the file's CommFiled key; the unscramble hook
    // receives it, and its "1011" result sets flag i from character i.
    cfg->CommFiled = "SCRAMBLED";  // as the site sent it
    const MainFormConfig m = cfg->LoadMainFormConfig("0.1.0.1");
    EXPECT_EQ(seen, "SCRAMBLED");
    EXPECT_TRUE(m.CommFlagsSet);
    EXPECT_EQ(m.CommFlags, (std::array<bool, 4>{true, false, true, true}));
    // The word packs one flag per byte with flag 0 lowest: {1,0,1,1} gives bytes 01, 00, 01, 01
    // from low to high, which reads as 0x01010001.
    EXPECT_EQ(m.CommFlagWord, 0x01010001u);
    ASSERT_TRUE(m.TransferHint.has_value());
    // A ^ in the stored transfer hint becomes a line break.
    EXPECT_EQ(*m.TransferHint, QString::fromUtf8("第一行\n第二行"));
    EXPECT_EQ(m.MoveHint, QString::fromUtf8("滚动"));
    EXPECT_EQ(m.StatementQueryMode, 0);
    EXPECT_TRUE(m.AutoLogin);
    EXPECT_TRUE(m.PriceHeightNoLimit);
    EXPECT_TRUE(m.ShowComplaints);
    EXPECT_EQ(m.Complaints, "mailto:x");
    EXPECT_TRUE(m.NoHintBeforeOut);
}

TEST_F(MainFormConfigTest, FlagsNeedTheSiteValueAndShortTextsLeaveFlagsOff) {
    writeGbk("Client.ini", "[Param]\nCommFiled=X\n");
    ConfigOptions opts;
    opts.unscramble = [](const QString&) { return QStringLiteral("1"); };
    auto cfg = load(opts);
    // Before the member is set, the file's CommFiled value alone leaves the flags unset.
    EXPECT_FALSE(cfg->LoadMainFormConfig("0.1.0.1").CommFlagsSet);  // the site sent nothing
    cfg->CommFiled = "X";
    const auto m = cfg->LoadMainFormConfig("0.1.0.1");
    // The one-character text "1" sets only flag 0, and the positions it does not reach stay off,
    // so the word is 1.
    EXPECT_EQ(m.CommFlags, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(m.CommFlagWord, 1u);
}

TEST_F(MainFormConfigTest, BlankTransferHintKeepsTheRemarkBox) {
    writeGbk("Client.ini", QString::fromUtf8("[Param]\n转帐提示信息=   \n"));
    // A hint made only of blanks gives no value at all, the same as a missing key.
    EXPECT_FALSE(load()->LoadMainFormConfig("0.1.0.1").TransferHint.has_value());
}

TEST_F(MainFormConfigTest, AdministratorWarningOnlyWhenAskedFor) {
    auto cfg = load();
    EXPECT_FALSE(cfg->NeedsAdministratorWarning());
    cfg->bAdministratorPrompt = "1";
    // Once the prompt is "1", the warning depends on whether the process lacks administrator
    // rights, so this expectation holds on either kind of account.
    EXPECT_EQ(cfg->NeedsAdministratorWarning(), !TLoadIniFile_Impl::IsAdministrator());
}

}  // namespace
}  // namespace pravex::test
