#pragma once
// TEntrustTicket: the order-ticket controller. It carries the order under
// composition (the panel's fields as text), applies the panel's rules —
// quick codes, offsets per exchange, tick grid, follow and price-link
// prices, protection price, validation, delivery prompt — and sends through
// EntrustSender. Widgets only mirror `panel()` and forward user actions, so
// the mini window, quote double clicks and quick actions reuse one ticket.
// Lives on the GUI thread.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "orders/EntrustCheck.h"
#include "orders/EntrustHistory.h"
#include "orders/EntrustSender.h"
#include "orders/OrderPorts.h"
#include "orders/PriceLink.h"
#include "orders/TradePreferences.h"

namespace pravex::orders {

struct EntrustPanel {
    QString code;                 // cbbEntrustCode text
    QString exchange;             // its hint
    QStringList codeItems;        // drop-down list ("code|name" with filter search)
    QStringList tradingCodeItems; // cbbFutuAccount
    QString tradingCode;          // selected / typed trading-code item
    QString tradingCodeExchange;  // exchange the items belong to
    bool tradingCodeEditable = false;
    QString direction;            // cbbEntrustBS text
    QStringList offsetItems;      // cbbEntrustKP
    QString offset;
    QString price;                // edtEntrustPrice
    QString protectPrice;         // edtProductPrice
    bool protectVisible = false;
    bool protectEnabled = true;
    QString volume;               // edtEntrustAmount
    bool hedgeChecked = false;
    bool hedgeEnabled = true;
    int priceMode = 0;            // lblEntrustPrice tag: 0 "固定价", 1 "跟随价"
    int priceTag = 1;             // udEntrustPrice tag: tick x 1000
    int volumeStep = 1;           // udEntrustAmount tag
    char productKind = '1';
    // Information fields.
    QString bid, ask, upLimit, downLimit, enableMoney, holdInfo, enableAmount, maxEnableAmount;
};

// Facts of the login that the ticket needs.
struct TicketSession {
    QString fundAccount;
    int tradeDate = 0;
    QChar clientType;
    bool needConfirmBill = false;
    bool billConfirmed = true;
};

enum class HoldColumn { TodayOpen, HisOpen, Other };

class TEntrustTicket : public QObject {
    Q_OBJECT
public:
    struct Ports {
        IOrderMarket& market;
        IOrderSession& session;
        IOrderLog& log;
        IOrderPrompts& prompts;
        IOrderLines& lines;
        const IClock& clock;
    };
    // Writes one [Param] key of MyTrade.ini (price mode, hedge box, prompt info).
    using ParamWriter = std::function<void(const QString& key, const QString& value)>;

    explicit TEntrustTicket(Ports ports, QObject* parent = nullptr);

    void setPreferences(const TradePreferences& prefs);
    const TradePreferences& preferences() const { return prefs_; }
    void setSession(const TicketSession& s);
    const TicketSession& session() const { return session_; }
    void setParamWriter(ParamWriter w) { writeParam_ = std::move(w); }
    void setUsePriceLink(bool on) { usePriceLink_ = on; }
    PriceLinkTable& priceLinks() { return priceLinks_; }
    EntrustHistory& history() { return history_; }
    // HistoryEntrust.csv of the account; read on first use once the store has
    // contracts, written by saveHistory() at logout (and only when it was read).
    void setHistoryPath(const QString& path) { historyPath_ = path; }
    void loadHistory();
    // The store's contract list is complete (again): read the file now, or
    // match the kept entries against the new contracts.
    void contractsArrived();
    bool saveHistory();
    EntrustSender& sender() { return sender_; }
    const EntrustPanel& panel() const { return panel_; }
    QString priceModeText() const;

    // ---- what the trader did by hand
    // The widgets report each field the trader changes. Until the panel is
    // next reset by the trader (a send, "取消", a fill he asks for), later
    // quotes, answers and pushes leave those fields alone.
    void markTouched(EntrustField field);
    bool touched(EntrustField field) const;
    // True while a field of the panel has the keyboard focus with text typed
    // into it: nothing that arrives then fills the panel or moves the focus.
    void setEditing(bool on) { editing_ = on; }
    // The price box has the keyboard focus: a quote does not fill it under the caret.
    void setPriceFocused(bool on) { priceFocused_ = on; }
    bool editing() const { return editing_; }

    // The mini order window has taken the ticket over (on) or given it back
    // (off); the order under composition stays as it is both ways. While it
    // has it, a failed check is not written to the order log, no delivery
    // prompt is asked, a sent order neither jumps to the order page nor
    // changes the offset, and the first field of the entry order takes the
    // focus after sending.
    void setMiniWindow(bool on);
    bool miniWindow() const { return miniWindow_; }

