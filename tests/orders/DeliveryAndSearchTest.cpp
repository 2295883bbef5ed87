/*
 * Tests of the order-entry helpers: when a delivery prompt is due on each exchange against a
 * weekday calendar, single-key quick-code replacement, offset items and protect-price visibility
 * per exchange, the CSV-backed entrust history (loading, counting, saving, filtering, quote
 * splitting) and the price-link table that fills volume and price from a quote. TempHome supplies
 * the paths of the files these tests write and read back.
 */
#include <gtest/gtest.h>

#include "OrderFakes.h"
#include "orders/DeliveryPrompt.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustHistory.h"
#include "orders/PriceLink.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::orders;

namespace {

// Weekdays of April and May 2026.
std::vector<int> weekdays() {
    // Every Monday to Friday (dayOfWeek 1 to 5) becomes a yyyymmdd integer, and no holidays are
    // removed; this list is the trading calendar given to each DeliveryContext.
    std::vector<int> out;
    for (QDate d(2026, 4, 1); d <= QDate(2026, 5, 31); d = d.addDays(1))
        if (d.dayOfWeek() <= 5) out.push_back(d.year() * 10000 + d.month() * 100 + d.day());
    return out;
}

}  // namespace

TEST(DeliveryPromptTest, KindByExchangeAndCalendar) {
    struct Case {
        const char* exchange;
        const char* code;
        char kind;
        int lastDate;
        int today;
        std::optional<DeliveryKind> expect;
    };
    // On this calendar 20260515 is a Friday. Counting trading days back from it, the fifth is May
    // 8 (14, 13, 12, 11, 8), the seventh is May 6 and the eighth is May 5, which is where the F3,
    // option and SC rows switch from no prompt to a prompt.
    const Case cases[] = {
        // F1/F2/F6: from the last trading day of the month before delivery (Apr 30).
        {"F1", "SR605", '1', 20260515, 20260429, std::nullopt},
        {"F1", "SR605", '1', 20260515, 20260430, DeliveryKind::BeforeMonth},
        {"F6", "si2605", '1', 20260515, 20260504, DeliveryKind::BeforeMonth},
        // F3: five trading days before the last date (May 15 -> May 8).
        {"F3", "rb2605", '1', 20260515, 20260507, std::nullopt},
        {"F3", "rb2605", '1', 20260515, 20260508, DeliveryKind::ShanghaiLastDay},
        // F5: SC eight days, EC none, others five.
        {"F5", "sc2605", '1', 20260515, 20260505, DeliveryKind::EnergyLastDay},
        {"F5", "ec2605", '1', 20260515, 20260514, std::nullopt},
        {"F5", "ec2605", '1', 20260515, 20260515, DeliveryKind::EnergyLastDay},
        {"F5", "lu2605", '1', 20260515, 20260507, std::nullopt},
        // Options: seven trading days.
        {"F2", "m2605-C-3000", '2', 20260515, 20260506, DeliveryKind::OptionExpiry},
        {"F2", "m2605-C-3000", '2', 20260515, 20260505, std::nullopt},
        // F4 never; an expired contract never.
        {"F4", "IF2605", '1', 20260515, 20260514, std::nullopt},
        {"F3", "rb2604", '1', 20260415, 20260420, std::nullopt},
    };
    for (const Case& c : cases) {
        ContractFacts f;
        f.Exchange = QString::fromLatin1(c.exchange);
        f.Code = QString::fromLatin1(c.code);
        f.ProductKind = c.kind;
        f.LastTradeDate = c.lastDate;
        // The fields are today, the trading days, the client type ('0' here) and the
        // prompt-suppression text, which starts empty.
        DeliveryContext ctx{c.today, weekdays(), QLatin1Char('0'), QString()};
        EXPECT_EQ(DeliveryPromptKind(f, ctx), c.expect) << c.code << " " << c.today;
    }
}

