// Code dictionaries: exact texts (leading blanks included), fallbacks, and
// round trips through the reverse dictionaries in Chinese and in English.
#include <gtest/gtest.h>

#include "data/toolkit/BusinessToolKit.h"
#include "toolkit/TranslationFixture.h"

using pravex::TBusinessToolKit;

namespace {

// Codes are Latin-1 and texts are UTF-16 literals, so the Chinese expectations do not depend on
// the source file's encoding.
struct Row {
    const char* code;
    const char16_t* text;
};

}  // namespace

// Some texts carry a leading blank (the sell direction, the close and close-today offsets), so a
// trimmed comparison would fail. The code " 2" still maps to the sell text, so a leading blank in
// the code does not matter. Unknown direction and offset codes give the unknown text, while an
// unknown hedge code falls back to the speculation text and "3" gives "-".
TEST(Dictionary, DirectionOffsetHedgeExactTexts) {
    const Row direction[] = {{"1", u"买入"}, {"2", u" 卖出"}, {"3", u"未知"},
                             {"", u"未知"},  {"x", u"未知"},  {" 2", u" 卖出"}};
    for (const Row& r : direction)
        EXPECT_EQ(TBusinessToolKit::DirectionText(QString::fromLatin1(r.code)), QString::fromUtf16(r.text)) << r.code;

    const Row offset[] = {{"1", u"开仓"},      {"2", u" 平仓"}, {"4", u" 平今仓"},
                          {"6", u"平今+平仓"}, {"3", u"未知"},  {"", u"未知"}};
    for (const Row& r : offset)
        EXPECT_EQ(TBusinessToolKit::OffsetText(QString::fromLatin1(r.code)), QString::fromUtf16(r.text)) << r.code;

    const Row hedge[] = {{"0", u"投机"}, {"1", u"套保"}, {"2", u"套利"}, {"3", u"-"}, {"x", u"投机"}, {"", u"投机"}};
    for (const Row& r : hedge)
        EXPECT_EQ(TBusinessToolKit::HedgeText(QString::fromLatin1(r.code)), QString::fromUtf16(r.text)) << r.code;

    // The char forms used on record fields agree with the text forms.
    for (char c : {'0', '1', '2', '3', '4', '6', 'x'}) {
        // Each code, including the unknown 'x', must give the same text through the char overload
        // as through the QString overload.
        const QString s(QChar::fromLatin1(c));
        EXPECT_EQ(TBusinessToolKit::DirectionText(c), TBusinessToolKit::DirectionText(s)) << c;
        EXPECT_EQ(TBusinessToolKit::OffsetText(c), TBusinessToolKit::OffsetText(s)) << c;
        EXPECT_EQ(TBusinessToolKit::HedgeText(c), TBusinessToolKit::HedgeText(s)) << c;
        EXPECT_EQ(TBusinessToolKit::EntrustStatusText(c, "?"), TBusinessToolKit::EntrustStatusText(s, "?")) << c;
    }
}

// Each known code must come back from its own text. OptionTypeText and ExchangeText work both
// ways: with true they map a code to text, with false they map text back to a code.
TEST(Dictionary, ReverseRoundTripsInChinese) {
    for (const char* code : {"1", "2"})
        EXPECT_EQ(TBusinessToolKit::DirectionCode(TBusinessToolKit::DirectionText(QString(code))), code);
    for (const char* code : {"1", "2", "4", "6"})
        EXPECT_EQ(TBusinessToolKit::OffsetCode(TBusinessToolKit::OffsetText(QString(code))), code);
    for (const char* code : {"0", "1", "2"})
        EXPECT_EQ(TBusinessToolKit::HedgeCode(TBusinessToolKit::HedgeText(QString(code))), code);
    for (const char* code : {"0", "1", "2"})
        EXPECT_EQ(TBusinessToolKit::OptionTypeText(TBusinessToolKit::OptionTypeText(code, true), false), code);
    for (const char* code : {"1", "2"})
        EXPECT_EQ(TBusinessToolKit::ExerciseStyleCode(TBusinessToolKit::ExerciseStyleText(QString(code))), code);
    for (const char* code : {"F1", "F2", "F3", "F4", "F5", "F6"})
        EXPECT_EQ(TBusinessToolKit::ExchangeText(TBusinessToolKit::ExchangeText(code, true), false), code);

    // No match returns the input unchanged.
    EXPECT_EQ(TBusinessToolKit::DirectionCode(QStringLiteral("买")), QStringLiteral("买"));
    // A text that is only the start of a known one (a single character) is not matched, so the
    // reverse lookup needs the whole text.
    EXPECT_EQ(TBusinessToolKit::OffsetCode(QStringLiteral("平")), QStringLiteral("平"));
    EXPECT_EQ(TBusinessToolKit::HedgeCode(QStringLiteral("做市")), QStringLiteral("做市"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("纽约"), false), QStringLiteral("纽约"));
}

