// The proxy-client list gathered into groups: groups as listed, clients
// under their group, a client of an unlisted group in a group of its own,
// and records of another size or kind skipped.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>

#include "base/Gbk.h"
#include "session/ProxyClientList.h"
#include "vendor/records/Proxy.h"

using namespace pravex;

namespace {

// Builds the raw bytes of one proxy-client record. The cases use kind '1' for a group row and '2'
// for a client row, and status defaults to '0'.
QByteArray record(char kind, int group, const char* groupName, const char* account = "", const char* name = "",
                  char status = '0') {
    // Value-initialised, so every field the helper does not set is zero.
    CFutuProxyClientField r{};
    r.Kind = kind;
    r.GroupNo = group;
    setField(r.GroupName, QString::fromUtf8(groupName));
    setField(r.FundAccount, QString::fromUtf8(account));
    setField(r.ClientName, QString::fromUtf8(name));
    r.Status = status;
    // The bytes are exactly the size of the record, and cases cut them with left() to make a short
    // record.
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

// "no:name[account name status,...]" per group.
QStringList shape(const std::vector<session::ProxyClientGroup>& groups) {
    QStringList out;
    for (const session::ProxyClientGroup& g : groups) {
        QStringList clients;
        for (const session::ProxyClientEntry& c : g.clients)
            clients << c.account + QLatin1Char(' ') + c.name + QLatin1Char(' ') + QLatin1Char(c.status);
        out << QStringLiteral("%1:%2[%3]").arg(g.no).arg(g.name, clients.join(QLatin1Char(',')));
    }
    return out;
}

TEST(ProxyClientList, GathersClientsUnderTheirGroups) {
    struct Case {
        const char* name;
        std::vector<QByteArray> records;
        QStringList expected;
    };
    // In the last case, the kind-'3' row, the truncated group row and the account-less client are
    // all dropped, leaving only the final full group row, so group 1 appears once.
    const Case cases[] = {
        {"empty", {}, {}},
        {"groups only, in the order listed",
         {record('1', 2, "乙组"), record('1', 1, "甲组")},
         {QStringLiteral("2:乙组[]"), QStringLiteral("1:甲组[]")}},
        {"clients under their groups",
         {record('1', 1, "甲组"), record('1', 2, "乙组"), record('2', 2, "乙组", "100007", "客户七"),
          record('2', 1, "甲组", "100006", "客户六", '1')},
         {QStringLiteral("1:甲组[100006 客户六 1]"), QStringLiteral("2:乙组[100007 客户七 0]")}},
        {"a client of an unlisted group",
         {record('1', 1, "甲组"), record('2', 5, "戊组", "100008", "客户八")},
         {QStringLiteral("1:甲组[]"), QStringLiteral("5:戊组[100008 客户八 0]")}},
        {"other kinds, short records and clients without an account skipped",
         {record('3', 9, "x"), record('1', 1, "甲组").left(100), record('2', 1, "甲组", "", "无名"),
          record('1', 1, "甲组")},
         {QStringLiteral("1:甲组[]")}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels a failure with the case name, since all cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(session::GroupProxyClients(c.records)), c.expected);
    }
}

}  // namespace
