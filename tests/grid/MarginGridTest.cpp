// Margin detail grids: fields read from their record positions, pieces
// appended until the last one, short records refused.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "grid/MarginGrids.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

// A zero-filled buffer with chained setters that write at byte offsets. Text is converted to GBK
// with no terminator, relying on the zeros already there. The setters also write single chars,
// 8-byte doubles and 4-byte ints, all in host byte order. Nothing checks bounds, so offsets must
// fit within the size.
struct Record {
    QByteArray bytes;
    explicit Record(int size) : bytes(size, '\0') {}
    Record& text(int off, const QString& t) {
        const QByteArray g = toGbk(t);
        std::memcpy(bytes.data() + off, g.constData(), std::size_t(g.size()));
        return *this;
    }
    Record& code(int off, char c) {
        bytes[off] = c;
        return *this;
    }
    Record& real(int off, double v) {
        std::memcpy(bytes.data() + off, &v, 8);
        return *this;
    }
    Record& integer(int off, std::int32_t v) {
        std::memcpy(bytes.data() + off, &v, 4);
        return *this;
    }
};

// A grid model over the named design layout, shared through make_shared.
TGridModel model(const char* grid) {
    return TGridModel(std::make_shared<TGridLayout>(TGridLayout::fromDesign(QLatin1String(grid))));
}

}  // namespace

// Each block checks that marginRowCells reads a grid's fields from fixed record offsets. In F1 the
// doubles sit 8 bytes apart starting at 144 for cell 2, so 144 + 8 * 22 = 320 is cell 24. Doubles
// print without trailing zeros, as in "12.5" and "99".
TEST(MarginGrids, FieldPositions) {
    {
        TGridModel g = model("AdvGridMargin_F1");
        Record r(328);
        r.text(120, QStringLiteral("0001")).text(133, QStringLiteral("rb")).real(144, 12.5).real(144 + 8 * 22, 99);
        const auto cells = marginRowCells(g.layout(), r.bytes);
        ASSERT_TRUE(cells);
        EXPECT_EQ((*cells)[0], QStringLiteral("0001"));
        EXPECT_EQ((*cells)[1], QStringLiteral("rb"));
        EXPECT_EQ((*cells)[2], QStringLiteral("12.5"));
        EXPECT_EQ((*cells)[24], QStringLiteral("99"));
    }
    {
        TGridModel g = model("AdvGridMargin_F2");
        Record r(296);
        // The code char at 142 becomes text. The int at 144 and the double at 152 fill cells 3 and
        // 4.
        r.code(142, '2').integer(144, 7).real(152, 1.25);
        const auto cells = marginRowCells(g.layout(), r.bytes);
        ASSERT_TRUE(cells);
        EXPECT_EQ((*cells)[2], QStringLiteral("临近交割合约"));
        EXPECT_EQ((*cells)[3], QStringLiteral("7"));
        EXPECT_EQ((*cells)[4], QStringLiteral("1.25"));
    }
    {
        TGridModel g = model("AdvGridMargin_F5Team");
        Record r(296);
        // The double at 232 + 8 * 7 = 288 lands in cell 10, which puts the first double of this
        // grid, at 232, in cell 3.
        r.text(125, QStringLiteral("A1")).text(138, QStringLiteral("黑色组")).text(199, QStringLiteral("商品群甲")).real(232 + 8 * 7, 3);
        const auto cells = marginRowCells(g.layout(), r.bytes);
        ASSERT_TRUE(cells);
        EXPECT_EQ((*cells)[1], QStringLiteral("黑色组"));
        EXPECT_EQ((*cells)[2], QStringLiteral("商品群甲"));
        EXPECT_EQ((*cells)[10], QStringLiteral("3"));
    }
    {
        TGridModel g = model("AdvGridMargin_F4M1");
        Record r(256);
        // The exchange text at 161 is shown by name. The codes at 166, 167 and 168 fill cells 3, 4
        // and 5, and the zero code at 167 leaves cell 4 empty.
        r.text(19, QStringLiteral("T9")).text(32, QStringLiteral("SP a&b")).text(161, QStringLiteral("F4"))
            .code(166, '2').code(168, '3').code(167, '\0').integer(172, 5).real(176, 1234.5).integer(184, 4).integer(188, 3);
        const auto cells = marginRowCells(g.layout(), r.bytes);
        ASSERT_TRUE(cells);
        const QStringList expected = {QStringLiteral("T9"), QStringLiteral("SP a&b"), QStringLiteral("金融交易所"),
                                      QStringLiteral(" 卖出"), QString(), QStringLiteral("套保-套保"),
                                      QStringLiteral("5"), QStringLiteral("1234.5"), QStringLiteral("4"), QStringLiteral("3")};
        for (int i = 0; i < expected.size(); ++i) EXPECT_EQ((*cells)[std::size_t(i)], expected[i]) << i;
    }
    {
        TGridModel g = model("AdvGridMargin_F4M3");
        Record r(352);
        r.code(198, '9');  // unknown code: empty cell
        const auto cells = marginRowCells(g.layout(), r.bytes);
        ASSERT_TRUE(cells);
        EXPECT_TRUE((*cells)[2].isEmpty());
    }
}