// Only the first character decides, so "8x" reads as "8". "0" and "B" share one text. An unknown
// or empty status returns the caller's fallback rather than a fixed text.
TEST(Dictionary, EntrustStatusUsesFirstCharacterAndKeepsUnknown) {
    const Row rows[] = {{"0", u"未报"},     {"1", u"待报"},     {"2", u"已报"},   {"3", u"已报待撤"},
                        {"4", u"部成待撤"}, {"5", u"部撤"},     {"6", u"已撤"},   {"7", u"部成"},
                        {"8", u"已成"},     {"9", u"废单"},     {"B", u"未报"},   {"C", u"正报"},
                        {"D", u"撤废"},     {"G", u"单腿成交"}, {"W", u"待确认"}, {"8x", u"已成"}};
    for (const Row& r : rows)
        EXPECT_EQ(TBusinessToolKit::EntrustStatusText(QString::fromLatin1(r.code)), QString::fromUtf16(r.text))
            << r.code;
    EXPECT_EQ(TBusinessToolKit::EntrustStatusText(QStringLiteral("Z"), QStringLiteral("keep")), QStringLiteral("keep"));
    EXPECT_EQ(TBusinessToolKit::EntrustStatusText(QString(), QStringLiteral("keep")), QStringLiteral("keep"));
}

TEST(Dictionary, EntrustStatusRoundTrip) {
    // "B" is left out because its text is shared with "0", and the reverse lookup returns "0" for
    // it. Any text not in the table gives "-".
    for (const char* code : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "D", "G", "W"})
        EXPECT_EQ(TBusinessToolKit::EntrustStatusCode(TBusinessToolKit::EntrustStatusText(QString(code))), code);
    EXPECT_EQ(TBusinessToolKit::EntrustStatusCode(QStringLiteral("未报")), QStringLiteral("0"));  // not "B"
    EXPECT_EQ(TBusinessToolKit::EntrustStatusCode(QStringLiteral("其他")), QStringLiteral("-"));
}

TEST(Dictionary, CombinationStatusDependsOnKind) {
    // The same status "5" reads differently by kind: 2001 uses one table, 2006 the order-status
    // table. Any other kind, including an empty one, uses the combination's own table, where "0"
    // and unknown codes give an empty text.
    EXPECT_EQ(TBusinessToolKit::CombEntrustStatusText(u"5", u"2001"), QStringLiteral("未报"));
    EXPECT_EQ(TBusinessToolKit::CombEntrustStatusText(u"5", u"2006"), QStringLiteral("部撤"));
    const Row own[] = {{"1", u"待撤"}, {"2", u"正撤"}, {"3", u"部撤"}, {"4", u"已撤"}, {"6", u"待报"}, {"7", u"正报"},
                       {"8", u"待查"}, {"9", u"已查"}, {"A", u"已报"}, {"B", u"部成"}, {"C", u"已成"}, {"D", u"查错"},
                       {"E", u"撤废"}, {"F", u"废单"}, {"G", u"转帐"}, {"0", u""},     {"Z", u""}};
    for (const Row& r : own)
        EXPECT_EQ(TBusinessToolKit::CombEntrustStatusText(QString::fromLatin1(r.code), u""), QString::fromUtf16(r.text))
            << r.code;
    // Kind 2006: the order-status table without "B"; unknown codes are empty.
    EXPECT_EQ(TBusinessToolKit::CombEntrustStatusText(u"W", u"2006"), QStringLiteral("待确认"));
    EXPECT_EQ(TBusinessToolKit::CombEntrustStatusText(u"B", u"2006"), QString());
    EXPECT_EQ(TBusinessToolKit::CombEntrustStatusText(u"Z", u"2006"), QString());
}

