// The margin and fee windows' rules: which contracts each filter keeps, what
// their rows show, and when a query or refresh is refused.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "query/BailFilter.h"
#include "query/FareFilter.h"
#include "query/RateWindows.h"

namespace pravex::query {
namespace {

// Builds one contract record the way the filters read it; the margin per lot is always zero and
// the commission defaults to three small ratios, so each test row differs only in the arguments
// given here.
data::TContractRecord contract(const char* exchange, const char* code, const QString& name, char kind, int multiplier,
                               double tick, int minVol, int maxVol, double buyRatio, double sellRatio) {
    data::TContractRecord c;
    // The whole record is zeroed first, so every field not set below reads as zero or empty.
    std::memset(&c, 0, sizeof c);
    setField(c.ExchType, QString::fromLatin1(exchange));
    setField(c.ContractCode, QString::fromLatin1(code));
    setField(c.ContractName, name);
    QString product = QString::fromLatin1(code);
    while (!product.isEmpty() && product.back().isDigit()) product.chop(1);
    // The product code is the code without its trailing digits, cut to four characters: "cu2602"
    // gives "cu", while "cu2602C80000" loses "80000" and "cu2602C" is cut to "cu26".
    setField(c.ProductCode, product.left(4));
    c.ProductKind = kind;
    c.Multiplier = multiplier;
    c.PriceTick = tick;
    c.MinVolume = minVol;
    c.MaxVolume = maxVol;
    c.BuyMarginRatio = buyRatio;
    c.BuyMarginPerLot = 0;
    c.SellMarginRatio = sellRatio;
    c.SellMarginPerLot = 0;
    // The eight values come out in this order in a fee row, the fractions as percentages: 0.0001
    // shows as "0.01%" and 0 as "0".
    c.Commission = {0.0001, 0, 0.0001, 0, 0.0003, 0, 0, 0};
    return c;
}

// Five contracts on three exchanges: F3 holds copper, rebar and the copper option, F2 the soybean
// meal and F4 the index future, while F1 holds none, which is why an empty value on F1 keeps
// nothing.
std::vector<data::TContractRecord> book() {
    // The option's margin ratios are zero and its commission is a fixed 5 in every second slot,
    // with zero ratios between them.
    auto opt = contract("F3", "cu2602C80000", QStringLiteral("铜期权"), '2', 5, 2, 1, 1000, 0, 0);
    opt.Commission = {0, 5, 0, 5, 0, 5, 0, 5};
    return {contract("F3", "cu2602", QStringLiteral("沪铜2602"), '1', 5, 10, 1, 500, 0.12, 0.12),
            contract("F3", "rb2605", QStringLiteral("螺纹2605"), '1', 10, 1, 1, 1000, 0.1, 0.11),
            contract("F2", "m2605", QStringLiteral("豆粕2605"), '1', 10, 1, 1, 1000, 0.08, 0.08),
            contract("F4", "IF2601", QStringLiteral("沪深300"), '1', 300, 0.2, 1, 20, 0.12, 0.12),
            opt};
}

// Joins one column of every row with spaces; no rows give an empty text.
QString codes(const std::vector<QStringList>& rows, int column) {
    QStringList out;
    for (const auto& r : rows) out << r.value(column);
    return out.join(QLatin1Char(' '));
}

TEST(BailRowsTest, CriteriaKeepWhatATraderExpects) {
    struct Case {
        const char* exchange;
        const char* value;
        BailCriterion criterion;
        const char* kept;
    } cases[] = {
        {"F3", "", BailCriterion::Code, "cu2602 rb2605 cu2602C80000"},  // the exchange's contracts
        {"F1", "", BailCriterion::Code, ""},
        {"F1", "*", BailCriterion::Name, "cu2602 rb2605 m2605 IF2601 cu2602C80000"},
        {"F1", " cu ", BailCriterion::Code, "cu2602 cu2602C80000"},  // trimmed, any exchange, any case
        {"F1", "if", BailCriterion::Code, "IF2601"},
        {"F1", "螺纹", BailCriterion::Name, "rb2605"},
        {"F1", "10", BailCriterion::Multiplier, "rb2605 m2605"},  // equal, not contained
        {"F1", "0.2", BailCriterion::Tick, "IF2601"},
        {"F1", "20", BailCriterion::MaxVolume, "IF2601"},
        {"F1", "1", BailCriterion::MinVolume, "cu2602 rb2605 m2605 IF2601 cu2602C80000"},
        {"F1", "0.11", BailCriterion::MarginRatio, "rb2605"},  // the sell ratio
        {"F1", "12%", BailCriterion::MarginRatio, "cu2602 IF2601"},
        {"F1", "0.12", BailCriterion::MarginRatio, "cu2602 IF2601"},
        {"F1", "abc", BailCriterion::MarginRatio, ""},
    };
    for (const Case& c : cases) {
        // The last field false keeps the Chinese names; true makes the name column repeat the
        // code.
        BailFilter f{QString::fromLatin1(c.exchange), QString::fromUtf8(c.value), c.criterion, false};
        EXPECT_EQ(codes(BailRows(book(), f), 1), QString::fromLatin1(c.kept)) << c.exchange << " '" << c.value << "'";
    }
}

TEST(BailRowsTest, RowShowsSizesAndRatesAsShortestTexts) {
    // Only IF2601 is on F4, so exactly one row comes back.
    auto rows = BailRows(book(), BailFilter{QStringLiteral("F4"), QString(), BailCriterion::Code, false});
    ASSERT_EQ(rows.size(), 1u);
    // Exchange, code and name, then multiplier, tick, minimum and maximum volume, buy ratio, buy
    // per lot, sell ratio and sell per lot, each in its shortest form: 0.2 rather than 0.20.
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("中金"), "IF2601", QStringLiteral("沪深300"), "300", "0.2", "1", "20",
                                    "0.12", "0", "0.12", "0"}));
    rows = BailRows(book(), BailFilter{QStringLiteral("F4"), QString(), BailCriterion::Code, true});
    EXPECT_EQ(rows[0].value(2), QStringLiteral("IF2601"));  // English: the name column repeats the code
}

