#pragma once
// The option chain's board: the texts of every cell of the T, quotes put
// into the row and side of their code, the cell colours (price direction
// against the side's previous settlement, moneyness, the current row,
// flashing), the current row and side, locating a code or the
// at-the-money band, and what a double click puts into the order panel.
//
// GUI thread only. Flash stamps are monotonic milliseconds kept per cell of
// the rows that exist, so every row flashes and no stamp is written out of
// bounds; a stamp whose time has passed is cleared when it is painted.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"
#include "options/ChainColumns.h"
#include "options/OptionChain.h"
#include "quotes/QuoteFill.h"
#include "quotes/TRCPriceGrid.h"

namespace pravex::options {

enum class Shade { Grid, InTheMoney, AtTheMoney, OutOfMoney, Strike, Current, Flash };

struct ChainCellColors {
    quotes::FontColor font = quotes::FontColor::Styled;
    Shade shade = Shade::Grid;
};

// What a double click on a chain cell decides.
struct ChainDoubleClick {
    QString code;
    quotes::FillResult fill;
    QString pluginMessage;  // code;side;price;last;up;down;
};

class ChainBoard {
public:
    // A new series: strikes and codes written, every other cell "-", no
    // stamps, the first row current on the call side.
    void Load(Chain chain);
    const Chain& chain() const { return chain_; }
    int rowCount() const { return int(chain_.rows.size()); }
    const QString& text(int row, int column) const;
    bool valid(int row) const { return row >= 0 && row < rowCount(); }

    // Puts a quote into its row and side; false when its code is not on the
    // board. With `flash`, every cell whose text changed is stamped `now`.
    bool ApplyQuote(const data::TQuoteRecord& quote, bool flash, std::int64_t now);
    // The underlying's quote: the band follows its previous settlement. True
    // when the band moved.
    bool SetUnderlyingQuote(const data::TQuoteRecord& quote);
    // The row a quote of `code` changes; -1 when none.
    int RowOf(const QString& code) const { return chain_.Locate(code).row; }

    // Colours of a cell; `flashMs` 0: no flashing. Clears expired stamps.
    ChainCellColors Colors(int row, int column, std::int64_t now, int flashMs);

    int currentRow() const { return currentRow_; }
    bool putSide() const { return putSide_; }
    // The current row moves (a row outside the board is ignored).
    void SetCurrentRow(int row);
    // A click: the side of the column (put right of the strike), row current.
    // True when the side changed.
    bool Click(int row, int column);
    // The option of the current row and side; empty when none.
    QString SelectedCode() const;
    // "定位平值期权": the first at-the-money row becomes current when the
    // current row lies outside the band; the row to scroll to, -1 without a band.
    int LocateAtTheMoney();
    // Selects the row and side of a code; false when it is not on the board.
    bool LocateCode(const QString& code);

    // A double click on a data cell with price links on: the side's code and
    // the order panel's contents; nothing for a missing option or a hidden
    // column. Bid columns sell, ask columns buy, any other column takes the
    // last price and leaves direction and offset.
    std::optional<ChainDoubleClick> DoubleClick(int row, int column, const std::optional<quotes::LinkLine>& link,
                                                double tick) const;

private:
    struct Cell {
        QString text;
        double value = 0;  // the number shown; 0 for "-"
    };
    Cell& cell(int row, int column) { return cells_[std::size_t(row) * col::Count + std::size_t(column)]; }
    const Cell& cell(int row, int column) const { return cells_[std::size_t(row) * col::Count + std::size_t(column)]; }
    void put(int row, int column, const QString& text, double value, bool flash, std::int64_t now);
    Shade moneyness(int row, int column) const;

    Chain chain_;
    std::vector<Cell> cells_;
    std::vector<std::int64_t> stamps_;
    int currentRow_ = 0;
    bool putSide_ = false;
};

}  // namespace pravex::options