TEST(Dictionary, OtherTablesAndTheirFallbacks) {
    // Fallbacks differ by table: an unknown order type returns the code itself, while other tables
    // take a fallback from the caller or give "-", "未知" or "未知状态".
    EXPECT_EQ(TBusinessToolKit::OrderTypeText(u"0"), QStringLiteral("基本定单"));
    EXPECT_EQ(TBusinessToolKit::OrderTypeText(u"F"), QStringLiteral("期权转换CNV"));
    EXPECT_EQ(TBusinessToolKit::OrderTypeText(u"M"), QStringLiteral("期货对锁"));
    EXPECT_EQ(TBusinessToolKit::OrderTypeText(u"Q"), QStringLiteral("Q"));

    EXPECT_EQ(TBusinessToolKit::ForceCloseReasonText(u"8"), QStringLiteral("境外客户组超仓"));
    EXPECT_EQ(TBusinessToolKit::ForceCloseReasonText(u"9", QStringLiteral("old")), QStringLiteral("old"));
    EXPECT_EQ(TBusinessToolKit::ProductKindText(u"5"), QStringLiteral("期转现"));
    EXPECT_EQ(TBusinessToolKit::ProductKindText(u"8", QStringLiteral("old")), QStringLiteral("old"));
    EXPECT_EQ(TBusinessToolKit::ExerciseStyleText(u"3"), QStringLiteral("-"));

    // The bool selects one of two tables; a number missing from the chosen table comes back as its
    // decimal text.
    EXPECT_EQ(TBusinessToolKit::OptionHedgeText(6, true), QStringLiteral("行权后期货对冲"));
    EXPECT_EQ(TBusinessToolKit::OptionHedgeText(3, true), QStringLiteral("3"));
    EXPECT_EQ(TBusinessToolKit::OptionHedgeText(1, false), QStringLiteral("取消"));
    EXPECT_EQ(TBusinessToolKit::OptionHedgeText(7, false), QStringLiteral("7"));
    EXPECT_EQ(TBusinessToolKit::CombActionText(1), QStringLiteral("拆分"));
    EXPECT_EQ(TBusinessToolKit::CombActionText(2), QStringLiteral("未知"));
    EXPECT_EQ(TBusinessToolKit::EntrustWayText(4), QStringLiteral("一键下单"));
    EXPECT_EQ(TBusinessToolKit::EntrustWayText(7), QStringLiteral("7"));

    EXPECT_EQ(TBusinessToolKit::BankTransferStatusText(u"X"), QStringLiteral("待确定"));
    EXPECT_EQ(TBusinessToolKit::BankTransferStatusText(u"6", QStringLiteral("old")), QStringLiteral("old"));
    EXPECT_EQ(TBusinessToolKit::BankTransferKindText(u"O"), QStringLiteral("680查询"));
    EXPECT_EQ(TBusinessToolKit::BankTransferKindText(u"9"), QStringLiteral("未知"));
    // Blanks around the code are ignored, as " 2 " shows.
    EXPECT_EQ(TBusinessToolKit::AppointStatusText(u" 2 "), QStringLiteral("已取款"));
    EXPECT_EQ(TBusinessToolKit::AppointStatusText(u"5"), QStringLiteral("未知状态"));
    EXPECT_EQ(TBusinessToolKit::AppointFundWayText(u"4"), QStringLiteral("电子入金"));
    EXPECT_EQ(TBusinessToolKit::AppointFundWayText(u"5"), QStringLiteral("未知状态"));
    EXPECT_EQ(TBusinessToolKit::SettleExchangeText(u"1"), QStringLiteral("售汇"));
    EXPECT_EQ(TBusinessToolKit::SettleExchangeText(u"2"), QStringLiteral("-"));
    EXPECT_EQ(TBusinessToolKit::SwapReasonText(u"2"), QStringLiteral("交割货款换汇"));
    EXPECT_EQ(TBusinessToolKit::SwapStatusText(u"6"), QStringLiteral("已提交"));
    EXPECT_EQ(TBusinessToolKit::SwapStatusText(u"7"), QStringLiteral("-"));
    EXPECT_EQ(TBusinessToolKit::ReadFlagText(u"1"), QStringLiteral("已读"));
    EXPECT_EQ(TBusinessToolKit::ReadFlagText(u"2"), QStringLiteral("未知"));
    EXPECT_EQ(TBusinessToolKit::ExecFlagText(QStringLiteral("1")), QStringLiteral("期权执行"));
    EXPECT_EQ(TBusinessToolKit::InTheMoneyText(QStringLiteral("0")), QStringLiteral("虚值期权"));
    // MoneynessIndex maps display text to an index: out of the money 0, at the money 1, in the
    // money 2.
    EXPECT_EQ(TBusinessToolKit::MoneynessIndex(u"虚值"), 0);
    EXPECT_EQ(TBusinessToolKit::MoneynessIndex(u"平值"), 1);
    EXPECT_EQ(TBusinessToolKit::MoneynessIndex(u"实值"), 2);
}