TEST(FareRowsTest, ExchangeProductTypeAndCodeFilters) {
    struct Case {
        const char* exchange;
        char kind;
        const char* code;
        const char* kept;
    } cases[] = {
        {"F3", 0, "", "cu2602 rb2605 cu2602C80000"},
        {"F3", '1', "", "cu2602 rb2605"},
        {"F3", '2', "", "cu2602C80000"},
        {"F1", 0, "m2605", "m2605"},                     // a code searches every exchange
        {"F1", 0, "CU2602", "cu2602 cu2602C80000"},     // contains it
        {"F1", 0, "cu2602C80000X", "cu2602 cu2602C80000"},  // is contained in it
        {"F1", '2', "cu", "cu2602C80000"},
        {"F1", 0, "", ""},
    };
    // Column 3 of a fee row is the contract code; a kind of 0 keeps every kind.
    for (const Case& c : cases)
        EXPECT_EQ(codes(FareRows(book(), FareFilter{QString::fromLatin1(c.exchange), c.kind, QString::fromLatin1(c.code)}), 3),
                  QString::fromLatin1(c.kept))
            << c.exchange << " " << c.kind << " " << c.code;
    const auto rows = FareRows(book(), FareFilter{QStringLiteral("F3"), 0, QString()});
    // Exchange, kind and the product "cu", then the code and the default eight commission values.
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("上海"), QStringLiteral("期货"), "cu", "cu2602", "0.01%", "0", "0.01%", "0",
                                    "0.03%", "0", "0%", "0"}));
    // The third F3 row is the option, in the order of the book.
    EXPECT_EQ(rows[2].mid(1, 1), QStringList({QStringLiteral("期权")}));
    EXPECT_EQ(rows[2].mid(4), QStringList({"0%", "5", "0%", "5", "0%", "5", "0%", "5"}));
}

// A clock the test moves; the windows read only its monotonic count.
struct Clock {
    std::int64_t ms = 5'000'000;
};

// The margin refresh waits 10 s, the fee query 1 s, and a fee refresh waits 10 s after the last
// fee query; an accepted refresh also counts for the query's one-second guard, so a query 500 ms
// later is refused.
TEST(RateWindowsTest, RefreshAndQueryGuardsRunOnTheMonotonicClock) {
    Clock clock;
    bool up = true;
    int margins = 0, fees = 0;
    // In order: whether the link is up, the margin question, the fee question, the contracts and
    // the monotonic count.
    RatePorts ports{[&] { return up; }, [&] { ++margins; }, [&] { ++fees; }, [] { return book(); },
                    [&] { return clock.ms; }};
    struct Step {
        const char* what;
        std::int64_t advanceMs;
        bool linkUp;
        int action;  // 0 margin refresh, 1 fee query, 2 fee refresh
        Refusal expected;
    } steps[] = {
        {"first margin refresh", 0, true, 0, Refusal::None},
        {"9.999 s later", 9'999, true, 0, Refusal::TooSoon},
        {"10 s after the first", 1, true, 0, Refusal::None},
        {"link down", 60'000, false, 0, Refusal::Disconnected},
        {"fee query after show", 0, true, 1, Refusal::None},
        {"fee query 999 ms later", 999, true, 1, Refusal::TooSoon},
        {"fee query a second later", 1, true, 1, Refusal::None},
        {"fee refresh 5 s after the query", 5'000, true, 2, Refusal::TooSoon},
        {"fee refresh with the link down", 5'000, false, 2, Refusal::Disconnected},
        {"fee refresh 10 s after the query", 0, true, 2, Refusal::None},
        {"fee query right after the refresh", 500, true, 1, Refusal::TooSoon},
    };
    TQueryBailLogic bail(ports);
    TQueryFareLogic fare(ports);
    bail.FormShow();
    fare.FormShow();
    // The refusal for a down link takes no slot: the fee refresh refused that way is accepted at
    // once when the link comes back.
    for (const Step& s : steps) {
        clock.ms += s.advanceMs;
        up = s.linkUp;
        const Refusal r = s.action == 0 ? bail.Refresh() : s.action == 1 ? fare.Query() : fare.Refresh();
        EXPECT_EQ(int(r), int(s.expected)) << s.what;
    }
    // The first and the 10-second refresh; refused ones send nothing.
    EXPECT_EQ(margins, 2);  // one question per accepted refresh
    fare.FormCreate();
    // Neither the accepted fee queries nor the fee refresh called the fee port; only FormCreate
    // raises it to one.
    EXPECT_EQ(fees, 1);
    EXPECT_EQ(RefusalText(Refusal::TooSoon), QStringLiteral("请不要在短时间内频繁执行此刷新操作，请稍候重试！"));
    EXPECT_EQ(RefusalText(Refusal::Disconnected), QStringLiteral("交易服务器断开连接，请稍候重试！"));
    // Showing again forgets the last refresh.
    bail.FormShow();
    EXPECT_EQ(bail.Refresh(), Refusal::None);
}

}  // namespace
}  // namespace pravex::query
