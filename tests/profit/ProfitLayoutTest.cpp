// RealPL.ini, the slots' scrolling and the configuration window's "确定" rules.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "profit/ProfitLayout.h"

using namespace pravex::profit;

TEST(ProfitLayout, MissingFileGivesTheTablesDefaultsAndSavedLayoutReadsBack) {
    QTemporaryDir dir;
    // The temporary folder holds no layout file yet, so this load has to fall back on the built-in
    // defaults.
    const QString path = dir.filePath(QLatin1String(kLayoutFile));
    const BarLayout defaults = LoadBarLayout(path);
    EXPECT_EQ(defaults.width, 150);
    EXPECT_EQ(defaults.height, 40);
    EXPECT_EQ(defaults.ShownInOrder(),
              (std::vector<int>{IniRight, CurRight, EnableMoney, CloseFloatPL, HoldFloatPL, TotalFloatPL, HoldMargin, ClientRisk}));
    EXPECT_EQ(defaults.figures[ClientRisk].colours[2], kRed);

    // The shown list gives the order, so MarketRisk takes the first slot and CurRight the second;
    // the width and height arrive as text, as the configuration window passes them.
    const ConfigOutcome changed = ApplyConfig(defaults, {MarketRisk, CurRight}, QStringLiteral("120"), QStringLiteral("50"));
    ASSERT_TRUE(changed.ok);
    BarLayout saved = changed.layout;
    // The colour is changed after ApplyConfig so the read-back checks that colours are saved too,
    // not only slots and sizes.
    saved.figures[MarketRisk].colours[0] = 0x123456;
    ASSERT_TRUE(SaveBarLayout(path, saved));
    const BarLayout read = LoadBarLayout(path);
    EXPECT_EQ(read.ShownInOrder(), (std::vector<int>{MarketRisk, CurRight}));
    EXPECT_EQ(read.width, 120);
    EXPECT_EQ(read.height, 50);
    EXPECT_EQ(read.figures[MarketRisk].colours[0], 0x123456);
    // A figure left out of the shown list reads back hidden and with slot -1.
    EXPECT_FALSE(read.figures[IniRight].show);
    EXPECT_EQ(read.figures[IniRight].slot, -1);
}

// Width 100–200 and height 40–60 are accepted at both limits, one step past either is refused with
// its message, and empty or non-numeric text keeps the defaults 150 × 40.
TEST(ProfitLayout, ConfigurationSizesAreCheckedAtTheirLimits) {
    struct Case {
        const char *width, *height;
        bool ok;
        const char* error;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {"100", "40", true, nullptr, 100, 40},   {"200", "60", true, nullptr, 200, 60},
        {"99", "40", false, "宽度应在100-200之间！", 0, 0}, {"201", "40", false, "宽度应在100-200之间！", 0, 0},
        {"150", "39", false, "高度应在40-60之间！", 0, 0},  {"150", "61", false, "高度应在40-60之间！", 0, 0},
        {"", "", true, nullptr, 150, 40},        {"abc", "x", true, nullptr, 150, 40},
    };
    for (const Case& c : cases) {
        const ConfigOutcome o = ApplyConfig(BarLayout::Defaults(), {CurRight}, QString::fromLatin1(c.width),
                                            QString::fromLatin1(c.height));
        EXPECT_EQ(o.ok, c.ok) << c.width << "x" << c.height;
        // On a refused size only the message is checked; the expected sizes of 0 are never
        // compared.
        if (!c.ok) {
            EXPECT_STREQ(o.error, c.error);
            continue;
        }
        EXPECT_EQ(o.layout.width, c.expectedWidth);
        EXPECT_EQ(o.layout.height, c.expectedHeight);
    }
}

TEST(ProfitLayout, ScrollingStopsAtBothEnds) {
    const BarLayout l = BarLayout::Defaults();  // 8 figures of 150 pixels
    // 600 pixels fit 600 div 149 = 4 slots: the offset goes down to 4 − 8 = −4.
    int offset = 0;
    // Ten steps right are more than needed, so the offset must stop at -4 rather than keep
    // falling.
    for (int i = 0; i < 10; ++i) offset = ScrollRight(offset, 600, l);
    EXPECT_EQ(offset, -4);
    // Ten steps left from -4 must stop at 0.
    for (int i = 0; i < 10; ++i) offset = ScrollLeft(offset);
    EXPECT_EQ(offset, 0);
    // Everything fits: no scrolling at all.
    EXPECT_EQ(ScrollRight(0, 1400, l), 0);
}
