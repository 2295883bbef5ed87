// The window requests of the plug-ins: each message reaches the one window
// operation it names, with its text, sub-kind or value; and the orders by
// text (1002): fill, send, and the close that waits for its cancels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>

#include "base/Clock.h"
#include "base/Gbk.h"
#include "plugin/HostRequests.h"
#include "plugin/OrderByText.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::plugin;

namespace {

// Writes each window operation as one line.
class WindowLines final : public IPluginWindow {
public:
    // Each call adds one line, "what: text" or just "what" when the text is empty, so a test
    // compares the whole sequence of window calls.
    QStringList lines;
    void ShowReturnMsg(const QString& t, bool ok) override { add(ok ? "green" : "red", t); }
    void ShowEntrustHint(int kind, const QString& t) override { add("hint " + QString::number(kind), t); }
    void OrderLog(const QString& t, int level) override { add("order log " + QString::number(level), t); }
    void AppLog(const QString& t, int level) override { add("app log " + QString::number(level), t); }
    void OpenHelp(const QString& t) override { add("help", t); }
    void Subscribe(const QString& t) override { add("subscribe", t); }
    void SubscribeTradeCard(const QString& t) override { add("trade card", t); }
    void ShowTradePage(PluginTradePage p) override { add("page", QString::number(int(p))); }
    void ShowCombinationQuotes() override { add("combination quotes", {}); }
    void SelectContract(const QString& t, bool depth) override { add(depth ? "select+depth" : "select", t); }
    void ReloadParkedOrders() override { add("reload parked", {}); }
    void SetStayOnTop(bool on) override { add("on top", on ? "on" : "off"); }
    void ToggleStayOnTop() override { add("toggle on top", {}); }
    void RestoreLevelPrice() override { add("restore depth", {}); }
    void RestoreHedge() override { add("restore hedge", {}); }
    void HideOrderPanel() override { add("hide panel", {}); }
    void EnterProgramDirectory() override { add("program dir", {}); }
    void StatementConfirmed() override { add("statement confirmed", {}); }
    void PlayStatusSound(char s) override { add("sound", QString(QLatin1Char(s))); }
    void RefreshTradePages() override { add("refresh", {}); }
    void ArrangeTradePage() override { add("arrange", {}); }
    void KeepConditionValue(std::int32_t v) override { add("keep", QString::number(v)); }
    void PositionProfits(const QString& t) override { add("profits", t); }
    // No case here needs a board quote, so none is ever given.
    std::optional<BoardQuote> BoardQuoteOf(const QString&) override { return std::nullopt; }
    void FundFigures(const QString& t) override { add("funds", t); }
    // The value is shown as the character with that code, so '1' prints as "order 1".
    void OrderByText(std::int64_t v, const QString& t) override { add("order " + QString(QChar(char16_t(v))), t); }
    void EndApplication() override { add("end", {}); }

private:
    void add(const QString& what, const QString& text) { lines << (text.isEmpty() ? what : what + ": " + text); }
};

TEST(PluginWindowRequests, EachMessageReachesItsWindowOperation) {
    struct Case {
        int message;
        const char* text;
        int subKind;
        std::int64_t value;
        const char* expected;  // empty: served without a window call
    };
    // Sub-kinds choose the target. For 3007, -2 and -1 are hints of that kind, 0 goes to order log
    // 5 and 1 to hint 0. For 3016, 0, 1 and 2 give app log 2, order log 5 and order log 2. For
    // 4019, 3, 4 and 5 give hint 0, hint -1 and order log 1. 3014 shows green for 0 and red for 3.
    // 3018 turns on-top on for value 0 and off for 1. 3017 with sub-kind 1 is served with no
    // window call.
    const Case cases[] = {
        {6, "topic", 0, 0, "help: topic"},
        {3036, "topic", 0, 0, "help: topic"},
        {1002, "cu2601|F3", 0, '1', "order 1: cu2601|F3"},
        {3001, "cu2601,rb2601", 0, 0, "subscribe: cu2601,rb2601"},
        {3002, "cu2601", 0, 0, "profits: cu2601"},
        {3003, "1|2|3", 0, 0, "funds: 1|2|3"},
        {3006, "", 0, 0, "page: 0"},
        {3007, "a", -2, 0, "hint -2: a"},
        {3007, "a", -1, 0, "hint -1: a"},
        {3007, "a", 0, 0, "order log 5: a"},
        {3007, "a", 1, 0, "hint 0: a"},
        {3008, "", 0, 0, "combination quotes"},
        {3009, "", 0, 0, "restore depth"},
        {3010, "cu2601", 0, 0, "select+depth: cu2601"},
        {3028, "cu2601", 0, 0, "select+depth: cu2601"},
        {3011, "", 0, 0, "reload parked"},
        {3012, "", 0, 0, "page: 1"},
        {3014, "ok", 0, 0, "green: ok"},
        {3014, "bad", 3, 0, "red: bad"},
        {3015, "cu2601", 0, 0, "select: cu2601"},
        {3016, "t", 0, 0, "app log 2: t"},
        {3016, "t", 1, 0, "order log 5: t"},
        {3016, "t", 2, 0, "order log 2: t"},
        {4019, "t", 3, 0, "hint 0: t"},
        {4019, "t", 4, 0, "hint -1: t"},
        {4019, "t", 5, 0, "order log 1: t"},
        {3017, "cu2601", 0, 0, "subscribe: cu2601"},
        {3017, "cu2601", 1, 0, ""},
        {3018, "", 0, 0, "on top: on"},
        {3018, "", 0, 1, "on top: off"},
        {3019, "", 0, 0, "hide panel"},
        {3021, "", 0, 0, "program dir"},
        {3024, "", 0, 0, "statement confirmed"},
        {3025, "", 0, '5', "sound: 5"},
        {3037, "cu2601", 0, 0, "trade card: cu2601"},
        {4001, "", 0, 0, "toggle on top"},
        {4003, "", 0, 0, "refresh"},
        {4010, "", 0, 0, "arrange"},
        {4013, "", 0, 7, "keep: 7"},
        {4021, "", 0, 0, "restore hedge"},
        {5000, "", 0, 0, "end"},
    };
    // A fresh WindowLines per case makes each expectation the complete list of calls for that one
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WindowLines w;
        EXPECT_TRUE(ServeWindowRequest(w, c.message, QByteArray(c.text), c.subKind, c.value));
        EXPECT_EQ(w.lines, *c.expected ? QStringList{QString::fromUtf8(c.expected)} : QStringList{});
    }
    WindowLines w;
    // An unknown message is reported as not served and reaches no window operation.
    EXPECT_FALSE(ServeWindowRequest(w, 9998, {}, 0, 0));
    EXPECT_TRUE(w.lines.isEmpty());
}