// A piece that is not the last one appends a row. The last piece appends and resets the row
// counter, and the next piece after it clears the grid first. Here A and B give 2 rows, then C
// alone leaves 1 row.
TEST(MarginGrids, PiecesFillRowsAndTheNextAnswerStartsAfresh) {
    TGridModel g = model("AdvGridMargin_F3Group");
    TMarginFiller filler;
    Record a(296), b(296), c(296);
    a.text(125, QStringLiteral("A"));
    b.text(125, QStringLiteral("B"));
    c.text(125, QStringLiteral("C"));
    EXPECT_TRUE(filler.Fill(g, a.bytes, false));
    EXPECT_TRUE(filler.Fill(g, b.bytes, true));
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(filler.rowCounter(), 0);
    EXPECT_TRUE(filler.Fill(g, c.bytes, true));
    ASSERT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.cell(0, 0), QStringLiteral("C"));
    // A record too short for the grid's fields is refused and changes nothing.
    EXPECT_FALSE(filler.Fill(g, QByteArray(100, '\0'), true));
    EXPECT_EQ(g.rowCount(), 1);
    TGridModel other = model("AdvGridEntrust");
    EXPECT_FALSE(filler.Fill(other, a.bytes, true));
}

// Margin detail answers reach the grid set as notifications carrying their
// refresh kind; each kind fills its own grid, the SPMM kinds the grid of the
// exchange being asked for.
TEST(MarginGrids, RefreshKindsFillTheirOwnGrids) {
    struct Case {
        int kind;
        const char* exchange;
        const char* grid;
        int size;
    };
    const Case cases[] = {
        {49, "F3", "AdvGridMargin_F4M1", 296},  {50, "F3", "AdvGridMargin_F1", 328},
        {51, "F3", "AdvGridMargin_F3Team", 296}, {51, "F5", "AdvGridMargin_F5Team", 296},
        {52, "F3", "AdvGridMargin_F3Group", 256}, {52, "F5", "AdvGridMargin_F5Group", 256},
        {53, "F3", "AdvGridMargin_F2", 256},    {54, "F3", "AdvGridMargin_F4M3", 352},
    };
    const char* all[] = {"AdvGridMargin_F1", "AdvGridMargin_F2", "AdvGridMargin_F3Group", "AdvGridMargin_F3Team",
                         "AdvGridMargin_F4M3", "AdvGridMargin_F4M1", "AdvGridMargin_F5Group", "AdvGridMargin_F5Team"};
    // Every case gets its own home, store and grid set, so the counts do not carry over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        test::TempHome home;
        data::TBasicInfo_Impl store;
        TGridSet grids{store, home.path() + QStringLiteral("/123456")};
        // Picks which exchange's grid receives kinds 51 and 52: F3 and F5 send them to different
        // grids.
        grids.SetMarginExchange(QLatin1String(c.exchange));
        auto piece = [&](bool last) {
            QByteArray data;
            // The notification payload is one byte for the kind, one byte for the last-piece flag,
            // then a zero record of that grid's size.
            data.append(char(c.kind)).append(char(last ? 1 : 0)).append(QByteArray(c.size, '\0'));
            grids.Notify(session::WindowEvent::MarginDetail, data);
        };
        piece(false);
        piece(true);
        for (const char* name : all) {
            TGridModel* m = grids.Margin(QLatin1String(name));
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->rowCount(), QLatin1String(name) == QLatin1String(c.grid) ? 2 : 0) << name;
        }
        // The next answer starts a fresh list.
        piece(true);
        EXPECT_EQ(grids.Margin(QLatin1String(c.grid))->rowCount(), 1);
    }
    // Kind 48 maps to no grid, so an empty name is returned.
    EXPECT_TRUE(TGridSet::MarginGridOfKind(48, QStringLiteral("F3")).isEmpty());
}
