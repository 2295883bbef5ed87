/*
 * Counts, per contract code, how many consumers hold it, so that the market-data subscription
 * starts with the first holder and stops with the last. Each consumer keeps a set for fast lookup
 * and a list that keeps arrival order. Replace and Add gather the codes that start or stop into
 * one SubscriptionChange through take and drop. allOrder_ keeps every subscribed code once, in
 * first-subscription order, for All.
 */
#include "session/SubscriptionBook.h"

namespace pravex::session {

QStringList SubscriptionBook::SplitCodes(const QString& list) {
    QStringList out;
    QSet<QString> seen;
    // Trimming happens after the split, so " IF1, IF1 ,IF2" gives IF1 and IF2 once each.
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed();
        if (code.isEmpty() || seen.contains(code)) continue;
        seen.insert(code);
        out << code;
    }
    return out;
}

void SubscriptionBook::take(Consumer consumer, const QString& code, SubscriptionChange& change) {
    auto& set = sets_[std::size_t(consumer)];
    // A code the consumer already holds is ignored, so repeats never raise the count twice.
    if (set.contains(code)) return;
    set.insert(code);
    order_[std::size_t(consumer)] << code;
    int& n = counts_[code];
    if (++n == 1) {
        change.subscribe << code;
        allOrder_ << code;
    }
}

void SubscriptionBook::drop(Consumer consumer, const QString& code, SubscriptionChange& change) {
    auto& set = sets_[std::size_t(consumer)];
    // Dropping a code the consumer does not hold changes nothing.
    if (!set.remove(code)) return;
    order_[std::size_t(consumer)].removeOne(code);
    auto it = counts_.find(code);
    if (it == counts_.end()) return;
    if (--it.value() <= 0) {
        counts_.erase(it);
        change.unsubscribe << code;
        allOrder_.removeOne(code);
    }
}

SubscriptionChange SubscriptionBook::Replace(Consumer consumer, const QStringList& codes) {
    SubscriptionChange change;
    const QSet<QString> wanted(codes.begin(), codes.end());
    // Taken as a copy because drop removes entries from order_ while the loop runs. Drops come
    // before takes: if A holds X and Y, Replace(A, {Y, Z}) drops X, leaves Y alone and takes Z.
    const QStringList old = order_[std::size_t(consumer)];
    for (const QString& code : old)
        if (!wanted.contains(code)) drop(consumer, code, change);
    for (const QString& code : codes) take(consumer, code, change);
    return change;
}

SubscriptionChange SubscriptionBook::Add(Consumer consumer, const QStringList& codes) {
    SubscriptionChange change;
    for (const QString& code : codes) take(consumer, code, change);
    return change;
}

QStringList SubscriptionBook::All() const { return allOrder_; }

bool SubscriptionBook::Holds(Consumer consumer, const QString& code) const {
    return sets_[std::size_t(consumer)].contains(code);
}

QString SubscriptionBook::Text(Consumer consumer) const {
    QString out;
    // Every code is followed by a comma, e.g. "A,B,"; a consumer with no codes gives an empty
    // text.
    for (const QString& code : order_[std::size_t(consumer)]) out += code + QLatin1Char(',');
    return out;
}

}  // namespace pravex::session
