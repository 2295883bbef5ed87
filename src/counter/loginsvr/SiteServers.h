#pragma once
// A login server and a name server that both point at one pair of fronts
// (normally the simulated counter's): what the counter executable starts next
// to its fronts, and what the end-to-end tests use.
#include <QString>
#include <cstdint>

#include "counter/loginsvr/LoginServer.h"
#include "counter/loginsvr/NameServer.h"

namespace pravex::loginsvr {

struct SiteServersConfig {
    QString tradeAddress;  // host:port of the trading front
    QString mdAddress;     // host:port of the market-data front
    QString key;           // EKey.FEM key of the clients; empty accepts any
    QString listenHost = QStringLiteral("127.0.0.1");
    std::uint16_t loginPort = 0;  // 0 = a free port
    std::uint16_t namePort = 0;
};

// The site answer and the front list for a pair of fronts.
sites::LoginSvrSiteInfo siteInfoFor(const QString& tradeAddress, const QString& mdAddress);
NameServerConfig nameServerConfigFor(const QString& tradeAddress, const QString& mdAddress);

class SiteServers {
public:
    bool start(const SiteServersConfig& config, QString* error);
    void stop();
    std::uint16_t loginPort() const { return login_.port(); }
    std::uint16_t namePort() const { return names_.port(); }
    LoginServer& login() { return login_; }
    NameServer& names() { return names_; }

private:
    LoginServer login_;
    NameServer names_;
};

}  // namespace pravex::loginsvr
