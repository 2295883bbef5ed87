// Pure rules of the grids: status precedence, order filters, property and
// type texts, price decimals and CSV cells.
#include <gtest/gtest.h>

#include "grid/CsvExport.h"
#include "grid/GridRules.h"

using namespace pravex::grid;

// Each shown status in the table is tried against every incoming code in "0123456789CDGW". A code
// is refused only if its refused list names it: shown '2' refuses '0', '1' and 'C' but takes '7'.
// Shown '0', 'G', 'W' and the unknown '-' accept every code.
TEST(CanReplaceShownStatus, Table) {
    struct Case {
        char shown;
        const char* refused;  // every other status of "0123456789CDGW" is accepted
    };
    const Case cases[] = {
        {'1', "0"},   {'2', "01C"}, {'3', "1C"},  {'4', "27"},  {'7', "012C"}, {'C', "01"},
        {'0', ""},    {'G', ""},    {'W', ""},    {'-', ""},
    };
    const QString all = QStringLiteral("0123456789CDGW");
    for (const Case& c : cases)
        for (QChar n : all) {
            const bool refused = QString::fromLatin1(c.refused).contains(n);
            EXPECT_EQ(CanReplaceShownStatus(QLatin1Char(c.shown), n), !refused) << c.shown << " <- " << n.toLatin1();
        }
    // A final status accepts only its own code again, so a repeated push passes and nothing else
    // replaces it.
    for (char final : {'5', '6', '8', '9', 'D'})
        for (QChar n : all) EXPECT_EQ(CanReplaceShownStatus(QLatin1Char(final), n), n == QLatin1Char(final));
}

// StatusCodeOfText maps a shown text back to its code and returns '-' for any unknown text. The
// precedence rule can then be applied to what the grid already shows.
TEST(CanReplaceShownStatus, ShownTextsMapBack) {
    EXPECT_EQ(StatusCodeOfText(QStringLiteral("已成")), QLatin1Char('8'));
    EXPECT_EQ(StatusCodeOfText(QStringLiteral("已报")), QLatin1Char('2'));
    EXPECT_EQ(StatusCodeOfText(QStringLiteral("单腿成交")), QLatin1Char('G'));
    EXPECT_EQ(StatusCodeOfText(QStringLiteral("whatever")), QLatin1Char('-'));
    // A shown "已成" is not changed by a late "已报"; a shown "已报" becomes "部成" but never "未报".
    EXPECT_FALSE(CanReplaceShownStatus(StatusCodeOfText(QStringLiteral("已成")), u'2'));
    EXPECT_TRUE(CanReplaceShownStatus(StatusCodeOfText(QStringLiteral("已报")), u'7'));
    EXPECT_FALSE(CanReplaceShownStatus(StatusCodeOfText(QStringLiteral("已报")), u'0'));
}

// The filter is checked over a wider set that includes 'A', 'B', 'G' and 'W', none of which is
// shown in any case. hideCancelled drops only '6', hideTraded drops only '8', and the two flags
// together drop both.
TEST(OrderFilters, QueryFilterTable) {
    struct Case {
        bool hideCancelled, hideTraded;
        const char* shown;
    };
    const Case cases[] = {
        {false, false, "0123456789CD"},
        {true, false, "012345789CD"},
        {false, true, "012345679CD"},
        {true, true, "01234579CD"},
    };
    const QString all = QStringLiteral("0123456789ABCDGW");
    for (const Case& c : cases)
        for (QChar s : all)
            EXPECT_EQ(ShownByQueryFilter(s.toLatin1(), c.hideCancelled, c.hideTraded),
                      QString::fromLatin1(c.shown).contains(s))
                << c.hideCancelled << c.hideTraded << s.toLatin1();
}

// Among the tested codes, only '0', '2', '7', 'C' and 'D' are shown as cancellable. The text
// checks that follow test the same rule on the status texts.
TEST(OrderFilters, CancellableView) {
    for (char s : std::string("0123456789CDGW"))
        EXPECT_EQ(IsShownAsCancellable(s), std::string("027CD").find(s) != std::string::npos) << s;
    EXPECT_TRUE(IsCancellableStatusText(QStringLiteral("部成")));
    EXPECT_TRUE(IsCancellableStatusText(QStringLiteral("撤废")));
    EXPECT_FALSE(IsCancellableStatusText(QStringLiteral("已成")));
}

