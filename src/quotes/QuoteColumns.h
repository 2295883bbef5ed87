#pragma once
// The columns of the quote boards: tag (what the renderer writes), name (how
// the handlers find a cell), header and design width (0 = hidden).
#include <QString>
#include <vector>

namespace pravex::quotes {

// Board numbers of the renderer.
enum Board : int {
    kBoardSelect = 0,  // self-selected contracts
    kBoardF1 = 1, kBoardF2, kBoardF3, kBoardF4, kBoardF5, kBoardF6,
    kBoardArbit = 7,   // self-selected combinations
    kBoardOption = 8,  // option list
    kBoardCount = 9,
};

// Pages of the quote tab control (page 7 options, page 8 combinations).
int BoardOfPage(int page);  // -1 for pages without a board
int PageOfBoard(int board);
QString GridNameOfBoard(int board);
QString PageCaption(int page);  // Chinese caption

inline constexpr int kMaxTag = 41;

struct QuoteColumn {
    int tag = 0;
    QString name;
    QString header;  // empty: a helper column that is never shown
    int width = 0;   // 0: hidden in the initial layout
    bool rightAligned = true;
};

const std::vector<QuoteColumn>& ContractBoardColumns(bool selectBoard);
const std::vector<QuoteColumn>& CombBoardColumns();
inline const std::vector<QuoteColumn>& ColumnsOfBoard(int board) {
    return board == kBoardArbit ? CombBoardColumns() : ContractBoardColumns(board == kBoardSelect);
}

// Tag of a column name on a board, or -1.
int TagOfName(int board, const QString& name);

namespace tag {  // contract boards
inline constexpr int Code = 0, CodeName = 1, CurrentPrice = 2, BuyPrice1 = 3, BuyAmount1 = 4, SellPrice1 = 5,
                     SellAmount1 = 6, RealAmount = 7, UnRealAmount = 8, Direction = 9, DirectionRange = 10,
                     HighPrice = 11, LowPrice = 12, AvgPrice = 13, OpenPrice = 14, PreSquarePrice = 15,
                     UpLimitPrice = 32, DownLimitPrice = 33, ExchType = 34, preClosePrice = 35, HoldChange = 36,
                     SquarePrice = 37;
}
namespace ctag {  // combination board
inline constexpr int FirstCode = 0, SecondCode = 1, ArbiType = 2, BuyPrice = 3, BuyAmount = 4, SellPrice = 5,
                     SellAmount = 6, TotalBuyAmount = 7, TotalSellAmount = 8, HighPrice = 9, LowPrice = 10,
                     UpLimitPrice = 11, DownLimitPrice = 12, Code = 13, ExchType = 14, BuyPrice_Last = 19,
                     BuyAmount_Last = 20, SellPrice_Last = 21, SellAmount_Last = 22, LastPrice = 23,
                     LastPrice_Last = 24, SquarePrice = 25;
}

}  // namespace pravex::quotes
