/*
 * Answers the front query and the site-parameter query of request frames delivered by a
 * FrameServer, which calls back into onFrame because the class is its handler. The front list, the
 * pending refusals, the silenced kinds and the last account seen all sit under one mutex, so tests
 * may change them while clients are connected. Front-query answers are built from copies taken
 * under that lock. Each matching front is then sent as its own answer frame, and only the final
 * frame is marked last.
 */
#include "counter/loginsvr/NameServer.h"

#include <cstring>

#include "base/Gbk.h"
#include "vendor/FunctionIds.h"

namespace pravex::loginsvr {

CFrontInfoField toFrontRecord(const NameServerFront& f) {
    CFrontInfoField r;
    std::memset(&r, 0, sizeof r);
    r.FrontKind = f.kind;
    setField(r.SafeMode, f.safeMode);
    setField(r.DisplayAddress, f.display.isEmpty() ? f.address : f.display);
    setField(r.Address, f.address);
    setField(r.NetOperator, f.netOperator);
    setField(r.GmKind, f.gmKind);
    setField(r.CertStore, f.certStore);
    r.Option = f.option;
    return r;
}

// UpgradeMode is always '0' here, and every field not named in the arguments stays zero from the
// memset.
CSiteParamField makeSiteParam(char proxyAllowed, char unifiedAuth, char riskRatio, const QString& minClientVersion,
                              const QString& notice) {
    CSiteParamField p;
    std::memset(&p, 0, sizeof p);
    p.ProxyAllowed = proxyAllowed;
    p.UnifiedAuth = unifiedAuth;
    p.RiskRatioFlag = riskRatio;
    p.UpgradeMode = '0';
    setField(p.MinClientVersion, minClientVersion);
    setField(p.Notice, notice);
    return p;
}

// The FrameServer gets this object as its handler, which is how request frames reach the private
// onFrame override.
NameServer::NameServer() : server_(this) {}

// Stops the server before the config, refusal and silence members used by onFrame are destroyed.
NameServer::~NameServer() { stop(); }

// The error text is written only on failure, and only when the caller passed a non-null pointer.
bool NameServer::start(const QString& host, std::uint16_t port, QString* error) {
    net::ServerSettings s;
    s.host = host.toStdString();
    s.port = port;
    std::string e;
    if (server_.start(s, e)) return true;
    if (error) *error = QString::fromStdString(e);
    return false;
}

void NameServer::stop() { server_.stop(); }

void NameServer::setConfig(const NameServerConfig& config) {
    std::lock_guard lock(mutex_);
    config_ = config;
}

void NameServer::refuseKind(char kind, int error, const QString& text) {
    std::lock_guard lock(mutex_);
    refusals_.push_back({kind, error, text});
}

void NameServer::silenceKind(char kind) {
    std::lock_guard lock(mutex_);
    silent_.insert(kind);
}

QString NameServer::lastAccount() const {
    std::lock_guard lock(mutex_);
    return lastAccount_;
}

void NameServer::onFrame(net::ConnectionId id, net::Frame& frame) {
    // Frames other than requests get no answer at all.
    if (frame.kind != net::FrameKind::Request) return;
    const net::AnswerInfo ok;
    if (std::int32_t(frame.functionId) == FunctionId::FuncFrontQry) {
        // The count rises before the size check, so malformed front queries are counted as well.
        ++frontQueries_;
        CFrontQryReqField req{};
        // The record must be exactly one CFrontQryReqField. Any other size gets error -1 with a
        // GBK message and no record.
        if (frame.record.size() != qsizetype(sizeof req)) {
            net::AnswerInfo bad;
            bad.errorId = -1;
            bad.setMessage(toGbk(QStringLiteral("请求格式错误")).toStdString());
            server_.send(id, net::Frame::answerTo(frame, nullptr, 0, bad, true));
            return;
        }
        std::memcpy(&req, frame.record.constData(), sizeof req);
        std::vector<CFrontInfoField> records;
        {
            std::lock_guard lock(mutex_);
            // The account is stored even when the query is then silenced or refused, so tests can
            // see who asked.
            lastAccount_ = getField(req.Account);
            // A silenced kind returns without sending anything, which leaves the client waiting
            // for an answer.
            if (silent_.count(req.FrontKind)) return;
            // Only the first refusal queued for this kind is used. It is erased so that only one
            // query is refused, and the return right after the erase keeps the loop from touching
            // the invalidated iterator.
            for (auto it = refusals_.begin(); it != refusals_.end(); ++it) {
                if (it->kind != req.FrontKind) continue;
                net::AnswerInfo refused;
                refused.errorId = it->error;
                refused.setMessage(toGbk(it->text).toStdString());
                refusals_.erase(it);
                server_.send(id, net::Frame::answerTo(frame, nullptr, 0, refused, true));
                return;
            }
            for (const NameServerFront& f : config_.fronts)
                if (f.kind == req.FrontKind) records.push_back(toFrontRecord(f));
        }
        // With no front of the asked kind, the answer is a single empty final frame with no error.
        if (records.empty()) {
            server_.send(id, net::Frame::answerTo(frame, nullptr, 0, ok, true));
            return;
        }
        // Each front goes out as its own frame, and only the last is flagged final. With two
        // fronts, i = 0 sends a non-final frame and i = 1 sends the final one.
        for (std::size_t i = 0; i < records.size(); ++i)
            server_.send(id, net::Frame::answerTo(frame, &records[i], sizeof records[i], ok, i + 1 == records.size()));
        return;
    }
    if (std::int32_t(frame.functionId) == FunctionId::FuncSiteParamQry) {
        CSiteParamField p;
        bool answer = true;
        {
            std::lock_guard lock(mutex_);
            p = config_.siteParam;
            answer = config_.answerSiteParam;
        }
        // With answerSiteParam off, the reply is still a final answer without error, but it
        // carries no record.
        if (answer)
            server_.send(id, net::Frame::answerTo(frame, &p, sizeof p, ok, true));
        else
            server_.send(id, net::Frame::answerTo(frame, nullptr, 0, ok, true));
        return;
    }
    // Any function other than the two queries is answered with error -1 and a GBK text.
    net::AnswerInfo unsupported;
    unsupported.errorId = -1;
    unsupported.setMessage(toGbk(QStringLiteral("名称服务器不支持该请求")).toStdString());
    server_.send(id, net::Frame::answerTo(frame, nullptr, 0, unsupported, true));
}

}  // namespace pravex::loginsvr
