// The history window's rules: date checks of each tab, the default dates,
// the guard shared by the tabs on the monotonic clock, and paging.
#include <gtest/gtest.h>

#include <vector>

#include "query/HisdataLogic.h"

namespace pravex::query {
namespace {

QDate d(int v) { return DateOf(v); }

TEST(HisdataDates, ChecksInTheirOrderPerTab) {
    const int tradeDate = 20260114;
    struct Case {
        HisTab tab;
        int start, end, tradeDate;
        const char* refusal;
    } cases[] = {
        {HisTab::Orders, 20260106, 20260113, tradeDate, ""},                       // seven days apart
        {HisTab::Orders, 20260105, 20260113, tradeDate, "查询跨度不能大于7天"},     // eight
        {HisTab::Orders, 20251230, 20260106, tradeDate, ""},                       // calendar days across the year
        {HisTab::Orders, 20260113, 20260112, tradeDate, "查询起始日期不能大于结束日期"},
        {HisTab::Orders, 20260113, 20260114, tradeDate, "查询结束日期不能大于等于当前日期"},
        {HisTab::Orders, 20260114, 20260114, tradeDate, "查询起始日期不能大于等于当前日期"},
        {HisTab::Trades, 20260114, 20260113, tradeDate, "查询起始日期不能大于结束日期"},  // order of the checks
        {HisTab::Trades, 20260120, 20260121, 0, ""},                               // no trading date known
        {HisTab::Transfers, 20260114, 20260113, tradeDate, "查询起始日期不能大于结束日期"},
        {HisTab::Transfers, 20260115, 20260114, tradeDate, "查询结束日期不能大于等于当前日期"},  // end first
        {HisTab::Transfers, 20260101, 20260113, tradeDate, "查询跨度不能大于7天"},
        {HisTab::Transfers, 20260113, 20260113, tradeDate, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckHistoryDates(c.tab, d(c.start), d(c.end), c.tradeDate), QString::fromUtf8(c.refusal))
            << int(c.tab) << " " << c.start << "-" << c.end;
    EXPECT_EQ(DefaultHistoryDate(20260105, d(20260110)), d(20260104));
    EXPECT_EQ(DefaultHistoryDate(0, d(20260110)), d(20260109));   // unknown: yesterday
    EXPECT_EQ(DefaultHistoryDate(-1, d(20260101)), d(20251231));
}

struct Sent {
    HisTab tab;
    int begin, end;
    QByteArray position;
    bool operator==(const Sent&) const = default;
};

TEST(HisdataLogicTest, GuardIsSharedByTheTabsAndPagingFollowsTheMarker) {
    std::int64_t now = 86'399'000;  // one second before midnight on the monotonic count
    bool up = true, pagingFree = true;
    std::vector<Sent> sent;
    std::vector<HisTab> cleared;
    HisdataPorts ports{[&] { return up; }, [&](HisTab t) { cleared.push_back(t); },
                       [&](HisTab t, int b, int e, const QByteArray& p) { sent.push_back({t, b, e, p}); },
                       [&] { return now; }, [&] { return pagingFree; }};
    TQueryHisdataLogic logic(ports);
    logic.FormShow();
    const int td = 20260114;
    struct Step {
        const char* what;
        std::int64_t advance;
        bool linkUp;
        int action;  // 0 query orders, 1 query trades, 2 next page of trades
        const char* refusal;
    } steps[] = {
        {"first query", 0, true, 1, ""},
        {"other tab 999 ms later", 999, true, 0, "请不要在短时间内频繁执行查历史操作，请稍候重试！"},
        {"a second later, past midnight", 1, true, 0, ""},
        {"link down", 5000, false, 1, "交易服务器断开连接，请稍候重试！"},
        {"no marker yet: nothing to page", 0, true, 2, ""},
    };
    for (const Step& s : steps) {
        now += s.advance;
        up = s.linkUp;
        const QString r = s.action == 2 ? logic.NextPage(HisTab::Trades)
                                         : logic.Query(s.action ? HisTab::Trades : HisTab::Orders, d(20260106), d(20260113), td);
        EXPECT_EQ(r, QString::fromUtf8(s.refusal)) << s.what;
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Sent{HisTab::Trades, 20260106, 20260113, "0"}));
    EXPECT_EQ(cleared, (std::vector<HisTab>{HisTab::Trades, HisTab::Orders}));

    // The page answered with a continuation: Down asks for the next page once.
    logic.Answered(HisTab::Trades, "5");
    EXPECT_EQ(logic.Tag(HisTab::Trades), TQueryHisdataLogic::kFresh);
    pagingFree = false;
    EXPECT_EQ(logic.NextPage(HisTab::Trades), QStringLiteral("您的查询频率太快了，请减慢按键速度！"));
    pagingFree = true;
    EXPECT_EQ(logic.NextPage(HisTab::Trades), QString());
    EXPECT_EQ(sent.back(), (Sent{HisTab::Trades, 20260106, 20260113, "5"}));
    EXPECT_EQ(logic.Tag(HisTab::Trades), TQueryHisdataLogic::kAppending);
    EXPECT_TRUE(logic.Marker(HisTab::Trades).isEmpty());
    EXPECT_EQ(logic.NextPage(HisTab::Trades), QString());  // cleared until the next answer
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(cleared.size(), 2u);  // pages are appended, not cleared

    // A refused date check still counts as a query for the guard.
    now += 2000;
    EXPECT_EQ(logic.Query(HisTab::Orders, d(20260113), d(20260106), td), QStringLiteral("查询起始日期不能大于结束日期"));
    EXPECT_FALSE(logic.Query(HisTab::Orders, d(20260106), d(20260113), td).isEmpty());
}

}  // namespace
}  // namespace pravex::query
