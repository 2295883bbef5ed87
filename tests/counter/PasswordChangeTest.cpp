// Password changes at the counter over the wire: the trading and fund
// password before and after login, the lock a wrong old password counts
// towards, and the authorization code.
#include "TraderClient.h"
#include "counter/Errors.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "vendor/PasswordEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace pravex::counter::test {

namespace {

// Trade date for both the counter config and the default instrument table built in SetUp.
constexpr int kTradeDate = 20260105;

// Builds a password change request; an empty old or new password leaves that field all zeros,
// which is how the empty-password cases are made.
CClientPwdModReqField change(const char* account, char kind, const char* oldPw, const char* newPw) {
    CClientPwdModReqField r;
    std::memset(&r, 0, sizeof r);
    setField(r.FundAccount, QString::fromLatin1(account));
    if (*oldPw) encodePasswordInto(r.OldPassword, QByteArray(oldPw));
    r.PasswordType = kind;
    if (*newPw) {
        const EncodedPassword e = encodePassword(QByteArray(newPw));
        std::memcpy(r.NewPassword, e.data(), e.size());
    }
    return r;
}

}  // namespace

// Two accounts, 40001 and 40002, with trading password weak<account> and fund password
// fd<account>; the lock comes after 3 failures, and c is connected but not logged in.
class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override {
        CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        cfg.maxLoginFailures = 3;
        for (const char* account : {"40001", "40002"}) {
            AccountConfig a;
            a.info.account = QString::fromLatin1(account);
            a.info.rights = QStringLiteral("78");
            a.info.initialBalance = 100'000;
            // Both accounts log in with LoginKind '2' until changed; the first test expects '0'
            // after a trading password change.
            a.info.loginKind = '2';
            a.password = QStringLiteral("weak%1").arg(account);
            a.fundPassword = QStringLiteral("fd%1").arg(account);
            cfg.accounts.push_back(a);
        }
        counter = std::make_unique<SimulatedCounter>(cfg, home.path(), nullptr, InstrumentTable::buildDefault(kTradeDate));
        QString error;
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
        ASSERT_TRUE(c.connect(counter->tradeAddress()));
    }

    // Sends a change on the one connection and returns the counter's error.
    int send(TraderClient& client, const CClientPwdModReqField& r) {
        auto req = r;
        const int id = ++requestId;
        EXPECT_EQ(client.api->ReqFuncClientPwdMod(&req, id), 0);
        EXPECT_TRUE(client.spi.waitAnswer("OnRspFuncClientPwdMod", id));
        return client.spi.named("OnRspFuncClientPwdMod", id).back().error;
    }
    // Logs in on a new connection that is dropped on return, so the fixture's client c keeps its
    // own login state.
    int loginFresh(const char* account, const char* password, CClientLoginRspField* rsp = nullptr) {
        TraderClient other;
        EXPECT_TRUE(other.connect(counter->tradeAddress()));
        return other.login(QString::fromLatin1(account), QString::fromLatin1(password), rsp);
    }
    // Checks a fund password on c's session, with the same kind letter '1' the fund password
    // changes use.
    int checkFund(const char* password) {
        CClientPwdChkReqField r{};
        encodePasswordInto(r.Password, QByteArray(password));
        r.Kind = '1';
        const int id = ++requestId;
        EXPECT_EQ(c.api->ReqFuncClientPwdChk(&r, id), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncClientPwdChk", id));
        return c.spi.named("OnRspFuncClientPwdChk", id).back().error;
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
    TraderClient c;
    // Shared by send, checkFund and the authorization lambda, so every request in a test gets its
    // own id.
    int requestId = 0;
};

TEST_F(PasswordChange, BeforeLoginTheWeakTradingPasswordIsReplacedAndTheNewOneLogsIn) {
    EXPECT_EQ(send(c, change("40001", '2', "weak40001", "Strong#9")), 0);
    CClientLoginRspField rsp;
    ASSERT_EQ(loginFresh("40001", "Strong#9", &rsp), 0);
    EXPECT_EQ(rsp.LoginKind, '0') << "the weak-password state ends with the change";
    // The replaced trading password no longer logs in.
    EXPECT_EQ(loginFresh("40001", "weak40001"), err::WrongPassword);
    EXPECT_EQ(loginFresh("40002", "weak40002"), 0) << "the other account keeps its password";
}

TEST_F(PasswordChange, RefusalsBeforeLoginLeaveThePasswordAsItWas) {
    const struct {
        const char* name;
        CClientPwdModReqField request;
        int error;
    } cases[] = {
        {"wrong old password", change("40001", '2', "guess", "Strong#9"), err::WrongPassword},
        {"empty old password", change("40001", '2', "", "Strong#9"), err::WrongPassword},
        {"empty new password", change("40001", '2', "weak40001", ""), err::NewPasswordInvalid},
        {"unknown account", change("49999", '2', "weak40001", "Strong#9"), err::NoSuchAccount},
        {"unknown password kind", change("40001", '7', "weak40001", "Strong#9"), err::BadPasswordKind},
    };
    // Each case must be refused with its error, and the unchanged password must still log in
    // afterwards.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(send(c, k.request), k.error);
        // The right login clears the failure count, so no case locks the account.
        EXPECT_EQ(loginFresh("40001", "weak40001"), 0);
    }
}