// Request 3023: a board row written into the plug-in's record.
TEST(PluginWindowRequests, QuoteSnapshotTable) {
    struct Case {
        const char* name;
        BoardQuote row;
        const char *code, *last, *bid, *ask, *down, *up;
    };
    // The cases cover a full row copied as is, and a bid or ask of "-" (padded or not) replaced by
    // the last price. They also cover a code cut to 16 characters ("SP a2601&a2603ab" has 16) and
    // a price cut to 15.
    const Case cases[] = {
        {"every cell", {"cu2601", "71230", "71220", "71240", "65500", "77000"},
         "cu2601", "71230", "71220", "71240", "65500", "77000"},
        {"no bid or ask: the last price", {"cu2601", "71230", "-", " - ", "65500", "77000"},
         "cu2601", "71230", "71230", "71230", "65500", "77000"},
        {"code cut to 16", {"SP a2601&a2603abcdef", "1", "2", "3", "4", "5"},
         "SP a2601&a2603ab", "1", "2", "3", "4", "5"},
        {"a price longer than its field", {"x", "12345678901234567890", "1", "1", "1", "1"},
         "x", "123456789012345", "1", "1", "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PravexQuoteSnapshot r;
        // If a field lacked its terminator, EXPECT_STREQ would run on into the 'z' bytes and fail.
        std::memset(&r, 'z', sizeof r);  // every field is written whole, zero-terminated
        FillQuoteSnapshot(r, c.row);
        EXPECT_STREQ(r.code, c.code);
        EXPECT_STREQ(r.lastPrice, c.last);
        EXPECT_STREQ(r.bidPrice, c.bid);
        EXPECT_STREQ(r.askPrice, c.ask);
        EXPECT_STREQ(r.downLimit, c.down);
        EXPECT_STREQ(r.upLimit, c.up);
    }
}

// Request 3003: where each fund figure goes in the fund grid.
TEST(PluginWindowRequests, FundFiguresGoToTheirCells) {
    // Eleven figures give eight cells. The first two pair figures as "f1/f0" and "f3/f2", f8 is
    // placed nowhere, and only the cell at column 1, row 6 is captioned.
    const std::vector<FundCell> cells = FundFigureCells(QStringLiteral("f0|f1|f2|f3|f4|f5|f6|f7|f8|f9|f10"));
    struct Expected {
        int column, row;
        const char* text;
        bool captioned;
    };
    const Expected expected[] = {{3, 1, "f1/f0", false}, {3, 2, "f3/f2", false}, {1, 2, "f4", false},
                                 {1, 0, "f5", false},    {1, 6, "f6", true},     {5, 0, "f7", false},
                                 {5, 4, "f9", false},    {7, 4, "f10", false}};
    // Checking the size first lets the loop index both vectors.
    ASSERT_EQ(cells.size(), std::size(expected));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].column, expected[i].column);
        EXPECT_EQ(cells[i].row, expected[i].row);
        EXPECT_EQ(cells[i].text, QString::fromLatin1(expected[i].text));
        EXPECT_EQ(cells[i].captioned, expected[i].captioned);
    }
    // Missing figures leave empty texts rather than shifting the rest.
    const std::vector<FundCell> short_ = FundFigureCells(QStringLiteral("a|b"));
    EXPECT_EQ(short_[0].text, QStringLiteral("b/a"));
    EXPECT_EQ(short_[1].text, QStringLiteral("/"));
    EXPECT_EQ(short_[7].text, QString());
}

