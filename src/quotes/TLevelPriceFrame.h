#pragma once
// The depth frame's logic: five asks (rows 0-4, level 5 at the top), five
// bids (rows 5-9), last (10), open (11) and previous settlement (12) of one
// contract; the colour of the last price; and what a double click on a level
// puts into the order panel. The widget only draws `text(row, col)`.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "data/StoreRecords.h"
#include "quotes/QuoteFill.h"
#include "quotes/TRCPriceGrid.h"

namespace pravex::quotes {

class TLevelPriceFrame {
public:
    static constexpr int kRows = 13;
    static constexpr int kCols = 3;
    static constexpr int kLastRow = 10, kOpenRow = 11, kPreSettleRow = 12;

    // translate(key, fallback): the label text of the current language.
    using Translate = std::function<QString(const QString&, const QString&)>;
    explicit TLevelPriceFrame(Translate translate = {});

    void ResetLevels();
    // Takes the label translation (language known only after login) and
    // writes the labels again.
    void setTranslate(Translate translate);
    // Switches to a contract (same code again changes nothing). `quote` is the
    // store's latest quote, shown when the panel is open; `tick` the
    // contract's price tick for prices derived from a level.
    bool SetLevelCode(const QString& code, const std::optional<data::TQuoteRecord>& quote, bool panelOpen,
                      double tick = 0);
    void ShowQuote(const data::TQuoteRecord& q);
    // Copies the first level from a board row (contract or combination board).
    void CopyLevelsFromGrid(const TRCPriceGrid& grid, int board, int row);
    void ShowFirstLevel(const QString& code, const QString& askPrice, const QString& askVolume,
                        const QString& bidPrice, const QString& bidVolume, const QString& last);

    const QString& code() const { return code_; }
    const QString& text(int row, int col) const { return cells_[std::size_t(row)][std::size_t(col)]; }
    double upLimit() const { return up_; }
    double downLimit() const { return down_; }
    // Font colour of a cell: the last-price row against the previous settlement.
    FontColor CellColor(int row, int col) const;

    // Row index of a level: ask level 1..5 -> 4..0, bid level 1..5 -> 5..9.
    static int AskRow(int level) { return 5 - level; }
    static int BidRow(int level) { return 4 + level; }

    // A double click on row r in normal order entry. side None: the row is
    // last/open/settlement and only the contract switches.
    FillResult DoubleClickFill(int row, const std::optional<LinkLine>& link) const;
    // The generic-order plug-in message: code;side;price;;up;down;
    QString GenericOrderMessage(int row) const;

private:
    std::optional<double> levelPrice(int row) const;

    Translate translate_;
    QString code_;
    double up_ = 0;
    double down_ = 0;
    double tick_ = 0;
    void writeLabels();
    std::array<std::array<QString, kCols>, kRows> cells_;
};

// The depth frame's text forms: "-" below 0.00001, else "0.###"; volume "-" for 0.
QString DepthPriceText(double x);
QString DepthVolumeText(qint64 v);

}  // namespace pravex::quotes