    // ---- user actions (the panel's handlers)
    void cbbEntrustCodeChange(const QString& text);
    void cbbEntrustCodeSelect(const QString& item);
    bool cbbEntrustCodeExit();
    void cbbEntrustCodeDropDown();
    void cbbFutuAccountChange(const QString& text);
    void cbbEntrustBSChange(const QString& text);
    void cbbEntrustKPChange(const QString& text);
    void edtEntrustPriceChange(const QString& text, bool typedByUser);
    void edtEntrustPriceExit();
    void edtProductPriceChange(const QString& text);
    bool edtProductPriceExit();
    void edtEntrustAmountChange(const QString& text);
    void udEntrustPriceClick(bool up);
    void udEntrustAmountClick(bool up);
    void lblEntrustPriceDblClick();
    void lbledtBuyPriceDblClick();
    void lbledtSellPriceDblClick();
    void chkHedgeClick(bool checked);
    SendResult btnEntrustClick();
    SendResult btnMarketOrderClick();
    void btnCancelClick();

    // ---- calls from other parts
    bool CheckEntrustInput(TEntrustOrderReq& req);
    bool CheckDeliveryPrompt(const QString& code);
    void RefreshCodeInfo(const QString& code, bool keepTradingCode, char hedge);
    void FillFutuAccount(const QString& exchange, bool keep, const QString& preferred);
    void RefreshFollowPrice(const QString& code, const QuoteFacts& quote);
    void QueryMaxEntrustAmount();
    void SetMaxEntrustAmount(int enable, int maximum);
    void RefreshEntrustInfo(const std::optional<QuoteFacts>& quote);
    void UpdateProductPriceState();
    void FillByPriceLink(bool reload);
    // Position double click: close the position in the panel, at the best
    // price on the other side of the book.
    void FillFromPosition(const QString& code, const QString& exchange, const QString& tradingCode, char holdDirection,
                          char hedge, HoldColumn clicked, int totalEnable, int todayOpen, int hisOpen);
    // The counter's quote of a contract arrived: the panel's information
    // fields follow when it is the panel's contract, then the follow price.
    void QuoteArrived(const QString& code, const QuoteFacts& quote);
    // Funds or positions changed: "可用金" and "买持/卖持" follow.
    void RefreshAccountInfo();
    // The quote boards select the contract (codeChosen), the panel unchanged.
    void ShowOnBoards(const QString& code);
    // A trade of an opening order: prepare the closing order and select its
    // contract on the boards.
    void FillClosingOrder(const QString& code, const QString& hedgeText, double volume, const QString& exchange,
                          const QString& tradingCode, const QString& directionText);
    // "撤单填单": the cancelled order back in the panel with its untraded
    // volume; the price is left to the contract load.
    void RefillOrder(const QString& code, char direction, char offset, int volume);

signals:
    void changed();
    // A typed contract was loaded on leaving the code box, the price-link
    // fill ran for it (Enter in the code box, a direction change), a closing
    // order was prepared for it, or a position of it was double-clicked: the
    // quote boards (and the option chain) select it.
    void codeChosen(const QString& code);
    void focusRequested(pravex::orders::EntrustField field);
    void jumpToQuery();

private:
    std::vector<THistoryEntrustItem> dayContracts() const;
    void clearInfo();
    void resetTouched() { touched_ = 0; }
    void clearAvailable();
    void setOffsetItems(const QStringList& items);
    void selectOffset(const QString& item);
    void applyNormalDefaultKp(QChar sentOffset);
    void focusAfterSend();
    void focusFirstField();
    void refreshHoldings();
    char currentHedge() const;
    QString tr(const QString& text) const;
    void writeParam(const QString& key, const QString& value);

    Ports ports_;
    TradePreferences prefs_;
    TicketSession session_;
    EntrustPanel panel_;
    EntrustSender sender_;
    EntrustHistory history_;
    PriceLinkTable priceLinks_;
    FollowThrottle follow_;
    ParamWriter writeParam_;
    QString historyPath_;
    bool usePriceLink_ = true;
    bool suppressPriceLink_ = false;
    char pendingBidAskFill_ = 0;  // direction whose opposite best price fills the box at the next load
    unsigned touched_ = 0;        // bit per EntrustField changed by hand since the last reset
    bool editing_ = false;
    bool priceFocused_ = false;
    bool miniWindow_ = false;
};

}  // namespace pravex::orders
