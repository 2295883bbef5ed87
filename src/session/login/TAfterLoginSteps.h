#pragma once
// What each after-login step does, on the trading session and through the
// main window. Steps that wait for an answer return Wait; the answer's
// after-login message continues the chain.
#include <QString>

#include "session/login/AfterLoginChain.h"

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::session {
class CTraderMode;
}

namespace pravex::login {

// The main window's part of the chain (GUI thread).
class IMainWindowSteps {
public:
    virtual ~IMainWindowSteps() = default;
    virtual void DoAfterLogin() = 0;       // step 100; throws when the account folder cannot be made
    virtual void ShowMainWindow() = 0;     // step 103
    virtual void PrepareSysMsg() {}        // step 1535
    virtual void OpenMessageWindow() {}    // step 331100
    virtual void CheckVersion() {}         // step 104
    virtual bool UnifiedAuthOn() const { return false; }  // the site's unified-authentication option (step 105)
    virtual void ChainFinished() {}
    virtual void LoginFailed(int code, const QString& text) = 0;  // the login could not be completed
};

class TAfterLoginSteps final : public IAfterLoginSteps {
public:
    TAfterLoginSteps(session::CTraderMode& trader, data::TBasicInfo_Impl& store, IMainWindowSteps& window);

    StepOutcome RunStep(int code) override;
    StepFailureAction StepFailed(int code, const QString& text, bool timedOut) override;
    void ChainFinished() override { window_.ChainFinished(); }
    void LoginEnded(int code) override;

private:
    session::CTraderMode& trader_;
    data::TBasicInfo_Impl& store_;
    IMainWindowSteps& window_;
    QString lastFailure_;
};

}  // namespace pravex::login
