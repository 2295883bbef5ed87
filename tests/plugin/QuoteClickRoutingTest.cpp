// A double click on a quote board with plug-ins loaded: which plug-ins get
// which message, and when the order panel is filled as without them.
#include <gtest/gtest.h>

#include "plugin/QuoteClickRouting.h"

using namespace pravex::plugin;

namespace {

// QuoteClickText writes code;side;price;last;upper;lower; with a trailing separator. Side 'B'
// gives "2" and the bid, 'A' gives "1" and the ask, and side 0 gives "1" with the last price in
// both price fields. For example, {'B', 71220, 71230, 71225} yields
// "cu2601;2;71220;71225;74000;68000;".
TEST(QuoteClickRouting, TheQuoteTextNamesSideAndPrice) {
    struct Case {
        char side;
        // A missing price prints as "-", as the last row shows for an empty ask. Whole numbers
        // print without decimals, and 71225.5 keeps its fraction.
        std::optional<double> bid, ask, last;
        const char* expected;
    };
    const Case cases[] = {
        {'B', 71220, 71230, 71225, "cu2601;2;71220;71225;74000;68000;"},
        {'A', 71220, 71230, 71225, "cu2601;1;71230;71225;74000;68000;"},
        {0, 71220, 71230, 71225.5, "cu2601;1;71225.5;71225.5;74000;68000;"},
        {'A', 71220, std::nullopt, 71225, "cu2601;1;-;71225;74000;68000;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteClickText("cu2601", c.side, c.bid, c.ask, c.last, 74000, 68000), QString::fromLatin1(c.expected));
}

// Each row sets only the facts it needs. The rows show that the proxy rule outranks the stop page,
// and that the local condition plug-in only takes clicks while its own page is in front.
TEST(QuoteClickRouting, FirstRuleThatAppliesDecides) {
    const QString text = QStringLiteral("cu2601;1;-;71225;74000;68000;");
    // Server plug-ins get the text with the "-" price replaced by "0". The proxy and batch
    // plug-ins get the text unchanged.
    const QString zeroed = QStringLiteral("cu2601;1;0;71225;74000;68000;");
    // Starts from default facts, all off with no page in front, and applies the row's setter, so
    // the table shows only what differs.
    auto facts = [](auto set) {
        QuoteClickFacts f;
        set(f);
        return f;
    };
    struct Case {
        const char* what;
        QuoteClickFacts facts;
        std::vector<PluginSend> sends;
        // Whether the order panel is still filled as it would be without plug-ins. Only the
        // no-send cases and the 4020 case fill it.
        bool fill;
        // Set only when generic order entry is loaded but gives the click back to the normal
        // panel.
        bool toNormal;
    };
    const Case cases[] = {
        {"no plug-ins", {}, {}, true, false},
        {"stop page in front: both server plug-ins",
         facts([](QuoteClickFacts& f) { f.stpActive = f.lossProfitActive = true; f.frontPage = "止损盈单"; }),
         {{"c_stpServer", 4002, zeroed}, {"c_ConditionLossProfit", 4002, zeroed}}, false, false},
        {"server condition page, one plug-in",
         facts([](QuoteClickFacts& f) { f.lossProfitActive = true; f.frontPage = "条件单 "; }),
         {{"c_ConditionLossProfit", 4002, zeroed}}, false, false},
        {"local condition page",
         facts([](QuoteClickFacts& f) { f.conditionActive = true; f.frontPage = "条件/止损(盈)单"; }),
         {{"c_condition", 4002, zeroed}}, false, false},
        {"local condition plug-in, other page",
         facts([](QuoteClickFacts& f) { f.conditionActive = true; f.frontPage = "F3委托挂单"; }), {}, true, false},
        {"proxy order entry takes it unreplaced",
         facts([](QuoteClickFacts& f) { f.agentTrading = f.stpActive = true; f.frontPage = "止损盈单"; }),
         {{"c_combinetrade", 4002, text}}, false, false},
        {"stop plug-in elsewhere: 4020, then the panel",
         facts([](QuoteClickFacts& f) { f.stpActive = true; f.frontPage = "F3委托挂单"; }),
         {{"c_stpServer", 4020, zeroed}}, true, false},
        {"batch page", facts([](QuoteClickFacts& f) { f.frontPage = "批量下单"; }),
         {{"c_batchorder", 4002, text}}, false, false},
        {"generic order entry", facts([](QuoteClickFacts& f) { f.commLoaded = true; }),
         {{"c_commtrade", 4002, text}}, false, false},
        {"generic order entry gives way to the normal panel",
         facts([](QuoteClickFacts& f) { f.commLoaded = f.commToNormal = true; }), {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same text goes into every row, so any difference in the sends comes from the facts
        // alone.
        const QuoteClickRoute r = RouteQuoteDoubleClick(c.facts, text);
        // PluginSend compares library, message number and text, and the order of sends matters. On
        // the stop page the stop plug-in comes before the condition-stop plug-in.
        EXPECT_EQ(r.sends, c.sends);
        EXPECT_EQ(r.fillPanel, c.fill);
        EXPECT_EQ(r.toNormalEntry, c.toNormal);
    }
}

TEST(QuoteClickRouting, TheChainsDoubleClickFollowsItsOwnRules) {
    // Both the bid and the lower limit are "-" here, so the chain's replacement must zero every
    // "-" field, not only the price.
    const QString text = QStringLiteral("SR702C6000;1;-;144.5;216.5;-;");
    const QString semicolonZeroed = QStringLiteral("SR702C6000;1;0;144.5;216.5;0;");
    auto facts = [](auto set) {
        ChainClickFacts f;
        set(f);
        return f;
    };
    // Same shape as the quote board table, but the last flag is a switch to the order page instead
    // of the normal-entry hand-off.
    struct Case {
        const char* what;
        ChainClickFacts facts;
        std::vector<PluginSend> sends;
        bool fill;
        bool toOrderPage;
    };
    // The chain differs from the boards in three ways. On the stop pages only the first active of
    // condition, stop and condition-stop gets the click. The stop page wins over proxy entry. Away
    // from it, proxy entry replaces the stop plug-in's 4020 and the panel fill.
    const Case cases[] = {
        {"no plug-ins", {}, {}, true, false},
        {"stop page: the first active of condition, stop, condition-stop",
         facts([](ChainClickFacts& f) { f.conditionActive = f.stpActive = f.lossProfitActive = true; f.frontPage = "止损盈单"; }),
         {{"c_condition", 4002, semicolonZeroed}}, false, false},
        {"condition page without the condition plug-in",
         facts([](ChainClickFacts& f) { f.stpActive = f.lossProfitActive = true; f.frontPage = "条件单 "; }),
         {{"c_stpServer", 4002, semicolonZeroed}}, false, false},
        {"stop page even with proxy order entry on",
         facts([](ChainClickFacts& f) { f.lossProfitActive = f.agentTrading = true; f.frontPage = "条件/止损(盈)单"; }),
         {{"c_ConditionLossProfit", 4002, semicolonZeroed}}, false, false},
        {"stop plug-in elsewhere: 4020, then the panel",
         facts([](ChainClickFacts& f) { f.stpActive = true; f.frontPage = "F3委托挂单"; }),
         {{"c_stpServer", 4020, semicolonZeroed}}, true, false},
        {"stop plug-in with proxy order entry on: only the proxy",
         facts([](ChainClickFacts& f) { f.stpActive = f.agentTrading = true; f.tradeModule = "c_combinetrade"; }),
         {{"c_combinetrade", 4002, text}}, false, false},
        {"batch page", facts([](ChainClickFacts& f) { f.frontPage = "批量下单"; f.tradeModule = "c_commtrade"; }),
         {{"c_batchorder", 4002, text}}, false, false},
        {"batch page with proxy order entry on",
         facts([](ChainClickFacts& f) { f.frontPage = "批量下单"; f.agentTrading = true; f.tradeModule = "c_combinetrade"; }),
         {{"c_combinetrade", 4002, text}}, false, false},
        {"generic order entry on a query page",
         facts([](ChainClickFacts& f) { f.tradeModule = "c_commtrade"; f.commSelected = true; f.frontPageIndex = 7; }),
         {{"c_commtrade", 4002, text}}, false, true},
        {"generic order entry, simple panel, page 2",
         facts([](ChainClickFacts& f) {
             // With the simple panel, page 2 still counts as away from the order page, so
             // toOrderPage is expected. Page 0, the default in the next case, is not.
             f.tradeModule = "c_commtrade";
             f.commSelected = f.simplePanel = true;
             f.frontPageIndex = 2;
         }),
         {{"c_commtrade", 4002, text}}, false, true},
        {"generic order entry on the order page",
         facts([](ChainClickFacts& f) { f.tradeModule = "c_commtrade"; f.commSelected = f.simplePanel = true; }),
         {{"c_commtrade", 4002, text}}, false, false},
        {"generic order entry loaded but not ticked",
         facts([](ChainClickFacts& f) { f.tradeModule = "c_commtrade"; f.frontPageIndex = 7; }),
         {{"c_commtrade", 4002, text}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // RouteChainDoubleClick returns the same QuoteClickRoute as the board router. Here
        // toOrderPage is checked and toNormalEntry is ignored.
        const QuoteClickRoute r = RouteChainDoubleClick(c.facts, text);
        EXPECT_EQ(r.sends, c.sends);
        EXPECT_EQ(r.fillPanel, c.fill);
        EXPECT_EQ(r.toOrderPage, c.toOrderPage);
    }
}

}  // namespace
