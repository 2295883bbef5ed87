/*
 * Enables the proxy-client menu item only for an agent on a site that allows it, and on click
 * builds the settings window once, with hooks that map each request onto the trading session and
 * read the list from the store. A grid event listener forwards list and client-check events to the
 * window while it exists. The listener holds a weak copy of alive_, which the destructor resets
 * before deleting the window, so later events do nothing.
 */
#include "app/ui/ProxyClientWiring.h"

#include <QAction>

#include "app/ui/ProxyClientWindow.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "data/BasicInfoImpl.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";
}

ProxyClientWiring::ProxyClientWiring(Context ctx) : ctx_(ctx) {
    if (auto* item = ctx_.main.findChild<QAction*>(QStringLiteral("mniSetProxy"))) {
        item->setEnabled(ctx_.agent && ctx_.siteAllows);
        connect(item, &QAction::triggered, this,
                [this] { logsys::guarded(kClass, "mniSetProxyClick", [&] { mniSetProxyClick(); }); });
    }
    std::weak_ptr<bool> alive = alive_;
    ctx_.grids.AddEventListener([this, alive](session::WindowEvent event, const QByteArray& data) {
        if (alive.expired() || !window_) return;
        if (event == session::WindowEvent::ProxyClientList)
            window_->ShowList();
        else if (event == session::WindowEvent::ProxyClientAdded)
            window_->ClientChecked(data);
    });
}

ProxyClientWiring::~ProxyClientWiring() {
    alive_.reset();
    // Parented to the main window yet deleted here; a window already gone leaves a null pointer,
    // and deleting null does nothing.
    delete window_.data();
}

TfrmSetProxy* ProxyClientWiring::Window() const { return window_.data(); }

void ProxyClientWiring::mniSetProxyClick() {
    // Checked here too, so a direct call obeys the same rule as the menu item.
    if (!ctx_.agent || !ctx_.siteAllows) return;
    if (!window_) {
        session::CTraderMode& trader = ctx_.trader;
        data::TBasicInfo_Impl& store = ctx_.store;
        TfrmSetProxy::Hooks hooks;
        // The hooks hold references to the trader and the store, which must outlive the window.
        hooks.query = [&trader] { trader.QryFutuProxyClient(); };
        hooks.check = [&trader](const QString& account, const QByteArray& scrambled) {
            trader.FutuProxyClientCheck(account, scrambled);
        };
        hooks.add = [&trader](int group, const QString& account, const QByteArray& scrambled) {
            trader.FutuProxyAccountGroupAdd(group, account, scrambled);
        };
        hooks.remove = [&trader](int group, const QString& account) { trader.FutuProxyAccountGroupDel(group, account); };
        hooks.list = [&store] { return store.Answers(data::AnswerList::ProxyClients); };
        hooks.addGroup = [&trader](const QString& name) { trader.FutuProxyTradeGroupAdd(0, name); };
        hooks.renameGroup = [&trader](int group, const QString& name) { trader.FutuProxyTradeGroupMod(group, name); };
        hooks.deleteGroup = [&trader](int group) { trader.FutuProxyTradeGroupDel(group); };
        hooks.setClientGroup = [&trader](int group, const QString& account) {
            trader.FutuTradeGroupSet(group, QString(), account);
        };
        window_ = new TfrmSetProxy(&ctx_.main, std::move(hooks));
    }
    // The store's current list shows at once; the query asks for a fresh one, which redraws the
    // tree through the listener.
    window_->ShowList();
    ctx_.trader.QryFutuProxyClient();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace pravex::app
