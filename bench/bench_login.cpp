// bench-libs: pravex_login pravex_session pravex_sites pravex_counter pravex_config pravex_data pravex_logsys pravex_traderapi pravex_mdapi
// Time from pressing login to the end of the after-login chain, against the
// local-simulation site (embedded counter on loopback, demo account 100001).
// The main window's own work is replaced by empty steps.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "session/login/AfterLoginChain.h"
#include "session/login/LoginSessions.h"
#include "session/login/TAfterLoginSteps.h"

namespace {

using namespace pravex;
using namespace pravex::login;

class View final : public ILoginView {
public:
    LoginInput input;
    int ended = -1;
    LoginInput Input() const override { return input; }
    bool SaveNameChecked() const override { return false; }
    void ShowUserInfo(bool, const QString&) override {}
    void MessageBox(const QString&, const QString&, BoxIcon) override { ended = 0; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    void Focus(LoginField) override {}
    void SetLoginEnabled(bool) override {}
    void ShowWaiting(bool) override {}
    void SetConfirmCode(const QString&) override {}
    void ClearConfirmBox() override {}
    void SetLoginTypeLabel(const QString&) override {}
    void SelectSite(int) override {}
    void OpenPasswordChange() override { ended = 0; }
    void EndDialog(bool ok) override { ended = ok ? 1 : 0; }
};

class Main final : public ILoginSessionsView, public IMainWindowSteps {
public:
    AfterLoginChain* chain = nullptr;
    void AfterLoginMessage() override { chain->Continue(chain->CurrentStep()); }
    void DoAfterLogin() override {}
    void ShowMainWindow() override {}
    void LoginFailed(int, const QString&) override {}
};

template <class Pred>
bool spin(Pred done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void BM_LoginToReadyChain(benchmark::State& state) {
    QTemporaryDir home;
    IniFile ini(home.path() + QStringLiteral("/Client.ini"));
    ini.writeString(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), QStringLiteral("0"));
    ini.writeInteger(QStringLiteral("LoginServer"), QStringLiteral("Count"), 1);
    ini.writeString(QStringLiteral("LoginServer"), QStringLiteral("Server1"), QStringLiteral("Sim;embedded;0;LoginSvr;"));
    ConfigOptions o;
    o.programDir = home.path();
    TLoadIniFile_Impl config(o);
    config.LoadIniFile();
    for (auto _ : state) {
        data::TBasicInfo_Impl store;
        Main main;
        View view;
        view.input.account = QStringLiteral("100001");
        view.input.password = QStringLiteral("demo100001");
        LoginSessions sessions(config, store, home.path(), &main);
        sessions.Embedded().Start();  // the counter's start-up is not part of the figure
        LoginDialogLogic logic(config, view, sessions);
        sessions.SetLoginLogic(&logic);
        TAfterLoginSteps steps(sessions.Trader(), store, main);
        AfterLoginChain chain(steps, 10000);
        main.chain = &chain;

        QElapsedTimer t;
        t.start();
        logic.StartLogin();
        if (!spin([&] { return view.ended != -1; }, 20000) || view.ended != 1) {
            state.SkipWithError("login refused or timed out");
            break;
        }
        sessions.SetLoginLogic(nullptr);
        chain.Start();
        if (!spin([&] { return chain.state() == AfterLoginChain::State::Finished; }, 30000)) {
            state.SkipWithError("chain did not finish");
            break;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_LoginToReadyChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
