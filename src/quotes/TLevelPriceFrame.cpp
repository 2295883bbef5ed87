/*
 * Holds the depth frame as 13 rows of three text cells: the label in column 0, price in column 1
 * and volume in column 2. Cells are filled from one of three places: a store quote (ShowQuote), a
 * board row's texts (CopyLevelsFromGrid) or first-level texts (ShowFirstLevel). Quotes for any
 * code other than code_ are ignored. Colours, double-click fills and generic-order messages read
 * the prices back from the cell text, so what they use is what is shown.
 */
#include "quotes/TLevelPriceFrame.h"

#include <cmath>

#include "base/Gbk.h"
#include "quotes/QuoteText.h"

namespace pravex::quotes {

// For example, 0.000005 and NaN both show "-".
QString DepthPriceText(double x) { return std::fabs(x) < 0.00001 || !std::isfinite(x) ? kDash : FormatPrice3(x); }
QString DepthVolumeText(qint64 v) { return v == 0 ? kDash : QString::number(v); }

TLevelPriceFrame::TLevelPriceFrame(Translate translate) : translate_(std::move(translate)) {
    // An empty translator is replaced by one that returns the fallback, so writeLabels can always
    // call translate_.
    if (!translate_) translate_ = [](const QString&, const QString& fallback) { return fallback; };
    ResetLevels();
}

void TLevelPriceFrame::setTranslate(Translate translate) {
    // An empty translator is ignored, and the current labels stay.
    if (!translate) return;
    translate_ = std::move(translate);
    writeLabels();
}

void TLevelPriceFrame::writeLabels() {
    const QString sell = translate_(QStringLiteral("卖价"), QStringLiteral("卖"));
    const QString buy = translate_(QStringLiteral("买价"), QStringLiteral("买"));
    for (int level = 1; level <= 5; ++level) {
        // Ask level 1 sits at row 4 and bid level 1 at row 5, each labelled with its level number.
        cells_[std::size_t(AskRow(level))][0] = sell + QString::number(level);
        cells_[std::size_t(BidRow(level))][0] = buy + QString::number(level);
    }
    cells_[kLastRow][0] = translate_(QStringLiteral("最新"), QStringLiteral("最新"));
    cells_[kOpenRow][0] = translate_(QStringLiteral("开盘"), QStringLiteral("开盘"));
    cells_[kPreSettleRow][0] = translate_(QStringLiteral("昨结"), QStringLiteral("昨结"));
}

void TLevelPriceFrame::ResetLevels() {
    up_ = down_ = 0;
    for (int level = 1; level <= 5; ++level) {
        cells_[std::size_t(AskRow(level))] = {QString(), kDash, kDash};
        cells_[std::size_t(BidRow(level))] = {QString(), kDash, kDash};
    }
    // Last, open and settlement rows have no volume, so column 2 is empty rather than "-".
    for (int row : {kLastRow, kOpenRow, kPreSettleRow}) cells_[std::size_t(row)] = {QString(), kDash, QString()};
    writeLabels();
}

bool TLevelPriceFrame::SetLevelCode(const QString& code, const std::optional<data::TQuoteRecord>& quote,
                                    bool panelOpen, double tick) {
    const QString c = code.trimmed();
    // The same code returns false and leaves the cells and tick untouched.
    if (c == code_) return false;
    code_ = c;
    tick_ = tick;
    ResetLevels();
    // With the panel closed, the new contract shows only dashes until a later update arrives.
    if (quote && panelOpen) ShowQuote(*quote);
    return true;
}

void TLevelPriceFrame::ShowQuote(const data::TQuoteRecord& q) {
    // Combination codes contain "&" and are matched against the quote's ArbitCode instead of its
    // ContractCode.
    const QString qc = code_.contains(QLatin1Char('&')) ? getField(q.ArbitCode) : getField(q.ContractCode);
    if (code_.isEmpty() || qc != code_) return;
    auto set = [&](int row, double price, qint64 volume) {
        cells_[std::size_t(row)][1] = DepthPriceText(price);
        cells_[std::size_t(row)][2] = DepthVolumeText(volume);
    };
    set(AskRow(1), q.AskPrice1, q.AskVolume1);
    set(BidRow(1), q.BidPrice1, q.BidVolume1);
    for (int level = 2; level <= 5; ++level) {
        // Levels2to5 starts at level 2, so level 2 is index 0.
        const CKestrinBookLevel& l = q.Levels2to5[level - 2];
        set(AskRow(level), l.AskPrice, l.AskVolume);
        set(BidRow(level), l.BidPrice, l.BidVolume);
    }
    cells_[kLastRow][1] = DepthPriceText(q.LastPrice);
    cells_[kOpenRow][1] = DepthPriceText(q.OpenPrice);
    cells_[kPreSettleRow][1] = DepthPriceText(q.PreSettlementPrice);
    // Non-finite limits are stored as 0.
    up_ = std::isfinite(q.UpLimitPrice) ? q.UpLimitPrice : 0;
    down_ = std::isfinite(q.DownLimitPrice) ? q.DownLimitPrice : 0;
}

void TLevelPriceFrame::CopyLevelsFromGrid(const TRCPriceGrid& grid, int board, int row) {
    const QuoteBoard& bd = grid.board(board);
    if (!bd.valid(row)) return;
    // Cells are read by tag name from the board's row; a missing or unreadable number counts as 0.
    auto cell = [&](const char* name) { return bd.text(row, TagOfName(board, QString::fromLatin1(name))); };
    auto number = [&](const char* name) { return CellNumber(cell(name)).value_or(0); };
    auto put = [&](int r, int col, const QString& t) { cells_[std::size_t(r)][std::size_t(col)] = t; };
    // The combination board has no open or settlement columns, so those rows keep their earlier
    // text.
    if (board == kBoardArbit) {
        put(BidRow(1), 1, cell("BuyPrice"));
        put(BidRow(1), 2, cell("BuyAmount"));
        put(AskRow(1), 1, cell("SellPrice"));
        put(AskRow(1), 2, cell("SellAmount"));
        put(kLastRow, 1, cell("LastPrice"));
    } else {
        put(BidRow(1), 1, cell("BuyPrice1"));
        put(BidRow(1), 2, cell("BuyAmount1"));
        put(AskRow(1), 1, cell("SellPrice1"));
        put(AskRow(1), 2, cell("SellAmount1"));
        put(kLastRow, 1, cell("CurrentPrice"));
        put(kOpenRow, 1, cell("OpenPrice"));
        put(kPreSettleRow, 1, cell("PreSquarePrice"));
    }
    up_ = number("UpLimitPrice");
    down_ = number("DownLimitPrice");
}

void TLevelPriceFrame::ShowFirstLevel(const QString& code, const QString& askPrice, const QString& askVolume,
                                      const QString& bidPrice, const QString& bidVolume, const QString& last) {
    // A texts update for any other code, or one arriving while no code is set, is dropped.
    if (code.trimmed() != code_ || code_.isEmpty()) return;
    cells_[std::size_t(AskRow(1))][1] = askPrice;
    cells_[std::size_t(AskRow(1))][2] = askVolume;
    cells_[std::size_t(BidRow(1))][1] = bidPrice;
    cells_[std::size_t(BidRow(1))][2] = bidVolume;
    cells_[kLastRow][1] = last;
}

FontColor TLevelPriceFrame::CellColor(int row, int col) const {
    // Only the last row's price and volume are coloured against the settlement; every other cell
    // is yellow.
    if (row != kLastRow || (col != 1 && col != 2)) return FontColor::Yellow;
    const QString& last = cells_[kLastRow][1];
    if (last == kDash) return FontColor::Yellow;
    const double v = CellNumber(last).value_or(0);
    const double pre = CellNumber(cells_[kPreSettleRow][1]).value_or(0);
    // For example, last 3500 against settlement 3490 is red, equal is white and below is lime. A
    // "-" settlement reads as 0.
    return v > pre ? FontColor::Red : (v == pre ? FontColor::White : FontColor::Lime);
}

std::optional<double> TLevelPriceFrame::levelPrice(int row) const {
    if (row >= 0 && row < kRows) {
        const std::optional<double> p = CellNumber(cells_[std::size_t(row)][1]);
        // A level price must be above 0.0001; otherwise, or for a row out of range, the last price
        // is used when its magnitude is at least 0.00001, even when it is negative.
        if (p && *p > 0.0001) return p;
    }
    const std::optional<double> last = CellNumber(cells_[kLastRow][1]);
    if (last && std::fabs(*last) >= 0.00001) return last;
    return std::nullopt;
}

FillResult TLevelPriceFrame::DoubleClickFill(int row, const std::optional<LinkLine>& link) const {
    FillResult r;
    // Rows 10 to 12 return the default FillResult.
    if (row < 0 || row >= 10) return r;  // last/open/settlement: only the contract switches
    // Clicking an ask row (0-4) buys and clicking a bid row (5-9) sells.
    r.side = row <= 4 ? FillSide::Buy : FillSide::Sell;
    std::optional<double> price = levelPrice(row);
    // A tick of 0 leaves the price unrounded.
    if (price) price = RoundToTick(*price, tick_);
    r.volume = QString();
    if (link) {
        // The volume comes from the link's side; without a link it stays empty.
        r.volume = r.side == FillSide::Buy ? link->buyVolume : link->sellVolume;
        // A missing price gets no offset, and a limit of 0 is no limit.
        if (price) price = LinkedPrice(r.side, *price, link->offset, LimitOf(up_), LimitOf(down_), tick_);
    }
    // With no price found, r.price keeps its default.
    if (price) r.price = PriceString(*price, tick_);
    return r;
}

QString TLevelPriceFrame::GenericOrderMessage(int row) const {
    const std::optional<double> price = levelPrice(row);
    // Bid rows send "2"; ask rows, and any other row, send "1". For code X at row 4 with price
    // 3500, up 3600 and down 3400, the message is "X;1;3500;;3600;3400;".
    const QString side = row >= 5 && row <= 9 ? QStringLiteral("2") : QStringLiteral("1");
    return code_ + ';' + side + ';' + (price ? GeneralNumber(*price) : QStringLiteral("0")) + ";;" +
           GeneralNumber(up_) + ';' + GeneralNumber(down_) + ';';
}

}  // namespace pravex::quotes