// When the text holds several codes, each table keeps the one that comes first in its own order,
// not first in the text, so "93" gives the '3' entry. "F" alone yields the unknown property and an
// empty weave, while "FF" is recognised. An empty text also gives the unknown property.
TEST(PropertyTexts, FirstOccurringCodeWins) {
    struct Case {
        const char* text;
        const char* property;
        const char* weave;
    };
    const Case cases[] = {
        {"0", "限价单", "基本订单"},
        {"93", "止盈定单", "批量定单"},  // "3" comes before "9" in both tables
        {"FF", "双边报价", ""},
        {"F", "未知类型", ""},
        {"E", "期权权利放弃", "期权宽跨式套利"},
        {"", "未知类型", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntrustPropertyText(QString::fromLatin1(c.text)), QString::fromUtf8(c.property)) << c.text;
        EXPECT_EQ(WeaveTypeText(QString::fromLatin1(c.text)), QString::fromUtf8(c.weave)) << c.text;
    }
}

// The lookup gives a tick per contract or nullopt. The decimal count follows the tick: 1.0 gives
// 0, 0.2 and 0.5 give 1, 0.02 gives 2. An unknown code or a zero tick falls back to 3 decimals.
TEST(PriceTextRule, DecimalsFromTheTick) {
    const TickLookup ticks = [](const QString& code) -> std::optional<double> {
        if (code == u"rb2501") return 1.0;
        if (code == u"IF2501") return 0.2;
        if (code == u"au2506") return 0.02;
        if (code == u"SP a&b") return 0.5;
        if (code == u"zero") return 0.0;
        return std::nullopt;
    };
    struct Case {
        const char* code;
        double tick;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"rb2501", 0, 3500.0, "3500"},    {"IF2501", 0, 3900.4, "3900.4"},   {"au2506", 0, 612.5, "612.50"},
        {"SP a&b", 0, -12.0, "-12.0"},    {"unknown", 0, 1.5, "1.500"},      {"zero", 0, 2.0, "2.000"},
        {"rb2501", 0.01, 3500.0, "3500.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceText(QString::fromLatin1(c.code), c.tick, c.value, ticks), QString::fromLatin1(c.text)) << c.code;
}

// Leading-zero text and cells starting with '=', '+' or '@' get an apostrophe prefix. Numbers lose
// their thousands separators, e.g. "-1,234.50" becomes "-1234.50". Text with a comma or a quote is
// wrapped in double quotes, with inner quotes doubled. "0", "0.50", "-" and non-Latin text pass
// unchanged.
TEST(CsvCells, SoundForms) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"0012", "'0012"},        {"1,234.50", "1234.50"},     {"-1,234.50", "-1234.50"},
        {"0.50", "0.50"},         {"0", "0"},                  {"-", "-"},
        {"=SUM(A1)", "'=SUM(A1)"}, {"+1 call", "'+1 call"},    {"@x", "'@x"},
        {"a,b", "\"a,b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"合约", "合约"},
    };
    for (const Case& c : cases) EXPECT_EQ(csvCell(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(withCsvSuffix(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.csv"));
    // withCsvSuffix adds ".csv" only when it is missing, and it treats an upper-case ".CSV" as
    // already present.
    EXPECT_EQ(withCsvSuffix(QStringLiteral("/tmp/a.CSV")), QStringLiteral("/tmp/a.CSV"));
    // With the flag false the default name is empty. With it true, the name joins the grid's title
    // and the time as yyyyMMdd hhmmss in brackets.
    EXPECT_TRUE(exportDefaultName(QStringLiteral("AdvGridEntrust"), false, {}).isEmpty());
    EXPECT_EQ(exportDefaultName(QStringLiteral("AdvGridQueryHoldF"), true, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("全部持仓统计(20260102 030405)"));
}
