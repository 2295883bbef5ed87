#pragma once
// Pure display rules of the business grids: price decimals, order property
// and order type texts, the shown-status precedence, the order filters and
// the status colours. No widgets, no store access beyond the tick lookup.
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace pravex::grid {

// Price tick of a code: a contract, or a combination when the code holds "&".
// Nothing when the code is unknown.
using TickLookup = std::function<std::optional<double>(const QString& code)>;

// Decimals a price of `code` shows: those of the override tick when it is
// not 0, else of the code's tick, else 3.
int priceDecimals(const QString& code, double tickOverride, const TickLookup& ticks);
// The value with exactly priceDecimals(...) decimals.
QString PriceText(const QString& code, double tickOverride, double value, const TickLookup& ticks);

// Order property text: the first code (in the table's order) that occurs
// anywhere in the text wins; "未知类型" when none does.
QString EntrustPropertyText(QStringView text);
// Order type text, same rule; empty when none occurs.
QString WeaveTypeText(QStringView text);

// Code of a shown order-status text (Chinese or translated), "-" when unknown.
QChar StatusCodeOfText(const QString& text);
// Whether a row showing status `shown` may take the pushed status `next`.
bool CanReplaceShownStatus(QChar shown, QChar next);

// "显示可撤": the statuses an order grid keeps when only cancellable orders are shown.
bool IsShownAsCancellable(char status);
// The order query filter of "隐藏撤销" / "隐藏已成".
bool ShownByQueryFilter(char status, bool hideCancelled, bool hideTraded);
// Texts of the rows the cancel-all action takes ("未报", "已报", "部成", "撤废").
bool IsCancellableStatusText(const QString& shownText);

// Index into the seventeen "EntrustStatusColor" colours of a shown status
// text, -1 when the text has no colour (painted black).
int StatusColorIndex(const QString& shownText);

}  // namespace pravex::grid
