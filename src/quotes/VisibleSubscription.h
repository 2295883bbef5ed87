#pragma once
// The market-data subscription of the quote page: only the rows that are
// visible on the board in front, as whole codes; recomputed on scrolling,
// resizing and page changes, and sent at most once per debounce interval.
#include <QString>
#include <cstdint>

#include "base/Clock.h"
#include "quotes/QuoteBoard.h"

namespace pravex::quotes {

struct SubscriptionText {
    QString singles;  // contract codes, each followed by ","
    QString combos;   // combination codes, each followed by ","
};

// The codes of the visible rows of a board. On the combination board the
// combination codes go to `combos` and their legs to `singles`.
SubscriptionText VisibleCodes(const QuoteBoard& board);

// Where the subscription goes (the market-data session in production).
class IQuoteSubscriber {
public:
    virtual ~IQuoteSubscriber() = default;
    virtual bool IsMdConnected() const = 0;
    virtual void ReqSubMarketData(const QString& singleCodes, const QString& comboCodes) = 0;
};

// Collapses a burst of scroll events into one request: request() arms it,
// poll() sends once the interval has passed since the last request and the
// set differs from what was last sent.
class SubscriptionDebouncer {
public:
    SubscriptionDebouncer(IQuoteSubscriber& subscriber, const IClock& clock, int intervalMs = 150)
        : subscriber_(&subscriber), clock_(clock), intervalMs_(intervalMs) {}
    // Another session (the page outlives a reconnection's new session).
    void setSubscriber(IQuoteSubscriber& subscriber) {
        subscriber_ = &subscriber;
        reset();
    }
    void request(const SubscriptionText& text);
    // True when it sent a request.
    bool poll();
    // Sends at once (list reloads, reconnection); the session diffs the set.
    bool flush();
    bool pending() const { return pending_; }
    int intervalMs() const { return intervalMs_; }
    // Forget what was sent (after a reconnection everything must go again).
    void reset() { sent_ = {}; sentOnce_ = false; }

private:
    bool send();
    IQuoteSubscriber* subscriber_;
    const IClock& clock_;
    int intervalMs_;
    SubscriptionText wanted_;
    SubscriptionText sent_;
    bool sentOnce_ = false;
    bool pending_ = false;
    std::int64_t requestedAt_ = 0;
};

}  // namespace pravex::quotes