// Requests 6 and 3036: only a file inside the help folder is ever opened.
TEST(PluginWindowRequests, HelpTopicsStayInTheHelpFolder) {
    test::TempHome home;
    // A Chinese-named page under help/html, help/index.htm, and secret.txt outside help are set
    // up. help/link.htm is a symbolic link to secret.txt.
    home.write(QStringLiteral("help/html/版本特征.htm"), "<html/>");
    home.write(QStringLiteral("help/index.htm"), "<html/>");
    home.write(QStringLiteral("secret.txt"), "s");
    const QString help = home.file(QStringLiteral("help"));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("secret.txt")), help + QStringLiteral("/link.htm")));
    struct Case {
        const char* topic;
        const char* page;  // below the help folder; empty: none
    };
    // Backslashes count as slashes and surrounding blanks are trimmed. Nothing is found for an
    // empty topic, a folder, a missing file, a path climbing above help, or a link resolving
    // outside it.
    const Case cases[] = {
        {"html\\版本特征.htm", "html/版本特征.htm"},
        {" html/版本特征.htm ", "html/版本特征.htm"},
        {"index.htm", "index.htm"},
        {"", ""},
        {"html", ""},  // a folder
        {"missing.htm", ""},
        {"..\\secret.txt", ""},
        {"html/../../secret.txt", ""},
        {"link.htm", ""},  // a link out of the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const std::optional<QString> page = HelpPagePath(help, QString::fromUtf8(c.topic));
        if (!*c.page) {
            EXPECT_FALSE(page.has_value()) << page.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(page.has_value());
        // A found page is the canonical help path, a slash, and the page with forward slashes.
        EXPECT_EQ(*page, QDir(help).canonicalPath() + QLatin1Char('/') + QString::fromUtf8(c.page));
    }
    const QString absolute = help + QStringLiteral("/index.htm");
    // An absolute path is refused even when it points into the help folder, and an empty help
    // folder finds nothing.
    EXPECT_FALSE(HelpPagePath(help, absolute).has_value());
    EXPECT_FALSE(HelpPagePath(QString(), QStringLiteral("index.htm")).has_value());
}

// The order routine, cancels and order table as the main window gives them.
class OrderDesk final : public IOrderByTextPort {
public:
    bool connected = true;
    std::vector<TextOrderRow> orders;
    TextSendOutcome answer = TextSendOutcome::Sent;  // what the confirmation gives
    QStringList calls;

    bool TradeConnected() const override { return connected; }
    void FillPanel(const TextOrderFill& f) override {
        calls << QStringList{"fill", f.code, f.exchange, f.tick, f.direction, f.offset, f.volume, f.price}.join(' ');
    }
    // A send without confirmation always reports Sent. Only a confirmed send ("send?") returns
    // answer, which lets a case decline the first of two closes.
    TextSendOutcome SendEntrust(const TEntrustOrderReq& r, bool noConfirm) override {
        calls << describe(noConfirm ? "send" : "send?", r);
        return noConfirm ? TextSendOutcome::Sent : answer;
    }
    TextSendOutcome SendDropTodayAndHis(const TEntrustOrderReq& r) override {
        calls << describe("today+his", r);
        return TextSendOutcome::Sent;
    }
    std::vector<TextOrderRow> Orders() const override { return orders; }
    bool CancelEntrust(int entrustNo) override {
        calls << "cancel " + QString::number(entrustNo);
        return true;
    }
    void ClearStatus() override { calls << "clear"; }
    void Warn(const QString& t) override { calls << "warn " + t; }
    // Keeps only the text after the first "->", so expectations name just the message.
    void HintFailure(const QString& t) override { calls << "hint " + t.mid(t.indexOf(QLatin1String("->")) + 2); }

