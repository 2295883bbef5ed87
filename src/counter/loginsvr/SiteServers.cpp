/*
 * Builds the login server's site answer and the name server's front list from the same two
 * host:port addresses. It then starts the login server and the name server side by side. The
 * configs are set before either server starts listening, so the first request already sees the
 * fronts. If the name server fails to start, the login server is stopped again, so start leaves
 * either both running or neither.
 */
#include "counter/loginsvr/SiteServers.h"

namespace pravex::loginsvr {

namespace {

sites::SiteFront front(const QString& address, const QString& display) {
    sites::SiteFront f;
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    f.Host = address.left(colon);
    f.Port = address.mid(colon + 1).toInt();
    f.DisplayAddress = display;
    return f;
}

}  // namespace

sites::LoginSvrSiteInfo siteInfoFor(const QString& tradeAddress, const QString& mdAddress) {
    sites::LoginSvrSiteInfo s;
    s.Layout = 1;
    s.Trade = front(tradeAddress, QStringLiteral("模拟交易"));
    s.Md = front(mdAddress, QStringLiteral("模拟行情"));
    s.QueryType = QStringLiteral("1");
    s.DownloadType = QStringLiteral("3");
    s.ConfirmCodeType = QStringLiteral("0");
    s.VersionInfo = QStringLiteral("0");
    return s;
}

// The aggregate order is kind, address, display and netOperator, so both fronts get net operator
// "4". Kind '0' is trading and '1' is market data.
NameServerConfig nameServerConfigFor(const QString& tradeAddress, const QString& mdAddress) {
    NameServerConfig c;
    c.fronts = {{'0', tradeAddress, QStringLiteral("模拟交易"), QStringLiteral("4")},
                {'1', mdAddress, QStringLiteral("模拟行情"), QStringLiteral("4")}};
    // Proxy allowed, unified authentication and the risk-ratio flag off, and no minimum client
    // version.
    c.siteParam = makeSiteParam('1', '0', '0', QString());
    return c;
}

bool SiteServers::start(const SiteServersConfig& config, QString* error) {
    LoginServerConfig lc;
    lc.key = config.key;
    lc.site = siteInfoFor(config.tradeAddress, config.mdAddress);
    login_.setConfig(lc);
    names_.setConfig(nameServerConfigFor(config.tradeAddress, config.mdAddress));
    if (!login_.start(config.listenHost, config.loginPort, error)) return false;
    if (names_.start(config.listenHost, config.namePort, error)) return true;
    // Undoes the login start so a failed call leaves no server listening.
    login_.stop();
    return false;
}

void SiteServers::stop() {
    login_.stop();
    names_.stop();
}

}  // namespace pravex::loginsvr
