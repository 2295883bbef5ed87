#include "session/login/TAfterLoginSteps.h"

#include "data/BasicInfoImpl.h"
#include "session/CTraderMode.h"

namespace pravex::login {

TAfterLoginSteps::TAfterLoginSteps(session::CTraderMode& trader, data::TBasicInfo_Impl& store, IMainWindowSteps& window)
    : trader_(trader), store_(store), window_(window) {}

StepOutcome TAfterLoginSteps::RunStep(int code) {
    switch (code) {
    case 105:
        // The answer's last record goes to the plug-in host, which continues
        // the chain or hands it to the unified-access component.
        if (!window_.UnifiedAuthOn() || !trader_.Info().HasRight(QLatin1Char('R'))) return StepOutcome::Continue;
        store_.ClearAnswers(data::AnswerList::PluginAnswers);  // records of an earlier login must not decide
        return trader_.FuncUnifiedAuth(session::CTraderMode::kAfterLoginRequest) == 0 ? StepOutcome::Wait
                                                                                     : StepOutcome::Continue;
    case 104:
        window_.CheckVersion();
        return StepOutcome::Continue;
    case 100:
        window_.DoAfterLogin();
        return StepOutcome::Continue;
    case 1500:
        return trader_.QryTradingcode(session::CTraderMode::kAfterLoginRequest) == 0 ? StepOutcome::Wait
                                                                                  : StepOutcome::Continue;
    case 330851:
        if (!trader_.Paging().MarginLoaded()) trader_.QryFutuContractbail(QByteArray());
        return StepOutcome::Continue;
    case 103:
        window_.ShowMainWindow();
        return StepOutcome::Continue;
    case 338302:
        trader_.Paging().SetTradeQueryReady();
        trader_.QryTrade();
        return StepOutcome::Continue;
    case 338303:
        trader_.QryInvestorposition(false);
        trader_.QryInvestorposition(true);
        return StepOutcome::Continue;
    case 338301:
        trader_.Paging().SetOrderQueryReady();
        trader_.QryOrder();
        return StepOutcome::Continue;
    case 338300: trader_.QryTradingaccount(); return StepOutcome::Continue;
    case 1528: trader_.QryExchangetime(); return StepOutcome::Continue;
    case 1532: trader_.QryCfmmctradingaccountkey(); return StepOutcome::Continue;
    case 1535:
        window_.PrepareSysMsg();
        trader_.QryFutuIdentityInfo();
        return StepOutcome::Continue;
    case 338401: trader_.FutuLoginLogInsert('I', QStringLiteral("5.0std_login")); return StepOutcome::Continue;
    case 338400:
        trader_.FutuLoginAction();
        if (trader_.Info().IsCounter20()) trader_.QryMessageNotification();
        return StepOutcome::Continue;
    case 250096: trader_.QryArginstrument(QString(), QString()); return StepOutcome::Continue;
    case 331100: window_.OpenMessageWindow(); return StepOutcome::Continue;
    case 338329: trader_.QryFutuMarginCombinationLeg(QStringLiteral("F2"), 9999); return StepOutcome::Continue;
    case 338417: trader_.QryFutuTradeDateQry(); return StepOutcome::Continue;
    default: return StepOutcome::Continue;
    }
}

StepFailureAction TAfterLoginSteps::StepFailed(int code, const QString& text, bool timedOut) {
    // Without its account folder (100) or its window (103) the session cannot
    // be used; a query that failed or was not answered only leaves its page
    // empty until the refresh timer asks again.
    // Nor without its unified authentication (105): the account is reached
    // through the unified-access component or not at all.
    if (code == 100 || code == 103 || code == 105) {
        lastFailure_ = text;
        return StepFailureAction::EndLogin;
    }
    (void)timedOut;
    return StepFailureAction::Continue;
}

void TAfterLoginSteps::LoginEnded(int code) { window_.LoginFailed(code, lastFailure_); }

}  // namespace pravex::login