// A client type of '1' blocks the prompt. A month already recorded for the exchange blocks it too,
// and so does an empty calendar, even with nothing suppressed.
TEST(DeliveryPromptTest, InstitutionsEmptyCalendarAndSuppressedMonthsSkip) {
    ContractFacts f;
    f.Exchange = QStringLiteral("F3");
    f.Code = QStringLiteral("rb2605");
    f.LastTradeDate = 20260515;
    DeliveryContext ctx{20260512, weekdays(), QLatin1Char('0'), QString()};
    EXPECT_TRUE(DeliveryPromptKind(f, ctx));
    ctx.clientType = QLatin1Char('1');
    EXPECT_FALSE(DeliveryPromptKind(f, ctx));
    ctx.clientType = QLatin1Char('0');
    // WithPromptSuppressed drops F3's old month entry and appends F3 with the month of the given
    // day, 202605, after the other exchanges' entries.
    ctx.promptInfo = WithPromptSuppressed(QStringLiteral("F3;202604|F1;202605|"), QStringLiteral("F3"), 20260512);
    EXPECT_EQ(ctx.promptInfo, QStringLiteral("F1;202605|F3;202605|"));
    EXPECT_FALSE(DeliveryPromptKind(f, ctx));
    ctx.promptInfo.clear();
    ctx.tradingDays.clear();
    EXPECT_FALSE(DeliveryPromptKind(f, ctx));
    EXPECT_TRUE(DeliveryPromptText(DeliveryKind::ShanghaiLastDay, f.Code).contains(QStringLiteral("[rb2605]")));
}

// Quick codes only apply while UseQuickCode is on. A lowercase "r" finds the slot set for 'R',
// input longer than one key is left alone, and an unset slot gives nothing. A code replacement
// leaves the caret where it is; a quick-mode replacement puts it at the end.
TEST(QuickCodeTest, SingleKeysAreReplaced) {
    TradePreferences p;
    p.QuickCode[std::size_t(QuickKeyIndex(QLatin1Char('R')))] = QStringLiteral("rb2605");
    p.QuickMode[1] = QStringLiteral("IF");
    EXPECT_FALSE(ApplyQuickCode(QStringLiteral("r"), p));
    p.UseQuickCode = true;
    auto hit = ApplyQuickCode(QStringLiteral("r"), p);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->text, QStringLiteral("rb2605"));
    EXPECT_FALSE(hit->caretAtEnd);
    EXPECT_FALSE(ApplyQuickCode(QStringLiteral("rb"), p));
    EXPECT_FALSE(ApplyQuickCode(QStringLiteral("x"), p));  // empty entry
    p.UseQuickCode = false;
    p.UseQuickMode = true;
    hit = ApplyQuickCode(QStringLiteral("1"), p);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->text, QStringLiteral("IF"));
    EXPECT_TRUE(hit->caretAtEnd);
    // Names 9 and 35 fit indexes 0 to 9 standing for digits and 10 to 35 for letters.
    EXPECT_EQ(QuickKeyName(35), QStringLiteral("Z"));
    EXPECT_EQ(QuickKeyName(9), QStringLiteral("9"));
}

// The flag changes the item list: F1 with true gives two items, F3 with false gives three, and F5
// with true ends with the combined item. The protect price shows for rb2605 on F3, but not for the
// TAS code on F5 or for SR605 on F1.
TEST(OffsetItemsTest, PerExchange) {
    EXPECT_EQ(OffsetItems(QStringLiteral("F1"), true).size(), 2);
    EXPECT_EQ(OffsetItems(QStringLiteral("F3"), false),
              (QStringList{QStringLiteral("1 开仓"), QStringLiteral("2 平仓"), QStringLiteral("4 平今仓")}));
    EXPECT_EQ(OffsetItems(QStringLiteral("F5"), true).last(), QStringLiteral("6 平今+平仓"));
    EXPECT_TRUE(ProtectPriceVisible(QStringLiteral("rb2605"), QStringLiteral("F3")));
    EXPECT_FALSE(ProtectPriceVisible(QStringLiteral("sc_tas2605"), QStringLiteral("F5")));
    EXPECT_FALSE(ProtectPriceVisible(QStringLiteral("SR605"), QStringLiteral("F1")));
}

