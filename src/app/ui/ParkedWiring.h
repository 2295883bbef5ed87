#pragma once
// Parked orders in the main window: "预埋" on the order panel parks the
// checked order in the account's PreEntrust.ini, the page "预埋挂单" lists,
// sends, deletes and modifies the parked orders, and a double click loads
// one into the order panel. The page, the button and the trade menu's
// "预埋单" (which brings the page to the front) follow "启用预埋委托".
// Made after the order panel by the first after-login step; GUI thread.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "orders/SessionOrders.h"
#include "orders/parked/ParkedOrderBook.h"
#include "orders/parked/ParkedSender.h"

class QAction;

namespace pravex::session {
class CTraderMode;
}
namespace pravex::orders::parked::ui {
class TParkedOrdersPage;
}

namespace pravex::app {

class TfrmMain;
class OrderPanel;

class ParkedWiring final : public QObject {
public:
    ParkedWiring(TfrmMain& main, OrderPanel& orders, session::CTraderMode& trader, const QString& userDir,
                 int tradeDate);
    ~ParkedWiring() override;

    // Shows or hides the page by the preferences (after login and after the preferences window).
    void ApplyPreferences();
    // Reads the file into the page.
    void Reload();

    // "预埋": false when the panel's checks refuse the order or the file cannot be written.
    bool btnPreEntrustClick();
    void btnSendPreEntrustClick();
    void btnDeletePreEntrustClick();
    void mniPreModyClick(int row);
    void AdvGridPreEntrustDblClickCell(int row);

    orders::parked::ui::TParkedOrdersPage* Page() const;
    orders::parked::ParkedOrderBook& Book() { return book_; }
    // The page's index in the trade pages, -1 without the page.
    int PageIndex() const;
    // The time parked orders are numbered with (tests fix it).
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    struct TraderCombinations final : orders::parked::ICombinationOrders {
        explicit TraderCombinations(session::CTraderMode& t) : trader(t) {}
        int Argorderinsert(const QString& tradingCode, const QString& code, char direction, char offset, char hedge,
                           int volume, double price, int source) override;
        session::CTraderMode& trader;
    };

    TfrmMain& main_;
    OrderPanel& orders_;
    orders::parked::ParkedOrderBook book_;
    int tradeDate_;
    orders::SessionOrders<session::CTraderMode> session_;
    TraderCombinations combinations_;
    std::unique_ptr<orders::parked::ParkedSender> sender_;
    QPointer<orders::parked::ui::TParkedOrdersPage> page_;  // a page of pcTrade
    QMetaObject::Connection parkButton_;
    QPointer<QAction> menuItem_;  // "预埋单"
};

}  // namespace pravex::app
