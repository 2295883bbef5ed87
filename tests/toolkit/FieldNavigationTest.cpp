// Up/Down and Left/Right navigation between entry fields.
#include <gtest/gtest.h>

#include "data/toolkit/FieldNavigation.h"

using namespace pravex;

namespace {

const QStringList kFields = {QStringLiteral("合约"), QStringLiteral("买卖"), QStringLiteral("开平"),
                             QStringLiteral("价格"), QStringLiteral("数量")};

}  // namespace

// Each row gives the focused field, the key and the modifier state, then expects where focus moves
// and whether the key is swallowed. An empty focus means no move is made.
TEST(FieldNavigation, UpDownTable) {
    const FieldNavigator nav(kFields);
    const NavState plain;
    NavState combo;
    combo.comboBox = true;
    // open is copied from combo, so it keeps comboBox set. Its row therefore tests a combo box
    // whose drop-down list is showing.
    NavState open = combo;
    open.listOpen = true;
    NavState shift;
    shift.shift = true;
    NavState alt;
    alt.alt = true;

    const struct {
        const char16_t* current;
        NavKey key;
        NavState state;
        const char16_t* focus;
        bool swallow;
    } rows[] = {
        {u"合约", NavKey::Down, plain, u"买卖", false},
        {u"合约", NavKey::Enter, plain, u"买卖", false},
        {u"数量", NavKey::Down, plain, u"合约", false},  // wraps like tab order
        {u"价格", NavKey::Up, plain, u"开平", false},
        {u"合约", NavKey::Up, plain, u"", true},        // first field: swallowed
        {u"买卖", NavKey::Down, combo, u"开平", true},  // combo: moved and swallowed
        {u"买卖", NavKey::Up, combo, u"合约", true},
        {u"买卖", NavKey::Enter, combo, u"开平", false},
        {u"买卖", NavKey::Down, open, u"", false},  // open list keeps the key
        {u"价格", NavKey::Down, shift, u"", false},
        {u"价格", NavKey::Up, alt, u"", false},
        {u"价格", NavKey::Left, plain, u"", false},  // not an Up/Down key
        {u"其他", NavKey::Down, plain, u"", false},  // unknown field
    };
    for (const auto& r : rows) {
        const NavResult res = nav.NextControlByUpDown(QString::fromUtf16(r.current), r.key, r.state);
        // The rows carry no index, so the field name and key number are streamed to show which row
        // failed.
        EXPECT_EQ(res.focus, QString::fromUtf16(r.focus)) << QString::fromUtf16(r.current).toStdString() << int(r.key);
        EXPECT_EQ(res.swallow, r.swallow) << QString::fromUtf16(r.current).toStdString() << int(r.key);
    }
}

// Left/Right moves along the same order as Up/Down. A Down key given to the left/right method
// yields no target.
TEST(FieldNavigation, LeftRightAndSkippedFields) {
    FieldNavigator nav(kFields);
    EXPECT_EQ(nav.NextControlByLeftRight(QStringLiteral("合约"), NavKey::Right, {}).focus, QStringLiteral("买卖"));
    EXPECT_EQ(nav.NextControlByLeftRight(QStringLiteral("买卖"), NavKey::Left, {}).focus, QStringLiteral("合约"));
    EXPECT_TRUE(nav.NextControlByLeftRight(QStringLiteral("买卖"), NavKey::Down, {}).focus.isEmpty());

    // With the filter installed, a field it rejects is skipped in both directions. Down from 买卖
    // passes over 开平 to 价格, and Up from 价格 comes back to 买卖.
    nav.setCanFocus([](const QString& f) { return f != QStringLiteral("开平"); });
    EXPECT_EQ(nav.NextControlByUpDown(QStringLiteral("买卖"), NavKey::Down, {}).focus, QStringLiteral("价格"));
    EXPECT_EQ(nav.NextControlByUpDown(QStringLiteral("价格"), NavKey::Up, {}).focus, QStringLiteral("买卖"));
}
