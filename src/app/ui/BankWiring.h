#pragma once
// Plugs the transfer page "F9银期转账" into the main window after login: the
// page in place of the placeholder when the login grants transfers (right
// "7"), the type box and notice from Client.ini, the fund-password gate, the
// client's bank accounts, the sends by function number, the transfer log and
// "可转资金" from the fund answers. GUI thread; lives with the login wiring.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "account/BankTransferRules.h"
#include "session/SessionPorts.h"

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::login {
class LoginSessions;
}
namespace pravex::account::ui {
class BankTransferPage;
}

namespace pravex::app {

class TfrmMain;
class TradeGrids;

class BankWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        TLoadIniFile_Impl& config;
        login::LoginSessions& sessions;
        TradeGrids& grids;
        // Refreshes the account data as "F5刷新" does.
        std::function<void()> refresh;
        // True when red order hints pop up by themselves ("弹窗提示错误信息").
        std::function<bool()> errorPopups;
    };
    explicit BankWiring(Context context);
    ~BankWiring() override;

    // After the grids are attached: builds the page when the login grants
    // transfers and asks for the bank accounts and the day's transfers.
    void Attach(const QString& userDir);
    // The page, null when the login grants no transfers.
    account::ui::BankTransferPage* Page() const;
    // The bank-box lines known so far ("<bank id> <bank name>").
    const QStringList& Banks() const { return banks_; }
    // Told when a bank account becomes known (the scheduled-transfer window listens).
    std::function<void()> OnBanksChanged;

    // The page's handlers (public for the wiring's tests).
    void btnBankReqClick();
    void cbbBankBusiFlagChange();
    void btnCheckFundPassClick();
    void FundPassChecked();

private:
    void event(session::WindowEvent event, const QByteArray& data);
    void addBank(const QByteArray& record);
    void showFundInfo(const QByteArray& record);
    void send(const account::TBankReqParam& request);
    void warn(const QString& text, const QString& caption);
    void queryBankAccounts();
    bool connected() const;
    bool certificateVerified() const;

    Context ctx_;
    QPointer<account::ui::BankTransferPage> page_;
    QString userDir_;
    QStringList banks_;
    QString lastBank_;  // MyTrade.ini "cbbBankID"
};

}  // namespace pravex::app
