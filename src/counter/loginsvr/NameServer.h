#pragma once
// A name server on loopback: answers the front query and the site-parameter
// query of the trader protocol with a configured front list. Faults: refuse
// a front kind, answer nothing for a kind (silence), and any front list the
// test builds (dead fronts, several operators and cipher kinds).
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "net/FrameServer.h"
#include "vendor/records/Site.h"

namespace pravex::loginsvr {

struct NameServerFront {
    char kind = '0';  // '0' trading, '1' market data, '3' upgrade
    QString address = QString();  // host:port
    QString display = QString();
    QString netOperator = QString();
    QString gmKind = QString();
    QString certStore = QString();
    QString safeMode = QString();
    char option = 0;
};

CFrontInfoField toFrontRecord(const NameServerFront& front);

struct NameServerConfig {
    std::vector<NameServerFront> fronts;
    CSiteParamField siteParam{};
    bool answerSiteParam = true;
};

class NameServer final : private net::ServerHandler {
public:
    NameServer();
    ~NameServer() override;

    bool start(const QString& host, std::uint16_t port, QString* error);
    void stop();
    std::uint16_t port() const { return server_.port(); }
    QString address() const { return QStringLiteral("127.0.0.1"); }

    void setConfig(const NameServerConfig& config);
    // The next query of this front kind is refused with `error` and `text`.
    void refuseKind(char kind, int error, const QString& text);
    // Queries of this front kind get no answer at all.
    void silenceKind(char kind);

    int frontQueries() const { return frontQueries_; }
    QString lastAccount() const;

private:
    void onFrame(net::ConnectionId id, net::Frame& frame) override;

    net::FrameServer server_;
    mutable std::mutex mutex_;
    NameServerConfig config_;
    struct Refusal {
        char kind;
        int error;
        QString text;
    };
    std::vector<Refusal> refusals_;
    std::set<char> silent_;
    std::atomic<int> frontQueries_{0};
    QString lastAccount_;
};

// A CSiteParamField with the given values (others zero).
CSiteParamField makeSiteParam(char proxyAllowed, char unifiedAuth, char riskRatio, const QString& minClientVersion,
                              const QString& notice = {});

}  // namespace pravex::loginsvr
