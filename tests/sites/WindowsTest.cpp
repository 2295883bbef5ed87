// The two windows over the site classes: the speed test shows states and
// reports the winner; the settings window refuses bad proxy input and saves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "SiteTestSupport.h"
#include "config/LoadIniFile_Impl.h"
#include "session/sites/ui/TfrmCommConfig.h"
#include "session/sites/ui/TfrmTestSpeed.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

// Pumps the event loop in slices of at most 20 ms until `done` holds or `timeoutMs` passes. The
// result comes from one last call of `done`, so a condition that turns true during the final slice
// still counts as success.
bool processUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST(SpeedTestWindow, ShowsStatesAndReportsTheFastestSite) {
    auto prober = std::make_shared<pravex::sites::test::ScriptedProber>();
    // Ports 7001 and 7002 get delays of 30 and 8 ms. Port 7003 has no entry, and its row is later
    // expected to show the failure text in red.
    prober->delays = {{7001, 30}, {7002, 8}};
    TfrmTestSpeed w({parseSiteEntry(QStringLiteral("甲#A;127.0.0.1;7001;LoginSvr;")),
                     parseSiteEntry(QStringLiteral("乙#B;127.0.0.1;7002;Vorn;")),
                     parseSiteEntry(QStringLiteral("丙#C;127.0.0.1;7003;Vorn;"))},
                    prober);
    w.show();
    // The test takes an enabled retest button as the sign that probing has ended.
    ASSERT_TRUE(processUntil([&] { return w.retestButton()->isEnabled(); }));
    ASSERT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.grid()->item(0, 3)->text(), QStringLiteral("连接成功"));
    EXPECT_EQ(w.grid()->item(1, 4)->text(), QStringLiteral("=8(ms)"));
    EXPECT_EQ(w.grid()->item(2, 3)->text(), QStringLiteral("连接失败"));
    EXPECT_EQ(w.grid()->item(2, 3)->foreground().color(), QColor(Qt::red));
    w.btnOkClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Site B at 8 ms beats site A at 30 ms, and 2 is the value expected for that second entry.
    EXPECT_EQ(w.ChosenSite(), 2);
}

TEST(CommConfigWindow, RefusesBadProxyInputAndSavesGoodInput) {
    pravex::test::TempHome home;
    ConfigOptions o;
    o.programDir = home.path();
    TLoadIniFile_Impl config(o);
    TfrmCommConfig w(config);
    // Counts inputRejected emissions: the first OK must add exactly one, the second none.
    QSignalSpy rejected(&w, &TfrmCommConfig::inputRejected);
    w.AddSite({QStringLiteral("电信"), QStringLiteral("Telecom"), QStringLiteral("10.0.0.1"), QStringLiteral("7000"),
               QStringLiteral("LoginSvr"), 1});
    // Column 6 must show the text for the last AddSite field, 1, and column 4 must show asterisks
    // instead of a value.
    EXPECT_EQ(w.AdvGridSite->item(w.AdvGridSite->rowCount() - 1, 6)->text(), QStringLiteral("格尔国密"));
    EXPECT_EQ(w.AdvGridSite->item(w.AdvGridSite->rowCount() - 1, 4)->text(), QStringLiteral("********"));
    w.chkUseProxy->setChecked(true);
    w.edtProxyAddress->setText(QStringLiteral("proxy.example"));
    w.edtProxyPort->setText(QStringLiteral("1080"));
    // With the proxy on, the address proxy.example is refused: one rejection with its message, and
    // the dialog is not accepted.
    w.btnOkClick();
    ASSERT_EQ(rejected.count(), 1);
    EXPECT_EQ(rejected.at(0).at(0).toString(), QStringLiteral("请正确输入服务器地址！"));
    EXPECT_NE(w.result(), QDialog::Accepted);

    w.edtProxyAddress->setText(QStringLiteral("10.0.0.8"));
    w.chkAutoFast->setChecked(true);
    // Combo index 2 must come back from the file as MyOperator 3.
    w.cbbOperator->setCurrentIndex(2);
    w.btnOkClick();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // A fresh loader on the same programDir reads the file back, so the checks below see what was
    // saved rather than the dialog's state.
    TLoadIniFile_Impl reread(o);
    EXPECT_TRUE(reread.AutoFast);
    EXPECT_EQ(reread.MyOperator, 3);
    ASSERT_FALSE(reread.LoginServers.empty());
    EXPECT_EQ(siteName(reread.LoginServers.back()), QStringLiteral("电信#Telecom"));
    EXPECT_EQ(reread.LoadProxySettings().ip, QStringLiteral("10.0.0.8"));
}
