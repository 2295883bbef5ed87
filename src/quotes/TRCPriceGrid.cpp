/*
 * Fills and updates the quote boards. The six exchange boards are built from the contract table,
 * list boards from self-select entries, and the combination board from combination entries. Quote
 * updates rewrite a row's cell texts; when flashing is on, every changed cell gets the clock time
 * of that update, and background() highlights cells until the flash duration passes. Colour
 * queries compare a cell's number with the row's previous settlement (contract boards) or with the
 * cell's "_Last" copy (combination board). Public entry points run inside logsys::guarded under
 * this class name.
 */
#include "quotes/TRCPriceGrid.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/Gbk.h"
#include "logsys/AppLog.h"
#include "quotes/QuoteText.h"

namespace pravex::quotes {

namespace {
constexpr const char* kClass = "TRCPriceGrid";

// Contract codes are ASCII; GBK decoding only when a byte says otherwise.
template <std::size_t N>
QString codeText(const char (&field)[N]) {
    // A field with only ASCII bytes is read as Latin-1; any byte of 0x80 or above goes through GBK
    // decoding.
    const std::size_t len = fieldLength(field, N);
    for (std::size_t i = 0; i < len; ++i)
        if (static_cast<unsigned char>(field[i]) >= 0x80) return getField(field);
    return QString::fromLatin1(field, qsizetype(len)).trimmed();
}

// Exchange board of an exchange code field, "F1".."F6" → 1..6, else 0;
// read from the bytes, blanks around the code ignored.
template <std::size_t N>
int exchangeBoardOf(const char (&field)[N]) {
    std::size_t end = fieldLength(field, N);
    std::size_t begin = 0;
    const auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    while (begin < end && blank(field[begin])) ++begin;
    while (end > begin && blank(field[end - 1])) --end;
    // For example, " F3 " gives 3, while "F7", "F" and "F10" give 0.
    if (end - begin != 2 || field[begin] != 'F') return 0;
    const char digit = field[begin + 1];
    return digit >= '1' && digit <= '6' ? digit - '0' : 0;
}

FontColor bySign(double v) { return v > 0 ? FontColor::Red : (v < 0 ? FontColor::Lime : FontColor::White); }
}  // namespace

CombLegs SplitCombCode(const QString& code) {
    const QString c = code.trimmed();
    const qsizetype amp = c.indexOf(QLatin1Char('&'));
    // A code without "&" gives empty legs.
    if (amp < 0) return {};
    // With no blank before "&", lastIndexOf returns -1, and the first leg is everything before
    // "&". E.g. "SP a2409&a2501" gives "a2409" and "a2501".
    const qsizetype blank = c.lastIndexOf(QLatin1Char(' '), amp);
    CombLegs legs;
    legs.first = c.mid(blank + 1, amp - blank - 1).trimmed();
    legs.second = c.mid(amp + 1).trimmed();
    return legs;
}

TRCPriceGrid::TRCPriceGrid(const IQuoteStore& store, const IClock& clock) : store_(store), clock_(clock) {
    // Each board is built with its own index.
    for (int b = 0; b < kBoardCount; ++b) boards_[std::size_t(b)] = QuoteBoard(b);
}

void TRCPriceGrid::FillExchangeBoards() {
    // Passing 0 fills all six exchange boards.
    logsys::guarded(kClass, "FillExchangeBoards", [&] { fillExchangeBoards(0); });
}

void TRCPriceGrid::FillExchangeBoard(int n) {
    logsys::guarded(kClass, "FillExchangeBoard", [&] {
        // Numbers outside 1..6 do nothing, even to the boards.
        if (n >= 1 && n <= 6) fillExchangeBoards(n);
    });
}

void TRCPriceGrid::fillExchangeBoards(int only) {
    const std::vector<data::TContractRecord> contracts = store_.Contracts();
    // The exchange is read from the field's bytes once per contract; the
    // boards are sized before they are filled.
    std::vector<std::uint8_t> boardOf(contracts.size());
    std::array<int, 7> rows{};
    for (std::size_t i = 0; i < contracts.size(); ++i) {
        const int n = exchangeBoardOf(contracts[i].ExchType);
        if (n == 0 || (only != 0 && n != only)) continue;
        boardOf[i] = std::uint8_t(n);
        ++rows[std::size_t(n)];
    }
    for (int n = 1; n <= 6; ++n) {
        if (only != 0 && n != only) continue;
        // Only boards being filled are cleared; with one board chosen, the others keep their rows.
        board(n).clear();
        board(n).reserve(rows[std::size_t(n)]);
    }
    for (std::size_t i = 0; i < contracts.size(); ++i) {
        if (boardOf[i] == 0) continue;
        const data::TContractRecord& c = contracts[i];
        const QString code = codeText(c.ContractCode);
        // Spreads belong to the combination board, which quotes them.
        if (code.contains(QLatin1Char('&')) && !SplitCombCode(code).first.isEmpty()) continue;
        QuoteBoard& bd = board(boardOf[i]);
        const int row = bd.addRow(code);
        bd.setText(row, tag::Code, code);
        // In English mode the code is shown in place of the name.
        bd.setText(row, tag::CodeName, english_ ? code : getField(c.ContractName));
        // Kind 0 is stored as '?', so productKindOf treats the row as known and makes no store
        // lookup.
        bd.setProductKind(row, c.ProductKind ? c.ProductKind : '?');
    }
}

void TRCPriceGrid::LoadListBoard(int b, const std::vector<ListEntry>& entries) {
    QuoteBoard& bd = board(b);
    bd.clear();
    for (const ListEntry& e : entries) {
        const QString code = e.code.trimmed();
        const int row = bd.addRow(code);
        // The row is keyed by the trimmed code, but the cell shows the code as given;
        // SelectBoardRow trims the cell before comparing.
        bd.setText(row, tag::Code, e.code);
        bd.setText(row, tag::CodeName, english_ ? e.code : e.name);
    }
}

void TRCPriceGrid::LoadCombBoard(const std::vector<CombEntry>& entries) {
    QuoteBoard& bd = board(kBoardArbit);
    bd.clear();
    for (const CombEntry& e : entries) {
        const QString code = e.code.trimmed();
        // A code already on the board keeps its first row.
        if (bd.rowOfCode(code) > 0) continue;
        const CombLegs legs = SplitCombCode(code);
        const int row = bd.addRow(code);
        bd.setText(row, ctag::FirstCode, legs.first);
        bd.setText(row, ctag::SecondCode, legs.second);
        bd.setText(row, ctag::Code, code);
        bd.setText(row, ctag::ExchType, e.exchange.trimmed());
    }
}

int TRCPriceGrid::FindQuoteRow(int b, const QString& code) const {
    if (b < 0 || b >= kBoardCount) return -1;
    const QuoteBoard& bd = board(b);
    const int row = bd.rowOfCode(code);
    // Rows that isVisible rejects count as not found, so updates skip them.
    return row > 0 && bd.isVisible(row) ? row : -1;
}

char TRCPriceGrid::productKindOf(int b, int row, const QString& code) {
    QuoteBoard& bd = board(b);
    char kind = bd.productKind(row);
    // A kind of 0 means not yet known.
    if (kind) return kind;
    // Lists read from a file may name a contract the table learns later.
    const std::optional<data::TContractRecord> c = store_.Contract(code);
    // An unknown contract is not cached, so the next update asks the store again.
    if (!c) return 0;
    kind = c->ProductKind ? c->ProductKind : '?';
    bd.setProductKind(row, kind);
    return kind;
}

void TRCPriceGrid::put(int b, int row, int t, const QString& text, bool stampChanges) {
    QuoteBoard& bd = board(b);
    // A cell is stamped only when setText returns true, stamping was requested and flashing is on.
    if (bd.setText(row, t, text) && stampChanges && flash_.on) bd.setStamp(row, t, now_);
}

void TRCPriceGrid::UpdateAdvPriceGrid(int b, const data::TQuoteRecord& quote) {
    logsys::guarded(kClass, "UpdateAdvPriceGrid", [&] {
        if (b == kBoardArbit) return;
        const QString code = codeText(quote.ContractCode);
        const int row = FindQuoteRow(b, code);
        if (row < 0) return;
        // One clock reading per update, so every cell changed by it gets the same stamp.
        if (flash_.on) now_ = clock_.monotonicMs();
        writeContractRow(b, row, quote, true);
    });
}

void TRCPriceGrid::writeContractRow(int b, int row, const data::TQuoteRecord& q, bool stampChanges) {
    const char kind = productKindOf(b, row, board(b).codeOfRow(row));
    // productKindOf returns 0 only when the store has no record of the code.
    if (!kind) return;  // no contract record: the quote is ignored
    auto price = [kind](double x) { return QuotePriceText(kind, false, x); };
    auto w = [&](int t, const QString& s) { put(b, row, t, s, stampChanges); };
    const QString exch = codeText(q.ExchType);
    // Last, bid and ask prices show "-" when their volume is 0, whatever the price field holds.
    w(tag::CurrentPrice, q.Volume != 0 ? price(q.LastPrice) : kDash);
    w(tag::BuyPrice1, q.BidVolume1 != 0 ? price(q.BidPrice1) : kDash);
    w(tag::BuyAmount1, VolumeText(q.BidVolume1));
    w(tag::SellPrice1, q.AskVolume1 != 0 ? price(q.AskPrice1) : kDash);
    w(tag::SellAmount1, VolumeText(q.AskVolume1));
    w(tag::RealAmount, VolumeText(q.Volume));
    w(tag::UnRealAmount, VolumeText(q.OpenInterest));
    w(tag::Direction, q.PreSettlementPrice != 0 ? FormatPrice3(q.PriceChange) : kDash);
    w(tag::DirectionRange, ChangePercentText(q.PreSettlementPrice, q.PriceChange));
    w(tag::HighPrice, price(q.HighPrice));
    w(tag::LowPrice, price(q.LowPrice));
    // On F4, a zero average falls back to the previous settlement.
    if (exch == QLatin1String("F4"))
        w(tag::AvgPrice, price(q.AveragePrice != 0 ? q.AveragePrice : q.PreSettlementPrice));
    else
        w(tag::AvgPrice, price(q.AveragePrice));
    w(tag::OpenPrice, price(q.OpenPrice));
    w(tag::PreSquarePrice, price(q.PreSettlementPrice));
    w(tag::UpLimitPrice, price(q.UpLimitPrice));
    w(tag::DownLimitPrice, price(q.DownLimitPrice));
    w(tag::ExchType, exch);
    w(tag::preClosePrice, price(q.PreClosePrice));
    // For example, open interest 1200 against a previous 1000 gives "200".
    w(tag::HoldChange, GeneralNumber(double(q.OpenInterest) - q.PreOpenInterest));
    // No settlement price before the settlement: "-", not a price of 0.
    w(tag::SquarePrice, q.SettlementPrice != 0 ? GeneralNumber(q.SettlementPrice) : kDash);
}

void TRCPriceGrid::writeCombSides(int row, const data::TQuoteRecord& q, double last, bool showLast,
                                  bool stampChanges) {
    QuoteBoard& bd = board(kBoardArbit);
    auto w = [&](int t, const QString& s) { put(kBoardArbit, row, t, s, stampChanges); };
    // Each side's current text is copied to its "_Last" cell, unstamped, before being overwritten,
    // so the colour compares the new value with the one before.
    auto keep = [&](int from, int to) { bd.setText(row, to, bd.text(row, from)); };
    keep(ctag::BuyPrice, ctag::BuyPrice_Last);
    w(ctag::BuyPrice, q.BidVolume1 != 0 ? FormatPrice3(q.BidPrice1) : kDash);
    keep(ctag::BuyAmount, ctag::BuyAmount_Last);
    w(ctag::BuyAmount, VolumeText(q.BidVolume1));
    keep(ctag::SellPrice, ctag::SellPrice_Last);
    w(ctag::SellPrice, q.AskVolume1 != 0 ? FormatPrice3(q.AskPrice1) : kDash);
    keep(ctag::SellAmount, ctag::SellAmount_Last);
    w(ctag::SellAmount, VolumeText(q.AskVolume1));
    keep(ctag::LastPrice, ctag::LastPrice_Last);
    w(ctag::LastPrice, showLast ? FormatPrice3(last) : kDash);
}

void TRCPriceGrid::UpdateCombBoardQuote(const data::TQuoteRecord& q, double last) {
    logsys::guarded(kClass, "UpdateCombBoardQuote", [&] {
        const QString code = codeText(q.ArbitCode);
        const int row = FindQuoteRow(kBoardArbit, code);
        if (row < 0) return;
        if (flash_.on) now_ = clock_.monotonicMs();
        QuoteBoard& bd = board(kBoardArbit);
        // The type is looked up only while the cell still shows "-". An empty answer leaves the
        // "-", so the next update tries again.
        if (bd.text(row, ctag::ArbiType) == kDash) {
            const QString type = store_.CombTypeText(code, bd.text(row, ctag::ExchType));
            if (!type.isEmpty()) put(kBoardArbit, row, ctag::ArbiType, type, true);
        }
        writeCombSides(row, q, last, q.BidVolume1 != 0 || q.AskVolume1 != 0, true);
        auto w = [&](int t, const QString& s) { put(kBoardArbit, row, t, s, true); };
        w(ctag::TotalBuyAmount, VolumeText(q.TotalBidVolume));
        w(ctag::TotalSellAmount, VolumeText(q.TotalAskVolume));
        w(ctag::HighPrice, FormatPrice3(q.HighPrice));
        w(ctag::LowPrice, FormatPrice3(q.LowPrice));
        w(ctag::UpLimitPrice, FormatPrice3(q.UpLimitPrice));
        w(ctag::DownLimitPrice, FormatPrice3(q.DownLimitPrice));
        w(ctag::SquarePrice, FormatPrice3(q.SettlementPrice));
    });
}

void TRCPriceGrid::UpdateCombBoardLegQuote(const data::TQuoteRecord& leg) {
    logsys::guarded(kClass, "UpdateCombBoardLegQuote", [&] {
        if (flash_.on) now_ = clock_.monotonicMs();
        const QString legCode = codeText(leg.ContractCode);
        QuoteBoard& bd = board(kBoardArbit);
        // Only the rows on screen are walked: topRow to topRow + visibleRows - 1, capped at
        // rowCount. E.g. top 5, 20 visible and 12 rows give rows 5 to 12.
        const int end = std::min(bd.rowCount(), bd.topRow() + bd.visibleRows() - 1);
        for (int row = bd.topRow(); row <= end; ++row) {
            // Every combination row using this contract as either leg is recomputed.
            if (bd.text(row, ctag::FirstCode) != legCode && bd.text(row, ctag::SecondCode) != legCode) continue;
            const QString code = bd.text(row, ctag::Code);
            double last = 0;
            const std::optional<data::TQuoteRecord> q = store_.CombQuoteFromLegs(code, last);
            // Rows where a leg has no quote keep their old texts.
            if (!q) continue;
            writeCombSides(row, *q, last, q->BidVolume1 > 0 || q->AskVolume1 > 0, true);
            // When a callback is set and depthOpen_ reports true, the row's fresh texts are passed
            // to firstLevel_ as ask price, ask volume, bid price, bid volume and last.
            if (firstLevel_ && depthOpen_ && depthOpen_())
                firstLevel_(code, bd.text(row, ctag::SellPrice), bd.text(row, ctag::SellAmount),
                            bd.text(row, ctag::BuyPrice), bd.text(row, ctag::BuyAmount),
                            bd.text(row, ctag::LastPrice));
        }
    });
}

void TRCPriceGrid::RefreshVisibleRows(int b) {
    logsys::guarded(kClass, "RefreshVisibleRows", [&] {
        if (b < 0 || b >= kBoardCount) return;
        QuoteBoard& bd = board(b);
        const int end = std::min(bd.rowCount(), bd.topRow() + bd.visibleRows() - 1);
        for (int row = bd.topRow(); row <= end; ++row) {
            const QString code = bd.codeOfRow(row);
            if (b == kBoardArbit) {
                if (const std::optional<data::TQuoteRecord> q = store_.Quote(code)) {
                    // The store's combination quote supplies the last price directly, with no
                    // computation from legs.
                    double last = q->LastPrice;
                    // Refreshes pass false for stamping, so scrolling or switching boards does not
                    // flash cells.
                    writeCombSides(row, *q, last, q->BidVolume1 != 0 || q->AskVolume1 != 0, false);
                    // The "_Last" copies would colour a stale jump; start from the present.
                    for (auto [from, to] : {std::pair{ctag::BuyPrice, ctag::BuyPrice_Last},
                                            {ctag::SellPrice, ctag::SellPrice_Last},
                                            {ctag::LastPrice, ctag::LastPrice_Last}})
                        bd.setText(row, to, bd.text(row, from));
                }
            } else if (const std::optional<data::TQuoteRecord> q = store_.Quote(code)) {
                writeContractRow(b, row, *q, false);
            }
        }
    });
}

bool TRCPriceGrid::SelectBoardRow(int b, const QString& code) {
    if (b < 0 || b >= kBoardCount) return false;
    QuoteBoard& bd = board(b);
    const int row = bd.rowOfCode(code);
    const int codeTag = b == kBoardArbit ? ctag::Code : tag::Code;
    // The row must be 1 or above, and its code cell must equal the code exactly after trimming.
    if (row < 1 || bd.text(row, codeTag).trimmed() != code) return false;
    bd.setCurrentRow(row);
    return true;
}

Background TRCPriceGrid::background(int b, int row, int t) {
    QuoteBoard& bd = board(b);
    Background bg = Background::Grid;
    // The current row gets the selection background unless quotationNet is set.
    if (!flash_.quotationNet && bd.rowCount() > 0 && row == bd.currentRow()) bg = Background::Selected;
    // The combination board always keeps its own table; the others flash
    // only on the board in front.
    if (flash_.on && (b == current_ || b == kBoardArbit)) {
        const std::int64_t s = bd.stamp(row, t);
        if (s != 0) {
            // For example, with a 1000 ms duration and a stamp of 5000, now 5600 highlights. At
            // 6200 the stamp is cleared, and later calls skip it. A stamp later than now also
            // highlights.
            if (now_ - s < flash_.durationMs || s > now_)
                bg = Background::Highlight;
            else
                bd.setStamp(row, t, 0);
        }
    }
    return bg;
}

CellColors TRCPriceGrid::GetQuoteCellColor(int b, int row, int t) {
    CellColors c;
    QuoteBoard& bd = board(b);
    if (!bd.valid(row)) return c;
    const QString& text = bd.text(row, t);
    switch (t) {
    case tag::CurrentPrice: case tag::BuyPrice1: case tag::SellPrice1:
    case tag::HighPrice: case tag::LowPrice: case tag::AvgPrice:
        if (text == kDash) {
            c.font = FontColor::Yellow;
        } else {
            // Missing numbers count as 0, so with a "-" settlement any positive price is red.
            const double v = bd.number(row, t).value_or(0);
            const double pre = bd.number(row, tag::PreSquarePrice).value_or(0);
            c.font = v > pre ? FontColor::Red : (v == pre ? FontColor::White : FontColor::Lime);
        }
        break;
    case tag::Direction: case tag::HoldChange: case tag::DirectionRange:
        // The change columns are coloured by their own sign: positive red, negative lime, zero
        // white.
        c.font = text == kDash ? FontColor::Yellow : bySign(bd.number(row, t).value_or(0));
        break;
    default:
        break;
    }
    c.background = background(b, row, t);
    return c;
}

CellColors TRCPriceGrid::GetCombCellColor(int row, int t) {
    CellColors c;
    QuoteBoard& bd = board(kBoardArbit);
    if (!bd.valid(row)) return c;
    const QString& text = bd.text(row, t);
    auto vsLast = [&](int lastTag) {
        if (text == kDash) return FontColor::Yellow;
        // A missing number reads as -1000000. A difference of 0 or more is red, so an unchanged
        // price is red too, e.g. 12 against a "_Last" of 10 or of "-".
        const double v = bd.number(row, t).value_or(-1000000.0);
        const double prev = bd.number(row, lastTag).value_or(-1000000.0);
        return v - prev >= 0 ? FontColor::Red : FontColor::Lime;
    };
    switch (t) {
    case ctag::BuyPrice: c.font = vsLast(ctag::BuyPrice_Last); break;
    case ctag::SellPrice: c.font = vsLast(ctag::SellPrice_Last); break;
    case ctag::LastPrice: c.font = vsLast(ctag::LastPrice_Last); break;
    case ctag::HighPrice: case ctag::UpLimitPrice:
        // High and upper-limit prices are always red unless "-"; the low and lower-limit pair
        // below are always lime.
        c.font = text == kDash ? FontColor::Yellow : FontColor::Red;
        break;
    case ctag::LowPrice: case ctag::DownLimitPrice:
        c.font = text == kDash ? FontColor::Yellow : FontColor::Lime;
        break;
    default:
        break;
    }
    c.background = background(kBoardArbit, row, t);
    return c;
}

}  // namespace pravex::quotes
