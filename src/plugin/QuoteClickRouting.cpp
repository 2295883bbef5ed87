/*
 * Builds the text a quote-board or option-chain double click hands to plug-ins, and decides from a
 * snapshot of host facts where that text goes. Each routing function tests its cases in a fixed
 * priority, and the first case that matches returns. The returned route lists the plug-in sends in
 * the order they are to be made, plus flags that the caller acts on itself.
 */
#include "plugin/QuoteClickRouting.h"

#include <QLocale>

namespace pravex::plugin {

namespace {

// Uses the shortest text that reads back as the same double, so 3.5 gives "3.5"; a missing value
// gives "-".
QString number(std::optional<double> v) {
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QStringLiteral("-");
}

// The stop plug-ins read a missing value as 0.
QString replaced(QString text) { return text.replace(QStringLiteral("-;"), QStringLiteral("0;")); }

// Exact matches only, so a page name with different spacing is not a stop page.
bool stopPage(const QString& page) {
    return page == QStringLiteral("条件/止损(盈)单") || page == QStringLiteral("止损盈单") ||
           page == QStringLiteral("条件单 ");
}

}  // namespace

// Example: code "IF", side 'B', bid 3.2, no last, up 4 and down 2 gives "IF;2;3.2;-;4;2;".
QString QuoteClickText(const QString& code, char side, std::optional<double> bid, std::optional<double> ask,
                       std::optional<double> last, std::optional<double> up, std::optional<double> down) {
    const QString sideText = side == 'B' ? QStringLiteral("2") : QStringLiteral("1");
    // A side other than 'B' or 'A' takes the last price; the side text is then "1", the same as
    // for an ask click.
    const std::optional<double> price = side == 'B' ? bid : side == 'A' ? ask : last;
    return code + u';' + sideText + u';' + number(price) + u';' + number(last) + u';' + number(up) + u';' +
           number(down) + u';';
}

// The stop case can send to both stop plug-ins, stop server first. The 4020 send to the stop
// server does not end the route, so batch or generic entry can follow it in the same route.
QuoteClickRoute RouteQuoteDoubleClick(const QuoteClickFacts& f, const QString& text) {
    QuoteClickRoute r;
    if ((f.stpActive || f.lossProfitActive) && stopPage(f.frontPage) && !f.agentTrading) {
        if (f.stpActive) r.sends.push_back({QStringLiteral("c_stpServer"), 4002, replaced(text)});
        if (f.lossProfitActive) r.sends.push_back({QStringLiteral("c_ConditionLossProfit"), 4002, replaced(text)});
        return r;
    }
    if (f.conditionActive && f.frontPage == QStringLiteral("条件/止损(盈)单") && !f.agentTrading) {
        r.sends.push_back({QStringLiteral("c_condition"), 4002, replaced(text)});
        return r;
    }
    if (f.agentTrading) {
        r.sends.push_back({QStringLiteral("c_combinetrade"), 4002, text});
        return r;
    }
    if (f.stpActive) r.sends.push_back({QStringLiteral("c_stpServer"), 4020, replaced(text)});
    if (f.frontPage == QStringLiteral("批量下单")) {
        r.sends.push_back({QStringLiteral("c_batchorder"), 4002, text});
        return r;
    }
    if (f.commLoaded) {
        if (!f.commToNormal) {
            r.sends.push_back({QStringLiteral("c_commtrade"), 4002, text});
            return r;
        }
        // With generic entry set to hand over to normal entry, the route continues and the panel
        // is also filled.
        r.toNormalEntry = true;
    }
    r.fillPanel = true;
    return r;
}

// Unlike the quote board, a stop page sends to one plug-in only, and the order-entry plug-in named
// in the facts takes the click whether proxy entry is on or not.
QuoteClickRoute RouteChainDoubleClick(const ChainClickFacts& f, const QString& text) {
    QuoteClickRoute r;
    if ((f.conditionActive || f.stpActive || f.lossProfitActive) && stopPage(f.frontPage)) {
        const QString first = f.conditionActive ? QStringLiteral("c_condition")
                              : f.stpActive     ? QStringLiteral("c_stpServer")
                                                : QStringLiteral("c_ConditionLossProfit");
        // This rewrites each "-" that follows a ";", rather than each "-" that comes before one.
        r.sends.push_back({first, 4002, QString(text).replace(QStringLiteral(";-"), QStringLiteral(";0"))});
        return r;
    }
    if (f.stpActive && !f.agentTrading) r.sends.push_back({QStringLiteral("c_stpServer"), 4020, replaced(text)});
    if (f.frontPage == QStringLiteral("批量下单") && !f.agentTrading) {
        r.sends.push_back({QStringLiteral("c_batchorder"), 4002, text});
        return r;
    }
    if (!f.tradeModule.isEmpty()) {
        r.sends.push_back({f.tradeModule, 4002, text});
        // Example: generic entry ticked with page index 7 gives true; with the simple panel and
        // index 3 gives true; with index 0 gives false.
        r.toOrderPage = f.commSelected && (f.frontPageIndex > 6 || (f.simplePanel && f.frontPageIndex != 0));
        return r;
    }
    r.fillPanel = true;
    return r;
}

}  // namespace pravex::plugin
