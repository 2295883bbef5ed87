// The speed test's winner and rows, and the communication settings' checks.
#include <gtest/gtest.h>

#include <future>

#include "SiteTestSupport.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "session/sites/CommConfig.h"
#include "session/sites/SiteSpeedTest.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

// Milliseconds in a day. Login-server speed values are in days, so a delay of d ms is written as
// start + d / kDay.
constexpr double kDay = 86400000.0;

// Sets both timestamps, so this entry's delay is (endDays - startDays) × kDay ms. With
// kNeverAnsweredEnd as the end, the entry counts as never answered.
TSiteEntry loginSite(double startDays, double endDays) {
    TSiteEntry e = parseSiteEntry(QStringLiteral("L;127.0.0.1;7000;LoginSvr;"));
    e.SpeedStart = startDays;
    e.SpeedResult = endDays;
    return e;
}

// A name-server entry keeps its delay in SpeedStart directly, in milliseconds, with -1 for no
// answer.
TSiteEntry nameSite(double delayMs) {
    TSiteEntry e = parseSiteEntry(QStringLiteral("V;127.0.0.1;7001;Vorn;"));
    e.SpeedStart = delayMs;
    return e;
}

}  // namespace

TEST(SpeedWinner, Table) {
    const double t = 20000.5;
    // Winners are 1-based positions, and 1 is the result when no entry qualifies. In the row
    // "login server faster", the login entry's 20 ms beats the name server's 40 ms, giving 2.
    const struct {
        const char* name;
        std::vector<TSiteEntry> sites;
        int winner;
    } rows[] = {
        {"no sites", {}, 1},
        {"nobody answered", {loginSite(t, kNeverAnsweredEnd), nameSite(-1)}, 1},
        {"login server faster", {nameSite(40), loginSite(t, t + 20 / kDay)}, 2},
        {"name server faster", {loginSite(t, t + 20 / kDay), nameSite(5)}, 2},
        {"tie keeps the earlier", {nameSite(10), loginSite(t, t + 10 / kDay), nameSite(10)}, 1},
        {"delay 0 cannot win", {loginSite(t, t + 50 / kDay), nameSite(0)}, 1},
        {"not below 99999 ms", {nameSite(99999), nameSite(100000)}, 1},
        {"never answered never wins", {loginSite(t, kNeverAnsweredEnd), nameSite(800)}, 2},
    };
    for (const auto& r : rows) EXPECT_EQ(pickSpeedWinner(r.sites), r.winner) << r.name;
}

TEST(SpeedTest, RowsShowStatesAndTheWinnerIsPicked) {
    auto prober = std::make_shared<pravex::sites::test::ScriptedProber>();
    // Port 7009 is not listed, so that row never answers; 0.4 is a fractional delay below one
    // millisecond.
    prober->delays = {{7001, 12}, {7002, 0}, {7003, 0.4}};
    std::vector<TSiteEntry> sites = {
        parseSiteEntry(QStringLiteral("甲;127.0.0.1;7001;LoginSvr;")),
        parseSiteEntry(QStringLiteral("乙;127.0.0.1;7002;Vorn;")),
        parseSiteEntry(QStringLiteral("丙;127.0.0.1;7009;LoginSvr;")),
        parseSiteEntry(QStringLiteral("丁;127.0.0.1;7003;LoginSvr;")),
    };
    // Holds the probes until the rows have been read, so the first check sees the
    // state while the test is still running.
    struct GatedProber final : pravex::sites::IFrontProber {
        std::shared_ptr<pravex::sites::test::ScriptedProber> inner;
        std::shared_future<void> gate;
        void Probe(std::vector<pravex::CProbeField>& probes, int timeoutMs) override {
            // Blocks the probe thread until the promise is fulfilled, then answers from the
            // scripted table.
            gate.wait();
            inner->Probe(probes, timeoutMs);
        }
    };
    std::promise<void> release;
    auto gated = std::make_shared<GatedProber>();
    gated->inner = prober;
    gated->gate = release.get_future().share();
    SiteSpeedTest test(gated);
    std::atomic<int> done{0};
    test.OnDone = [&] { ++done; };
    ASSERT_TRUE(test.Start(sites));
    // While the probes are held, every row is still in the connecting state.
    for (const SpeedRow& r : test.Rows()) EXPECT_EQ(speedStateText(r.state), QStringLiteral("正在连接..."));
    release.set_value();
    // Wait returns only after the run has ended and OnDone has fired.
    test.Wait();
    EXPECT_EQ(done, 1);
    const std::vector<SpeedRow> rows = test.Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].state, SpeedState::Connected);
    EXPECT_EQ(rows[0].delayText, QStringLiteral("=12(ms)"));
    EXPECT_EQ(rows[1].state, SpeedState::Failed);  // a name server with delay 0
    EXPECT_EQ(rows[2].state, SpeedState::Failed);
    EXPECT_EQ(rows[2].delayText, QStringLiteral(">99999(ms)"));
    EXPECT_EQ(rows[3].delayText, QStringLiteral("<1(ms)"));
    EXPECT_EQ(speedStateText(rows[2].state), QStringLiteral("连接失败"));
    // Row 4's 0.4 ms beats row 1's 12 ms, and rows 2 and 3 failed, so the winner is 4.
    EXPECT_EQ(test.PickWinner(), 4);
    // A finished test can be started again, and each run reports done once more.
    EXPECT_TRUE(test.Start(sites));  // "重新测试"
    test.Wait();
    EXPECT_EQ(done, 2);
}

