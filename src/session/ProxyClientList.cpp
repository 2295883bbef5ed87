/*
 * Turns raw counter records into groups. Each record of exactly the struct's size is copied out;
 * kind '1' opens a group, and kind '2' adds a client to the group with its number, creating that
 * group if none is open yet.
 */
#include "session/ProxyClientList.h"

#include <cstring>

#include "base/Gbk.h"
#include "vendor/records/Proxy.h"

namespace pravex::session {

std::vector<ProxyClientGroup> GroupProxyClients(const std::vector<QByteArray>& records) {
    std::vector<ProxyClientGroup> groups;
    // Linear lookup by number. The first record seen for a number fixes the group's name, and
    // later names for it are ignored.
    auto groupOf = [&groups](int no, const QString& name) -> ProxyClientGroup& {
        for (ProxyClientGroup& g : groups)
            if (g.no == no) return g;
        groups.push_back({no, name, {}});
        return groups.back();
    };
    for (const QByteArray& bytes : records) {
        CFutuProxyClientField r;
        if (std::size_t(bytes.size()) != sizeof r) continue;
        std::memcpy(&r, bytes.constData(), sizeof r);
        const int no = r.GroupNo;
        if (r.Kind == '1') {
            groupOf(no, getField(r.GroupName));
        } else if (r.Kind == '2') {
            const QString account = getField(r.FundAccount);
            if (account.isEmpty()) continue;
            groupOf(no, getField(r.GroupName)).clients.push_back({account, getField(r.ClientName), r.Status ? r.Status : '0'});
        }
    }
    return groups;
}

}  // namespace pravex::session
