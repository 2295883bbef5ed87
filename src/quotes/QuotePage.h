#pragma once
// The quote page's logic without widgets: which board is in front, its
// visible window, the subscription of the visible rows, the routing of the
// refresh queue's quote notifications to the board in front and to the depth
// frame, clicks and double clicks. The widgets report scrolling and clicks
// here and repaint what the boards mark dirty.
#include <QString>
#include <functional>
#include <optional>

#include "quotes/QuoteFill.h"
#include "quotes/TLevelPriceFrame.h"
#include "quotes/TRCPriceGrid.h"
#include "quotes/VisibleSubscription.h"

namespace pravex::quotes {

class QuotePage {
public:
    // linkLine(code, exact): the price-link line of a contract (exact: no
    // product-prefix fallback).
    using LinkLookup = std::function<std::optional<LinkLine>(const QString& code, bool exact)>;

    QuotePage(const IQuoteStore& store, IQuoteSubscriber& subscriber, const IClock& clock);

    TRCPriceGrid& grid() { return grid_; }
    TLevelPriceFrame& depth() { return depth_; }
    SubscriptionDebouncer& subscription() { return debouncer_; }
    void setSubscriber(IQuoteSubscriber* s) {
        if (s) debouncer_.setSubscriber(*s);
    }
    void setLinkLookup(LinkLookup l) { link_ = std::move(l); }
    void setUsePriceLink(bool on) { usePriceLink_ = on; }
    void setDepthOpen(bool open) { depthOpen_ = open; }
    bool depthOpen() const { return depthOpen_; }

    int page() const { return page_; }
    int frontBoard() const { return BoardOfPage(page_); }

    // Page change, scrolling or resizing of the board in front.
    void SetPage(int page);
    void SetVisibleRows(int board, int topRow, int visibleRows);
    // Sends the subscription of the board in front at once (list reloads).
    void SubscribeVisibleQuotes();

    // Refresh-queue notifications (kind 0 and kind 1).
    void OnQuoteUpdated(const QString& code);
    void OnCombQuoteUpdated(const QString& combCode);

    // A click on a data row: current row, depth frame follows the code.
    void Click(int board, int row);
    // A double click on a contract board: nothing without price link, on the
    // header row or on a row without code.
    std::optional<FillResult> DoubleClick(int board, int row, const QString& columnName, QString* code = nullptr);
    // A double click on a depth level (normal order entry).
    std::optional<FillResult> DepthDoubleClick(int row);

    // The self-selected and combination lists.
    void LoadSelfSelectList(const QString& userDir, int mode);

private:
    double tickOf(const QString& code) const;

    const IQuoteStore& store_;
    TRCPriceGrid grid_;
    TLevelPriceFrame depth_;
    SubscriptionDebouncer debouncer_;
    LinkLookup link_;
    bool usePriceLink_ = true;
    bool depthOpen_ = false;
    int page_ = 0;
};

}  // namespace pravex::quotes
