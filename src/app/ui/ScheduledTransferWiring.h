#pragma once
// Plugs the scheduled transfers "预约转账" into the main window after login:
// the records of SubFund.ini (without passwords) in the data store's list and
// in the runner, the menu item (hidden in English), the window, the 3-second
// timer `tmrSubFund` that runs them, and their answers tied back by request
// number. GUI thread; lives with the login wiring.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "account/ScheduledTransferRunner.h"
#include "session/SessionPorts.h"

class QAction;
class QTimer;

namespace pravex {
class IClock;
class TLoadIniFile_Impl;
}  // namespace pravex
namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
}

namespace pravex::app {

class BankWiring;
class TfrmMain;
class TradeGrids;

class ScheduledTransferWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        TLoadIniFile_Impl& config;
        data::TBasicInfo_Impl& store;
        login::LoginSessions& sessions;
        TradeGrids& grids;
        BankWiring& bank;
    };
    explicit ScheduledTransferWiring(Context context);
    ~ScheduledTransferWiring() override;

    // The clock the timer reads (tests move it); before Attach.
    void SetClock(const IClock& clock) { clock_ = &clock; }
    // After login, when the transfer page exists.
    void Attach(const QString& userDir, bool english);
    // "预约转账": opens the window (modal).
    void mniNqkClick();
    // One tick of `tmrSubFund` (every 3000 ms).
    void tmrSubFundTimer();
    account::ScheduledTransferRunner* Runner() const { return runner_.get(); }
    QTimer* tmrSubFund = nullptr;
    // Asks for the two passwords of a record that has none (tests replace it).
    std::function<bool(TScheduledTransfer& record)> AskPasswords;

private:
    void add(const TScheduledTransfer& record);
    void remove(const QString& serialNo);
    void syncStore();

    Context ctx_;
    const IClock* clock_ = nullptr;
    QString userDir_;
    std::unique_ptr<account::ScheduledTransferRunner> runner_;
    QPointer<QAction> menuItem_;
};

}  // namespace pravex::app
