/*
 * Connects the parked-order book in PreEntrust.ini with the order panel's ticket and with a page
 * added to the trade tabs. Parking checks the ticket's input, writes the request to the book and
 * reloads the page. The page's send, delete, modify and double-click callbacks act on the book by
 * order number and then reload it; sending hands the ticked numbers to a ParkedSender built over
 * the panel's ports. The destructor disconnects the button and menu item and deletes the page, so
 * none of them outlives the wiring.
 */
#include "app/ui/ParkedWiring.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

#include "app/ui/OrderPanel.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/EntrustChoices.h"
#include "orders/parked/ui/ParkedOrdersPage.h"
#include "orders/parked/ui/TfrmPreMody.h"
#include "session/CTraderMode.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";
using orders::parked::ParkedOrder;
}  // namespace

// Forwards a combination insert to the trader unchanged and returns its result.
int ParkedWiring::TraderCombinations::Argorderinsert(const QString& tradingCode, const QString& code, char direction,
                                                    char offset, char hedge, int volume, double price, int source) {
    return trader.Argorderinsert(tradingCode, code, direction, offset, hedge, volume, price, source);
}

ParkedWiring::ParkedWiring(TfrmMain& main, OrderPanel& orders, session::CTraderMode& trader, const QString& userDir,
                           int tradeDate)
    : QObject(&main),
      main_(main),
      orders_(orders),
      book_(userDir + QStringLiteral("/PreEntrust.ini")),
      tradeDate_(tradeDate),
      session_(trader),
      combinations_(trader) {
    // One clock shared by every instance; being static, it outlives each sender that is given it.
    static SystemClock clock;
    // session_ and combinations_ are declared before sender_, so both are already constructed when
    // they are handed over here.
    sender_ = std::make_unique<orders::parked::ParkedSender>(orders::parked::ParkedSendPorts{
        session_, orders_.Ticket().sender(), combinations_, orders_.Prompts(), orders_.Lines(), orders_.Log(), clock});

    // Parented to pcTrade but owned by this object, which deletes it in the destructor.
    page_ = new orders::parked::ui::TParkedOrdersPage(main_.pcTrade);
    main_.pcTrade->addTab(page_, GetTransInfo(QStringLiteral("预埋挂单")));
    page_->OnSend = [this] { btnSendPreEntrustClick(); };
    page_->OnDelete = [this] { btnDeletePreEntrustClick(); };
    page_->OnModify = [this](int row) { mniPreModyClick(row); };
    page_->OnDoubleClick = [this](int row) { AdvGridPreEntrustDblClickCell(row); };
    // Without a panel there is no park button to connect; the connection is kept so the destructor
    // can cut it.
    if (orders::ui::TEntrustInputPanel* panel = orders_.Panel())
        parkButton_ = connect(panel, &orders::ui::TEntrustInputPanel::preEntrustClicked, this,
                              [this] { logsys::guarded(kClass, "btnPreEntrustClick", [&] { btnPreEntrustClick(); }); });
    // "预埋单" in the trade menu brings the page to the front.
    menuItem_ = main_.findChild<QAction*>(QStringLiteral("mniPreEntrust"));
    if (menuItem_) {
        menuItem_->setEnabled(true);
        connect(menuItem_, &QAction::triggered, this, [this] {
            logsys::guarded(kClass, "mniPreEntrustClick", [&] {
                // The menu item does nothing when the page is gone or parking is switched off in
                // the preferences.
                if (PageIndex() >= 0 && orders_.Ticket().preferences().UsePreEntrust) main_.pcTrade->setCurrentIndex(PageIndex());
            });
        });
    }
    // Preferences first, so the page is shown or hidden before it is filled from the file.
    ApplyPreferences();
    Reload();
}

ParkedWiring::~ParkedWiring() {
    if (menuItem_) {
        // Disconnect and disable it, because the menu item stays on the main window after this
        // object is gone.
        menuItem_->disconnect(this);
        menuItem_->setEnabled(false);
    }
    disconnect(parkButton_);
    // The QPointer is null if pcTrade already deleted the page, and deleting null does nothing.
    delete page_.data();  // leaves pcTrade with its own pages
}

orders::parked::ui::TParkedOrdersPage* ParkedWiring::Page() const { return page_.data(); }

// -1 when either the page or pcTrade is gone.
int ParkedWiring::PageIndex() const { return page_ && main_.pcTrade ? main_.pcTrade->indexOf(page_) : -1; }

void ParkedWiring::ApplyPreferences() {
    const int index = PageIndex();
    if (index >= 0) main_.pcTrade->setTabVisible(index, orders_.Ticket().preferences().UsePreEntrust);
    if (menuItem_) menuItem_->setVisible(orders_.Ticket().preferences().UsePreEntrust);
}

void ParkedWiring::Reload() {
    if (page_) page_->Load(book_.Load());
}

