/*
 * Builds the quote page's market-data subscription and limits how often it is sent. VisibleCodes
 * turns the visible rows of a board into comma-terminated code strings. SubscriptionDebouncer
 * keeps the latest set on request(); poll() after the interval, or flush() at once, passes it to
 * send(). send() does not call the subscriber when the session is disconnected or when the set
 * matches the last one sent. sent_ and sentOnce_ are the state that decides whether a set is new.
 */
#include "quotes/VisibleSubscription.h"

#include <algorithm>

namespace pravex::quotes {

SubscriptionText VisibleCodes(const QuoteBoard& board) {
    SubscriptionText out;
    // end is inclusive, so a topRow of 10 with 20 visible rows walks rows 10 to 29, unless
    // rowCount is smaller.
    const int end = std::min(board.rowCount(), board.topRow() + board.visibleRows() - 1);
    const bool comb = board.board() == kBoardArbit;
    for (int row = board.topRow(); row <= end; ++row) {
        if (comb) {
            const QString code = board.text(row, ctag::Code).trimmed();
            // The combination code goes to combos and its two legs go to singles, which skips
            // blank legs and "-" placeholders.
            if (!code.isEmpty()) out.combos += code + QLatin1Char(',');
            for (int t : {ctag::FirstCode, ctag::SecondCode}) {
                const QString leg = board.text(row, t).trimmed();
                if (!leg.isEmpty() && leg != QLatin1String("-")) out.singles += leg + QLatin1Char(',');
            }
        } else {
            const QString code = board.text(row, tag::Code).trimmed();
            if (!code.isEmpty() && code != QLatin1String("-")) out.singles += code + QLatin1Char(',');
        }
    }
    return out;
}

void SubscriptionDebouncer::request(const SubscriptionText& text) {
    wanted_ = text;
    pending_ = true;
    requestedAt_ = clock_.monotonicMs();
}

bool SubscriptionDebouncer::poll() {
    // Each request() moves requestedAt_ forward, so a burst of scrolls sends only once, after
    // intervalMs_ of quiet.
    if (!pending_ || clock_.monotonicMs() - requestedAt_ < intervalMs_) return false;
    return send();
}

bool SubscriptionDebouncer::flush() {
    if (!pending_) return false;
    return send();
}

bool SubscriptionDebouncer::send() {
    // pending_ is cleared first, so a send that ends early is not retried by poll(); only a new
    // request() or flush() arms it again.
    pending_ = false;
    if (!subscriber_->IsMdConnected()) {
        // Nothing goes out while disconnected; the reconnection resubscribes.
        sentOnce_ = false;
        return false;
    }
    // A set identical to the last one sent is dropped, but the request is still used up.
    if (sentOnce_ && wanted_.singles == sent_.singles && wanted_.combos == sent_.combos) return false;
    // An empty page still releases the previous set: the session diffs it.
    subscriber_->ReqSubMarketData(wanted_.singles, wanted_.combos);
    sent_ = wanted_;
    sentOnce_ = true;
    return true;
}

}  // namespace pravex::quotes
