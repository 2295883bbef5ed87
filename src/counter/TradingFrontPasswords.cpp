// The trading front's password requests: the trading and fund password
// change, taken before login too (a weak password must be changed before the
// terminal may log in), and the authorization code of a logged-in session.
#include "counter/TradingFront.h"

#include "base/Gbk.h"
#include "counter/Errors.h"
#include "counter/RequestFields.h"
#include "vendor/FunctionIds.h"
#include "vendor/records/KestrinRecords.h"

#include <cstring>

namespace pravex::counter {

namespace {
using FID = ::pravex::FunctionId;
}  // namespace

void TradingFront::addPasswordHandlers() {
    handlers_.insert(FID::FuncClientPwdMod, &TradingFront::onPasswordChange);
    handlers_.insert(FID::FuncImpower, &TradingFront::onAuthorizationCode);
    handlers_.insert(FID::FuncUnifiedAuth, &TradingFront::onUnifiedAuth);
}

bool TradingFront::allowedBeforeLogin(int functionId) {
    return functionId == FID::FuncClientLogin || functionId == FID::FuncClientPwdMod;
}

void TradingFront::onPasswordChange(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CClientPwdModReqField>(f);
    // A logged-in session changes its own account; before login the request names it.
    const QString account = s.loggedIn ? s.account : getField(req.FundAccount).trimmed();
    const QString oldPassword = encodedField(req.OldPassword);
    const QString newPassword = encodedField(req.NewPassword, sizeof req.NewPassword);
    const char kind = req.PasswordType;
    wipe(req);
    const LoginResult r = engine_.changePassword(account, kind, oldPassword, newPassword, s.peer);
    answerEmpty(id, f, r.error, r.text);
}

void TradingFront::onAuthorizationCode(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CImpowerReqField>(f);
    const std::int32_t code = req.NewCode;
    wipe(req);
    const int error = engine_.setAuthorizationCode(s.account, code);
    if (error) {
        answerEmpty(id, f, error, err::text(error));
        return;
    }
    CImpowerRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    setField(rsp.FundAccount, s.account);
    rsp.Result = '1';
    rsp.NewCode = code;
    answerOne(id, f, rsp);
}

// The session's own account only, whatever account the request names.
void TradingFront::onUnifiedAuth(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const QStringList records = settings_.notes.value(s.account).unifiedAuth;
    if (records.isEmpty()) {
        answerEmpty(id, f, err::NoUnifiedAuth, err::text(err::NoUnifiedAuth));
        return;
    }
    QVector<CUnifiedAuthRspField> rows;
    for (const QString& r : records) {
        CUnifiedAuthRspField rsp;
        std::memset(&rsp, 0, sizeof rsp);
        setField(rsp.FundAccount, s.account);
        rsp.UnionFlag = r.at(0).toLatin1();
        rsp.AccessMode = r.at(1).toLatin1();
        rows << rsp;
    }
    answerRows(id, f, rows);
}

}  // namespace pravex::counter
