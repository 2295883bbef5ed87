// An agent's proxy clients at the counter over the wire: the list an agent
// gets (its own groups and clients only, passwords scrambled as handed over),
// the group and client requests in order with their refusals, and accounts
// without the proxy right turned away.
#include "TraderClient.h"
#include "base/TextScrambler.h"
#include "counter/Errors.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "vendor/FunctionIds.h"
#include "vendor/FunctionTable.h"
#include "vendor/records/Proxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace pravex::counter::test {

namespace {

// Trading day that every account in these tests is configured with.
constexpr int kTradeDate = 20260105;
using FID = ::pravex::FunctionId;

// Builds one configured account whose password is "pw" plus its number and whose name is 客户 plus
// it; logIn() and the expected rows rely on both. The rights string decides whether the counter
// accepts the account as an agent (50001, 50005) or refuses it (50004).
AccountConfig account(const char* no, const char* rights) {
    AccountConfig a;
    a.info.account = QString::fromLatin1(no);
    a.info.name = QStringLiteral("客户") + a.info.account;
    a.info.rights = QString::fromLatin1(rights);
    a.info.initialBalance = 100'000;
    a.password = QStringLiteral("pw") + a.info.account;
    return a;
}

// Fills a proxy request record; memset zeroes every field first, so an empty name, client or
// password goes out as zeros. The password is scrambled with SeedScrambler only when given, and
// the steps below expect an empty password field to be refused with WrongPassword.
CFutuProxyGroupReqField group(int groupNo, const QString& name, const QString& client, const QString& password) {
    CFutuProxyGroupReqField r;
    std::memset(&r, 0, sizeof r);
    r.GroupNo = groupNo;
    setField(r.GroupName, name);
    setField(r.FundAccount, client);
    if (!password.isEmpty()) setFieldBytes(r.Password, SeedScrambler().encodeBytes(password.toUtf8()));
    return r;
}

// One decoded row of the client list: in these tests kind '1' rows are groups and kind '2' rows
// are clients; password is the descrambled text, or empty when the field was empty.
struct Listed {
    char kind;
    int groupNo;
    QString account, groupName, password;
};

}  // namespace

// Each test starts a fresh SimulatedCounter in a temporary home with five accounts; 50001 is an
// agent that already holds group 1 with client 50002.
class ProxyClients : public ::testing::Test {
protected:
    void SetUp() override {
        CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        AccountConfig agent = account("50001", "781");
        agent.proxyGroups.push_back({1, QStringLiteral("一组"), {QStringLiteral("50002")}});
        cfg.accounts = {agent, account("50002", "78"), account("50003", "78"), account("50004", "78"),
                        account("50005", "71")};
        counter = std::make_unique<SimulatedCounter>(cfg, home.path(), nullptr, InstrumentTable::buildDefault(kTradeDate));
        QString error;
        // ASSERT inside SetUp ends the test if the counter does not start, and prints its error.
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    }

    // Connects a new client and logs in with the password account() configured; failures are
    // recorded as EXPECTs and the client is still returned.
    std::unique_ptr<TraderClient> logIn(const char* no) {
        auto c = std::make_unique<TraderClient>();
        EXPECT_TRUE(c->connect(counter->tradeAddress()));
        EXPECT_EQ(c->login(QString::fromLatin1(no), QStringLiteral("pw") + QString::fromLatin1(no)), 0);
        return c;
    }

    // Sends a request by function id and returns the error of its last answer record.
    int send(TraderClient& c, int functionId, const CFutuProxyGroupReqField& r, Callback* out = nullptr) {
        // Every request gets a fresh id, so waitAnswer and named() see only the answers to this
        // one.
        const int id = ++requestId;
        EXPECT_EQ(c.api->SendFuncRequest(functionId, &r, id, int(sizeof r)), 0);
        // The callback name comes from the function table, so one helper serves every proxy
        // function id.
        const std::string name = findTraderFunction(functionId)->callbackName;
        // -999 matches no counter error and signals that no answer arrived.
        if (!c.spi.waitAnswer(name, id)) return -999;
        // When the answer comes in several records, the error and record of the last one are used.
        const Callback last = c.spi.named(name, id).back();
        if (out) *out = last;
        return last.error;
    }

