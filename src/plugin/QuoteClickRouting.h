#pragma once
// Where a double click on a quote board goes when plug-ins are loaded: to
// the stop and condition plug-ins while their page is in front, to proxy
// order entry while it is on, to batch orders or generic order entry, or on
// to the normal order panel. A pure function of the host's state, so every
// case is tested without a window.
#include <QString>
#include <optional>
#include <vector>

namespace pravex::plugin {

struct QuoteClickFacts {
    bool stpActive = false;        // server stop orders ("c_stpServer")
    bool lossProfitActive = false; // server condition orders with stops ("c_ConditionLossProfit")
    bool conditionActive = false;  // local condition orders ("c_condition")
    bool agentTrading = false;     // "代理委托" is on
    bool commLoaded = false;       // generic order entry ("c_commtrade") is loaded
    bool commToNormal = false;     // AutoCommToNormal is on and generic order entry is selected
    QString frontPage;             // the trade page in front, by its Chinese name
};

struct PluginSend {
    QString library;
    int message = 0;
    QString text;
    bool operator==(const PluginSend&) const = default;
};

struct QuoteClickRoute {
    std::vector<PluginSend> sends;  // in order
    bool fillPanel = false;         // the normal order panel is filled as without plug-ins
    bool toNormalEntry = false;     // switch from generic to normal order entry first
    bool toOrderPage = false;       // the order-entry plug-in took it: trade page 0 comes to the front
};

// The quote text of a double click: code ";" side ";" price ";" last ";" up
// ";" down ";". Side "2" with the bid for a bid click, "1" with the ask for an
// ask click, "1" with the last price otherwise; a missing value shows "-".
// `side`: 'B' bid clicked, 'A' ask clicked, 0 any other column.
QString QuoteClickText(const QString& code, char side, std::optional<double> bid, std::optional<double> ask,
                       std::optional<double> last, std::optional<double> up, std::optional<double> down);

QuoteClickRoute RouteQuoteDoubleClick(const QuoteClickFacts& facts, const QString& text);

// The option chain's double click routes by rules of its own: on a stop or
// condition page only the first active of the condition, stop and
// condition-stop plug-ins gets it; the order-entry plug-in in use takes it
// even while proxy order entry is off.
struct ChainClickFacts {
    bool conditionActive = false;  // "c_condition"
    bool stpActive = false;        // "c_stpServer"
    bool lossProfitActive = false; // "c_ConditionLossProfit"
    bool agentTrading = false;     // "代理委托" is on
    QString frontPage;             // the trade page in front, by its Chinese name
    int frontPageIndex = 0;        // and by its index
    QString tradeModule;           // the order-entry plug-in in use (generic, else proxy); empty: none
    bool commSelected = false;     // "通用委托" is ticked
    bool simplePanel = false;      // the simple order panel preference
};

QuoteClickRoute RouteChainDoubleClick(const ChainClickFacts& facts, const QString& text);

}  // namespace pravex::plugin
