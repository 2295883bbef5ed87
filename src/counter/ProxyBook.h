#pragma once
// The agents' proxy clients: each agent account keeps its own groups and the
// client accounts it trades for, every client with its password scrambled by
// the seeded scrambler as the agent handed it over (the agent's terminal
// unscrambles it to log the client in on a connection of its own).
//
// Nothing here checks passwords or rights: the trading front does that
// before it changes a book. An agent only ever reaches its own book.
//
// Any thread. Kept while the counter runs; seeded from counter.ini at start.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <mutex>

namespace pravex::counter {

struct ProxyGroup {
    int no = 0;
    QString name;
};

struct ProxyClient {
    QString account;
    int groupNo = 0;
    QByteArray scrambledPassword;  // seeded-scrambler digits, as handed over
};

struct ProxyAgentBook {
    QVector<ProxyGroup> groups;
    QVector<ProxyClient> clients;
};

class ProxyBook {
public:
    void Seed(const QString& agent, const ProxyAgentBook& book);
    // The agent's groups and clients (groups in number order, clients in the order they were added).
    ProxyAgentBook Of(const QString& agent) const;

    // Each returns 0 or the refusal (counter/Errors.h).
    // Group number 0 takes the next free number.
    int AddGroup(const QString& agent, int groupNo, const QString& name, int* assigned = nullptr);
    int RenameGroup(const QString& agent, int groupNo, const QString& name);
    // Renames the group, or adds it under that number when the agent has none.
    int SetGroup(const QString& agent, int groupNo, const QString& name);
    int DeleteGroup(const QString& agent, int groupNo);
    int AddClient(const QString& agent, const ProxyClient& client);
    // Moves the client to `groupNo` and, when `scrambledPassword` is not empty, keeps the new password.
    int ChangeClient(const QString& agent, const QString& account, int groupNo, const QByteArray& scrambledPassword);
    int DeleteClient(const QString& agent, const QString& account);

private:
    static bool hasGroup(const ProxyAgentBook& b, int groupNo);
    static int clientIndex(const ProxyAgentBook& b, const QString& account);

    mutable std::mutex mutex_;
    QHash<QString, ProxyAgentBook> books_;
};

}  // namespace pravex::counter