TEST(Dictionary, ExchangeNamesTestF3BeforeF5) {
    // An unknown code such as F7 returns itself.
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("F6"), true), QStringLiteral("广州"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("F7"), true), QStringLiteral("F7"));
    // The reverse lookup also accepts full exchange names and a product name (crude oil, which
    // gives F5), not only the short texts the forward lookup produces.
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("上海国际能源交易中心"), false), QStringLiteral("F3"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("原油期货"), false), QStringLiteral("F5"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("广州期货交易所"), false), QStringLiteral("F6"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("郑州商品交易所"), false), QStringLiteral("F1"));
}

TEST(Dictionary, ArbitrageKindAndProductLetters) {
    // Leading letters are kept up to the first digit; a code without digits is returned whole.
    EXPECT_EQ(TBusinessToolKit::GetProductLetters(u"SR101"), QStringLiteral("SR"));
    EXPECT_EQ(TBusinessToolKit::GetProductLetters(u"IF"), QStringLiteral("IF"));
    // Two legs of one product count as calendar arbitrage and different products as cross-product
    // arbitrage, whatever the "SP"/"SPC" prefix.
    EXPECT_EQ(TBusinessToolKit::GetArbitrageKind(QStringLiteral("m2101&m2105")), QStringLiteral("跨期"));
    EXPECT_EQ(TBusinessToolKit::GetArbitrageKind(QStringLiteral("SP m2101&m2105")), QStringLiteral("跨期"));
    EXPECT_EQ(TBusinessToolKit::GetArbitrageKind(QStringLiteral("SPC m2101&y2101")), QStringLiteral("跨品种"));
}