TEST(CommSettings, ProxyChecks) {
    // Each row below starts from a proxy that is switched on with a valid address, changes one
    // thing and supplies the port as text. No message means the input passes.
    ProxySettings p;
    p.UseProxy = true;
    p.ip = QStringLiteral("10.0.0.1");
    const struct {
        const char* name;
        std::function<void(ProxySettings&)> change;
        QString port;
        std::optional<QString> message;
    } rows[] = {
        {"fine", nullptr, QStringLiteral("1080"), std::nullopt},
        {"empty address", [](ProxySettings& x) { x.ip.clear(); }, QStringLiteral("1080"), QStringLiteral("请输入服务器地址！")},
        {"host name", [](ProxySettings& x) { x.ip = QStringLiteral("proxy.local"); }, QStringLiteral("1080"), QStringLiteral("请正确输入服务器地址！")},
        {"octet too large", [](ProxySettings& x) { x.ip = QStringLiteral("10.0.0.256"); }, QStringLiteral("1080"), QStringLiteral("请正确输入服务器地址！")},
        {"no port", nullptr, QString(), QStringLiteral("请输入服务器端口！")},
        {"port out of range", nullptr, QStringLiteral("70000"), QStringLiteral("请输入服务器端口！")},
        {"user check without name", [](ProxySettings& x) { x.UserCheck = true; }, QStringLiteral("1080"), QStringLiteral("请输入用户名！")},
        {"off: nothing checked", [](ProxySettings& x) { x.UseProxy = false; x.ip.clear(); }, QString(), std::nullopt},
    };
    for (const auto& r : rows) {
        ProxySettings x = p;
        if (r.change) r.change(x);
        EXPECT_EQ(checkProxyInput(x, r.port), r.message) << r.name;
    }
    // Only digits and backspace (0x08) are accepted as port keystrokes.
    EXPECT_TRUE(portKeyAccepted(QLatin1Char('7')));
    EXPECT_TRUE(portKeyAccepted(QChar(0x08)));
    EXPECT_FALSE(portKeyAccepted(QLatin1Char('a')));
}

TEST(CommSettings, SiteEditorRoundTripAndCipherNames) {
    // Cipher choice 2 must survive the trip to a site entry and back, as the later checks show.
    SiteEditorValues v{QStringLiteral("电信"), QStringLiteral("Telecom"), QStringLiteral("10.1.1.1"), QStringLiteral("7000"),
                       QStringLiteral("Vorn"), 2};
    // An empty result means the editor values pass the check.
    EXPECT_FALSE(checkSiteEditor(v));
    const TSiteEntry e = siteFromEditor(v);
    // The two names are joined with '#' in the stored site name.
    EXPECT_EQ(siteName(e), QStringLiteral("电信#Telecom"));
    EXPECT_EQ(siteSecureChannel(e), QStringLiteral("xasjgmssl"));
    EXPECT_EQ(cipherDisplayName(siteSecureChannel(e)), QStringLiteral("信安国密"));
    EXPECT_EQ(cipherDisplayName(QStringLiteral("gergmssl")), QStringLiteral("格尔国密"));
    EXPECT_EQ(cipherDisplayName(QString()), QStringLiteral("无"));
    const SiteEditorValues back = editorFromSite(e);
    EXPECT_EQ(back.chineseName, v.chineseName);
    EXPECT_EQ(back.englishName, v.englishName);
    EXPECT_EQ(back.port, v.port);
    EXPECT_EQ(back.kind, v.kind);
    EXPECT_EQ(back.cipherChoice, 2);
    // An address containing ';' is rejected, since site entries are ';'-separated fields, as the
    // strings passed to parseSiteEntry show.
    v.address = QStringLiteral("10.1.1.1;evil");
    EXPECT_TRUE(checkSiteEditor(v));
    v.address = QStringLiteral("10.1.1.1");
    // Port 0 fails the port check.
    v.port = QStringLiteral("0");
    EXPECT_EQ(checkSiteEditor(v), QStringLiteral("请输入服务器端口！"));
}

TEST(CommSettings, SaveWritesSitesProxyOperatorAndAutoFast) {
    pravex::test::TempHome home;
    ConfigOptions o;
    o.programDir = home.path();
    TLoadIniFile_Impl config(o);
    CommConfigValues v = loadCommConfig(config);
    v.sites = {parseSiteEntry(QStringLiteral("甲#A;127.0.0.1;7001;LoginSvr;")),
               parseSiteEntry(QStringLiteral("乙#B;127.0.0.2;7002;Vorn;gergmssl"))};
    v.autoFast = true;
    v.myOperator = 2;
    v.proxy.UseProxy = true;
    v.proxy.ip = QStringLiteral("10.0.0.9");
    v.proxy.port = 1080;
    v.proxy.password = QStringLiteral("proxy-secret");
    saveCommConfig(config, v);

    // A second configuration object over the same home reads back what the save wrote to disk.
    TLoadIniFile_Impl reread(o);
    const CommConfigValues r = loadCommConfig(reread);
    ASSERT_EQ(r.sites.size(), 2u);
    EXPECT_EQ(siteName(r.sites[1]), QStringLiteral("乙#B"));
    EXPECT_EQ(siteSecureChannel(r.sites[1]), QStringLiteral("gergmssl"));
    EXPECT_TRUE(r.autoFast);
    EXPECT_EQ(r.myOperator, 2);
    EXPECT_EQ(r.proxy.ip, QStringLiteral("10.0.0.9"));
    // The proxy password's plain text must not appear in Client.ini.
    EXPECT_FALSE(home.read(QStringLiteral("Client.ini")).contains("proxy-secret"));
}
