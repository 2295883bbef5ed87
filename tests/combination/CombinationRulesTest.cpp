/*
 * Checks the combination rules that sit between the position grid and a combine or split order:
 * the volume limit a pair of legs allows, the checks on the order dialog's fields, the search for
 * second-leg candidates among the positions, the fixed-layout request record, the text that closes
 * a combination position, and the once-per-exchange leg query. The builders pos and leg turn plain
 * strings into positions and leg definitions. Every test passes them to free functions and
 * compares the results, so no test depends on shared state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "orders/combination/CombinationRules.h"

namespace pravex::orders {
namespace {

// Direction and hedge are decoded as UTF-8 because they are passed as Chinese text; code, exchange
// and trading code are decoded as Latin-1. The trading code defaults to D001, so only the case
// testing another trading code passes one.
CombPosition pos(const char* code, const char* ex, const char* dir, const char* hedge, int total, int avail,
                 const char* tc = "D001") {
    CombPosition p;
    p.Code = QString::fromLatin1(code);
    p.Exchange = QString::fromLatin1(ex);
    p.TradingCode = QString::fromLatin1(tc);
    p.DirectionText = QString::fromUtf8(dir);
    p.HedgeText = QString::fromUtf8(hedge);
    p.Total = total;
    p.Available = avail;
    return p;
}

// ArbitCode joins the two contract codes with '&', b1 and b2 are the direction codes of the first
// and second leg, and the exchange defaults to F2.
CombLeg leg(const char* code, char b1, char b2, char type, const char* ex = "F2") {
    CombLeg l;
    l.ArbitCode = QString::fromLatin1(code);
    l.FirstBS = b1;
    l.SecondBS = b2;
    l.Type = type;
    l.Exchange = QString::fromLatin1(ex);
    return l;
}

TEST(CombinationRules, LimitFollowsTheRatioOfTheType) {
    // a and c are the two volumes given to CombLimit, and the type text may carry a ratio after
    // '|'. Traced: r=2 with a=2 and c=9 gives min(4, 9)=4; r=1/2 with a=9 and c=5 gives min(5/2
    // truncated to 2, 9)=2; c=0 gives no limit at all, while a=0 gives 0; an unparsable ratio x|y
    // acts as 1, so 4/4 gives 4.
    const struct {
        int a, c;
        const char* type;
        std::optional<int> limit;
    } cases[] = {
        {5, 3, "跨期套利", 3},
        {5, 3, "跨期套利|1|1", 3},
        {2, 9, "跨品种套利|2|1", 4},   // r = 2: min(2a, c)
        {5, 9, "跨品种套利|2|1", 9},
        {9, 5, "跨品种套利|1|2", 2},   // r = 1/2: min(c/2, a), truncated
        {1, 5, "跨品种套利|1|2", 1},
        {5, 0, "跨期套利", std::nullopt},
        {0, 4, "跨期套利", 0},
        {4, 4, "跨期套利|x|y", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.a) + "/" + std::to_string(c.c));
        EXPECT_EQ(CombLimit(c.a, c.c, QString::fromUtf8(c.type)), c.limit);
    }
}

TEST(CombinationRules, ConfirmChecksTheLegAndAWholeVolumeWithinTheLimit) {
    const QString bad = QStringLiteral("委托数量非法！");
    // Each case expects a field to focus and a message. A volume passes only as a whole number
    // from 1 up to the limit: 4 over 3, 0, empty, 1.5 and -1 all fail. Without a limit any
    // positive whole volume such as 7 passes. An empty leg asks for a second leg, and a leg
    // without '|' fields is rejected as an invalid contract.
    const struct {
        const char* leg2;
        const char* volume;
        std::optional<int> limit;
        CombCheck::Focus focus;
        QString error;
    } cases[] = {
        {"m2609|卖出|3|投机", "3", 3, CombCheck::None, {}},
        {"m2609|卖出|3|投机", "4", 3, CombCheck::Volume, bad},
        {"m2609|卖出|3|投机", "0", 3, CombCheck::Volume, bad},
        {"m2609|卖出|3|投机", "", 3, CombCheck::Volume, bad},
        {"m2609|卖出|3|投机", "1.5", 3, CombCheck::Volume, bad},
        {"m2609|卖出|3|投机", "-1", 3, CombCheck::Volume, bad},
        {"m2609|3", "7", std::nullopt, CombCheck::None, {}},
        {"m2609|3", "0", std::nullopt, CombCheck::Volume, bad},
        {"", "1", 3, CombCheck::SecondLeg, QStringLiteral("请选择第二腿合约！")},
        {"m2609", "1", 3, CombCheck::SecondLeg, QStringLiteral("输入合约非法！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.leg2) + " / " + c.volume);
        const CombCheck r = CheckCombine(QString::fromUtf8(c.leg2), QString::fromUtf8(c.volume), c.limit);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.error, c.error);
    }
    // CheckSplit takes its second argument as the upper bound: 2 of 2 passes, while 3 and 0 fail
    // with the same message.
    EXPECT_TRUE(CheckSplit(QStringLiteral("2"), 2).ok());
    EXPECT_EQ(CheckSplit(QStringLiteral("3"), 2).error, bad);
    EXPECT_EQ(CheckSplit(QStringLiteral("0"), 2).error, bad);
}

TEST(CombinationRules, CandidatesAreKnownPairsOfTheSameTradingCode) {
    const CombPosition first = pos("m2605", "F2", "买入", "投机", 5, 5);
    const QVector<CombPosition> positions = {
        first,
        pos("m2609", "F2", "卖出", "套保", 3, 3),             // known pair: candidate, its hedge kept
        pos("m2609", "F2", "买入", "投机", 2, 2),             // same code, wrong direction
        pos("m2607", "F2", "卖出", "投机", 4, 4),             // no such combination
        pos("m2609", "F2", "卖出", "套保", 3, 3),             // the same candidate again
        pos("m2609", "F2", "卖出", "投机", 3, 3, "D999"),    // other trading code
        pos("m2609", "F2", "卖出", "投机", 0, 0),             // no volume
        pos("cu2609", "F3", "卖出", "投机", 3, 3),            // exchange without combinations
    };
    // Only the first pair's direction codes, '1' then '2', fit a buy m2605 with a sell second leg,
    // per LegDirectionCode below.
    const QVector<CombLeg> legs = {leg("m2605&m2609", '1', '2', '7'), leg("m2605&m2607", '2', '1', '7')};
    const QVector<CombCandidate> found = FindCandidates(first, positions, legs);
    // One of eight rows survives: the repeated m2609 row adds no second entry, and rows with
    // another trading code, zero volume or exchange F3 are dropped.
    ASSERT_EQ(found.size(), 1);
    // The candidate text is code|direction|available|hedge, the same shape that CheckCombine and
    // BuildCombRequest take for a leg.
    EXPECT_EQ(found[0].Text, QStringLiteral("m2609|卖出|3|套保"));
    EXPECT_EQ(found[0].TypeText, QStringLiteral("跨期套利"));
    // The hedge comes from the matched position, '1', and not from the first leg.
    EXPECT_EQ(HedgeCodeOf(found[0].Position.HedgeText), '1');

    // A typed second leg takes its hedge from the position found as well.
    const auto typed = FindTypedLeg(first, QStringLiteral("m2607"), positions);
    // The typed code is looked up among the positions alone: m2607 is found although no candidate
    // pairs it, while a code with no position gives nothing.
    ASSERT_TRUE(typed);
    EXPECT_EQ(HedgeCodeOf(typed->HedgeText), '0');
    EXPECT_FALSE(FindTypedLeg(first, QStringLiteral("m2611"), positions));

    const struct {
        const char* text;
        std::optional<char> code;
    } hedges[] = {{"投机", '0'}, {"套保", '1'}, {"套利", '2'}, {"做市商", std::nullopt}, {"", std::nullopt}};
    for (const auto& h : hedges) EXPECT_EQ(HedgeCodeOf(QString::fromUtf8(h.text)), h.code) << h.text;
    EXPECT_EQ(LegDirectionCode(QStringLiteral("买入")), '1');
    EXPECT_EQ(LegDirectionCode(QStringLiteral("Buy")), '1');
    EXPECT_EQ(LegDirectionCode(QStringLiteral("卖出")), '2');
}

// Builds the record for a combine and a split from the same input and checks it byte by byte, so a
// change of field order or padding fails here.
TEST(CombinationRules, RequestRecordForCombineAndSplit) {
    for (bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "combine");
        CombRequestInput in;
        in.TradingCode = QStringLiteral("D001");
        in.Exchange = QStringLiteral("F2");
        in.FirstBS = '1';
        in.FirstHedge = '0';
        in.SecondHedge = '1';
        in.Split = split;
        in.Volume = 3;
        in.Leg1 = QStringLiteral("m2605|买入|5|投机");
        in.Leg2 = QStringLiteral("m2609|卖出|3|套保");
        const CFutuCombmarginactionReqField r = BuildCombRequest(in);
        ASSERT_EQ(sizeof r, 224u);
        const auto* b = reinterpret_cast<const char*>(&r);
        // Bytes 22 to 25 hold single characters: the first direction, the first hedge, the second
        // hedge, and '1' for split or '0' for combine.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i], 0);
        EXPECT_STREQ(b + 4, "D001");
        EXPECT_STREQ(b + 17, "F2");
        EXPECT_EQ(b[22], '1');
        EXPECT_EQ(b[23], '0');
        EXPECT_EQ(b[24], '1');
        EXPECT_EQ(b[25], split ? '1' : '0');
        // The volume is copied out with memcpy instead of a pointer cast, which keeps clear of
        // strict-aliasing rules.
        std::int32_t volume;
        std::memcpy(&volume, b + 28, 4);
        EXPECT_EQ(volume, 3);
        // The code at 32 joins the codes before the first '|' of Leg1 and Leg2 with '&'; its 11
        // characters and terminator end at 44, and every later byte must be zero.
        EXPECT_STREQ(b + 32, "m2605&m2609");
        for (std::size_t i = 32 + 12; i < sizeof r; ++i) EXPECT_EQ(b[i], 0) << i;
    }
}

// A double click on a combination position closes it: the opposite direction,
// the hedge as a code, the whole volume and the legs' last-price spread.
TEST(CombinationRules, ClosingTextOfACombinationPosition) {
    // Traced: a buy of 3 closes as direction '2', hedge '0', volume 3 and spread 3050 - 3012 = 38;
    // a sell of 2 closes with '1' and spread 3050.5 - 3051.25 = -0.75. A missing quote gives
    // spread 0. Nothing held, or a direction or hedge without a code, gives no text.
    const struct {
        const char* code;
        const char* direction;
        const char* hedge;
        int hold;
        std::optional<double> last1, last2;
        std::optional<const char*> text;
    } cases[] = {
        {"SP m2401&m2405", "买入", "投机", 3, 3050, 3012, "m2401&m2405;2;0;3;38"},
        {"SP m2401&m2405", "卖出", "套保", 2, 3050.5, 3051.25, "m2401&m2405;1;1;2;-0.75"},
        {"SPD SR401&SR405", "买入", "套利", 1, 3050, std::nullopt, "SR401&SR405;2;2;1;0"},  // a quote missing
        {"m2401&m2405", "买入", "投机", 1, std::nullopt, std::nullopt, "m2401&m2405;2;0;1;0"},  // no name part
        {"SP m2401&m2405", "买入", "投机", 0, 3050, 3012, std::nullopt},    // nothing held
        {"SP m2401&m2405", "买卖", "投机", 3, 3050, 3012, std::nullopt},    // a direction the grid never shows
        {"SP m2401&m2405", "买入", "做市", 3, 3050, 3012, std::nullopt},    // a hedge without a code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.direction + " " + c.hedge);
        const std::optional<QString> text = CloseCombinationText(QString::fromLatin1(c.code), QString::fromUtf8(c.direction),
                                                                 QString::fromUtf8(c.hedge), c.hold, c.last1, c.last2);
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) EXPECT_EQ(*text, QString::fromLatin1(*c.text));
    }
    // Trims the cell, drops the word before the space and splits the code at '&'.
    const CombCodeParts parts = CombinationCodeOf(QStringLiteral(" SP a2501&a2505 "));
    EXPECT_EQ(parts.Code, QStringLiteral("a2501&a2505"));
    EXPECT_EQ(parts.Leg1, QStringLiteral("a2501"));
    EXPECT_EQ(parts.Leg2, QStringLiteral("a2505"));
}

TEST(CombinationRules, LegsAreAskedForOncePerExchange) {
    CombLegRequests requests;
    const QVector<CombLeg> dalianOnly = {leg("m2605&m2609", '1', '2', '7', "F2")};
    // No request is needed when the legs on hand already include the exchange.
    EXPECT_FALSE(requests.NeedsRequest(QStringLiteral("F2"), dalianOnly));
    // The first call for a missing exchange records it, so the next call for it says no.
    EXPECT_TRUE(requests.NeedsRequest(QStringLiteral("F4"), dalianOnly));
    EXPECT_FALSE(requests.NeedsRequest(QStringLiteral("F4"), dalianOnly));
    EXPECT_TRUE(requests.NeedsRequest(QStringLiteral("F6"), {}));
    // Forget clears the record, so F4 is asked for again.
    requests.Forget();
    EXPECT_TRUE(requests.NeedsRequest(QStringLiteral("F4"), dalianOnly));
    for (const char* ex : {"F2", "F4", "F6"}) EXPECT_TRUE(CombinableExchange(QString::fromLatin1(ex)));
    for (const char* ex : {"F1", "F3", "F5", ""}) EXPECT_FALSE(CombinableExchange(QString::fromLatin1(ex)));
}

}  // namespace
}  // namespace pravex::orders