TEST(Dictionary, GridIndexIsExactAndCaseSensitive) {
    // Only the exact, case-sensitive name counts; anything else gives 255.
    EXPECT_EQ(TBusinessToolKit::GetGridIndex(u"AdvGridPrice_Select"), 0);
    EXPECT_EQ(TBusinessToolKit::GetGridIndex(u"AdvGridEntrustBusin"), 13);
    EXPECT_EQ(TBusinessToolKit::GetGridIndex(u"AdvGridMargin_F5Team"), 31);
    EXPECT_EQ(TBusinessToolKit::GetGridIndex(u"advgridentrust"), 255);
    EXPECT_EQ(TBusinessToolKit::GetGridIndex(u"Unknown"), 255);
    // Of the 32 grid names, all but the one at index 13 are saved at close, in index order
    // starting with index 0.
    EXPECT_EQ(TBusinessToolKit::GridNames().size(), 32);
    const QStringList saved = TBusinessToolKit::GridsSavedAtClose();
    EXPECT_EQ(saved.size(), 31);
    EXPECT_FALSE(saved.contains(QStringLiteral("AdvGridEntrustBusin")));
    EXPECT_EQ(saved.first(), QStringLiteral("AdvGridPrice_Select"));
}

using DictionaryInEnglish = pravex::test::EnglishDictionary;

// With the English fixture the reverse lookups accept the translated texts, with or without the
// leading blank, and still accept the Chinese ones; an unmatched text such as "Hold" comes back
// unchanged.
TEST_F(DictionaryInEnglish, ReverseDictionariesAcceptTranslations) {
    EXPECT_EQ(TBusinessToolKit::DirectionCode(QStringLiteral("Buy")), QStringLiteral("1"));
    EXPECT_EQ(TBusinessToolKit::DirectionCode(QStringLiteral(" Sell")), QStringLiteral("2"));
    EXPECT_EQ(TBusinessToolKit::DirectionCode(QStringLiteral("卖出")), QStringLiteral("2"));
    EXPECT_EQ(TBusinessToolKit::OffsetCode(QStringLiteral("CloseToday")), QStringLiteral("4"));
    EXPECT_EQ(TBusinessToolKit::OffsetCode(QStringLiteral("CloseToday+Close")), QStringLiteral("6"));
    EXPECT_EQ(TBusinessToolKit::HedgeCode(QStringLiteral("Arbitrage")), QStringLiteral("2"));
    EXPECT_EQ(TBusinessToolKit::OptionTypeText(QStringLiteral("Put"), false), QStringLiteral("2"));
    EXPECT_EQ(TBusinessToolKit::ExerciseStyleCode(QStringLiteral("American")), QStringLiteral("2"));
    EXPECT_EQ(TBusinessToolKit::DirectionCode(QStringLiteral("Hold")), QStringLiteral("Hold"));
}

TEST_F(DictionaryInEnglish, TranslatedDictionariesAndExchanges) {
    // These forward tables are translated. MoneynessIndex recognises only the translated words, so
    // the Chinese at-the-money text no longer gives 1.
    EXPECT_EQ(TBusinessToolKit::ExecFlagText(QStringLiteral("0")), QStringLiteral("Abandon"));
    EXPECT_EQ(TBusinessToolKit::InTheMoneyText(QStringLiteral("1")), QStringLiteral("ITM option"));
    EXPECT_EQ(TBusinessToolKit::ReadFlagText(u"0"), QStringLiteral("Unread"));
    EXPECT_EQ(TBusinessToolKit::MoneynessIndex(u"ATM"), 1);
    EXPECT_EQ(TBusinessToolKit::MoneynessIndex(u"平值"), 2);  // only the translated text counts
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("F4"), true), QStringLiteral("CFFEX"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("INE (SHFE)"), false), QStringLiteral("F3"));
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("Crude oil"), false), QStringLiteral("F5"));
    // Exchange reverse lookup still accepts a Chinese full name, and every code survives the round
    // trip through its English text.
    EXPECT_EQ(TBusinessToolKit::ExchangeText(QStringLiteral("大连商品交易所"), false), QStringLiteral("F2"));
    for (const char* code : {"F1", "F2", "F3", "F4", "F5", "F6"})
        EXPECT_EQ(TBusinessToolKit::ExchangeText(TBusinessToolKit::ExchangeText(code, true), false), code);
    // The forward dictionaries still give Chinese; callers translate them.
    EXPECT_EQ(TBusinessToolKit::DirectionText(u"2"), QStringLiteral(" 卖出"));
}
