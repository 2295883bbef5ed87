#pragma once
// Price-link defaults (DefaultAmount.csv: code, buy volume, sell volume,
// price offset) and the follow price that tracks the opposite best quote.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "orders/OrderPorts.h"

namespace pravex::orders {

struct PriceLinkEntry {
    QString code;     // contract code or product prefix
    QString buyVolume;
    QString sellVolume;
    double offset = 0;
};

class PriceLinkTable {
public:
    // Reads the file whole; lines with fewer than four fields or an unreadable offset are skipped.
    bool load(const QString& path);
    void setEntries(std::vector<PriceLinkEntry> entries) { entries_ = std::move(entries); }
    // The entry of a code, else of its product prefix (letters before the first digit).
    std::optional<PriceLinkEntry> find(const QString& code) const;
    // Only an exact code entry (the follow price uses this one).
    std::optional<PriceLinkEntry> findExact(const QString& code) const;
    const std::vector<PriceLinkEntry>& entries() const { return entries_; }

private:
    std::vector<PriceLinkEntry> entries_;
};

// The letters before the first digit ("rb2605" -> "rb").
QString ProductPrefix(const QString& code);

struct PriceLinkFill {
    QString price;   // empty when the quote gives no price to start from
    QString volume;  // empty when no entry
};
// The price-link fill of the panel for a direction ('1' buy, '2' sell).
PriceLinkFill FillByPriceLink(const QString& code, char direction, const std::optional<QuoteFacts>& quote,
                              const PriceLinkTable& table, int tickTag);

// The follow price for a direction, or nothing when the quote gives none.
std::optional<double> FollowPrice(char direction, const QuoteFacts& quote, bool followAsLast,
                                  const std::optional<PriceLinkEntry>& link);

// The throttle of the follow price: at most one fill per interval.
class FollowThrottle {
public:
    bool due(std::int64_t nowMs, int intervalSeconds) const {
        return last_ < 0 || nowMs - last_ >= std::int64_t(intervalSeconds) * 1000;
    }
    void mark(std::int64_t nowMs) { last_ = nowMs; }

private:
    std::int64_t last_ = -1;
};

}  // namespace pravex::orders
