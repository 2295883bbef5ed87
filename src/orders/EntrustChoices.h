#pragma once
// The choices of the order panel that depend on the exchange: offset items,
// direction items, the protection price and the quick codes.
#include <QString>
#include <QStringList>
#include <optional>

#include "orders/TradePreferences.h"

namespace pravex::orders {

inline const QString kBuyItem = QStringLiteral("1 买入");
inline const QString kSellItem = QStringLiteral("2 卖出");
inline const QString kOpenItem = QStringLiteral("1 开仓");
inline const QString kCloseItem = QStringLiteral("2 平仓");
inline const QString kCloseTodayItem = QStringLiteral("4 平今仓");
inline const QString kCloseTodayThenCloseItem = QStringLiteral("6 平今+平仓");

// F3 and F5 distinguish today's positions from older ones.
bool HasCloseToday(const QString& exchange);
// "1 开仓", "2 平仓"; on F3/F5 also "4 平今仓" and, when enabled, "6 平今+平仓".
QStringList OffsetItems(const QString& exchange, bool openDropTodayAndHis);
// The offset code of an item text: its first character when it is 1, 2, 4, 5 or 6.
QChar OffsetCode(const QString& item);
// The direction code of an item text: "1" if it contains 1, else "2" if it contains 2.
QChar DirectionCode(const QString& item);

// The protection price box is shown for F3/F5 contracts that are not TAS contracts.
bool ProtectPriceVisible(const QString& code, const QString& exchange);

// Texts of the dictionaries, untranslated.
QString DirectionText(QChar code);
QString OffsetText(QChar code);
QString HedgeText(QChar code);
// F4 trading-code items carry a hedge word; "投机"->0, "套保"->1, "套利"->2.
QString HedgeCodeOfWord(const QString& word);

// Quick codes: a single 0-9/A-Z (any case) replaced by the table entry.
struct QuickCodeHit {
    QString text;
    bool caretAtEnd = false;  // product prefix: the user types the month next
};
std::optional<QuickCodeHit> ApplyQuickCode(const QString& typed, const TradePreferences& prefs);

}  // namespace pravex::orders