    std::vector<Listed> list(TraderClient& c, int* error = nullptr) {
        const int id = ++requestId;
        // The list query carries no fields.
        CKestrinEmptyReqField empty{};
        EXPECT_EQ(c.api->SendFuncRequest(FID::FuncFutuProxyClientQry, &empty, id, int(sizeof empty)), 0);
        EXPECT_TRUE(c.spi.waitAnswer("OnRspFuncFutuProxyClientQry", id));
        std::vector<Listed> out;
        for (const Callback& cb : c.spi.named("OnRspFuncFutuProxyClientQry", id)) {
            // error ends up holding the last callback's error; callbacks without a record are
            // skipped, so a refusal yields an empty list plus its error.
            if (error) *error = cb.error;
            if (!cb.hasRecord) continue;
            const auto r = cb.as<CFutuProxyClientField>();
            const QByteArray scrambled = getFieldBytes(r.Password);
            out.push_back({r.Kind, r.GroupNo, getField(r.FundAccount), getField(r.GroupName),
                           scrambled.isEmpty() ? QString() : QString::fromUtf8(SeedScrambler().decodeBytes(scrambled))});
        }
        return out;
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
    // Shared by send() and list(); it starts at 0, so the first request id is 1.
    int requestId = 0;
};

TEST_F(ProxyClients, AnAgentSeesItsOwnGroupsAndClientsWithTheirPasswordsScrambled) {
    auto agent = logIn("50001");
    // Group rows come before client rows: group 1 first, then its client 50002 with the password
    // configured for it, scrambled on the wire and decoded here.
    const std::vector<Listed> rows = list(*agent);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, '1');
    EXPECT_EQ(rows[0].groupNo, 1);
    EXPECT_EQ(rows[0].groupName, QStringLiteral("一组"));
    EXPECT_EQ(rows[1].kind, '2');
    EXPECT_EQ(rows[1].account, QStringLiteral("50002"));
    EXPECT_EQ(rows[1].groupName, QStringLiteral("一组"));
    EXPECT_EQ(rows[1].password, QStringLiteral("pw50002"));

    // Another agent sees none of them; an account without the proxy right is turned away.
    auto other = logIn("50005");
    // Starts at -1, so reading 0 shows the answer set it: 50005 is an agent with an empty book,
    // not a refused account.
    int error = -1;
    EXPECT_TRUE(list(*other, &error).empty());
    EXPECT_EQ(error, 0);
    auto plain = logIn("50004");
    EXPECT_TRUE(list(*plain, &error).empty());
    EXPECT_EQ(error, err::NotAnAgent);
    // A refused account is turned away from change requests too, not only from the list.
    EXPECT_EQ(send(*plain, FID::FuncFutuProxyTradeGroupAdd, group(0, QStringLiteral("组"), {}, {})), err::NotAnAgent);
    EXPECT_EQ(send(*plain, FID::FuncFutuProxyClientGroupDel, group(1, {}, QStringLiteral("50002"), {})), err::NotAnAgent);
}

