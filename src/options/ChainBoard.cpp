/*
 * Keeps the option chain board's cell texts and values in a row-major grid, one row per strike,
 * with put columns offset from call columns by kPutShift. Load builds the grid from a chain.
 * ApplyQuote writes a contract's quote into its row and side and stamps changed cells for
 * flashing. Colors derives font and shade on each paint and expires flash stamps as it goes. The
 * current row and side, moved by Click, LocateCode and LocateAtTheMoney, drive the Current shade,
 * SelectedCode and the double-click fill.
 */
#include "options/ChainBoard.h"

#include <cmath>

#include "base/Gbk.h"
#include "quotes/QuoteText.h"

namespace pravex::options {

namespace {
const QString kEmpty;

quotes::FontColor bySign(double v) {
    return v > 0 ? quotes::FontColor::Red : (v == 0 ? quotes::FontColor::White : quotes::FontColor::Lime);
}

bool isPriceColumn(int c) {
    // Put columns are shifted back to their call counterpart before comparing. Only columns before
    // the pre-settlement block can count.
    const int s = c > col::ExecutePrice ? c - kPutShift : c;
    return c < col::CPreSquarePrice && (s == col::CLastPrice || s == col::CBuyPrice || s == col::CSellPrice);
}

bool isChangeColumn(int c) { return c == col::CDirection || c == col::PDirection; }

// The quote board's column of the same meaning, which decides the side.
QString boardColumnOf(int sideColumn) {
    switch (sideColumn) {
    case col::CBuyPrice: return QStringLiteral("BuyPrice1");
    case col::CBuyAmount: return QStringLiteral("BuyAmount1");
    case col::CSellPrice: return QStringLiteral("SellPrice1");
    case col::CSellAmount: return QStringLiteral("SellAmount1");
    default: return QStringLiteral("CurrentPrice");
    }
}
}  // namespace

void ChainBoard::Load(Chain chain) {
    chain_ = std::move(chain);
    const int rows = rowCount();
    // Every cell starts as a dash with value 0 and no flash stamp; only the strike and the two
    // code columns are filled here.
    cells_.assign(std::size_t(rows) * col::Count, Cell{quotes::kDash, 0});
    stamps_.assign(cells_.size(), 0);
    for (int r = 0; r < rows; ++r) {
        const ChainRow& row = chain_.rows[std::size_t(r)];
        cell(r, col::ExecutePrice) = {row.strikeText, row.strike};
        cell(r, col::CCode) = {row.callCode, 0};
        cell(r, col::PCode) = {row.putCode, 0};
    }
    // Selection goes back to the first row's call side, so a previous chain's row index never
    // carries over.
    currentRow_ = 0;
    putSide_ = false;
}

const QString& ChainBoard::text(int row, int column) const {
    if (!valid(row) || column < 0 || column >= col::Count) return kEmpty;
    return cell(row, column).text;
}

void ChainBoard::put(int row, int column, const QString& text, double value, bool flash, std::int64_t now) {
    Cell& c = cell(row, column);
    // Unchanged text returns early, so a repeated quote neither flashes nor changes the value. A
    // dash stores value 0.
    if (c.text == text) return;
    c.text = text;
    c.value = text == quotes::kDash ? 0 : value;
    if (flash) stamps_[std::size_t(row) * col::Count + std::size_t(column)] = now;
}

bool ChainBoard::ApplyQuote(const data::TQuoteRecord& q, bool flash, std::int64_t now) {
    const ChainSpot spot = chain_.Locate(getField(q.ContractCode).trimmed());
    if (!valid(spot.row)) return false;
    // Live-quote columns are reached by adding the side offset, but pre-settlement and limit
    // prices use their explicit C or P columns.
    const int b = spot.put ? kPutShift : 0;
    const int r = spot.row;
    const auto price = [&](int c, double v) { put(r, c, quotes::QuotePriceText('2', false, v), v, flash, now); };
    const auto volume = [&](int c, qint64 v) { put(r, c, quotes::VolumeText(v), double(v), flash, now); };
    price(b + col::CLastPrice, q.LastPrice);
    price(b + col::CBuyPrice, q.BidPrice1);
    volume(b + col::CBuyAmount, q.BidVolume1);
    price(b + col::CSellPrice, q.AskPrice1);
    volume(b + col::CSellAmount, q.AskVolume1);
    // A pre-settlement price within 0.00001 of zero counts as missing. The change then shows as a
    // dash with its value stored as 0.
    const bool hasPre = std::fabs(q.PreSettlementPrice) >= 0.00001;
    put(r, b + col::CDirection, hasPre ? quotes::FormatPrice3(q.PriceChange) : quotes::kDash, q.PriceChange, flash, now);
    volume(b + col::CHoldAmount, q.OpenInterest);
    volume(b + col::CBusinessAmount, q.Volume);
    price(spot.put ? col::PPreSquarePrice : col::CPreSquarePrice, q.PreSettlementPrice);
    price(spot.put ? col::PUpPrice : col::CUpPrice, q.UpLimitPrice);
    price(spot.put ? col::PDownPrice : col::CDownPrice, q.DownLimitPrice);
    return true;
}

bool ChainBoard::SetUnderlyingQuote(const data::TQuoteRecord& quote) {
    const int first = chain_.atmFirst, last = chain_.atmLast;
    const double preSettlement = quote.PreSettlementPrice;  // a copy: the packed field is misaligned
    // MarkBand moves chain_'s at-the-money rows; comparing them before and after tells the caller
    // whether shading changed.
    MarkBand(chain_, preSettlement);
    return first != chain_.atmFirst || last != chain_.atmLast;
}

Shade ChainBoard::moneyness(int row, int c) const {
    if (!chain_.hasBand()) return Shade::Grid;
    if (c == col::ExecutePrice) return Shade::Strike;
    const bool above = row < chain_.atmFirst, below = row > chain_.atmLast;
    if (!above && !below) return Shade::AtTheMoney;
    // Calls are in the money at strikes below the underlying, puts above it.
    const bool inTheMoney = IsPutColumn(c) ? below : above;
    return inTheMoney ? Shade::InTheMoney : Shade::OutOfMoney;
}

ChainCellColors ChainBoard::Colors(int row, int c, std::int64_t now, int flashMs) {
    ChainCellColors out;
    if (!valid(row) || c < 0 || c >= col::CPreSquarePrice) return out;
    const Cell& cl = cell(row, c);
    if (isPriceColumn(c)) {
        if (cl.text == quotes::kDash) {
            out.font = quotes::FontColor::Yellow;
        } else {
            // Prices compare with the same side's pre-settlement price. A last price of 3.2
            // against 3.0 is red, an equal price is white, a lower one is lime, and a dash is
            // yellow.
            const double pre = cell(row, IsPutColumn(c) ? col::PPreSquarePrice : col::CPreSquarePrice).value;
            out.font = cl.value > pre ? quotes::FontColor::Red
                                      : (cl.value == pre ? quotes::FontColor::White : quotes::FontColor::Lime);
        }
    } else if (isChangeColumn(c)) {
        out.font = cl.text == quotes::kDash ? quotes::FontColor::Yellow : bySign(cl.value);
    }
    out.shade = moneyness(row, c);
    // Later rules win: moneyness first, then the current row (strike column plus the selected
    // side's columns), then an active flash.
    if (row == currentRow_ && (c == col::ExecutePrice || IsPutColumn(c) == putSide_)) out.shade = Shade::Current;
    std::int64_t& stamp = stamps_[std::size_t(row) * col::Count + std::size_t(c)];
    // An expired stamp, or any stamp while flashMs is 0 or less, is cleared here, which is why
    // Colors is not const.
    if (stamp != 0) {
        if (flashMs > 0 && now - stamp < flashMs)
            out.shade = Shade::Flash;
        else
            stamp = 0;
    }
    return out;
}

void ChainBoard::SetCurrentRow(int row) {
    if (valid(row)) currentRow_ = row;
}

bool ChainBoard::Click(int row, int column) {
    if (!valid(row)) return false;
    currentRow_ = row;
    const bool put = IsPutColumn(column);
    // Returns true only when the click switched between call and put side, not when it only moved
    // rows.
    const bool changed = put != putSide_;
    putSide_ = put;
    return changed;
}

QString ChainBoard::SelectedCode() const {
    if (!valid(currentRow_)) return QString();
    return text(currentRow_, putSide_ ? col::PCode : col::CCode);
}

int ChainBoard::LocateAtTheMoney() {
    if (!chain_.hasBand()) return -1;
    // The current row is kept when it is already inside the band. The return is the band's first
    // row either way, or -1 when there is no band.
    if (currentRow_ < chain_.atmFirst || currentRow_ > chain_.atmLast) currentRow_ = chain_.atmFirst;
    return chain_.atmFirst;
}

bool ChainBoard::LocateCode(const QString& code) {
    const ChainSpot spot = chain_.Locate(code);
    if (!valid(spot.row)) return false;
    currentRow_ = spot.row;
    putSide_ = spot.put;
    return true;
}

std::optional<ChainDoubleClick> ChainBoard::DoubleClick(int row, int column, const std::optional<quotes::LinkLine>& link,
                                                        double tick) const {
    if (!valid(row) || column < 0 || column >= col::CPreSquarePrice) return std::nullopt;
    // Rows without strike text, and sides without a code, give no action.
    if (text(row, col::ExecutePrice).isEmpty()) return std::nullopt;
    const bool put = IsPutColumn(column);
    ChainDoubleClick d;
    d.code = text(row, put ? col::PCode : col::CCode);
    if (d.code.isEmpty()) return std::nullopt;
    const int b = put ? kPutShift : 0;
    const quotes::QuoteRowCells cells{text(row, b + col::CBuyPrice), text(row, b + col::CSellPrice),
                                      text(row, b + col::CLastPrice), text(row, put ? col::PUpPrice : col::CUpPrice),
                                      text(row, put ? col::PDownPrice : col::CDownPrice)};
    // Subtracting the side offset maps a put column to its call twin, so the put buy-price column
    // gives BuyPrice1. The strike column falls to the default, CurrentPrice.
    const QString boardColumn = column == col::ExecutePrice ? boardColumnOf(-1) : boardColumnOf(column - b);
    d.fill = quotes::BoardDoubleClickFill(boardColumn, cells, link, tick);
    d.pluginMessage = quotes::BoardPluginMessage(d.code, boardColumn, cells);
    return d;
}

}  // namespace pravex::options