// Counting ignores case (RB2605 adds to rb2605). Counting an unknown code adds no line, and a
// contract never counted is not written. The saved file lists the most-used code first, and names
// holding commas or quotes survive the round trip.
TEST(EntrustHistoryTest, RoundTripKeepsNamesWithCommasAndOrdersByUse) {
    pravex::test::TempHome home;
    const QString path = home.file(QStringLiteral("HistoryEntrust.csv"));
    EntrustHistory h;
    h.setContracts({{QStringLiteral("rb2605"), QStringLiteral("螺纹钢,2605"), 0},
                    {QStringLiteral("ag2606"), QStringLiteral("白银\"2606\""), 0},
                    {QStringLiteral("IF2606"), QStringLiteral("沪深300"), 0}});
    h.load(path);  // no file yet
    h.count(QStringLiteral("RB2605"));
    h.count(QStringLiteral("ag2606"));
    h.count(QStringLiteral("ag2606"));
    h.count(QStringLiteral("unknown"));
    ASSERT_TRUE(h.save(path));
    const QByteArray raw = home.read(QStringLiteral("HistoryEntrust.csv"));
    EXPECT_TRUE(raw.startsWith("EntrustCode,EntrustName,EntrustFreq\r\n\"ag2606\""));

    EntrustHistory back;
    back.setContracts({{QStringLiteral("rb2605"), QStringLiteral("螺纹钢,2605"), 0},
                       {QStringLiteral("ag2606"), QStringLiteral("白银\"2606\""), 0}});
    const HistoryLoadResult r = back.load(path);
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(r.valid, 2);
    EXPECT_TRUE(r.badLines.isEmpty());
    ASSERT_EQ(back.filter(QString()).size(), 2u);
    EXPECT_EQ(back.filter(QString())[0].code, QStringLiteral("ag2606"));
    EXPECT_EQ(back.filter(QString())[0].name, QStringLiteral("白银\"2606\""));
    EXPECT_EQ(back.filter(QString())[1].name, QStringLiteral("螺纹钢,2605"));
    EXPECT_EQ(back.countOf(QStringLiteral("ag2606")), 2);
}

// A line with a single field or with four fields is reported and skipped, and read counts only the
// good line. Its stored frequency of 3 is loaded even though no contract name matches it.
TEST(EntrustHistoryTest, MalformedLinesAreReportedAndSkipped) {
    pravex::test::TempHome home;
    home.write(QStringLiteral("HistoryEntrust.csv"),
               "EntrustCode,EntrustName,EntrustFreq\r\nrb2605,rebar,3\r\nbroken line\r\nag2606,a,b,c\r\n");
    EntrustHistory h;
    h.setContracts({{QStringLiteral("rb2605"), QStringLiteral("螺纹钢"), 0}});
    const HistoryLoadResult r = h.load(home.file(QStringLiteral("HistoryEntrust.csv")));
    EXPECT_EQ(r.read, 1);
    ASSERT_EQ(r.badLines.size(), 2);
    EXPECT_EQ(r.badLines[0], QStringLiteral("Invalid line format: broken line"));
    EXPECT_EQ(h.countOf(QStringLiteral("rb2605")), 3);
}

// Read before the contracts arrive (or on a day without some of them), the
// file keeps every entry: they are matched when the contracts come and
// written back in any case.
TEST(EntrustHistoryTest, EntriesOfUnknownContractsAreKeptAndMatchedLater) {
    // With no contracts set, all four lines are read but none is valid. The duplicate RB2605 line
    // is dropped and the first rb2605 entry (rebar, 3) kept. The save quotes every field and
    // orders the entries by frequency: 5, 3, 2.
    pravex::test::TempHome home;
    const QString path = home.file(QStringLiteral("HistoryEntrust.csv"));
    home.write(QStringLiteral("HistoryEntrust.csv"), "EntrustCode,EntrustName,EntrustFreq\r\n"
                                                     "\"ag2606\",\"silver\",5\r\nrb2605,rebar,3\r\nxx2401,gone,2\r\n"
                                                     "RB2605,again,9\r\n");
    EntrustHistory h;
    const HistoryLoadResult r = h.load(path);
    EXPECT_EQ(r.read, 4);
    EXPECT_EQ(r.valid, 0);
    EXPECT_EQ(h.entryCount(), 3u) << "a code listed twice counts once";
    ASSERT_TRUE(h.save(path));
    EXPECT_EQ(home.read(QStringLiteral("HistoryEntrust.csv")),
              QByteArray("EntrustCode,EntrustName,EntrustFreq\r\n\"ag2606\",\"silver\",5\r\n\"rb2605\",\"rebar\",3\r\n"
                         "\"xx2401\",\"gone\",2\r\n"));

    // Once contracts arrive, filterItems shows the contract names instead of the stored ones,
    // while xx2401, which has no contract, is still saved.
    h.setContracts({{QStringLiteral("rb2605"), QStringLiteral("螺纹钢2605"), 0},
                    {QStringLiteral("ag2606"), QStringLiteral("白银2606"), 0}});
    EXPECT_EQ(h.filterItems(QString()), (QStringList{QStringLiteral("ag2606|白银2606"), QStringLiteral("rb2605|螺纹钢2605")}));
    EXPECT_EQ(h.countOf(QStringLiteral("rb2605")), 3);
    h.count(QStringLiteral("rb2605"));
    ASSERT_TRUE(h.save(path));
    EntrustHistory back;
    EXPECT_EQ(back.load(path).read, 3);
    EXPECT_EQ(back.entryCount(), 3u);
    EXPECT_TRUE(home.read(QStringLiteral("HistoryEntrust.csv")).contains("\"xx2401\",\"gone\",2"));
}

