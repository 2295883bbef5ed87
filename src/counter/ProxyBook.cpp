/*
 * Holds one book per agent in a hash under a single mutex; every change looks up the agent's book,
 * checks its groups and clients, and edits it in place, re-sorting groups by number after each
 * addition. Operations other than Of reach the book through operator[], so naming an unknown agent
 * creates an empty book for it. Refusals return their error code before anything changes.
 */
#include "counter/ProxyBook.h"

#include <algorithm>

#include "counter/Errors.h"

namespace pravex::counter {

namespace {
// A group name fits the 33-character field of the proxy-client record.
bool validName(const QString& name) { return !name.trimmed().isEmpty() && name.size() <= 16; }
}  // namespace

bool ProxyBook::hasGroup(const ProxyAgentBook& b, int groupNo) {
    return std::any_of(b.groups.begin(), b.groups.end(), [&](const ProxyGroup& g) { return g.no == groupNo; });
}

int ProxyBook::clientIndex(const ProxyAgentBook& b, const QString& account) {
    for (int i = 0; i < b.clients.size(); ++i)
        if (b.clients[i].account == account) return i;
    return -1;
}

void ProxyBook::Seed(const QString& agent, const ProxyAgentBook& book) {
    std::lock_guard lock(mutex_);
    books_[agent] = book;
    std::sort(books_[agent].groups.begin(), books_[agent].groups.end(),
              [](const ProxyGroup& a, const ProxyGroup& b) { return a.no < b.no; });
}

ProxyAgentBook ProxyBook::Of(const QString& agent) const {
    std::lock_guard lock(mutex_);
    // An unknown agent yields an empty book, and the caller gets its own copy.
    return books_.value(agent);
}

int ProxyBook::AddGroup(const QString& agent, int groupNo, const QString& name, int* assigned) {
    if (!validName(name)) return err::BadProxyGroupName;
    if (groupNo < 0) return err::NoSuchProxyGroup;
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    // Number 0 takes one above the highest in use: groups 2 and 5 give 6, and no groups give 1.
    if (groupNo == 0) {
        for (const ProxyGroup& g : b.groups) groupNo = std::max(groupNo, g.no);
        ++groupNo;
    } else if (hasGroup(b, groupNo)) {
        return err::ProxyGroupExists;
    }
    b.groups.push_back({groupNo, name.trimmed()});
    std::sort(b.groups.begin(), b.groups.end(), [](const ProxyGroup& x, const ProxyGroup& y) { return x.no < y.no; });
    if (assigned) *assigned = groupNo;
    return 0;
}

int ProxyBook::RenameGroup(const QString& agent, int groupNo, const QString& name) {
    if (!validName(name)) return err::BadProxyGroupName;
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    for (ProxyGroup& g : b.groups)
        if (g.no == groupNo) {
            g.name = name.trimmed();
            return 0;
        }
    return err::NoSuchProxyGroup;
}

int ProxyBook::SetGroup(const QString& agent, int groupNo, const QString& name) {
    if (groupNo <= 0) return err::NoSuchProxyGroup;
    // RenameGroup takes and releases the lock itself, so the book is locked again below; another
    // thread may add the group in between, hence the second existence check.
    if (RenameGroup(agent, groupNo, name) == 0) return 0;
    // A rename refused for its name ends here with the same refusal.
    if (!validName(name)) return err::BadProxyGroupName;
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    if (hasGroup(b, groupNo)) return err::ProxyGroupExists;  // added meanwhile
    b.groups.push_back({groupNo, name.trimmed()});
    std::sort(b.groups.begin(), b.groups.end(), [](const ProxyGroup& x, const ProxyGroup& y) { return x.no < y.no; });
    return 0;
}

int ProxyBook::DeleteGroup(const QString& agent, int groupNo) {
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    if (!hasGroup(b, groupNo)) return err::NoSuchProxyGroup;
    // A group holding any client cannot be deleted; its clients must be moved or deleted first.
    for (const ProxyClient& c : b.clients)
        if (c.groupNo == groupNo) return err::ProxyGroupNotEmpty;
    b.groups.erase(std::remove_if(b.groups.begin(), b.groups.end(), [&](const ProxyGroup& g) { return g.no == groupNo; }),
                   b.groups.end());
    return 0;
}

int ProxyBook::AddClient(const QString& agent, const ProxyClient& client) {
    // An agent cannot list itself; the group must exist and the account must not be listed yet.
    if (client.account == agent) return err::ProxyClientIsAgent;
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    if (!hasGroup(b, client.groupNo)) return err::NoSuchProxyGroup;
    if (clientIndex(b, client.account) >= 0) return err::ProxyClientListed;
    b.clients.push_back(client);
    return 0;
}

int ProxyBook::ChangeClient(const QString& agent, const QString& account, int groupNo,
                            const QByteArray& scrambledPassword) {
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    const int i = clientIndex(b, account);
    if (i < 0) return err::NoSuchProxyClient;
    if (!hasGroup(b, groupNo)) return err::NoSuchProxyGroup;
    b.clients[i].groupNo = groupNo;
    // An empty password keeps the old one, so a client can be moved without handing its password
    // over again.
    if (!scrambledPassword.isEmpty()) b.clients[i].scrambledPassword = scrambledPassword;
    return 0;
}

int ProxyBook::DeleteClient(const QString& agent, const QString& account) {
    std::lock_guard lock(mutex_);
    ProxyAgentBook& b = books_[agent];
    const int i = clientIndex(b, account);
    if (i < 0) return err::NoSuchProxyClient;
    // The client's group is left in place, even if it is now empty.
    b.clients.removeAt(i);
    return 0;
}

}  // namespace pravex::counter
