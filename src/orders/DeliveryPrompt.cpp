/*
 * Decides whether an order needs the near-delivery prompt and what it says, and keeps the
 * per-exchange list of months in which the prompt was turned off. The product kind and exchange
 * choose the kind, and each kind sets a due trading day from which the prompt shows.
 * WithPromptSuppressed writes the entries that suppressed reads back.
 */
#include "orders/DeliveryPrompt.h"

#include <QStringList>
#include <algorithm>

namespace pravex::orders {
namespace {

// The trading day n places before `date` (the last entry not after it), clamped at the first.
int daysBefore(const std::vector<int>& days, int date, int n) {
    // Example: if the last entry not after `date` is at index 10 and n = 7, index 3 is returned;
    // an n above 10 clamps to index 0. No entry at or before `date` gives 0.
    auto it = std::upper_bound(days.begin(), days.end(), date);
    if (it == days.begin()) return 0;
    const long idx = long(it - days.begin()) - 1 - n;
    return days[std::size_t(std::max(0L, idx))];
}

// The last trading day of the month before the month of `date`.
int lastDayOfPreviousMonth(const std::vector<int>& days, int date) {
    // 20260315 becomes 20260301, and the entry just before the first one on or after it is
    // February's last trading day. It is 0 when no entry precedes it.
    const int monthStart = date / 100 * 100 + 1;
    auto it = std::lower_bound(days.begin(), days.end(), monthStart);
    if (it == days.begin()) return 0;
    return *(it - 1);
}

// Entries split on '|' and fields on ';'. An entry counts when it contains the exchange text and
// its second field equals the yyyymm of the trade date.
bool suppressed(const QString& info, const QString& exchange, int tradeDate) {
    const QString month = QString::number(tradeDate).left(6);
    for (const QString& entry : info.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(';'));
        if (entry.contains(exchange) && f.size() > 1 && f[1].trimmed() == month) return true;
    }
    return false;
}

}  // namespace

std::optional<DeliveryKind> DeliveryPromptKind(const ContractFacts& c, const DeliveryContext& ctx) {
    if (ctx.tradingDays.empty() || c.Exchange == QLatin1String("F4") || ctx.clientType == QLatin1Char('1'))
        return std::nullopt;
    // A contract whose last trading day has passed is never prompted.
    if (c.LastTradeDate < ctx.tradeDate) return std::nullopt;
    if (suppressed(ctx.promptInfo, c.Exchange, ctx.tradeDate)) return std::nullopt;
    DeliveryKind kind;
    int due = 0;
    if (c.ProductKind == '2') {
        kind = DeliveryKind::OptionExpiry;
        due = daysBefore(ctx.tradingDays, c.LastTradeDate, 7);
    } else if (c.Exchange == QLatin1String("F1") || c.Exchange == QLatin1String("F2") ||
               c.Exchange == QLatin1String("F6")) {
        kind = DeliveryKind::BeforeMonth;
        due = lastDayOfPreviousMonth(ctx.tradingDays, c.LastTradeDate);
    } else if (c.Exchange == QLatin1String("F3")) {
        kind = DeliveryKind::ShanghaiLastDay;
        due = daysBefore(ctx.tradingDays, c.LastTradeDate, 5);
    } else if (c.Exchange == QLatin1String("F5")) {
        kind = DeliveryKind::EnergyLastDay;
        const QString upper = c.Code.toUpper();
        // EC codes are due on the last trading day itself, SC codes 8 trading days before it, and
        // other codes here 5 before.
        const int n = upper.startsWith(QLatin1String("EC")) ? 0 : upper.startsWith(QLatin1String("SC")) ? 8 : 5;
        due = daysBefore(ctx.tradingDays, c.LastTradeDate, n);
    } else {
        return std::nullopt;
    }
    // A due of 0 means no trading day was found; otherwise the prompt stays due from that day on.
    if (due == 0 || ctx.tradeDate < due) return std::nullopt;
    return kind;
}

QString DeliveryPromptText(DeliveryKind kind, const QString& code) {
    switch (kind) {
    case DeliveryKind::BeforeMonth:
        return QStringLiteral("（郑商所/大商所/广期所）规则规定自然人客户不得持有其交割月合约进入交割月，请您确认是否继续委托交易？");
    case DeliveryKind::ShanghaiLastDay:
        return QStringLiteral("今日是（上期所[%1]合约）的自然人客户最后交易日，请您确认是否继续委托交易？").arg(code);
    case DeliveryKind::EnergyLastDay:
        return QStringLiteral("今日是（能源中心[%1]合约）的自然人客户最后交易日，请您确认是否继续委托交易？").arg(code);
    case DeliveryKind::OptionExpiry:
        return QStringLiteral("期权合约临近最后交易日，请确认是否继续委托交易？");
    }
    return {};
}

// "F3;202512|F1;202601|" with F3 and 20260115 gives "F1;202601|F3;202601|": the exchange's old
// entry is dropped, the others are kept, and the new one goes last.
QString WithPromptSuppressed(const QString& promptInfo, const QString& exchange, int tradeDate) {
    QString out;
    for (const QString& entry : promptInfo.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (entry.split(QLatin1Char(';')).value(0).trimmed() != exchange) out += entry + QLatin1Char('|');
    out += exchange + QLatin1Char(';') + QString::number(tradeDate).left(6) + QLatin1Char('|');
    return out;
}

}  // namespace pravex::orders