TEST_F(ProxyClients, GroupAndClientRequestsChangeOnlyTheAgentsBookAndNeedTheClientsPassword) {
    auto agent = logIn("50001");
    // Run in order, each step depending on what the earlier ones left. Group number 0 asks for the
    // next number: with group 1 taken, the first step creates group 2, which the rename, client
    // and delete steps then target. 50003 joins group 2, moves to 1, is set to 3 and back to 1;
    // 50004 is added to 3 and removed, so the last delete finds it gone.
    const struct {
        const char* what;
        int functionId;
        int groupNo;
        const char* name;
        const char* client;
        const char* password;
        int error;
    } steps[] = {
        {"new group, next number", FID::FuncFutuProxyTradeGroupAdd, 0, "二组", "", "", 0},
        {"number taken", FID::FuncFutuProxyTradeGroupAdd, 1, "重复", "", "", err::ProxyGroupExists},
        {"no name", FID::FuncFutuProxyTradeGroupAdd, 0, "", "", "", err::BadProxyGroupName},
        {"rename", FID::FuncFutuProxyTradeGroupMod, 2, "新二组", "", "", 0},
        {"rename unknown", FID::FuncFutuProxyTradeGroupMod, 9, "九组", "", "", err::NoSuchProxyGroup},
        {"client, wrong password", FID::FuncFutuProxyClientGroupAdd, 2, "", "50003", "bad", err::WrongPassword},
        {"client, no password", FID::FuncFutuProxyClientGroupAdd, 2, "", "50003", "", err::WrongPassword},
        {"client", FID::FuncFutuProxyClientGroupAdd, 2, "", "50003", "pw50003", 0},
        {"client again", FID::FuncFutuProxyClientGroupAdd, 2, "", "50003", "pw50003", err::ProxyClientListed},
        {"own account", FID::FuncFutuProxyClientGroupAdd, 2, "", "50001", "pw50001", err::ProxyClientIsAgent},
        {"unknown account", FID::FuncFutuProxyClientGroupAdd, 2, "", "59999", "pw59999", err::NoSuchAccount},
        {"client into unknown group", FID::FuncFutuProxyClientGroupAdd, 7, "", "50004", "pw50004", err::NoSuchProxyGroup},
        {"group with a client", FID::FuncFutuProxyTradeGroupDel, 2, "", "", "", err::ProxyGroupNotEmpty},
        {"move client", FID::FuncFutuProxyClientGroupMod, 1, "", "50003", "", 0},
        {"move with wrong password", FID::FuncFutuProxyClientGroupMod, 1, "", "50003", "bad", err::WrongPassword},
        {"empty group", FID::FuncFutuProxyTradeGroupDel, 2, "", "", "", 0},
        {"set adds a group", FID::FuncFutuTradeGroupSet, 3, "三组", "", "", 0},
        {"set a client's group", FID::FuncFutuTradeGroupSet, 3, "", "50003", "", 0},
        {"the group it was set to holds it", FID::FuncFutuProxyTradeGroupDel, 3, "", "", "", err::ProxyGroupNotEmpty},
        {"set the group of a client not listed", FID::FuncFutuTradeGroupSet, 3, "", "50004", "", err::NoSuchProxyClient},
        {"set a client's group to none", FID::FuncFutuTradeGroupSet, 8, "", "50003", "", err::NoSuchProxyGroup},
        {"set a client's group back", FID::FuncFutuTradeGroupSet, 1, "", "50003", "", 0},
        {"associated client", FID::FuncFutuProxyAccountGroupAdd, 3, "", "50004", "pw50004", 0},
        {"associated client removed", FID::FuncFutuProxyAccountGroupDel, 3, "", "50004", "", 0},
        {"removed already", FID::FuncFutuProxyClientGroupDel, 3, "", "50004", "", err::NoSuchProxyClient},
        {"check, wrong password", FID::FuncFutuProxyClientCheck, 0, "", "50002", "bad", err::WrongPassword},
    };
    // EXPECT rather than ASSERT, so every step runs and a mismatch names the step that failed.
    for (const auto& s : steps)
        EXPECT_EQ(send(*agent, s.functionId, group(s.groupNo, QString::fromUtf8(s.name), QString::fromLatin1(s.client),
                                                   QString::fromLatin1(s.password))),
                  s.error)
            << s.what;

    Callback check;
    // The right password is checked with the answer record kept, to read the client's configured
    // name and the check result.
    ASSERT_EQ(send(*agent, FID::FuncFutuProxyClientCheck, group(0, {}, QStringLiteral("50002"), QStringLiteral("pw50002")), &check), 0);
    const auto checked = check.as<CFutuProxyClientCheckField>();
    EXPECT_EQ(getField(checked.FundAccount), QStringLiteral("50002"));
    EXPECT_EQ(getField(checked.ClientName), QStringLiteral("客户50002"));
    EXPECT_EQ(checked.CheckResult, '1');

    const std::vector<Listed> rows = list(*agent);
    // Four rows: groups 1 and 3 (三组, created by the set step), then clients 50002 and 50003, the
    // latter back in group 1; group 2 was deleted and 50004 removed.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].groupNo, 1);
    EXPECT_EQ(rows[1].groupNo, 3);
    EXPECT_EQ(rows[1].groupName, QStringLiteral("三组"));
    EXPECT_EQ(rows[2].account, QStringLiteral("50002"));
    EXPECT_EQ(rows[3].account, QStringLiteral("50003"));
    EXPECT_EQ(rows[3].groupNo, 1);
    EXPECT_EQ(rows[3].password, QStringLiteral("pw50003"));

    // The other agent's book stayed empty; the client logs in as itself.
    auto other = logIn("50005");
    // 50005's book stays empty after all of 50001's changes.
    EXPECT_TRUE(list(*other).empty());
    auto client = logIn("50003");
    // Being listed under an agent does not stop 50003 holding its own session: exactly one, the
    // login just made.
    EXPECT_EQ(counter->trading().sessionCount(QStringLiteral("50003")), 1);
}

}  // namespace pravex::counter::test
