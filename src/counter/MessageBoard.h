#pragma once
// The counter's messages to its clients: system notices, risk-control
// messages and others, each for one account or for every account, with a
// read flag per account. Kept in the counter's database when one is
// attached, so messages and read flags outlive a restart. Thread-safe.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <mutex>

namespace pravex::counter {

namespace msgkind {
constexpr char System = '0';
constexpr char Risk = '1';
constexpr char Other = '2';
}  // namespace msgkind

struct CounterMessage {
    int number = 0;
    QString account;  // empty = every account
    int date = 0;     // yyyymmdd
    int time = 0;     // hhmmss
    char kind = msgkind::System;
    QString title, content;
    bool read = false;  // as the asking account sees it

    // The identifier a client confirms a message by.
    QString key() const { return QStringLiteral("MSG%1").arg(number, 8, 10, QLatin1Char('0')); }
};

class CounterStore;

class MessageBoard {
public:
    // Runs a piece of work on the database under its owner's lock.
    using StoreAccess = std::function<void(const std::function<void(CounterStore&)>&)>;
    // Loads the messages and read flags kept in the database and writes
    // every later change through `access`.
    void attach(StoreAccess access);
    bool empty() const;

    // Adds a message and returns it; an unknown kind becomes "other".
    CounterMessage post(const QString& account, char kind, const QString& title, const QString& content, int date,
                        int time);
    // The messages the account sees, oldest first, with its read flags.
    QVector<CounterMessage> forAccount(const QString& account) const;
    // Marks the account's message with this key (or number) read; false when
    // the account has no such message.
    bool markRead(const QString& account, const QString& keyOrNumber);
    bool isRead(const QString& account, int number) const;

private:
    StoreAccess store_;
    mutable std::mutex mu_;
    QVector<CounterMessage> messages_;
    QHash<QString, QSet<int>> read_;  // account -> numbers read
};

}  // namespace pravex::counter
