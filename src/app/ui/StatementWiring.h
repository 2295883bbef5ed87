#pragma once
// Plugs the settlement statement into the main window: the automatic query
// and window after login while the statement waits for confirmation, the
// window from the menu "查询 / 结算单", the statement file bill.prn, and the
// order entry opened up once the counter accepts the confirmation.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "account/CfmmcForm.h"
#include "account/QueryBillLogic.h"

class QUrl;

class QAction;

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
}
namespace pravex::account::ui {
class TfrmQueryBill;
}

namespace pravex::app {

class ActionWiring;
class OrderPanel;
class TfrmMain;
class TradeGrids;

class StatementWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        TLoadIniFile_Impl& config;
        data::TBasicInfo_Impl& store;
        login::LoginSessions& sessions;
        TradeGrids& grids;
        std::function<OrderPanel*()> orders;
        std::function<ActionWiring*()> actions;
    };
    explicit StatementWiring(Context context);
    ~StatementWiring() override;

    // The statement window, null until first shown.
    account::ui::TfrmQueryBill* Window() const;
    account::TQueryBillLogic& Logic() { return *logic_; }
    // Opens the window (from the menu, or by itself after login).
    void OpenWindow();
    // The query after login: once, when the statement waits for confirmation.
    void AutoQueryBill();
    // "查询监控中心结算单": the key query marked as asked by hand.
    void QueryCfmmcBill();
    // Opens the monitoring centre's page in the system browser (tests replace it).
    std::function<bool(const QUrl& url)> OpenUrl;
    // The statement needs no confirmation any more (confirmed here, or a plug-in says so).
    void statementConfirmed();

private:
    bool confirmationPending() const;
    void statementArrived();
    void monitorKeyArrived(const QByteArray& record);
    void openCfmmcSite(account::CfmmcKey& key);

    Context ctx_;
    std::unique_ptr<account::TQueryBillLogic> logic_;
    QPointer<account::ui::TfrmQueryBill> window_;
    QPointer<QAction> menuItem_;
    bool autoPending_ = false;
    bool cfmmcManual_ = false;
};

}  // namespace pravex::app
