/*
 * Builds the column tables of the contract boards and the combination board once, in
 * function-local statics, and hands out references that stay valid for the rest of the program.
 * Vector order is display order, while the tag is the cell index a QuoteBoard stores, below
 * kMaxTag. The self-select variant adds depth levels 2 to 5 and an exchange column that plain
 * boards lack. The rest maps tab pages to board numbers and boards to grid names and captions.
 */
#include "quotes/QuoteColumns.h"

namespace pravex::quotes {

namespace {

// Entries that give no fifth value keep rightAligned true. Tags 16 to 31 and 34 appear only when
// select is true.
std::vector<QuoteColumn> contractColumns(bool select) {
    std::vector<QuoteColumn> c = {
        {0, "Code", QStringLiteral("合约代码"), 70, false},
        {1, "CodeName", QStringLiteral("合约名称"), 75, false},
        {2, "CurrentPrice", QStringLiteral("最新价"), 65},
        {3, "BuyPrice1", QStringLiteral("买价"), 65},
        {4, "BuyAmount1", QStringLiteral("买量"), 52},
        {5, "SellPrice1", QStringLiteral("卖价"), 65},
        {6, "SellAmount1", QStringLiteral("卖量"), 52},
        {7, "RealAmount", QStringLiteral("成交量"), 65},
        {8, "UnRealAmount", QStringLiteral("持仓量"), 65},
        {9, "Direction", QStringLiteral("涨跌"), 55},
        {10, "DirectionRange", QStringLiteral("涨跌幅"), 55},
        {11, "HighPrice", QStringLiteral("最高"), 60},
        {12, "LowPrice", QStringLiteral("最低"), 60},
        {13, "AvgPrice", QStringLiteral("均价"), 70},
        {14, "OpenPrice", QStringLiteral("开盘价"), 65},
        {15, "PreSquarePrice", QStringLiteral("昨结算"), 67},
        {32, "UpLimitPrice", QStringLiteral("涨停价"), 0},
        {33, "DownLimitPrice", QStringLiteral("跌停价"), 0},
        {35, "preClosePrice", QStringLiteral("昨收盘"), 0},
        {36, "HoldChange", QStringLiteral("增减仓"), 64},
        {37, "SquarePrice", QStringLiteral("结算价"), 64, false},
    };
    if (select) {
        for (int level = 2; level <= 5; ++level) {
            // Buy levels take two consecutive tags from 16 and the matching sell levels sit 8
            // higher: level 2 gives 16, 17, 24 and 25; level 5 gives 22, 23, 30 and 31. Buy tags
            // therefore fill 16..23 and sell tags 24..31, below the fixed tags from 32.
            const int base = 16 + (level - 2) * 2;
            c.push_back({base, QStringLiteral("BuyPrice%1").arg(level), QString(), 0});
            c.push_back({base + 1, QStringLiteral("BuyAmount%1").arg(level), QString(), 0});
            c.push_back({base + 8, QStringLiteral("SellPrice%1").arg(level), QString(), 0});
            c.push_back({base + 9, QStringLiteral("SellAmount%1").arg(level), QString(), 0});
        }
        // On plain boards this column is absent, so TagOfName returns -1 for "ExchType" there.
        c.push_back({34, "ExchType", QString(), 0, false});
    }
    return c;
}

}  // namespace

// Both tables are built on the first call; function-local static initialisation is thread-safe in
// C++11 and later.
const std::vector<QuoteColumn>& ContractBoardColumns(bool selectBoard) {
    static const std::vector<QuoteColumn> plain = contractColumns(false);
    static const std::vector<QuoteColumn> select = contractColumns(true);
    return selectBoard ? select : plain;
}

// Display order differs from tag order here: LastPrice (tag 23) is shown fourth and SquarePrice
// (25) follows the limit columns; the empty-header helper columns come last.
const std::vector<QuoteColumn>& CombBoardColumns() {
    static const std::vector<QuoteColumn> c = {
        {0, "FirstCode", QStringLiteral("第一腿"), 60, false},
        {1, "SecondCode", QStringLiteral("第二腿"), 60, false},
        {2, "ArbiType", QStringLiteral("组合类型"), 70, false},
        {23, "LastPrice", QStringLiteral("最新价"), 60},
        {3, "BuyPrice", QStringLiteral("买价"), 52},
        {4, "BuyAmount", QStringLiteral("买量"), 60},
        {5, "SellPrice", QStringLiteral("卖价"), 52},
        {6, "SellAmount", QStringLiteral("卖量"), 60},
        {7, "TotalBuyAmount", QStringLiteral("总买量"), 60},
        {8, "TotalSellAmount", QStringLiteral("总卖量"), 55},
        {9, "HighPrice", QStringLiteral("最高价"), 55},
        {10, "LowPrice", QStringLiteral("最低价"), 60},
        {11, "UpLimitPrice", QStringLiteral("涨停价"), 60},
        {12, "DownLimitPrice", QStringLiteral("跌停价"), 64},
        {25, "SquarePrice", QStringLiteral("结算价"), 64, false},
        {13, "Code", QString(), 0, false},
        {14, "ExchType", QString(), 0, false},
        {15, "BuyPrice_Clear", QString(), 0},
        {16, "BuyAmount_Clear", QString(), 0},
        {17, "SellPrice_Clear", QString(), 0},
        {18, "SellAmount_Clear", QString(), 0},
        {19, "BuyPrice_Last", QString(), 0},
        {20, "BuyAmount_Last", QString(), 0},
        {21, "SellPrice_Last", QString(), 0},
        {22, "SellAmount_Last", QString(), 0},
        {24, "LastPrice_Last", QString(), 0},
    };
    return c;
}

// A linear search returning the first column with this name. ColumnsOfBoard gives the combination
// table only for kBoardArbit, the select table for kBoardSelect and the plain contract table for
// every other number, including the option board and out-of-range values. For example, "BuyPrice2"
// gives 16 on the select board and -1 on board 1.
int TagOfName(int board, const QString& name) {
    for (const QuoteColumn& c : ColumnsOfBoard(board))
        if (c.name == name) return c.tag;
    return -1;
}

// Pages 0 to 6 equal their board numbers, but pages 7 and 8 are swapped against the board
// numbering (board 7 is combinations, board 8 options). Page 9 has a caption but no board.
int BoardOfPage(int page) {
    if (page >= 0 && page <= 6) return page;
    if (page == 7) return kBoardOption;
    if (page == 8) return kBoardArbit;
    return -1;
}

// The inverse of BoardOfPage over the same nine pairs.
int PageOfBoard(int board) {
    if (board >= 0 && board <= 6) return board;
    if (board == kBoardOption) return 7;
    if (board == kBoardArbit) return 8;
    return -1;
}

// Indexed by board number, so entry 7 is the combination grid and entry 8 the option grid; other
// numbers give an empty name.
QString GridNameOfBoard(int board) {
    static const char* names[kBoardCount] = {"AdvGridPrice_Select", "AdvGridPrice_ZZ",  "AdvGridPrice_DL",
                                             "AdvGridPrice_SH",     "AdvGridPrice_ZJ",  "AdvGridPrice_INE",
                                             "AdvGridPrice_Gz",     "AdvGridPrice_Arbit", "AdvGridPrice_Option"};
    return board >= 0 && board < kBoardCount ? QString::fromLatin1(names[board]) : QString();
}

QString PageCaption(int page) {
    switch (page) {
    case 0: return QStringLiteral("自选行情");
    case 1: return QStringLiteral("郑州");
    case 2: return QStringLiteral("大连");
    case 3: return QStringLiteral("上海");
    case 4: return QStringLiteral("中金");
    case 5: return QStringLiteral("能源");
    case 6: return QStringLiteral("广州");
    case 7: return QStringLiteral("期权");
    case 8: return QStringLiteral("组合行情");
    case 9: return QStringLiteral("交易卡");
    default: return QString();
    }
}

}  // namespace pravex::quotes