// A quote opens a quoted field only where the field has held blanks so far;
// anywhere else it is an ordinary character, however many there are.
TEST(EntrustHistoryTest, CsvSplitQuoteRules) {
    struct Case {
        QString line;
        QStringList fields;
    };
    const Case cases[] = {
        {QStringLiteral("\"a,b\",c"), {QStringLiteral("a,b"), QStringLiteral("c")}},
        {QStringLiteral("  \" a \" , b "), {QStringLiteral(" a "), QStringLiteral("b")}},
        {QStringLiteral("\t\"q\"\"x\"junk,2"), {QStringLiteral("q\"x"), QStringLiteral("2")}},
        {QStringLiteral("x\"y\",z"), {QStringLiteral("x\"y\""), QStringLiteral("z")}},
        {QStringLiteral(" a \"\"\"\" ,\"b"), {QStringLiteral("a \"\"\"\""), QStringLiteral("b")}},
        {QStringLiteral(",\"\","), {QString(), QString(), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(CsvSplit(c.line), c.fields);
    }
}

// Matching ignores case on the code and also searches the name. rb2610 comes before rb2605 only
// because it was counted once.
TEST(EntrustHistoryTest, FilterMatchesCodeOrNameMostUsedFirst) {
    EntrustHistory h;
    h.setContracts({{QStringLiteral("rb2610"), QStringLiteral("螺纹钢2610"), 0},
                    {QStringLiteral("rb2605"), QStringLiteral("螺纹钢2605"), 0},
                    {QStringLiteral("ru2605"), QStringLiteral("橡胶2605"), 0}});
    h.count(QStringLiteral("rb2610"));
    const QStringList items = h.filterItems(QStringLiteral("RB"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("rb2610|螺纹钢2610"), QStringLiteral("rb2605|螺纹钢2605")}));
    EXPECT_EQ(h.filterItems(QStringLiteral("橡胶")).size(), 1);
}

// The exact rb2605 entry (volumes 1 and 2, offset 5) wins over the rb prefix (3, 4, offset 2).
// Buying at ask 3501 + 5 = 3506 is clamped to the up limit of 3504. Selling rb2610 gives bid 3500
// - 2 = 3498. Selling rb2605 gives 3495, raised to the down limit of 3497. A code with no entry
// gets no volume.
TEST(PriceLinkTest, ExactCodeThenProductPrefixAndLimits) {
    PriceLinkTable t;
    t.setEntries({{QStringLiteral("rb"), QStringLiteral("3"), QStringLiteral("4"), 2},
                  {QStringLiteral("rb2605"), QStringLiteral("1"), QStringLiteral("2"), 5}});
    const QuoteFacts q{3500, 3501, 3500, 3504, 3497};
    PriceLinkFill f = FillByPriceLink(QStringLiteral("rb2605"), '1', q, t, 1000);
    EXPECT_EQ(f.volume, QStringLiteral("1"));
    EXPECT_EQ(f.price, QStringLiteral("3504"));  // 3506 lowered to the up limit
    f = FillByPriceLink(QStringLiteral("rb2610"), '2', q, t, 1000);
    EXPECT_EQ(f.volume, QStringLiteral("4"));
    EXPECT_EQ(f.price, QStringLiteral("3498"));
    f = FillByPriceLink(QStringLiteral("rb2605"), '2', q, t, 1000);
    EXPECT_EQ(f.price, QStringLiteral("3497"));  // 3495 raised to the down limit
    f = FillByPriceLink(QStringLiteral("rb2605"), '1', std::nullopt, t, 1000);
    EXPECT_TRUE(f.price.isEmpty());  // never "0": that would be a market order
    EXPECT_FALSE(FillByPriceLink(QStringLiteral("ag2606"), '1', q, t, 1000).volume.size());
}

// A price the quote does not give (0, as the boards show "-") is never a
// start: before the open a contract with limits but no prices, or a quote
// without limits, leaves the price box empty, never a limit and never "0".
TEST(PriceLinkTest, MissingPricesLeaveThePriceEmpty) {
    PriceLinkTable t;
    t.setEntries({{QStringLiteral("rb"), QStringLiteral("3"), QStringLiteral("4"), 2}});
    struct Case {
        const char* what;
        QuoteFacts quote;  // bid, ask, last, up, down, has bid, has ask
        char direction;
        const char* price;
    };
    // The last two fields are the has-bid and has-ask flags. With no ask, buying uses last 3500 +
    // 2 = 3502; zero limits leave 3501 + 2 = 3503 unclamped. The volume still comes from the rb
    // entry in every case.
    const Case cases[] = {
        {"before the open, buy", {0, 0, 0, 3800, 3200, false, false}, '1', ""},
        {"before the open, sell", {0, 0, 0, 3800, 3200, false, false}, '2', ""},
        {"no limits and no prices, buy", {0, 0, 0, 0, 0, false, false}, '1', ""},
        {"no limits and no prices, sell", {0, 0, 0, 0, 0, false, false}, '2', ""},
        {"no ask: the last price", {3499, 0, 3500, 3800, 3200, true, false}, '1', "3502"},
        {"no bid: the last price", {0, 3501, 3500, 3800, 3200, false, true}, '2', "3498"},
        {"no limits bound nothing, buy", {3499, 3501, 3500, 0, 0, true, true}, '1', "3503"},
        {"no limits bound nothing, sell", {3499, 3501, 3500, 0, 0, true, true}, '2', "3497"},
    };
    for (const Case& c : cases) {
        const PriceLinkFill f = FillByPriceLink(QStringLiteral("rb2605"), c.direction, c.quote, t, 1000);
        EXPECT_EQ(f.price, QString::fromLatin1(c.price)) << c.what;
        EXPECT_EQ(f.volume, c.direction == '1' ? QStringLiteral("3") : QStringLiteral("4")) << c.what;
    }
}

// A buy follows the ask and a sell follows the bid; the true flag switches to the last price. An
// offset that would pass a limit (3502 + 20 > 3510) is dropped, not clamped. A missing bid falls
// back to the last price. The throttle is due before any mark and again 2000 ms after mark(1000)
// with an interval of 2.
TEST(PriceLinkTest, FollowPriceTracksTheOppositeBest) {
    const QuoteFacts q{3500, 3502, 3501, 3510, 3490};
    EXPECT_EQ(FollowPrice('1', q, false, std::nullopt), 3502);
    EXPECT_EQ(FollowPrice('2', q, false, std::nullopt), 3500);
    EXPECT_EQ(FollowPrice('1', q, true, std::nullopt), 3501);
    PriceLinkEntry link{QStringLiteral("rb2605"), {}, {}, 3};
    EXPECT_EQ(FollowPrice('1', q, false, link), 3505);
    EXPECT_EQ(FollowPrice('2', q, false, link), 3497);
    link.offset = 20;  // would leave the limits: not applied
    EXPECT_EQ(FollowPrice('1', q, false, link), 3502);
    EXPECT_EQ(FollowPrice('2', q, false, link), 3500);
    QuoteFacts noBid{0, 0, 3501, 3510, 3490};
    EXPECT_EQ(FollowPrice('2', noBid, false, std::nullopt), 3501);
    FollowThrottle th;
    EXPECT_TRUE(th.due(0, 2));
    th.mark(1000);
    EXPECT_FALSE(th.due(2999, 2));
    EXPECT_TRUE(th.due(3000, 2));
}

// Only rb2605 and IF are kept: the one-field line and the offsets x, nan and -inf are rejected.
// find matches IF2606 through the IF prefix.
TEST(PriceLinkTest, LoadsTheCsv) {
    pravex::test::TempHome home;
    home.write(QStringLiteral("DefaultAmount.csv"), "rb2605,1,2,3\r\nbad\r\nag,5,6,x\r\ncu,1,1,nan\r\nal,1,1,-inf\r\nIF,1,1,0.4\r\n");
    PriceLinkTable t;
    ASSERT_TRUE(t.load(home.file(QStringLiteral("DefaultAmount.csv"))));
    ASSERT_EQ(t.entries().size(), 2u);
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("IF2606"))->offset, 0.4);
    EXPECT_FALSE(t.find(QStringLiteral("cu2606"))) << "a price offset must be a finite number";
}