    // Sets the status of the order with that entrust number, as an order update would before
    // OrdersChanged.
    void setStatus(int entrustNo, char status) {
        for (TextOrderRow& o : orders)
            if (o.entrustNo == entrustNo) o.status = status;
    }

private:
    // Gives the label, then code, direction, offset, amount, price and hedge, then "account" if
    // the futures account is set, else "-".
    static QString describe(const char* what, const TEntrustOrderReq& r) {
        return QStringList{what, fieldTrimmed(r.ContractCode, sizeof r.ContractCode), fieldTrimmed(r.EntrustBS, 2),
                           fieldTrimmed(r.EntrustKP, 2), fieldTrimmed(r.EntrustAmount, sizeof r.EntrustAmount),
                           fieldTrimmed(r.EntrustPrice, sizeof r.EntrustPrice), fieldTrimmed(r.Hedge, 2),
                           fieldTrimmed(r.FutuAccount, sizeof r.FutuAccount).isEmpty() ? "-" : "account"}
            .join(' ');
    }
};

TEST(OrderByTextRequests, FillAndSendTable) {
    struct Case {
        const char* what;
        char value;
        const char* text;
        bool connected;
        QStringList expected;
    };
    // Fields are code, exchange, tick, direction, offset, volume and price. Value '0' only fills
    // the panel. '1' clears, then sends a trimmed, confirmed order. Close today (offset 4) on F3
    // goes through SendDropTodayAndHis but on F2 is sent as given. Volume 0 or empty sends nothing
    // and does not even clear. When disconnected, it clears and warns, and '7' does nothing.
    const Case cases[] = {
        {"fill", '0', "cu2601|F3|10|1|2|0|71230", true, {"fill cu2601 F3 10 1 2 0 71230"}},
        {"send", '1', " cu2601 |F3||1|1| 2 |71230", true, {"clear", "send? cu2601 1 1 2 71230 0 -"}},
        {"send close today on F3", '1', "cu2601|F3||2|4|2|71230", true, {"clear", "today+his cu2601 2 4 2 71230 0 -"}},
        {"close today elsewhere goes as given", '1', "m2601|F2||2|4|2|3000", true, {"clear", "send? m2601 2 4 2 3000 0 -"}},
        {"volume 0 sends nothing", '1', "cu2601|F3||1|1|0|71230", true, {}},
        {"empty volume sends nothing", '1', "cu2601|F3||1|1||71230", true, {}},
        {"not connected", '1', "cu2601|F3||1|1|2|71230", false, {"clear", "warn 交易服务器断开连接，请稍候重试！"}},
        {"unknown value", '7', "cu2601|F3||1|1|2|71230", true, {}},
    };
    FakeClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderDesk desk;
        desk.connected = c.connected;
        OrderByText orders(desk, clock);
        orders.Request(c.value, QString::fromUtf8(c.text));
        EXPECT_EQ(desk.calls, c.expected);
    }
}

