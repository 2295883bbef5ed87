/*
 * Builds the totals-label texts of the order query and trade grids from their sums, translating
 * each fixed word.
 */
#include "grid/GridTotals.h"

#include "i18n/Translation.h"

namespace pravex::grid {

namespace {
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
// Exchange names in the order of the six exchange labels, F1 to F6.
constexpr const char* kExchangeNames[6] = {"郑州", "大连", "上海", "中金", "能源", "广州"};
}  // namespace

OrderTotalsText OrderTotalsTexts(const QueryTotals& t) {
    return {tr2("累计") + QStringLiteral("[ %1 ]").arg(t.rows),
            tr2("委手") + QStringLiteral(" [ %1 ] ").arg(t.entrustHands),
            tr2("成手") + QStringLiteral(" [ %1 ]").arg(t.realHands)};
}

TradeTotalsText TradeTotalsTexts(const TradeTotals& t) {
    TradeTotalsText out;
    // Example: volume 10 over 3 rows gives "累计: 10 手(3 笔)" before translation.
    out.total = tr2("累计") + QStringLiteral(": %1 ").arg(t.volume) + tr2("手") + QStringLiteral("(%1 ").arg(t.rows) +
                tr2("笔") + QLatin1Char(')');
    for (std::size_t e = 0; e < out.exchanges.size(); ++e)
        out.exchanges[e] = tr2(kExchangeNames[e]) + QStringLiteral("：%1(%2)").arg(t.exchVolume[e]).arg(t.exchRows[e]);
    return out;
}

}  // namespace pravex::grid
