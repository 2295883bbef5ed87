// The trading front's proxy-client requests: an agent (an account with right
// "1") lists, groups, adds and removes the client accounts it trades for.
// Every request works on the session's own agent book only; a client is
// added or given a new password only with its right trading password (checked
// as a login checks it, so wrong guesses lock the client as failed logins do).
#include "counter/TradingFront.h"

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "counter/Errors.h"
#include "counter/RequestFields.h"
#include "vendor/FunctionIds.h"
#include "vendor/PasswordEncoding.h"
#include "vendor/records/KestrinRecords.h"

#include <cstring>

namespace pravex::counter {

namespace {

using FID = ::pravex::FunctionId;

// The encoded form of the clear password behind a scrambled one; empty when it cannot be read.
QString encodedFromScrambled(const QByteArray& scrambled) {
    if (scrambled.isEmpty()) return QString();
    QByteArray clear = SeedScrambler().decodeBytes(scrambled);
    const EncodedPassword e = encodePassword(clear);
    OPENSSL_cleanse(clear.data(), std::size_t(clear.size()));
    return clear.isEmpty() ? QString() : QString::fromLatin1(e.data(), int(e.size()));
}

}  // namespace

void TradingFront::addProxyHandlers() {
    handlers_.insert(FID::FuncFutuProxyClientQry, &TradingFront::onProxyClientQry);
    for (int fid : {FID::FuncFutuProxyTradeGroupAdd, FID::FuncFutuProxyTradeGroupMod, FID::FuncFutuProxyTradeGroupDel,
                    FID::FuncFutuTradeGroupSet})
        handlers_.insert(fid, &TradingFront::onProxyGroupChange);
    for (int fid : {FID::FuncFutuProxyClientGroupAdd, FID::FuncFutuProxyClientGroupMod, FID::FuncFutuProxyClientGroupDel,
                    FID::FuncFutuProxyAccountGroupAdd, FID::FuncFutuProxyAccountGroupDel})
        handlers_.insert(fid, &TradingFront::onProxyClientChange);
    handlers_.insert(FID::FuncFutuProxyClientCheck, &TradingFront::onProxyClientCheck);
}

bool TradingFront::agentOrRefuse(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const std::optional<AccountInfo> info = engine_.accountInfo(s.account);
    if (info && info->rights.contains(QLatin1Char('1'))) return true;
    answerEmpty(id, f, err::NotAnAgent, err::text(err::NotAnAgent));
    return false;
}

// The agent's groups (kind "1") and then its clients (kind "2"), each client
// with its group's name and its password as the agent handed it over.
void TradingFront::onProxyClientQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    if (!agentOrRefuse(id, f, s)) return;
    const ProxyAgentBook book = proxies_.Of(s.account);
    QHash<int, QString> names;
    QVector<CFutuProxyClientField> rows;
    for (const ProxyGroup& g : book.groups) {
        names.insert(g.no, g.name);
        CFutuProxyClientField r;
        std::memset(&r, 0, sizeof r);
        r.GroupNo = g.no;
        r.Kind = '1';
        setField(r.GroupName, g.name);
        r.Status = '0';
        rows << r;
    }
    for (const ProxyClient& c : book.clients) {
        CFutuProxyClientField r;
        std::memset(&r, 0, sizeof r);
        r.GroupNo = c.groupNo;
        r.Kind = '2';
        setField(r.FundAccount, c.account);
        setFieldBytes(r.Password, c.scrambledPassword);
        const std::optional<AccountInfo> info = engine_.accountInfo(c.account);
        setField(r.ClientName, info ? info->name : QString());
        setField(r.GroupName, names.value(c.groupNo));
        r.Status = info && info->status == '0' ? '0' : '1';
        rows << r;
    }
    answerRows(id, f, rows);
}

void TradingFront::onProxyGroupChange(net::ConnectionId id, const net::Frame& f, const Session& s) {
    if (!agentOrRefuse(id, f, s)) return;
    const auto req = readRecord<CFutuProxyGroupReqField>(f);
    const int groupNo = req.GroupNo;
    const QString name = getField(req.GroupName).trimmed();
    const QString client = getField(req.FundAccount).trimmed();
    int error = err::Unsupported;
    switch (int(f.functionId)) {
    case FID::FuncFutuProxyTradeGroupAdd: error = proxies_.AddGroup(s.account, groupNo, name); break;
    case FID::FuncFutuProxyTradeGroupMod: error = proxies_.RenameGroup(s.account, groupNo, name); break;
    case FID::FuncFutuProxyTradeGroupDel: error = proxies_.DeleteGroup(s.account, groupNo); break;
    case FID::FuncFutuTradeGroupSet:
        // With a client account it sets that client's group; without, the group itself.
        error = client.isEmpty() ? proxies_.SetGroup(s.account, groupNo, name)
                                 : proxies_.ChangeClient(s.account, client, groupNo, QByteArray());
        break;
    default: break;
    }
    answerEmpty(id, f, error, err::text(error));
}

void TradingFront::onProxyClientChange(net::ConnectionId id, const net::Frame& f, const Session& s) {
    if (!agentOrRefuse(id, f, s)) return;
    auto req = readRecord<CFutuProxyGroupReqField>(f);
    const int groupNo = req.GroupNo;
    const QString account = getField(req.FundAccount).trimmed();
    const QByteArray scrambled = getFieldBytes(req.Password).trimmed();
    wipe(req);
    const int fid = int(f.functionId);
    int error = 0;
    if (fid == FID::FuncFutuProxyClientGroupDel || fid == FID::FuncFutuProxyAccountGroupDel) {
        error = proxies_.DeleteClient(s.account, account);
    } else {
        const bool adding = fid == FID::FuncFutuProxyClientGroupAdd || fid == FID::FuncFutuProxyAccountGroupAdd;
        if (account == s.account) {
            error = err::ProxyClientIsAgent;
        } else if (adding || !scrambled.isEmpty()) {
            // The agent proves it knows the client's password before it keeps it.
            const QString encoded = encodedFromScrambled(scrambled);
            error = engine_.checkLoginPassword(account, encoded);
        }
        if (!error)
            error = adding ? proxies_.AddClient(s.account, ProxyClient{account, groupNo, scrambled})
                           : proxies_.ChangeClient(s.account, account, groupNo, scrambled);
    }
    answerEmpty(id, f, error, err::text(error));
}

void TradingFront::onProxyClientCheck(net::ConnectionId id, const net::Frame& f, const Session& s) {
    if (!agentOrRefuse(id, f, s)) return;
    auto req = readRecord<CFutuProxyGroupReqField>(f);
    const QString account = getField(req.FundAccount).trimmed();
    const QString encoded = encodedFromScrambled(getFieldBytes(req.Password).trimmed());
    wipe(req);
    const int error = account == s.account ? err::ProxyClientIsAgent
                                           : engine_.checkLoginPassword(account, encoded);
    if (error) {
        answerEmpty(id, f, error, err::text(error));
        return;
    }
    CFutuProxyClientCheckField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    setField(rsp.FundAccount, account);
    const std::optional<AccountInfo> info = engine_.accountInfo(account);
    setField(rsp.ClientName, info ? info->name : QString());
    rsp.CheckResult = '1';
    answerOne(id, f, rsp);
}

}  // namespace pravex::counter