// Fields: 0 code, 1 exchange, 3 direction, 6 price, 9 today T, 10 other H, 11 position P.
TEST(OrderByTextRequests, CloseTable) {
    struct Case {
        const char* what;
        const char* text;
        TextSendOutcome confirmation;
        QStringList expected;
    };
    // On F3 with today volume 2 and field 10 at 3, a confirmed close today of 2 (offset 4) comes
    // first. An unconfirmed close of 3 (offset 2) follows unless the first is declined. With today
    // volume 0, only the 3 goes. On F2 one unconfirmed close of 5 is sent whatever the answer.
    // Zero volumes, an unreadable today volume or position 0 send nothing.
    const Case cases[] = {
        {"F3: today then the rest", "cu2601|F3||2|||71230|||2|3|5", TextSendOutcome::Sent,
         {"send? cu2601 2 4 2 71230 0 -", "send cu2601 2 2 3 71230 0 -"}},
        {"F3: nothing after a No", "cu2601|F3||2|||71230|||2|3|5", TextSendOutcome::Declined,
         {"send? cu2601 2 4 2 71230 0 -"}},
        {"F3: only the rest", "cu2601|F3||2|||71230|||0|3|3", TextSendOutcome::Sent, {"send cu2601 2 2 3 71230 0 -"}},
        {"elsewhere: one close without confirmation", "m2601|F2||2|||3000|||2|3|5", TextSendOutcome::Declined,
         {"send m2601 2 2 5 3000 0 -"}},
        {"nothing to close", "m2601|F2||2|||3000|||0|0|0", TextSendOutcome::Sent, {}},
        {"unreadable volume", "m2601|F2||2|||3000|||x|3|5", TextSendOutcome::Sent, {}},
        {"position 0", "m2601|F2||2|||3000|||2|3|0", TextSendOutcome::Sent, {}},
    };
    FakeClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderDesk desk;
        desk.answer = c.confirmation;
        OrderByText orders(desk, clock);
        orders.Request('2', QString::fromUtf8(c.text));
        EXPECT_EQ(desk.calls, c.expected);
        // With no working orders to cancel, no case leaves the close waiting.
        EXPECT_FALSE(orders.Waiting());
    }
}

TEST(OrderByTextRequests, TheCloseWaitsUntilItsCancelsAreConfirmed) {
    FakeClock clock;
    OrderDesk desk;
    desk.orders = {
        {11, "cu2601", '2', '2', '2'},  // working close of the same side: cancelled
        {12, "cu2601", '2', '4', '7'},  // partly traded close today: cancelled
        {13, "cu2601", '2', '1', '2'},  // an open: kept
        {14, "cu2601", '1', '2', '2'},  // the other side: kept
        {15, "cu2601", '2', '2', '6'},  // already cancelled: kept
        {16, "rb2601", '2', '2', '2'},  // another contract: kept
    };
    OrderByText orders(desk, clock);
    // Only working closes of direction 2 on cu2601, orders 11 and 12, are cancelled, and the close
    // is held until both are done.
    orders.Request('2', QStringLiteral("cu2601|F3||2|||71230|||2|3|7"));
    EXPECT_EQ(desk.calls, (QStringList{"cancel 11", "cancel 12"}));
    EXPECT_TRUE(orders.Waiting());

    desk.calls.clear();
    // After order 11 reaches '6', order 12 is still working, so nothing is sent. Once 12 reaches
    // '5', the held close goes out with the same two sends as without orders.
    desk.setStatus(11, '6');
    orders.OrdersChanged();  // one cancel confirmed, one still working
    EXPECT_TRUE(desk.calls.isEmpty());
    desk.setStatus(12, '5');
    orders.OrdersChanged();
    EXPECT_EQ(desk.calls, (QStringList{"send? cu2601 2 4 2 71230 0 -", "send cu2601 2 2 3 71230 0 -"}));
    EXPECT_FALSE(orders.Waiting());
    desk.calls.clear();
    orders.OrdersChanged();
    EXPECT_TRUE(desk.calls.isEmpty()) << "sent once";
}

TEST(OrderByTextRequests, ACloseWhoseCancelsDoNotCompleteIsDroppedWithTheFailureHint) {
    FakeClock clock;
    OrderDesk desk;
    desk.orders = {{11, "cu2601", '2', '2', '2'}};
    OrderByText orders(desk, clock);
    orders.Request('2', QStringLiteral("cu2601|F3||2|||71230|||2|3|7"));
    desk.calls.clear();
    // One millisecond short of kCancelWaitMs the close still waits. At exactly kCancelWaitMs the
    // next OrdersChanged drops it with the failure hint and sends nothing.
    clock.advanceMs(OrderByText::kCancelWaitMs - 1);
    orders.OrdersChanged();
    EXPECT_TRUE(orders.Waiting());
    clock.advanceMs(1);
    orders.OrdersChanged();
    EXPECT_FALSE(orders.Waiting());
    EXPECT_EQ(desk.calls, (QStringList{"hint 平仓挂单处理失败！"}));

    // No order at all while volume is held: the failure hint, then the close as given.
    OrderDesk empty;
    OrderByText again(empty, clock);
    // Today volume 1 and field 10 at 0 with no orders at all give the hint, then a confirmed close
    // today of 1, and no second close.
    again.Request('2', QStringLiteral("cu2601|F3||2|||71230|||1|0|3"));
    EXPECT_EQ(empty.calls, (QStringList{"hint 平仓挂单处理失败！", "send? cu2601 2 4 1 71230 0 -"}));
}

}  // namespace
