#pragma once
// The quote area of the main window after login: the board tabs in pnlPrice
// (taking the place of the placeholder tabs of pcPrice), the depth frame
// beside them, the boards fed from the store on every quote notification,
// the visible rows subscribed through the market-data session, double clicks
// routed into the order ticket, and the market open/close sounds.
// Made by the first after-login step; lives on the GUI thread.
#include <QCheckBox>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orders/PriceLink.h"
#include "orders/StoreOrderMarket.h"
#include "quotes/MarketSound.h"
#include "quotes/QuotePage.h"
#include "quotes/QuoteSessionAdapters.h"
#include "quotes/StoreQuoteSource.h"
#include "quotes/ui/LevelPriceFrameWidget.h"
#include "quotes/ui/QuoteBoardsWidget.h"

class QMenu;
class QTabWidget;
class QWidget;

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::session {
class CMdMode;
}
namespace pravex::orders {
class TEntrustTicket;
struct TradePreferences;
}  // namespace pravex::orders
namespace pravex::quotes::ui {
class QtMarketSoundOut;
class SelfPriceSelectDialog;
}  // namespace pravex::quotes::ui

namespace pravex::app {

class TfrmMain;
class TradeGrids;
class OrderPanel;

// The board settings of MyTrade.ini the quote area uses.
struct QuoteAreaSettings {
    quotes::FlashSettings flash;
    bool usePriceLink = true;     // PriceLink/UsePriceLink
    bool showLevelPrice = false;  // Param/ShowLevelPrice
    quotes::MarketSoundSettings sound;
};
// From the trading preferences (their loader already made relative sound
// paths absolute under the program folder).
QuoteAreaSettings ReadQuoteAreaSettings(const orders::TradePreferences& prefs);

// What a quote double click puts into the order ticket: contract, side,
// offset "1 开仓", price, volume and protection price, then the maximum
// volume query. `fromDepth`: a depth-frame click keeps the price box until
// the contract actually changes.
void ApplyQuoteFill(orders::TEntrustTicket& ticket, const QString& code, const quotes::FillResult& fill, bool fromDepth);

class QuoteArea final {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        session::CMdMode& md;
        TradeGrids& grids;
        // The order panel (null before it exists or after it is gone).
        std::function<OrderPanel*()> orders;
        QString userDir;
        QString programDir;
        bool english = false;
        // The exchange's time of day in ms ("F1".."F4"); empty: local time.
        std::function<int(const QString& exchange)> exchangeMillisOfDay;
        // Offered a board double click first: true when the plug-ins took it
        // and the order panel stays as it is (empty: no plug-ins).
        std::function<bool(const QString& code, quotes::FillSide side)> pluginsFirst;
        // Offered a depth-frame double click first, with the level's text for
        // generic order entry (code;side;price;;up;down;): true when a
        // plug-in took it (empty: no plug-ins).
        std::function<bool(const QString& text)> depthPluginsFirst;
    };

    explicit QuoteArea(Context context);
    // Takes the widgets out of the main window and puts the placeholder back.
    ~QuoteArea();
    QuoteArea(const QuoteArea&) = delete;
    QuoteArea& operator=(const QuoteArea&) = delete;

    quotes::QuotePage& Page() { return page_; }
    quotes::ui::QuoteBoardsWidget* Boards() const { return boards_.data(); }
    quotes::ui::LevelPriceFrameWidget* Depth() const { return depth_.data(); }
    QCheckBox* ShowLevelPriceBox() const { return chkShowLevelPrice_.data(); }
    const QuoteAreaSettings& Settings() const { return settings_; }
    // Takes new trading preferences (the preferences window's OK): flash,
    // price links and the market open/close sound, whose timer starts or stops.
    void ApplyPreferences(const orders::TradePreferences& prefs);
    bool MarketSoundTimerActive() const { return tmrQuotation_ && tmrQuotation_->isActive(); }
    const orders::PriceLinkTable& PriceLinks() const { return links_; }

    // The combination quotes page is offered with right "5" only; hidden, it
    // cannot come to the front.
    void OfferCombinationBoard(bool on);
    // Brings the quote page at `page` to the front unless it is hidden or
    // out of range; false then.
    bool ShowPage(int page);

    // chkShowLevelPriceClick: the depth panel 175 wide or closed.
    void ShowLevelPrice(bool on);
    // Rebuilds the six exchange boards from the contract table.
    void FillExchangeBoards();

    // ---- the boards' popup menu (pmPriceConfig)
    // "加入自选": the current row of the board in front (exchange and option
    // boards) joins SelectPriceCode.ini unless listed; false: nothing added.
    bool NAddToSelectClick();
    // "删除自选": the current row of the self-selected board leaves the list.
    bool mniNDeleteCodeClick();
    // "持仓入自选": the contracts of the positions join the list; the number added.
    int mniSelectHoldCodeClick();
    // "行情设置": the self-select editor for mode 0, 1 or 6; true on OK.
    bool OpenSelfSelectDialog(int mode);
    // Called with the open editor before it runs (tests).
    std::function<void(quotes::ui::SelfPriceSelectDialog&)> OnSelfSelectDialog;
    // The menu of a board as shown for a right click (visibility by board).
    QMenu* PriceConfigMenu(int board);
    // "询价": told the code of the current row of the board in front.
    std::function<void(const QString& code)> AskQuote;
    // The trimmed code of the current row of the board in front; empty when none.
    QString FrontBoardCode();
    // SelectQuoteCode: on the board in front (self-selected, exchange or
    // option board) the code's row becomes current; OnCodeSelected is told
    // either way (the option chain moves to the code while it shows). True
    // when a board row was selected. Run by the order panel's code box and by
    // a change to pages 1-7 with the self-selected board's current code.
    bool SelectQuoteCode(const QString& code);
    std::function<void(const QString& code)> OnCodeSelected;
    // The depth frame follows `code` (its latest quote shown when the panel is open).
    void ShowInDepth(const QString& code);

private:
    void placeWidgets();
    void buildMenu();
    void reloadList(int mode);
    void restorePlaceholder();
    void onQuote(const QString& code);
    void pgcPriceChange(int page);
    void onBoardDoubleClick(const QString& code, const quotes::FillResult& fill);
    void onDepthDoubleClick(int row);
    void tmrQuotationTimer();
    orders::TEntrustTicket* ticket() const;
    // Focuses a box of the order panel by its name.
    void focusPanel(const QString& boxName) const;

    Context ctx_;
    quotes::StoreQuoteSource source_;
    quotes::MdSubscriber<session::CMdMode> subscriber_;
    quotes::QuotePage page_;
    quotes::QuoteGridPort port_;
    orders::StoreOrderMarket market_;
    orders::PriceLinkTable links_;
    QuoteAreaSettings settings_;
    std::unique_ptr<quotes::ui::QtMarketSoundOut> soundOut_;
    std::unique_ptr<quotes::MarketSound> sound_;
    // Listeners registered with the grids outlive this object: they check it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QPointer<QWidget> pnlPrice_;
    QPointer<QWidget> row_;  // boards + depth, owned by pnlPrice
    QPointer<quotes::ui::QuoteBoardsWidget> boards_;
    QPointer<quotes::ui::LevelPriceFrameWidget> depth_;
    QPointer<QCheckBox> chkShowLevelPrice_;
    QPointer<QTabWidget> placeholder_;  // the pcPrice of the logged-out window
    QPointer<QTimer> tmrQuotation_;
    QPointer<QMenu> pmPriceConfig_;
};

}  // namespace pravex::app
