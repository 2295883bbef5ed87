/*
 * Tests ValidateEntrust, which turns the ticket's text fields (EntrustInput) into one of two
 * results. On success it fills a TEntrustOrderReq. On refusal it returns a shown message, a log
 * message and the field to focus. Every test starts from validInput, which passes, and changes
 * only what it is about, so the first check to fail decides the result. The table test pins the
 * order the checks run in, and the other tests cover the filled record, the market-with-protection
 * conversion, the hedge value on F4 and negative prices.
 */
#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "orders/EntrustCheck.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::orders;

namespace {

// Fields that pass every check: an F3 contract whose code box holds code and name split by '|', a
// plain trading code, and a buy-open of 2 lots at 3500. Direction and offset begin with the
// character that the record test expects in EntrustBS and EntrustKP.
EntrustInput validInput() {
    EntrustInput in;
    in.code = QStringLiteral("rb2605|螺纹钢2605");
    in.exchange = QStringLiteral("F3");
    in.tradingCode = QStringLiteral("SH001");
    in.direction = QStringLiteral("1 买入");
    in.offset = QStringLiteral("1 开仓");
    in.price = QStringLiteral("3500");
    in.volume = QStringLiteral("2");
    return in;
}

}  // namespace

// Each edit breaks the field under test and, through the comma operator, also one or more fields
// checked later. The expected message proves the earlier check wins, so the cases read top to
// bottom as the order of checks: bill, code, trading code, direction, offset, empty price,
// protection price, price syntax and limit, then volume.
TEST(EntrustCheckTest, ChecksRunInOrderWithTheirMessagesAndFocus) {
    struct Case {
        const char* name;
        std::function<void(EntrustInput&)> edit;
        QString message;
        EntrustField focus;
    };
    // Spaces alone count as an empty code. In the protect-empty case the price "x" would fail as
    // illegal, so the protection price is checked first. 99999999.5 and 99999999.01 are over the
    // limit, while 99999999 itself passes (PriceLimitIsInclusive). Volumes of 0, a negative, a
    // fraction, a range or a number with a unit all get the same message.
    const Case cases[] = {
        {"bill", [](auto& in) { in.needConfirmBill = true, in.billConfirmed = false, in.code.clear(); },
         QStringLiteral("帐单尚未确认！"), EntrustField::Code},
        {"code", [](auto& in) { in.code = QStringLiteral("  "), in.tradingCode.clear(); },
         QStringLiteral("请输入合约代码!"), EntrustField::Code},
        {"trading code", [](auto& in) { in.tradingCode.clear(), in.direction.clear(); },
         QStringLiteral("获取交易编码失败,请检查输入的合约代码是否正确!"), EntrustField::Code},
        {"direction", [](auto& in) { in.direction.clear(), in.offset.clear(); }, QStringLiteral("请选择买卖方向！"),
         EntrustField::Direction},
        {"offset", [](auto& in) { in.offset.clear(), in.price.clear(); }, QStringLiteral("请选择开平方向！"),
         EntrustField::Offset},
        {"price empty", [](auto& in) { in.price.clear(), in.volume.clear(); }, QStringLiteral("请输入委托价格！"),
         EntrustField::Price},
        {"protect empty", [](auto& in) { in.protectVisible = true, in.price = QStringLiteral("x"); },
         QStringLiteral("请输入保护价格！"), EntrustField::ProtectPrice},
        {"protect over", [](auto& in) { in.protectVisible = true, in.protectPrice = QStringLiteral("99999999.5"); },
         QStringLiteral("保护价格超出系统限制！"), EntrustField::ProtectPrice},
        {"price 1-2", [](auto& in) { in.price = QStringLiteral("1-2"); }, QStringLiteral("委托价格输入非法！"),
         EntrustField::Price},
        {"price pasted", [](auto& in) { in.price = QStringLiteral("3500 元"); }, QStringLiteral("委托价格输入非法！"),
         EntrustField::Price},
        {"price negative", [](auto& in) { in.price = QStringLiteral("-1"); }, QStringLiteral("委托价格输入非法！"),
         EntrustField::Price},
        {"price over", [](auto& in) { in.price = QStringLiteral("99999999.01"); },
         QStringLiteral("委托价格超出系统限制！"), EntrustField::Price},
        {"volume empty", [](auto& in) { in.volume.clear(); }, QStringLiteral("请输入委托手数！"), EntrustField::Volume},
        {"volume 0", [](auto& in) { in.volume = QStringLiteral("0"); }, QStringLiteral("请正确输入委托手数！"),
         EntrustField::Volume},
        {"volume 1-2", [](auto& in) { in.volume = QStringLiteral("1-2"); }, QStringLiteral("请正确输入委托手数！"),
         EntrustField::Volume},
        {"volume 1.5", [](auto& in) { in.volume = QStringLiteral("1.5"); }, QStringLiteral("请正确输入委托手数！"),
         EntrustField::Volume},
        {"volume pasted", [](auto& in) { in.volume = QStringLiteral("5手"); }, QStringLiteral("请正确输入委托手数！"),
         EntrustField::Volume},
        {"volume -3", [](auto& in) { in.volume = QStringLiteral("-3"); }, QStringLiteral("请正确输入委托手数！"),
         EntrustField::Volume},
    };
    // Each case gets a fresh validInput so edits never leak between cases, and SCOPED_TRACE names
    // the failing one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntrustInput in = validInput();
        c.edit(in);
        const EntrustCheckResult r = ValidateEntrust(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
}

// The logged text can differ from the shown one, here only in punctuation, so logMessage is
// checked on its own.
TEST(EntrustCheckTest, LoggedTextsDifferWhereTheSystemLogsThemSo) {
    EntrustInput in = validInput();
    in.code.clear();
    EXPECT_EQ(ValidateEntrust(in).logMessage, QStringLiteral("请输入合约代码！"));
    in = validInput();
    in.needConfirmBill = true;
    in.billConfirmed = false;
    EXPECT_EQ(ValidateEntrust(in).logMessage, QStringLiteral("帐单尚未确认"));
    in.offset = QStringLiteral("2 平仓");  // closing needs no confirmed statement
    // The bill flags are still unconfirmed and every other field comes from validInput, so passing
    // here shows the bill check applies only to this offset change.
    EXPECT_TRUE(ValidateEntrust(in).ok);
}

TEST(EntrustCheckTest, PriceLimitIsInclusive) {
    EntrustInput in = validInput();
    in.price = QStringLiteral("99999999");
    EXPECT_TRUE(ValidateEntrust(in).ok);
}

// On a passing input the code box is cut at '|' and direction and offset keep only their leading
// character. An absent protection price becomes "0", and the checked hedge box gives Hedge "1" on
// F3. Every byte of Password stays zero.
TEST(EntrustCheckTest, FillsTheRecordWithoutPassword) {
    EntrustInput in = validInput();
    in.hedgeChecked = true;
    const EntrustCheckResult r = ValidateEntrust(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(getField(r.req.ContractCode), QStringLiteral("rb2605"));
    EXPECT_EQ(getField(r.req.FutuAccount), QStringLiteral("SH001"));
    EXPECT_EQ(getField(r.req.EntrustBS), QStringLiteral("1"));
    EXPECT_EQ(getField(r.req.EntrustKP), QStringLiteral("1"));
    EXPECT_EQ(getField(r.req.EntrustPrice), QStringLiteral("3500"));
    EXPECT_EQ(getField(r.req.ProtectPrice), QStringLiteral("0"));
    EXPECT_EQ(getField(r.req.EntrustAmount), QStringLiteral("2"));
    EXPECT_EQ(getField(r.req.Hedge), QStringLiteral("1"));
    EXPECT_EQ(unpacked(r.req.MarketProtect), 0);
    for (char c : r.req.Password) EXPECT_EQ(c, 0);
}

// A price of "0" with a visible protection price makes the order market-with-protection.
// MarketProtect becomes 1, and 3550 is written into both EntrustPrice and ProtectPrice.
TEST(EntrustCheckTest, ZeroPriceWithProtectionBecomesMarketWithProtection) {
    EntrustInput in = validInput();
    in.price = QStringLiteral("0");
    in.protectVisible = true;
    in.protectPrice = QStringLiteral("3550");
    const EntrustCheckResult r = ValidateEntrust(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(unpacked(r.req.MarketProtect), 1);
    EXPECT_EQ(getField(r.req.EntrustPrice), QStringLiteral("3550"));
    EXPECT_EQ(getField(r.req.ProtectPrice), QStringLiteral("3550"));
}

// On F4 the hedge value comes from the word after '|' in the trading code item, mapping to "0",
// "1" and "2". FutuAccount receives only the part before the '|'.
TEST(EntrustCheckTest, HedgeTypeOnTheFinancialExchangeComesFromTheTradingCodeItem) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ZJ001|投机"), QStringLiteral("0")},
        {QStringLiteral("ZJ001|套保"), QStringLiteral("1")},
        {QStringLiteral("ZJ001|套利"), QStringLiteral("2")},
    };
    for (auto& [item, hedge] : cases) {
        EntrustInput in = validInput();
        in.code = QStringLiteral("IF2606");
        in.exchange = QStringLiteral("F4");
        in.tradingCode = item;
        in.hedgeChecked = true;  // ignored on F4
        const EntrustCheckResult r = ValidateEntrust(in);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(getField(r.req.Hedge), hedge) << item.toStdString();
        EXPECT_EQ(getField(r.req.FutuAccount), QStringLiteral("ZJ001"));
    }
}

// A hedge word that is none of the three (a damaged or foreign item) is
// refused before anything is sent, pointing at the trading code.
TEST(EntrustCheckTest, UnknownHedgeWordOnTheFinancialExchangeIsRefused) {
    // The digit "3" is refused too, so the word is matched as text and is not read as a hedge
    // number.
    for (const QString& item : {QStringLiteral("ZJ001|做市商"), QStringLiteral("ZJ001|x"), QStringLiteral("ZJ001|3")}) {
        EntrustInput in = validInput();
        in.code = QStringLiteral("IF2606");
        in.exchange = QStringLiteral("F4");
        in.tradingCode = item;
        const EntrustCheckResult r = ValidateEntrust(in);
        EXPECT_FALSE(r.ok) << item.toStdString();
        EXPECT_EQ(r.message, QStringLiteral("交易编码的投机套保类型无法识别，请重新选择交易编码！"));
        EXPECT_EQ(r.focus, EntrustField::TradingCode);
    }
    // Without a word the order is speculative, as a bare code on F4 is.
    EntrustInput bare = validInput();
    // The bare case keeps validInput's contract and only moves it to F4, with a trading code that
    // has no '|'.
    bare.exchange = QStringLiteral("F4");
    bare.tradingCode = QStringLiteral("ZJ001");
    const EntrustCheckResult r = ValidateEntrust(bare);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(getField(r.req.Hedge), QStringLiteral("0"));
}

// With allowNegativePrice set, -0.5 passes and is copied into EntrustPrice unchanged. Without the
// flag, the table test shows that -1 is refused as illegal.
TEST(EntrustCheckTest, NegativePricesOnlyWhereTheProductAllowsThem) {
    EntrustInput in = validInput();
    in.price = QStringLiteral("-0.5");
    in.allowNegativePrice = true;
    const EntrustCheckResult r = ValidateEntrust(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(getField(r.req.EntrustPrice), QStringLiteral("-0.5"));
}
