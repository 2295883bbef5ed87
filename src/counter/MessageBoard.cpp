#include "counter/MessageBoard.h"

namespace pravex::counter {

CounterMessage MessageBoard::post(const QString& account, char kind, const QString& title, const QString& content,
                                  int date, int time) {
    std::lock_guard g(mu_);
    CounterMessage m;
    m.number = int(messages_.size()) + 1;
    m.account = account;
    m.date = date;
    m.time = time;
    m.kind = kind == msgkind::System || kind == msgkind::Risk ? kind : msgkind::Other;
    m.title = title;
    m.content = content;
    messages_.push_back(m);
    return m;
}

QVector<CounterMessage> MessageBoard::forAccount(const QString& account) const {
    std::lock_guard g(mu_);
    QVector<CounterMessage> out;
    const QSet<int> read = read_.value(account);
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
        if (m.key() == id || QString::number(m.number) == id) {
            read_[account].insert(m.number);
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
