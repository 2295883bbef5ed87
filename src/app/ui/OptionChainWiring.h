#pragma once
// The option chain in the main window: made with the quote area, docked on
// the left of the option page ("期权") or floating, opened by "期权链" and
// by the end of the contract query, fed with the contract table's options and
// every quote, its visible rows subscribed through the market-data session's
// chain set; a click feeds the depth frame, a double click the order ticket.
// GUI thread; lives between the quote area's creation and destruction.
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "options/ui/TfrmTQuote.h"

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::session {
class CMdMode;
}

namespace pravex::app {

class TfrmMain;
class TradeGrids;
class QuoteArea;
class OrderPanel;

class OptionChainWiring final {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        session::CMdMode& md;
        TradeGrids& grids;
        QuoteArea& quotes;
        std::function<OrderPanel*()> orders;
        QString userDir;
        std::function<void(const QString& code)> askQuote;  // "询价"
        // Offered a double click's quote text first: true when the plug-ins
        // took it and the order panel stays as it is (empty: no plug-ins).
        std::function<bool(const QString& text)> pluginsFirst;
    };
    explicit OptionChainWiring(Context context);
    ~OptionChainWiring();
    OptionChainWiring(const OptionChainWiring&) = delete;
    OptionChainWiring& operator=(const OptionChainWiring&) = delete;

    // "期权链": shows the chain; with `userClicked`, the option page comes to the front.
    void btnTPriceFormClick(bool userClicked);
    // BuildOptionSeriesLists: the contract table's options into the chain.
    void BuildOptionSeriesLists();
    // SelectQuoteCode while the chain shows (docked: only with the option page in front).
    bool LocateChainCode(const QString& code);
    // The click on the chain's current row and side again (the depth panel
    // was switched on while the docked chain shows); false when it does not show.
    bool RepeatChainClick();
    // The quote area's flash settings (after the preferences window's OK).
    void ApplyFlash();
    bool Docked() const;
    // The docked chain gets room for kChainRowsWanted rows: the quote panel
    // grows into the region below, which keeps kMinLowerHeight.
    void FitDockedChain();
    static constexpr int kChainRowsWanted = 12;
    static constexpr int kMinLowerHeight = 200;
    void SetFloating(bool floating);

    options::ui::TfrmTQuote* Chain() const { return chain_.data(); }
    QDockWidget* Dock() const { return dock_.data(); }

private:
    void placeIntoOptionPage();
    QString takeBoardCode() const;

    Context ctx_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QPointer<QMainWindow> page_;  // tsFutuOption: the option board and pnlOptionDock
    QPointer<QDockWidget> dock_;
    QPointer<options::ui::TfrmTQuote> chain_;
    bool pageSeen_ = false;  // the option page came to the front once
};

}  // namespace pravex::app
