#pragma once
// The quote-grid renderer: keeps the nine boards, fills the exchange boards
// from the contract table, writes quotes into visible rows with the boards'
// text forms, colours cells against the previous settlement (or the previous
// value on the combination board) and stamps changed cells for flashing.
//
// GUI thread only. Flash stamps are monotonic milliseconds (64-bit), so a
// long session never wraps.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "base/Clock.h"
#include "quotes/QuoteBoard.h"
#include "quotes/QuoteStore.h"

namespace pravex::quotes {

enum class FontColor { Styled, Yellow, Red, White, Lime };
enum class Background { Grid, Selected, Highlight };

struct CellColors {
    FontColor font = FontColor::Styled;
    Background background = Background::Grid;
};

struct FlashSettings {
    bool on = false;         // PriceLink/UseHQFlash
    int durationMs = 500;    // PriceLink/FlashShowTime
    bool quotationNet = true;  // PriceLink/UseQuotationNet: no selected-row colour of the board's own
};

// One line of a self-selected or option list.
struct ListEntry {
    QString code;
    QString name;
};

// One line of the combination list.
struct CombEntry {
    QString code;      // whole combination code
    QString exchange;  // F1..F6
};

// First and second leg of a combination code: an optional type and a blank,
// then the first leg, "&" and the second leg.
struct CombLegs {
    QString first;
    QString second;
};
CombLegs SplitCombCode(const QString& code);

class TRCPriceGrid {
public:
    // Called for a visible combination row refreshed from its legs while the
    // depth panel is open: code, ask price, ask volume, bid price, bid volume, last.
    using FirstLevelSink = std::function<void(const QString&, const QString&, const QString&, const QString&,
                                              const QString&, const QString&)>;

    TRCPriceGrid(const IQuoteStore& store, const IClock& clock);

    QuoteBoard& board(int b) { return boards_[std::size_t(b)]; }
    const QuoteBoard& board(int b) const { return boards_[std::size_t(b)]; }

    void setFlash(const FlashSettings& s) { flash_ = s; }
    const FlashSettings& flash() const { return flash_; }
    void setEnglish(bool english) { english_ = english; }
    // The board whose flash table is current (the page in front).
    void setCurrentBoard(int b) { current_ = b; }
    int currentBoard() const { return current_; }
    // The flash timer's tick: the expiry reference of the stamps.
    void markNow() { now_ = clock_.monotonicMs(); }
    std::int64_t now() const { return now_; }
    void setFirstLevelSink(FirstLevelSink sink, std::function<bool()> depthOpen) {
        firstLevel_ = std::move(sink);
        depthOpen_ = std::move(depthOpen);
    }

    // Rebuilds the six exchange boards from one copy of the contract table,
    // in one pass over it.
    void FillExchangeBoards();
    // Rebuilds exchange board n (1..6) from the contract table.
    void FillExchangeBoard(int n);
    // Fills a list board (self-selected or option) from its list lines.
    void LoadListBoard(int b, const std::vector<ListEntry>& entries);
    // Fills the combination board; repeated codes are skipped.
    void LoadCombBoard(const std::vector<CombEntry>& entries);

    // The code's row when it is visible, else -1.
    int FindQuoteRow(int b, const QString& code) const;
    // Writes one quote into its visible row of a contract board.
    void UpdateAdvPriceGrid(int b, const data::TQuoteRecord& quote);
    // Writes a combination quote into the combination board.
    void UpdateCombBoardQuote(const data::TQuoteRecord& q, double last);
    // Recomputes the visible combination rows that use this contract as a leg.
    void UpdateCombBoardLegQuote(const data::TQuoteRecord& leg);
    // Rewrites the visible rows of a board from the store's latest quotes
    // (after scrolling or a page change), without flashing.
    void RefreshVisibleRows(int b);
    // Makes the code's row current when that row shows the code.
    bool SelectBoardRow(int b, const QString& code);

    CellColors GetQuoteCellColor(int b, int row, int tag);
    CellColors GetCombCellColor(int row, int tag);

private:
    // Fills board `only` (1..6), or all six when `only` is 0.
    void fillExchangeBoards(int only);
    void writeContractRow(int b, int row, const data::TQuoteRecord& q, bool stampChanges);
    void writeCombSides(int row, const data::TQuoteRecord& q, double last, bool lastFromVolumes, bool stampChanges);
    void put(int b, int row, int tag, const QString& text, bool stampChanges);
    Background background(int b, int row, int tag);
    char productKindOf(int b, int row, const QString& code);

    const IQuoteStore& store_;
    const IClock& clock_;
    std::array<QuoteBoard, kBoardCount> boards_;
    FlashSettings flash_;
    bool english_ = false;
    int current_ = kBoardSelect;
    std::int64_t now_ = 0;
    FirstLevelSink firstLevel_;
    std::function<bool()> depthOpen_;
};

}  // namespace pravex::quotes
