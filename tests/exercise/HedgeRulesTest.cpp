/*
 * Checks the hedge setting rules with no window: the type codes and their texts both ways, and the
 * cancel and setting records read back byte by byte. It also covers which exchanges accept a
 * terminal-built setting, how a pushed setting is matched to a grid cell and shown, and the order
 * the dialog's boxes are checked in. Each test builds plain values, calls one function and
 * compares. The record tests rely on fixed byte offsets of the request structures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "options/exercise/HedgeRules.h"

namespace pravex::options {
namespace {

// Builds one pushed setting; the matching test indexes into a vector of these.
HedgeSetting setting(const char* ex, const char* code, const char* product, const char* series, char type, char flag,
                     int amount) {
    HedgeSetting s;
    s.Exchange = QString::fromLatin1(ex);
    s.Code = QString::fromLatin1(code);
    s.Product = QString::fromLatin1(product);
    s.Series = QString::fromLatin1(series);
    s.Type = type;
    s.Flag = flag;
    s.Amount = amount;
    return s;
}

// The five known types map both ways. Any other text has no code, including a digit or a known
// text with extra characters, and the unlisted code '3' gives an empty text.
TEST(HedgeRules, TypeTextsBothWaysAndUnknownTextsGiveNoType) {
    const struct {
        char code;
        const char* text;
    } types[] = {{'0', "行权前期权对冲"}, {'1', "履约后期货对冲"}, {'2', "保留期权仓位"}, {'6', "行权后期货对冲"}, {'7', "期货对冲"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(HedgeTypeText(t.code), QString::fromUtf8(t.text));
        EXPECT_EQ(HedgeTypeCode(QString::fromUtf8(t.text)), t.code);
    }
    for (const char* unknown : {"", "期货", "3", "行权前期权对冲X"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(HedgeTypeCode(QString::fromUtf8(unknown)), std::nullopt);
    }
    EXPECT_TRUE(HedgeTypeText('3').isEmpty());
}

TEST(HedgeRules, CancelOfAnUnknownTypeIsNotBuilt) {
    // The type arrives as display text, and an unknown text builds no request.
    EXPECT_FALSE(BuildHedgeCancel(QStringLiteral("F2"), QStringLiteral("m2605-C-3000"), QStringLiteral("未知"),
                                  QStringLiteral("2"), QStringLiteral("m2605")));
    const auto r = BuildHedgeCancel(QStringLiteral("F2"), QStringLiteral("m2605-C-3000"), QStringLiteral("保留期权仓位"),
                                    QStringLiteral("2"), QStringLiteral("m2605"));
    ASSERT_TRUE(r);
    // "保留期权仓位" becomes its code '2' at byte 49. It sits after the exchange at 13 and the code at
    // 18, and before the two trailing strings at 50 and 55.
    const auto* b = reinterpret_cast<const char*>(&*r);
    EXPECT_STREQ(b + 13, "F2");
    EXPECT_STREQ(b + 18, "m2605-C-3000");
    EXPECT_EQ(b[49], '2');
    EXPECT_STREQ(b + 50, "2");
    EXPECT_STREQ(b + 55, "m2605");
}

TEST(HedgeRules, SettingRecordBytes) {
    HedgeSetInput in;
    in.Exchange = QStringLiteral("F3");
    in.Code = QStringLiteral("cu2605C80000");
    in.Amount = 7;
    in.Type = '0';
    in.Product = QStringLiteral("cu");
    in.Series = QStringLiteral("cu2605");
    in.Hedge = true;
    const COptHedgeSetReqField r = BuildHedgeSet(in);
    const auto* b = reinterpret_cast<const char*>(&r);
    // Nothing is written into the first 13 bytes; the exchange starts at byte 13.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(b[i], 0);
    EXPECT_STREQ(b + 13, "F3");
    EXPECT_STREQ(b + 18, "cu2605C80000");
    std::int32_t amount;
    // The int32 amount is copied out byte-wise from offset 52.
    std::memcpy(&amount, b + 52, 4);
    EXPECT_EQ(amount, 7);
    EXPECT_EQ(b[56], '0');
    EXPECT_STREQ(b + 57, "cu");
    EXPECT_STREQ(b + 62, "cu2605");
    // Hedge true writes '1' at byte 93; false writes '0' into HedgeFlag.
    EXPECT_EQ(b[93], '1');
    in.Hedge = false;
    EXPECT_EQ(BuildHedgeSet(in).HedgeFlag, '0');
    // F1 and F4 refuse terminal hedge settings; F2, F3, F5 and F6 accept them.
    EXPECT_FALSE(HedgeSettableOn(QStringLiteral("F1")));
    EXPECT_FALSE(HedgeSettableOn(QStringLiteral("F4")));
    for (const char* ex : {"F2", "F3", "F5", "F6"}) EXPECT_TRUE(HedgeSettableOn(QString::fromLatin1(ex))) << ex;
}

// A match needs the same exchange and type; the rest depends on the row. A contract row matches by
// code and product key. F2's "!" row matches by series for type 0 and by product for type 1. On
// F6, type 1 matches by product whatever the code, while type 0 goes by code alone and ignores the
// key.
TEST(HedgeRules, MatchingASettingToACell) {
    const std::vector<HedgeSetting> all = {
        setting("F3", "cu2605C80000", "cu", "cu2605", '0', '1', 5),
        setting("F3", "cu2605C80000", "cu", "cu2605", '2', '0', 0),
        setting("F2", "!", "m", "m2605", '0', '1', 0),
        setting("F2", "!", "m", "", '1', '0', 0),
        setting("F6", "!", "si", "", '1', '1', 0),
        setting("F6", "si2605-C-12000", "si", "si2605", '0', '1', 3),
    };
    const struct {
        const char* what;
        const char* exchange;
        const char* code;
        const char* key;
        char type;
        int found;  // index into `all`, -1 none
    } cases[] = {
        {"contract, type 0", "F3", "cu2605C80000", "cu", '0', 0},
        {"contract, type 2", "F3", "cu2605C80000", "cu", '2', 1},
        {"contract, type without setting", "F3", "cu2605C80000", "cu", '1', -1},
        {"other product key", "F3", "cu2605C80000", "al", '0', -1},
        {"other exchange", "F5", "cu2605C80000", "cu", '0', -1},
        {"F2 series row by series", "F2", "!", "m2605", '0', 2},
        {"F2 series row of another series", "F2", "!", "m2607", '0', -1},
        {"F2 product row type 1", "F2", "!", "m", '1', 3},
        {"F6 type 1 is product level", "F6", "si2605-C-13000", "si", '1', 4},
        {"F6 type 0 by code", "F6", "si2605-C-12000", "whatever", '0', 5},
        {"F6 type 0 other code", "F6", "si2605-C-13000", "si", '0', -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HedgeSetting* s = FindHedgeSetting(all, QString::fromLatin1(c.exchange), QString::fromLatin1(c.code),
                                                 QString::fromLatin1(c.key), c.type);
        // The pointer difference gives the index into `all`, or -1 for no match.
        EXPECT_EQ(s ? int(s - all.data()) : -1, c.found);
    }
    // The flag shows as "是" or "否" and the amount as text. With true a mark is added, " √" for yes
    // and " X" for no; no setting shows "否" and "0" without a mark.
    EXPECT_EQ(HedgeCellOf(&all[0], false).Flag, QStringLiteral("是"));
    EXPECT_EQ(HedgeCellOf(&all[0], false).Amount, QStringLiteral("5"));
    EXPECT_EQ(HedgeCellOf(&all[2], true).Flag, QStringLiteral("是 √"));
    EXPECT_EQ(HedgeCellOf(&all[3], true).Flag, QStringLiteral("否 X"));
    EXPECT_EQ(HedgeCellOf(nullptr, true).Flag, QStringLiteral("否"));
    EXPECT_EQ(HedgeCellOf(nullptr, true).Amount, QStringLiteral("0"));
}

// The base state passes every check, and each case changes one thing. Checks run in the order
// type, granularity, product, series, hedge choice, amount. "no type" clears the granularity too,
// showing the type message comes first. A disabled product or amount box is skipped even when
// empty. The amount must be a positive whole number, so 0 and 1.5 fail.
TEST(HedgeRules, DialogChecksInOrder) {
    HedgeDialogState ok;
    ok.TypeIndex = 0;
    ok.GranularityIndex = 0;
    ok.ProductEnabled = true;
    ok.ProductIndex = 1;
    ok.SeriesEnabled = true;
    ok.SeriesIndex = 0;
    ok.HedgeEnabled = true;
    ok.HedgeIndex = 1;
    ok.AmountEnabled = true;
    ok.AmountText = QStringLiteral("3");
    const struct {
        const char* what;
        std::function<void(HedgeDialogState&)> change;
        QString error;
    } cases[] = {
        {"all chosen", [](HedgeDialogState&) {}, QString()},
        {"no type", [](HedgeDialogState& s) { s.TypeIndex = -1; s.GranularityIndex = -1; }, QStringLiteral("请选择对冲类型！")},
        {"no granularity", [](HedgeDialogState& s) { s.GranularityIndex = -1; }, QStringLiteral("请选择对冲粒度！")},
        {"no product", [](HedgeDialogState& s) { s.ProductIndex = -1; }, QStringLiteral("请选择合约品种！")},
        {"product disabled", [](HedgeDialogState& s) { s.ProductIndex = -1; s.ProductEnabled = false; }, QString()},
        {"no series", [](HedgeDialogState& s) { s.SeriesIndex = -1; }, QStringLiteral("请选择期权系列！")},
        {"no hedge choice", [](HedgeDialogState& s) { s.HedgeIndex = -1; }, QStringLiteral("请选择是否对冲！")},
        {"zero amount", [](HedgeDialogState& s) { s.AmountText = QStringLiteral("0"); }, QStringLiteral("请检查对冲数量！")},
        {"decimal amount", [](HedgeDialogState& s) { s.AmountText = QStringLiteral("1.5"); }, QStringLiteral("请检查对冲数量！")},
        {"amount disabled", [](HedgeDialogState& s) { s.AmountText.clear(); s.AmountEnabled = false; }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so changes don't add up.
        HedgeDialogState s = ok;
        c.change(s);
        EXPECT_EQ(CheckHedgeDialog(s), c.error);
    }
}

}  // namespace
}  // namespace pravex::options
