/*
 * Turns one raw margin-rate record into the cells of a margin grid. The grid name picks a record
 * kind. Each kind has fixed offsets for its text fields, one-byte codes, 4-byte integers and
 * 8-byte reals, and each value goes to the column whose tag matches. TMarginFiller feeds the
 * successive records of one answer into the grid, reusing rows and starting over after the last
 * record.
 */
#include "grid/MarginGrids.h"

#include <cstring>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/NumberFormat.h"

namespace pravex::grid {
namespace {

enum class Kind { None, F1, F2, Group, Team, F4M3, F4M1 };

Kind kindOf(const QString& g) {
    if (g == u"AdvGridMargin_F1") return Kind::F1;
    if (g == u"AdvGridMargin_F2") return Kind::F2;
    // The F3 and F5 grids share the group and team record layouts.
    if (g == u"AdvGridMargin_F3Group" || g == u"AdvGridMargin_F5Group") return Kind::Group;
    if (g == u"AdvGridMargin_F3Team" || g == u"AdvGridMargin_F5Team") return Kind::Team;
    if (g == u"AdvGridMargin_F4M3") return Kind::F4M3;
    if (g == u"AdvGridMargin_F4M1") return Kind::F4M1;
    return Kind::None;
}

int minSize(Kind k) {
    switch (k) {
    // Each size is the fixed fields plus one 8-byte real per tag; for F1 this is 144 + 184 = 328
    // bytes, the end of its last real.
    case Kind::F1: return 144 + 8 * 23;   // tags 2..24
    case Kind::F2: return 152 + 8 * 13;   // tags 4..16
    case Kind::Group: return 176 + 8 * 10;  // tags 2..11
    case Kind::Team: return 232 + 8 * 8;  // tags 3..10
    case Kind::F4M3: return 232 + 8 * 15;  // tags 4..18
    // Its last field, the integer at 188, ends at byte 192.
    case Kind::F4M1: return 192;
    case Kind::None: return 0;
    }
    return 0;
}

struct Reader {
    QByteArrayView rec;
    QString text(int off, int len) const { return fieldTrimmed(rec.data() + off, std::size_t(len)); }
    char code(int off) const { return rec[off]; }
    // memcpy reads values that may be unaligned, in the machine's byte order.
    double real(int off) const {
        double v;
        std::memcpy(&v, rec.data() + off, 8);
        return v;
    }
    std::int32_t integer(int off) const {
        std::int32_t v;
        std::memcpy(&v, rec.data() + off, 4);
        return v;
    }
};

QString general(double v) {
    TextBuf b;
    numfmt::formatGeneral(b, v);
    return b.toString();
}

QString coded(char c, std::initializer_list<std::pair<char, const char*>> table) {
    for (const auto& [code, text] : table)
        if (c == code) return dict::translated(QString::fromUtf8(text));
    // A code not in the table gives an empty cell.
    return {};
}

QString exchangeName(const QString& code) {
    static const char* const kNames[] = {"郑州交易所", "大连交易所", "上海交易所",
                                         "金融交易所", "能源交易所", "广州交易所"};
    // Only "F1" to "F6" name an exchange, and "F3" picks index 2; any other code gives an empty
    // cell.
    if (code.size() == 2 && code[0] == u'F' && code[1] >= u'1' && code[1] <= u'6')
        return dict::translated(QString::fromUtf8(kNames[code[1].unicode() - u'1']));
    return {};
}

}  // namespace

int marginRecordMinSize(const QString& gridName) { return minSize(kindOf(gridName)); }

std::optional<std::vector<QString>> marginRowCells(const TGridLayout& layout, QByteArrayView record) {
    const Kind kind = kindOf(layout.gridName());
    // Unknown grids and short records give no row, so every read below stays inside the record.
    if (kind == Kind::None || record.size() < minSize(kind)) return std::nullopt;
    const Reader r{record};
    std::vector<QString> cells(std::size_t(layout.columnCount()));
    auto put = [&](int tag, QString text) {
        const int l = layout.logicalByTag(tag);
        // Tags that have no column in the layout are dropped.
        if (l >= 0) cells[std::size_t(l)] = std::move(text);
    };
    auto reals = [&](int firstTag, int lastTag, int base) {
        // Tag t is read at base + 8 × (t − first); for F1, tag 24 is read at 144 + 176 = 320.
        for (int tag = firstTag; tag <= lastTag; ++tag) put(tag, general(r.real(base + 8 * (tag - firstTag))));
    };
    switch (kind) {
    case Kind::F1:
        put(0, r.text(120, 13));
        put(1, r.text(133, 9));
        reals(2, 24, 144);
        break;
    case Kind::F2:
        put(0, r.text(120, 13));
        put(1, r.text(133, 9));
        put(2, coded(r.code(142), {{'1', "一般月份合约"}, {'2', "临近交割合约"}, {'3', "非组合合约"}}));
        put(3, general(r.integer(144)));
        reals(4, 16, 152);
        break;
    case Kind::Group:
        put(0, r.text(125, 13));
        put(1, r.text(138, 33));
        // The reals start at 176, the next multiple of 8 after the name ends at 171.
        reals(2, 11, 176);
        break;
    case Kind::Team:
        put(0, r.text(125, 13));
        put(1, r.text(138, 61));
        put(2, r.text(199, 33));
        reals(3, 10, 232);
        break;
    case Kind::F4M3:
        put(0, r.text(120, 13));
        put(1, r.text(133, 65));
        put(2, coded(r.code(198), {{'0', "投机"}, {'1', "套保"}, {'2', "套利"}, {'3', "做市商"}, {'4', "备兑"}}));
        put(3, r.text(199, 33));
        reals(4, 18, 232);
        break;
    case Kind::F4M1: {
        put(0, r.text(19, 13));
        put(1, r.text(32, 129));
        put(2, exchangeName(r.text(161, 5)));
        put(3, coded(r.code(166), {{'1', "买入"}, {'2', " 卖出"}}));
        const char weave = r.code(167);
        // A zero order-type byte leaves the cell blank.
        put(4, weave ? dict::translated(TBusinessToolKit::OrderTypeText(QString(QLatin1Char(weave)))) : QString());
        put(5, coded(r.code(168), {{'0', "投机-投机"}, {'1', "投机-套保"}, {'2', "套保-投机"}, {'3', "套保-套保"}}));
        put(6, general(r.integer(172)));
        put(7, general(r.real(176)));
        put(8, general(r.integer(184)));
        put(9, general(r.integer(188)));
        break;
    }
    case Kind::None: return std::nullopt;
    }
    return cells;
}

bool TMarginFiller::Fill(TGridModel& grid, QByteArrayView record, bool last) {
    std::optional<std::vector<QString>> cells = marginRowCells(grid.layout(), record);
    if (!cells) return false;
    // The first record of an answer clears the grid.
    if (row_ == 0) grid.clearRows();
    if (row_ < grid.rowCount()) {
        grid.setRowCells(row_, std::move(*cells));
    } else {
        TGridModel::Row row = grid.blankRow();
        row.cells = std::move(*cells);
        grid.appendRow(std::move(row));
    }
    // The last record resets the counter, so the next answer starts again at row 0.
    row_ = last ? 0 : row_ + 1;
    return true;
}

}  // namespace pravex::grid
