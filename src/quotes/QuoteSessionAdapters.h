#pragma once
// Where the quote page meets the sessions: the refresh handlers' grid port
// (kind 0 and kind 1 notifications go to the quote page, everything else to
// the next port) and the market-data session as the page's subscriber.
#include "logsys/AppLog.h"
#include "quotes/QuotePage.h"
#include "session/SessionPorts.h"

namespace pravex::quotes {

class QuoteGridPort final : public session::IGridView {
public:
    QuoteGridPort(QuotePage& page, session::IGridView* next = nullptr) : page_(page), next_(next) {}
    void RefreshGrid(session::Grid grid) override {
        if (next_) next_->RefreshGrid(grid);
    }
    void Notify(session::WindowEvent event, const QByteArray& data) override {
        using session::WindowEvent;
        if (event == WindowEvent::QuoteUpdated || event == WindowEvent::CombQuoteUpdated) {
            logsys::guarded("QuoteGridPort", "Notify", [&] {
                const QString code = QString::fromLatin1(data).trimmed();
                if (event == WindowEvent::QuoteUpdated)
                    page_.OnQuoteUpdated(code);
                else
                    page_.OnCombQuoteUpdated(code);
                if (onQuote_) onQuote_(code);
            });
        }
        // Other windows (option chain, order panel) follow quotes too.
        if (next_) next_->Notify(event, data);
    }
    // Called after each quote was applied (the depth widget repaints here).
    void setQuoteHook(std::function<void(const QString&)> hook) { onQuote_ = std::move(hook); }

private:
    QuotePage& page_;
    session::IGridView* next_;
    std::function<void(const QString&)> onQuote_;
};

// The market-data session (any type with IsMdConnected and ReqSubMarketData).
template <class Md>
class MdSubscriber final : public IQuoteSubscriber {
public:
    explicit MdSubscriber(Md& md) : md_(md) {}
    bool IsMdConnected() const override { return md_.IsMdConnected(); }
    void ReqSubMarketData(const QString& singles, const QString& combos) override {
        md_.ReqSubMarketData(singles, combos);
    }

private:
    Md& md_;
};

}  // namespace pravex::quotes
