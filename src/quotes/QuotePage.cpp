/*
 * Ties the price grid, the depth frame and the subscription debouncer to one page state, where the
 * page number decides the board in front. Page changes and visible-window changes refresh that
 * board's rows and hand its visible codes to the debouncer, while quote notifications update only
 * the front board and, when open, the depth frame. Nearly every entry runs inside logsys::guarded
 * with this class name and the method name.
 */
#include "quotes/QuotePage.h"

#include "base/Gbk.h"
#include "logsys/AppLog.h"
#include "quotes/QuoteText.h"
#include "quotes/SelfSelectList.h"

namespace pravex::quotes {

namespace {
constexpr const char* kClass = "QuotePage";
}

// Both lambdas capture this; the second tells the grid whether the depth frame is open.
QuotePage::QuotePage(const IQuoteStore& store, IQuoteSubscriber& subscriber, const IClock& clock)
    : store_(store), grid_(store, clock), debouncer_(subscriber, clock) {
    grid_.setFirstLevelSink(
        [this](const QString& code, const QString& ap, const QString& av, const QString& bp, const QString& bv,
               const QString& last) { depth_.ShowFirstLevel(code, ap, av, bp, bv, last); },
        [this] { return depthOpen_; });
}

// page_ is stored even for a page without a board, such as page 9, which then leaves the grid's
// current board and subscription unchanged.
void QuotePage::SetPage(int page) {
    logsys::guarded(kClass, "SetPage", [&] {
        page_ = page;
        const int b = BoardOfPage(page);
        if (b < 0) return;
        grid_.setCurrentBoard(b);
        // Rows that were out of view kept old values: show the present ones.
        grid_.RefreshVisibleRows(b);
        // request() goes through the debouncer, so quick page flips do not each send a
        // subscription.
        debouncer_.request(VisibleCodes(grid_.board(b)));
    });
}

// The window is stored for back boards too, but only the front board is refreshed and
// resubscribed; an unchanged window returns before anything is requested.
void QuotePage::SetVisibleRows(int board, int topRow, int visibleRows) {
    logsys::guarded(kClass, "SetVisibleRows", [&] {
        if (board < 0 || board >= kBoardCount) return;
        QuoteBoard& bd = grid_.board(board);
        if (bd.topRow() == topRow && bd.visibleRows() == visibleRows) return;
        bd.setVisible(topRow, visibleRows);
        if (board != frontBoard()) return;
        grid_.RefreshVisibleRows(board);
        debouncer_.request(VisibleCodes(bd));
    });
}

// Unlike SetVisibleRows, this flushes at once instead of waiting for the debouncer, and it is not
// wrapped in guarded.
void QuotePage::SubscribeVisibleQuotes() {
    const int b = frontBoard();
    if (b < 0) return;
    debouncer_.request(VisibleCodes(grid_.board(b)));
    debouncer_.flush();
}

// With the combination board in front, a single-contract quote updates the legs of combination
// rows. The depth frame follows only when its code equals the trimmed notification code.
void QuotePage::OnQuoteUpdated(const QString& code) {
    logsys::guarded(kClass, "OnQuoteUpdated", [&] {
        const std::optional<data::TQuoteRecord> q = store_.Quote(code);
        if (!q) return;
        const int b = frontBoard();
        if (b == kBoardArbit)
            grid_.UpdateCombBoardLegQuote(*q);
        else if (b >= 0)
            grid_.UpdateAdvPriceGrid(b, *q);
        if (depthOpen_ && depth_.code() == code.trimmed()) depth_.ShowQuote(*q);
    });
}

// Combination quotes are ignored unless the combination board is in front.
void QuotePage::OnCombQuoteUpdated(const QString& combCode) {
    logsys::guarded(kClass, "OnCombQuoteUpdated", [&] {
        if (frontBoard() != kBoardArbit) return;
        const std::optional<data::TQuoteRecord> q = store_.Quote(combCode);
        if (!q) return;
        grid_.UpdateCombBoardQuote(*q, q->LastPrice);
    });
}

// Gives 0 for an unknown contract, and PriceString then leaves the price unrounded.
double QuotePage::tickOf(const QString& code) const {
    const std::optional<data::TContractRecord> c = store_.Contract(code);
    return c ? c->PriceTick : 0;
}

// The combination board keeps its code under ctag::Code (13), contract boards under tag::Code (0).
// The depth code is set even while the frame is closed, but levels are copied from the grid only
// when it is open.
void QuotePage::Click(int board, int row) {
    logsys::guarded(kClass, "Click", [&] {
        QuoteBoard& bd = grid_.board(board);
        if (!bd.valid(row)) return;
        bd.setCurrentRow(row);
        const QString code = bd.text(row, board == kBoardArbit ? ctag::Code : tag::Code).trimmed();
        depth_.SetLevelCode(code, store_.Quote(code), depthOpen_, tickOf(code));
        if (depthOpen_) depth_.CopyLevelsFromGrid(grid_, board, row);
    });
}

// Row 0 (the header) fails valid(), and an unwritten code cell reads "-" and is rejected too;
// *code is written only on the path that returns a fill. The link look-up passes false, allowing
// the product-prefix fallback.
std::optional<FillResult> QuotePage::DoubleClick(int board, int row, const QString& columnName, QString* code) {
    return logsys::guarded(kClass, "DoubleClick", [&]() -> std::optional<FillResult> {
        if (!usePriceLink_ || board == kBoardArbit) return std::nullopt;
        const QuoteBoard& bd = grid_.board(board);
        if (!bd.valid(row)) return std::nullopt;
        const QString c = bd.text(row, tag::Code).trimmed();
        if (c.isEmpty() || c == kDash) return std::nullopt;
        if (code) *code = c;
        QuoteRowCells cells{bd.text(row, tag::BuyPrice1), bd.text(row, tag::SellPrice1),
                            bd.text(row, tag::CurrentPrice), bd.text(row, tag::UpLimitPrice),
                            bd.text(row, tag::DownLimitPrice)};
        const std::optional<LinkLine> link = link_ ? link_(c, false) : std::nullopt;
        return BoardDoubleClickFill(columnName, cells, link, tickOf(c));
    });
}

// Depth clicks ask for an exact link line, with no product-prefix fallback.
std::optional<FillResult> QuotePage::DepthDoubleClick(int row) {
    return logsys::guarded(kClass, "DepthDoubleClick", [&]() -> std::optional<FillResult> {
        if (!usePriceLink_ || depth_.code().isEmpty()) return std::nullopt;
        const std::optional<LinkLine> link = link_ ? link_(depth_.code(), true) : std::nullopt;
        return depth_.DoubleClickFill(row, link);
    });
}

// Mode 1 loads the combination list into the combination board; every other mode loads the normal
// list into the self-select board. The subscription is then sent at once rather than debounced.
void QuotePage::LoadSelfSelectList(const QString& userDir, int mode) {
    logsys::guarded(kClass, "LoadSelfSelectList", [&] {
        if (mode == 1)
            grid_.LoadCombBoard(ParseCombList(ReadListFile(ListFilePath(userDir, ListMode::Combination))));
        else
            grid_.LoadListBoard(kBoardSelect, ParseList(ReadListFile(ListFilePath(userDir, ListMode::Normal))));
        SubscribeVisibleQuotes();
    });
}

}  // namespace pravex::quotes