// maxLoginFailures is 3, so three wrong old passwords lock the account and even the right old
// password is then refused.
TEST_F(PasswordChange, WrongOldPasswordsLockTheAccountAsFailedLoginsDo) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(c, change("40001", '2', "guess", "Strong#9")), err::WrongPassword);
    EXPECT_EQ(send(c, change("40001", '2', "weak40001", "Strong#9")), err::AccountLocked);
    EXPECT_EQ(loginFresh("40001", "weak40001"), err::AccountLocked);
    // Login failures and change failures add up to the same lock.
    EXPECT_EQ(loginFresh("40002", "guess"), err::WrongPassword);
    EXPECT_EQ(loginFresh("40002", "guess"), err::WrongPassword);
    EXPECT_EQ(send(c, change("40002", '2', "guess", "Strong#9")), err::WrongPassword);
    // 2 failed logins plus 1 failed change reach the limit of 3, so the right password is refused.
    EXPECT_EQ(loginFresh("40002", "weak40002"), err::AccountLocked);
}

TEST_F(PasswordChange, AfterLoginTheFundPasswordNeedsTheRightOldOne) {
    ASSERT_EQ(c.login(QStringLiteral("40001"), QStringLiteral("weak40001")), 0);
    EXPECT_EQ(send(c, change("40001", '1', "fd-wrong", "Fund#123")), err::FundPasswordWrong);
    EXPECT_EQ(checkFund("fd40001"), 0) << "a refused change keeps the old fund password";
    // The session's own account changes whatever account the request names.
    EXPECT_EQ(send(c, change("40002", '1', "fd40001", "Fund#123")), 0);
    // Although the request named 40002, the fund password of 40001, the session's account, is the
    // one that changed.
    EXPECT_EQ(checkFund("Fund#123"), 0);
    EXPECT_EQ(checkFund("fd40001"), err::FundPasswordWrong);
    EXPECT_EQ(loginFresh("40001", "weak40001"), 0) << "the trading password is another one";
    EXPECT_EQ(loginFresh("40002", "weak40002"), 0);
}

TEST_F(PasswordChange, AuthorizationCodeOnlyAfterLoginAndInRange) {
    // Returns the whole answer and writes its error through the pointer, so callers can check the
    // error and read the record.
    auto code = [&](std::int32_t value, int* error) {
        CImpowerReqField r{};
        r.NewCode = value;
        const int id = ++requestId;
        EXPECT_EQ(c.api->ReqFuncImpower(&r, id), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncImpower", id));
        const Callback answer = c.spi.named("OnRspFuncImpower", id).back();
        *error = answer.error;
        return answer;
    };
    int error = 0;
    // Before login the code is refused with NotLoggedIn.
    code(123456, &error);
    EXPECT_EQ(error, err::NotLoggedIn);
    ASSERT_EQ(c.login(QStringLiteral("40001"), QStringLiteral("weak40001")), 0);
    const struct {
        std::int32_t value;
        int error;
    } cases[] = {{123456, 0}, {kMaxAuthorizationCode, 0}, {0, 0}, {-1, err::AuthorizationCodeOutOfRange},
                 {kMaxAuthorizationCode + 1, err::AuthorizationCodeOutOfRange}};
    // Tracks the last accepted value: 123456, the maximum and 0 are accepted, -1 and maximum + 1
    // are refused, so the engine must end with 0.
    std::int32_t kept = -1;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        const Callback answer = code(k.value, &error);
        EXPECT_EQ(error, k.error);
        if (k.error) continue;
        kept = k.value;
        // Only accepted codes are expected to carry a record naming the session's account and the
        // new code.
        ASSERT_TRUE(answer.hasRecord);
        const auto rsp = answer.as<CImpowerRspField>();
        EXPECT_EQ(getField(rsp.FundAccount), QStringLiteral("40001"));
        EXPECT_EQ(rsp.NewCode, k.value);
    }
    EXPECT_EQ(counter->engine().authorizationCode(QStringLiteral("40001")), kept);
}

}  // namespace pravex::counter::test
