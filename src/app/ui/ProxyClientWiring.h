#pragma once
// The menu item "代理客户设置" and its window: enabled for an agent (right
// "1") on a site that allows proxy-client settings. The window's requests go
// to the trading session; the list and the client checks come back through
// the refresh processing. Made after login; GUI thread.
#include <QObject>
#include <QPointer>
#include <memory>

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::session {
class CTraderMode;
}

namespace pravex::app {

class TfrmMain;
class TfrmSetProxy;
class TradeGrids;

class ProxyClientWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        session::CTraderMode& trader;
        TradeGrids& grids;
        bool agent = false;         // right "1"
        bool siteAllows = false;    // the site's proxy-client setting option
    };
    explicit ProxyClientWiring(Context ctx);
    ~ProxyClientWiring() override;

    // "代理客户设置": shows the window (made once) and asks for the list.
    void mniSetProxyClick();
    TfrmSetProxy* Window() const;

private:
    Context ctx_;
    QPointer<TfrmSetProxy> window_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pravex::app
