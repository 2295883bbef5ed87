/*
 * Keeps an in-memory list of messages and a per-account set of read numbers, both guarded by one
 * mutex. When a store is attached, attach reloads both from it, and post and markRead write each
 * change through after updating memory. forAccount and markRead share one visibility rule: a
 * message with an empty account reaches every account, any other only its own.
 */
#include "counter/MessageBoard.h"

#include "counter/CounterStore.h"

namespace pravex::counter {

void MessageBoard::attach(StoreAccess access) {
    std::lock_guard g(mu_);
    store_ = std::move(access);
    // An empty access only detaches: the messages and read flags already in memory stay as they
    // are.
    if (!store_)
        return;
    messages_.clear();
    read_.clear();
    store_([this](CounterStore& s) {
        for (const StoredMessage& m : s.loadMessages()) {
            CounterMessage c;
            c.number = m.number;
            c.account = m.account;
            c.date = m.date;
            c.time = m.time;
            c.kind = m.kind;
            c.title = m.title;
            c.content = m.content;
            messages_.push_back(c);
        }
        for (const auto& [account, number] : s.loadMessageReads())
            read_[account].insert(number);
    });
}

bool MessageBoard::empty() const {
    std::lock_guard g(mu_);
    return messages_.isEmpty();
}

CounterMessage MessageBoard::post(const QString& account, char kind, const QString& title, const QString& content,
                                  int date, int time) {
    std::lock_guard g(mu_);
    CounterMessage m;
    // Numbers follow the last message in the list, so after loading messages 1..7 the next post
    // gets 8; an empty board starts at 1.
    m.number = messages_.isEmpty() ? 1 : messages_.back().number + 1;
    m.account = account;
    m.date = date;
    m.time = time;
    m.kind = kind == msgkind::System || kind == msgkind::Risk ? kind : msgkind::Other;
    m.title = title;
    m.content = content;
    messages_.push_back(m);
    if (store_)
        store_([&](CounterStore& s) { s.saveMessage({m.number, m.account, m.date, m.time, m.kind, m.title, m.content}); });
    return m;
}

QVector<CounterMessage> MessageBoard::forAccount(const QString& account) const {
    std::lock_guard g(mu_);
    QVector<CounterMessage> out;
    const QSet<int> read = read_.value(account);
    // Each message is copied, so setting its read flag below leaves the board's own list
    // untouched.
    for (CounterMessage m : messages_) {
        if (!m.account.isEmpty() && m.account != account)
            continue;
        m.read = read.contains(m.number);
        out.push_back(m);
    }
    return out;
}

bool MessageBoard::markRead(const QString& account, const QString& keyOrNumber) {
    std::lock_guard g(mu_);
    const QString id = keyOrNumber.trimmed();
    if (id.isEmpty())
        return false;
    for (const CounterMessage& m : messages_) {
        if (!m.account.isEmpty() && m.account != account)
            continue;
        // The client may confirm by key or by plain number: message 12 matches both "MSG00000012"
        // and "12".
        if (m.key() == id || QString::number(m.number) == id) {
            read_[account].insert(m.number);
            if (store_)
                store_([&](CounterStore& s) { s.saveMessageRead(account, m.number); });
            return true;
        }
    }
    return false;
}

bool MessageBoard::isRead(const QString& account, int number) const {
    std::lock_guard g(mu_);
    return read_.value(account).contains(number);
}

}  // namespace pravex::counter
