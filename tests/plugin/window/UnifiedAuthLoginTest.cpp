// The unified authentication at the start of the after-login chain, in the
// real main window against the simulated counter behind a login server whose
// site switches it on: the account's records decide whether the login goes
// on at once, waits for the unified-access component, or ends because that
// component cannot be loaded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <dlfcn.h>

#include "app/ui/PluginWiring.h"
#include "counter/CounterConfig.h"
#include "counter/SimulatedCounter.h"
#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/SiteServers.h"
#include "login/LoginFakes.h"
#include "plugin/PluginAbi.h"
#include "plugin/ProbeHost.h"
#include "plugin/TDllServer.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

// The still sample counter with the demo account's rights and unified-authentication records.
QByteArray counterIni(const QByteArray& rights, const QByteArray& records) {
    QByteArray ini = test::stillCounterIni();
    const qsizetype at = ini.indexOf("[Account.100001]");
    const qsizetype line = ini.indexOf("Rights=785-", at);
    if (at < 0 || line < 0) return {};
    QByteArray replacement = "Rights=" + rights;
    if (!records.isEmpty()) replacement += "\nUnifiedAuth=" + records;
    ini.replace(line, 11, replacement);
    return ini;
}

struct Case {
    const char* name;
    QByteArray rights;
    QByteArray records;
    bool component;        // the unified-access component is in the plug-in folder
    bool componentLoaded;  // ... and the login loads it
    bool loggedIn;
};

class UnifiedAuthLogin : public ::testing::TestWithParam<Case>, protected test::MainWindowHarness {
protected:
    void TearDown() override {
        boxWatch.stop();
        close();
        if (probe) dlclose(probe);
        if (server) server->stop();
        if (sim) sim->stop();
    }

    void startSite(const QByteArray& ini) {
        test::TempHome counterHome;
        counterHome.write(QStringLiteral("counter.ini"), ini);
        counter::CounterConfig config;
        QString why;
        ASSERT_TRUE(counter::CounterConfig::load(counterHome.file(QStringLiteral("counter.ini")), config, &why))
            << why.toStdString();
        config.useInProcessFronts();
        config.database = home.file(QStringLiteral("site-counter.db"));
        sim = std::make_unique<counter::SimulatedCounter>(config, home.path());
        ASSERT_TRUE(sim->start(&why)) << why.toStdString();
        server = std::make_unique<loginsvr::LoginServer>();
        ASSERT_TRUE(server->start(QStringLiteral("127.0.0.1"), 0, &why)) << why.toStdString();
        loginsvr::LoginServerConfig c;
        c.site = loginsvr::siteInfoFor(sim->tradeAddress(), sim->mdAddress());
        c.site.UnifiedAuth = true;
        server->setConfig(c);
        options.sites = {QStringLiteral("统一认证站点#Unified site;127.0.0.1;%1;LoginSvr;").arg(server->port())};
        options.loginSite = 1;
    }

    // The probe under the component's name, told to report the step done
    // as soon as its form is built.
    void installComponent(const QString& folder) {
        const QString path = folder + QStringLiteral("/c_unionaccess.so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path));
        probe = dlopen(path.toLocal8Bit().constData(), RTLD_NOW);
        ASSERT_NE(probe, nullptr);
        auto script = reinterpret_cast<ProbeScriptFn>(dlsym(probe, "ProbeScript"));
        ASSERT_NE(script, nullptr);
        ProbeScriptRow row{};
        row.onMessage = PROBE_ON_LOAD_FORM;
        row.sendMessage = PRAVEX_REQ_UNION_DONE;
        script(&row);
    }

    void watchBoxes() {
        boxWatch.setInterval(50);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || qobject_cast<login::TfrmLogin*>(modal)) return;
            const auto* box = qobject_cast<QMessageBox*>(modal);
            boxes << (box ? box->text() : modal->windowTitle());
            modal->close();
        });
        boxWatch.start();
    }

    std::unique_ptr<counter::SimulatedCounter> sim;
    std::unique_ptr<loginsvr::LoginServer> server;
    void* probe = nullptr;
    QTimer boxWatch;
    QStringList boxes;
};

TEST_P(UnifiedAuthLogin, TheRecordsDecideHowTheLoginGoesOn) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSite(counterIni(c.rights, c.records)));
    open();
    const QString folder = home.file(QStringLiteral("plugins"));
    home.write(QStringLiteral("plugins/.keep"), {});
    wiring->PluginFolder = folder;
    if (c.component) ASSERT_NO_FATAL_FAILURE(installComponent(folder));
    watchBoxes();

    bool ready = false;
    wiring->OnReady = [&] { ready = true; };
    startLogin();
    const QString failure = QStringLiteral("加载统一认证组件失败,请检查安装程序是否完整!");
    ASSERT_TRUE(WaitFor([&] { return ready || boxes.contains(failure); }, 30000)) << boxes.join('|').toStdString();
    EXPECT_EQ(ready, c.loggedIn) << boxes.join('|').toStdString();
    EXPECT_EQ(boxes.contains(failure), !c.loggedIn);
    // A failed step 105 ends the chain before the account's folder (step 100) is made.
    EXPECT_EQ(main->Session.UserDir.isEmpty(), !c.loggedIn);
    ASSERT_NE(wiring->Plugins(), nullptr);
    EXPECT_EQ(wiring->Plugins()->Host().IsDllActivate(QStringLiteral("c_unionaccess")), c.componentLoaded);
    if (c.loggedIn) EXPECT_TRUE(main->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Records, UnifiedAuthLogin,
    ::testing::Values(
        // Answered 710043 (no records): the login goes on without a word.
        Case{"NoRecords", "785-R", "", false, false, true},
        // Records that do not ask for the component.
        Case{"RecordsWithoutUnionAccess", "785-R", "10;02", false, false, true},
        // Without right "R" nothing is asked, whatever the counter holds.
        Case{"WithoutTheRight", "785-", "12", false, false, true},
        // "12": the component takes over and reports the step done.
        Case{"ComponentContinues", "785-R", "10;12", true, true, true},
        // "12" and no component: the login ends with the load failure.
        Case{"ComponentMissing", "785-R", "12", false, false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
