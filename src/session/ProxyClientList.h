#pragma once
// The proxy-client list as the counter answers it: the agent's groups
// (kind "1") and then its clients (kind "2"), gathered into groups for the
// proxy-client window. GUI-free.
#include <QByteArray>
#include <QString>
#include <vector>

namespace pravex::session {

struct ProxyClientEntry {
    QString account;
    QString name;
    char status = '0';  // "0" normal
};

struct ProxyClientGroup {
    int no = 0;
    QString name;
    std::vector<ProxyClientEntry> clients;
};

// Groups in the order listed; a client of a group the list does not name
// gets a group of its own (number and name from the client's record).
// Records of another size or kind are skipped.
std::vector<ProxyClientGroup> GroupProxyClients(const std::vector<QByteArray>& records);

}  // namespace pravex::session