bool ParkedWiring::btnPreEntrustClick() {
    TEntrustOrderReq req{};
    if (!orders_.Ticket().CheckEntrustInput(req)) return false;
    const QDateTime now = Now();
    // The same now is used for the request and for parking. An empty result from Park means the
    // file could not be written; it is logged with the path.
    if (book_.Park(orders::parked::FromRequest(req, now), tradeDate_, now).isEmpty()) {
        logsys::logLine((QStringLiteral("[预埋]无法写入") + QLatin1Char(' ') + book_.path()).toUtf8().constData(), 1);
        return false;
    }
    Reload();
    if (page_) {
        // Applies the select-all state to the reloaded rows, then brings the page to the front.
        page_->TickAll(page_->chkSelectAll->isChecked());
        main_.pcTrade->setCurrentWidget(page_);
    }
    return true;
}

void ParkedWiring::btnSendPreEntrustClick() {
    if (!page_) return;
    // The send button stays disabled during the send so that a second click cannot start another.
    page_->btnSendPreEntrust->setEnabled(false);
    const orders::TEntrustTicket& ticket = orders_.Ticket();
    sender_->setConfirm(ticket.preferences().ConfirmEntrust);
    sender_->setStatementPending(ticket.session().needConfirmBill && !ticket.session().billConfirmed);
    sender_->Send(book_, page_->TickedNumbers());
    // page_ is checked again after the send, because the QPointer turns null if the page was
    // deleted meanwhile.
    if (page_) {
        Reload();
        page_->chkSelectAll->setChecked(false);
        page_->btnSendPreEntrust->setEnabled(true);
    }
}

void ParkedWiring::btnDeletePreEntrustClick() {
    if (!page_) return;
    if (!orders_.Prompts().confirm(GetTransInfo(QStringLiteral("删除确认")),
                                   GetTransInfo(QStringLiteral("即将删除所选的预埋记录，确实要继续吗？"))))
        return;
    // Checked again after the confirmation dialog, for the same reason.
    if (!page_ || page_->RowCount() == 0) return;
    const QStringList ticked = page_->TickedNumbers();
    // Removed from the last ticked number to the first.
    for (qsizetype i = ticked.size() - 1; i >= 0; --i) book_.Remove(ticked.at(i));
    Reload();
    page_->chkSelectAll->setChecked(false);
}

void ParkedWiring::mniPreModyClick(int row) {
    const ParkedOrder* o = page_ ? page_->OrderAt(row) : nullptr;
    if (!o || o->code.isEmpty()) return;
    // A copy is taken because the page's row may change while the dialog is open.
    const ParkedOrder order = *o;
    // For a combination the exchange comes from its first leg's contract; an unknown contract
    // gives an empty exchange.
    const auto contract = orders_.Market().contract(order.combination() ? order.leg1() : order.code);
    const bool both = orders_.Ticket().preferences().OpenDropTodayAndHis;
    orders::parked::ui::TfrmPreMody dialog(order, contract ? contract->Exchange : QString(), both, &main_);
    if (dialog.exec() != QDialog::Accepted) return;
    logsys::guarded(kClass, "modyPreEntrust", [&] { book_.Modify(order.number, dialog.Edit()); });
    Reload();
}

void ParkedWiring::AdvGridPreEntrustDblClickCell(int row) {
    const ParkedOrder* o = page_ ? page_->OrderAt(row) : nullptr;
    if (!o) return;
    // A combination goes to the generic order entry, which this terminal
    // does not host: the page stays as it is.
    if (o->combination()) return;
    const ParkedOrder order = *o;
    orders::TEntrustTicket& ticket = orders_.Ticket();
    // The code is set and then the code field is left, so the ticket handles the new code before
    // the other fields are set.
    ticket.cbbEntrustCodeChange(order.code);
    ticket.cbbEntrustCodeExit();
    const orders::EntrustPanel& panel = ticket.panel();
    if (!order.tradingCode.isEmpty()) {
        // An empty hedge gives the text of a null QChar.
        const QString hedgeWord = orders::HedgeText(order.hedge.isEmpty() ? QChar() : order.hedge.at(0));
        for (const QString& item : panel.tradingCodeItems) {
            if (!item.contains(order.tradingCode)) continue;
            // On exchange "F4" the account item must also name the order's hedge; the first
            // matching item wins.
            if (panel.exchange == QLatin1String("F4") && !item.contains(hedgeWord)) continue;
            ticket.cbbFutuAccountChange(item);
            break;
        }
    }
    // Direction "1" picks the buy item; any other value picks sell.
    ticket.cbbEntrustBSChange(order.direction == QLatin1String("1") ? orders::kBuyItem : orders::kSellItem);
    const QStringList items = panel.offsetItems;
    // Offset "2" gives index 1, "4" gives index 2 only with three or more items, and "6" gives
    // index 3 only with exactly four items. Anything else gives 0, and an empty list sets nothing.
    int index = 0;
    if (order.offset == QLatin1String("2")) index = 1;
    else if (order.offset == QLatin1String("4") && items.size() > 2) index = 2;
    else if (order.offset == QLatin1String("6") && items.size() == 4) index = 3;
    if (index < items.size()) ticket.cbbEntrustKPChange(items.at(index));
    ticket.edtEntrustPriceChange(order.price, true);
    ticket.edtEntrustAmountChange(order.volume);
    ticket.QueryMaxEntrustAmount();
}

}  // namespace pravex::app
