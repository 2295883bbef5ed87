#pragma once
// Which contracts the market-data session must keep subscribed, and for
// whom. Each consumer (the quote page, its combinations, the option chain,
// positions/orders/order panel, trade cards) holds its own set of whole
// codes; a code stays subscribed while any consumer holds it. Changes
// report exactly the codes whose subscription must start or stop.
//
// Not thread-safe on its own: CMdMode serialises every change.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

namespace pravex::session {

enum class Consumer { Board = 0, BoardCombo, Chain, My, TradeCard, Count_ };

struct SubscriptionChange {
    QStringList subscribe;    // first holder arrived
    QStringList unsubscribe;  // last holder left
    bool empty() const { return subscribe.isEmpty() && unsubscribe.isEmpty(); }
};

class SubscriptionBook {
public:
    // A ","-separated code list as whole codes (blanks trimmed, empties and
    // repeats dropped, order kept).
    static QStringList SplitCodes(const QString& list);
    static bool IsCombination(const QString& code) { return code.contains(QLatin1Char('&')); }

    // The consumer now holds exactly `codes`.
    SubscriptionChange Replace(Consumer consumer, const QStringList& codes);
    // The consumer holds `codes` in addition.
    SubscriptionChange Add(Consumer consumer, const QStringList& codes);
    // Every code any consumer holds, each once (for a resubscription).
    QStringList All() const;

    bool Holds(Consumer consumer, const QString& code) const;
    bool IsSubscribed(const QString& code) const { return counts_.value(code) > 0; }
    int Holders(const QString& code) const { return counts_.value(code); }
    QStringList Codes(Consumer consumer) const { return order_[std::size_t(consumer)]; }
    // The consumer's codes as the ","-terminated text the windows keep.
    QString Text(Consumer consumer) const;

private:
    void take(Consumer consumer, const QString& code, SubscriptionChange& change);
    void drop(Consumer consumer, const QString& code, SubscriptionChange& change);

    std::array<QSet<QString>, std::size_t(Consumer::Count_)> sets_;
    std::array<QStringList, std::size_t(Consumer::Count_)> order_;
    QHash<QString, int> counts_;
    QStringList allOrder_;
};

}  // namespace pravex::session
