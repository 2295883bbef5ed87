// The mini order window's place: the stored corner is kept only on a screen
// that is there, and MyTrade.ini's MiniX/MiniY pairing survives a round trip.
#include <gtest/gtest.h>

#include "app/MiniWindowPlacement.h"
#include "base/IniFile.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::app;

// A stored position is {top, left}, so {100, 200} places the window at x 200, y 100, and only {0,
// 0} counts as never stored. Only the corner has to fall on a screen: the last-pixel row passes
// even though the 300 by 400 window runs off it. When the corner is on no screen, the window is
// centred in the primary area.
TEST(MiniWindowPlacement, StoredCornerOnlyOnAScreenThatIsThere) {
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QRect above(0, -900, 1600, 900);  // a monitor placed above the primary one
    const QRect primaryArea(0, 28, 1920, 1052);  // minus a top panel
    const QSize size(300, 400);
    // Worked: in QRect's integer maths the primary area's centre is (959, 553), so centred is
    // (809, 353).
    const QPoint centred(primaryArea.center().x() - 150, primaryArea.center().y() - 200);
    struct Case {
        const char* what;
        MiniPosition stored;
        QList<QRect> screens;
        QPoint expected;
    };
    const Case cases[] = {
        {"never stored", {0, 0}, {left}, centred},
        {"on the primary screen", {100, 200}, {left}, {200, 100}},
        {"top only", {300, 0}, {left}, {0, 300}},
        {"left only", {0, 500}, {left}, {500, 0}},
        {"on the second screen", {50, 2000}, {left, right}, {2000, 50}},
        {"second screen removed", {50, 2000}, {left}, centred},
        {"below the screen", {1200, 100}, {left}, centred},
        {"beyond a smaller second screen", {1100, 2000}, {left, right}, centred},
        {"negative, on a screen above", {-500, 100}, {left, above}, {100, -500}},
        {"negative, that screen removed", {-500, 100}, {left}, centred},
        {"no screens at all", {100, 200}, {}, centred},
        {"last pixel of the screen", {1079, 1919}, {left}, {1919, 1079}},
        {"one past it", {1080, 1919}, {left}, centred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceMiniWindow(c.stored, size, c.screens, primaryArea), c.expected);
    }
}

// With no MiniX or MiniY keys the read gives {0, 0}. Storing writes MiniX as the top and MiniY as
// the left and leaves the section's other keys alone.
TEST(MiniWindowPlacement, MiniXHoldsTheTopAndMiniYTheLeft) {
    test::TempHome home;
    home.write(QStringLiteral("8001/MyTrade.ini"), "[Position]\nMainX=5\nMainY=6\n");
    IniFile ini(home.file(QStringLiteral("8001/MyTrade.ini")));
    EXPECT_EQ(ReadMiniPosition(ini), (MiniPosition{0, 0}));
    EXPECT_FALSE(ReadMiniPosition(ini).stored());
    ASSERT_TRUE(StoreMiniPosition(ini, MiniPosition{120, 340}));
    // A fresh IniFile rereads the file, which shows the store reached disk.
    const IniFile again(home.file(QStringLiteral("8001/MyTrade.ini")));
    EXPECT_EQ(again.readInteger(QStringLiteral("Position"), QStringLiteral("MiniX"), 0), 120);
    EXPECT_EQ(again.readInteger(QStringLiteral("Position"), QStringLiteral("MiniY"), 0), 340);
    EXPECT_EQ(again.readInteger(QStringLiteral("Position"), QStringLiteral("MainX"), 0), 5);
    EXPECT_EQ(ReadMiniPosition(again), (MiniPosition{120, 340}));
}
