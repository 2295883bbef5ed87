// The main window's message centre over recording ports: pushed messages in
// the pop-up and their confirmation by key once a full query names them,
// "不再提示" for the trading date, the full list's rows and the message
// window's pages.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "messages/MessageCenter.h"
#include "messages/MessageTexts.h"

namespace pravex::messages {
namespace {

// The trading date that every message and every program run uses unless a test passes another.
constexpr int kToday = 20260107;

// Builds a message as a full query answers it: zeroed, dated kToday, with key MSG plus the number
// padded to eight digits (3 gives MSG00000003) and a read flag of '0' unless given.
CMessageNotificationField answered(int number, char kind, const char* title, const char* content, int time, char read = '0') {
    CMessageNotificationField m;
    std::memset(&m, 0, sizeof m);
    m.MsgDate = kToday;
    m.MsgTime = time;
    setField(m.MsgKind, QString(QChar::fromLatin1(kind)));
    setField(m.Title, QString::fromUtf8(title));
    setField(m.Content, QString::fromUtf8(content));
    setField(m.MsgKey, QStringLiteral("MSG%1").arg(number, 8, 10, QLatin1Char('0')));
    setField(m.MsgNo, QString::number(number));
    m.ReadFlag = read;
    return m;
}

// Copies a message into the push form, which has date, time, kind, title and content but no key or
// number, so a pushed message cannot be confirmed until a query names it.
CQhMessageNotificationPushField pushOf(const CMessageNotificationField& m) {
    CQhMessageNotificationPushField p;
    std::memset(&p, 0, sizeof p);
    p.MsgDate = m.MsgDate;
    p.MsgTime = m.MsgTime;
    std::memcpy(p.MsgKind, m.MsgKind, sizeof p.MsgKind);
    std::memcpy(p.Title, m.Title, sizeof p.Title);
    std::memcpy(p.Content, m.Content, sizeof p.Content);
    return p;
}

// The ports of one run of the program; the stored switch outlives the run.
struct Prefs {
    // Prefs outlives each ProgramRun, so a later run reads the switch and the date an earlier run
    // stored.
    bool show = true;
    int date = 0;
};
// Wires a TMessageCenter to lambdas: storeMessages returns store, confirmRead records each key in
// confirmed, queryMessages counts queries, and storeShowHint records the date only when the switch
// is turned off.
struct ProgramRun {
    explicit ProgramRun(Prefs& prefs, int tradeDate = kToday) : prefs(prefs) {
        MessagePorts p;
        // The lambdas capture this, so a run must stay where it was built for as long as its
        // centre is used.
        p.storeMessages = [this] { return store; };
        p.confirmRead = [this](const QString& key) { confirmed << key; };
        p.queryMessages = [this] { ++queries; };
        p.tradeDate = [tradeDate] { return tradeDate; };
        p.storedShowHint = [this] { return this->prefs.show; };
        p.storedHintDate = [this] { return this->prefs.date; };
        p.storeShowHint = [this](bool show, int date) {
            this->prefs.show = show;
            if (!show) this->prefs.date = date;
        };
        center = std::make_unique<TMessageCenter>(std::move(p));
    }
    Prefs& prefs;
    std::vector<CMessageNotificationField> store;  // answer order
    QStringList confirmed;
    int queries = 0;
    std::unique_ptr<TMessageCenter> center;
};

// A query answer shows the stored message and confirms its key; a later push shows in the pop-up
// but sends nothing. Once the full query lists the pushed message with its key, the pop-up holds a
// single entry, its key is confirmed, and moving over it again sends nothing more.
TEST(MessageCenterTest, APushedMessageIsConfirmedByTheKeyTheNextAnswerGivesIt) {
    Prefs prefs;
    ProgramRun run(prefs);
    const CMessageNotificationField old = answered(1, '0', "系统维护", "周六维护", 90000);
    run.store = {old};
    ASSERT_TRUE(run.center->ShowNoticePopup(PopupMode::QueryAnswer));
    EXPECT_EQ(run.center->Popup().position, QStringLiteral("1/1"));
    EXPECT_EQ(run.confirmed, QStringList({"MSG00000001"}));
    run.center->ClosePopup(false);
    EXPECT_FALSE(run.center->Popup().visible);

    const CMessageNotificationField risk = answered(2, '1', "强平预警", "风险度已达 95%", 101500);
    run.center->Pushed(pushOf(risk));
    ASSERT_TRUE(run.center->ShowNoticePopup(PopupMode::Push));
    const PopupView& v = run.center->Popup();
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(int(v.selected), int(PopupPage::Messages));
    EXPECT_EQ(v.position, QStringLiteral("1/1"));
    EXPECT_EQ(v.title, QStringLiteral("强平预警"));
    // The pop-up time is date and six-digit time joined by a slash.
    EXPECT_EQ(v.time, QStringLiteral("20260107/101500"));
    EXPECT_EQ(run.confirmed.size(), 1);  // a push has no key: nothing is sent
    EXPECT_EQ(run.center->UnreadCount(), 1);

    // The full query lists it with its key: confirmed by that key, shown once.
    run.store = {old, risk};
    run.center->Answered();
    ASSERT_TRUE(run.center->ShowNoticePopup(PopupMode::QueryAnswer));
    EXPECT_EQ(run.center->PopupCount(), 1);
    EXPECT_EQ(run.center->Popup().position, QStringLiteral("1/1"));
    EXPECT_EQ(run.confirmed, QStringList({"MSG00000001", "MSG00000002"}));
    // Shown again, it is not confirmed twice.
    run.center->MovePopup(+1);
    EXPECT_EQ(run.confirmed.size(), 2);
    EXPECT_EQ(run.center->UnreadCount(), 0);
}

// Closing with the no-more box turns the stored switch off with today's date and blocks pushes for
// the rest of the run. A new run on the same trading date stays silent; one on the next date shows
// the push and turns the switch back on.
TEST(MessageCenterTest, NoMoreHoldsUntilTheNextTradingDate) {
    Prefs prefs;
    const CMessageNotificationField m = answered(3, '1', "风险提示", "请追加保证金", 93000);
    {
        ProgramRun run(prefs);
        run.center->Pushed(pushOf(m));
        ASSERT_TRUE(run.center->ShowNoticePopup(PopupMode::Push));
        EXPECT_TRUE(run.center->Popup().visible);
        run.center->ClosePopup(true);
        EXPECT_FALSE(prefs.show);
        EXPECT_EQ(prefs.date, kToday);
        run.center->Pushed(pushOf(m));
        EXPECT_FALSE(run.center->ShowNoticePopup(PopupMode::Push));  // off for the rest of the run
    }
    struct Case {
        int tradeDate;
        bool shown;
    } cases[] = {{kToday, false}, {kToday + 1, true}};
    for (const Case& c : cases) {
        ProgramRun run(prefs, c.tradeDate);
        run.center->Pushed(pushOf(m));
        run.center->ShowNoticePopup(PopupMode::Push);
        EXPECT_EQ(run.center->Popup().visible, c.shown) << c.tradeDate;
    }
    EXPECT_TRUE(prefs.show);  // shown again on the next date: the switch is back on
}

// With no password risk nothing shows, even with stored messages waiting for their query answer;
// with risk '1' or '2' only the attention page shows, and the risk sentence comes from
// RiskSentence for that code.
TEST(MessageCenterTest, LoginNoticeShowsTheRiskWithoutEmptyingTheMessages) {
    Prefs prefs;
    struct Case {
        const char* risk;
        int stored;
        bool visible, attention, messages;
    } cases[] = {
        {"", 0, false, false, false},  // nothing to say
        {"", 1, false, false, false},  // messages wait for their answer: no empty box
        {"2", 0, true, true, false},
        {"1", 1, true, true, false},
    };
    for (const Case& c : cases) {
        ProgramRun run(prefs);
        run.center->Login().passwordRisk = QString::fromLatin1(c.risk);
        for (int i = 0; i < c.stored; ++i) run.store.push_back(answered(i + 1, '0', "t", "c", 90000));
        run.center->ShowNoticePopup(PopupMode::Notice);
        const PopupView& v = run.center->Popup();
        EXPECT_EQ(v.visible, c.visible) << c.risk << c.stored;
        EXPECT_EQ(v.attentionVisible, c.attention) << c.risk << c.stored;
        EXPECT_EQ(v.messagesVisible, c.messages) << c.risk << c.stored;
        EXPECT_EQ(v.riskSentence, RiskSentence(QString::fromLatin1(c.risk)));
    }
    // After an answer filled the page of messages, the login's notice keeps it.
    ProgramRun run(prefs);
    run.center->Login().passwordRisk = QStringLiteral("2");
    run.store = {answered(1, '0', "t", "c", 90000)};
    run.center->ShowNoticePopup(PopupMode::QueryAnswer);
    run.center->ShowNoticePopup(PopupMode::Notice);
    EXPECT_TRUE(run.center->Popup().messagesVisible);
    EXPECT_TRUE(run.center->Popup().attentionVisible);
}

// Box 0 lists every message newest first (3 2 1), and boxes 1, 2 and 3 keep kinds '0', '1' and
// '2'. A row is number, date, six-digit time, title, read state, content and key, with read flag
// '0' shown as 未读.
TEST(MessageCenterTest, FullListRowsNewestFirstByCategory) {
    const std::vector<CMessageNotificationField> list = {
        answered(1, '0', "维护", "周六维护", 90000, '1'),
        answered(2, '1', "风险", "追加保证金", 93000),
        answered(3, '2', "其他", "问卷", 143000),
    };
    struct Case {
        int box;
        const char* numbers;
    } cases[] = {{0, "3 2 1"}, {1, "1"}, {2, "2"}, {3, "3"}};
    for (const Case& c : cases) {
        QStringList numbers;
        for (const QStringList& row : FullListRows(list, c.box)) numbers << row[0];
        EXPECT_EQ(numbers.join(u' '), QString::fromLatin1(c.numbers)) << c.box;
    }
    const QStringList row = FullListRows(list, 2).front();
    EXPECT_EQ(row, QStringList({"2", "20260107", "093000", "风险", "未读", "追加保证金", "MSG00000002"}));
}

// The notice's '^' becomes a line break, the last login is written as date and time, and risk type
// 's' picks the second risk notice.
TEST(MessageCenterTest, MessageWindowPages) {
    Prefs prefs;
    ProgramRun run(prefs);
    LoginValues& login = run.center->Login();
    login.notice = QStringLiteral("欢迎^周六维护");
    login.lastLoginDate = 20260106;
    login.lastLoginTime = 93015;
    login.lastLoginAddress = QStringLiteral("127.0.0.1");
    login.riskType = QStringLiteral("s");
    login.riskNotice1 = QStringLiteral("T notice");
    login.riskNotice2 = QStringLiteral("S notice");
    SysMsgView v = run.center->RenderSysMsg();
    EXPECT_EQ(v.notice, QStringLiteral("欢迎\n周六维护"));
    EXPECT_EQ(v.lastLogin, QStringLiteral("2026-01-06 09:30:15"));
    EXPECT_EQ(v.riskLabel, QStringLiteral("S notice"));
    EXPECT_TRUE(v.identity.isEmpty());

    // A row of the full list: page 1, shown by key and confirmed by key.
    run.store = {answered(4, '1', "风险", "追加保证金", 93000), answered(5, '0', "维护", "", 80000)};
    // OpenFromList finds the stored message by its key, shows it on page 1 with the time in
    // parentheses and confirms that key.
    run.center->OpenFromList(QStringLiteral("MSG00000004"));
    v = run.center->RenderSysMsg();
    EXPECT_EQ(v.page, 1);
    EXPECT_EQ(v.title, QStringLiteral("风险"));
    EXPECT_EQ(v.time, QStringLiteral("(20260107 093000)"));
    EXPECT_EQ(v.content, QStringLiteral("追加保证金"));
    EXPECT_EQ(run.confirmed, QStringList({"MSG00000004"}));
    run.center->OpenFromList(QStringLiteral("MSG00000005"));
    EXPECT_TRUE(run.center->RenderSysMsg().title.isEmpty());  // no content: no title either

    // "下一条" goes through the personal queue and hides on its last message.
    for (int i = 0; i < 3; ++i) run.center->Pushed(pushOf(answered(10 + i, '2', "t", "c", 100000 + i)));
    // Three pushes are queued; the next button shows while a later message remains, so it is
    // visible for the first two and hidden on the third.
    QList<bool> next;
    for (int i = 0; i < 3; ++i) {
        next << run.center->RenderSysMsg().nextVisible;
        run.center->NextSysMsg();
    }
    EXPECT_EQ(next, QList<bool>({true, true, false}));
}

// In these cases a type holding 't' in either case gives the first text, one holding only 's' the
// second, and any other type none; RiskSentence is empty with no code and differs between codes 1
// and 2.
TEST(MessageCenterTest, RiskTexts) {
    struct Case {
        const char* type;
        const char* label;
    } cases[] = {{"T", "first"}, {"ts", "first"}, {"s", "second"}, {"", ""}, {"X", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(RiskLabel(QString::fromLatin1(c.type), QStringLiteral("first"), QStringLiteral("second")),
                  QString::fromLatin1(c.label)) << c.type;
    EXPECT_TRUE(RiskSentence(QString()).isEmpty());
    EXPECT_NE(RiskSentence(QStringLiteral("1")), RiskSentence(QStringLiteral("2")));
}

}  // namespace
}  // namespace pravex::messages
