// The trader callback slots: for each slot, error, request number and last
// flag, what reaches the refresh queue, the output lines, the windows, the
// sounds, the prompts and the plug-in host.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstring>

#include "SessionFixture.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "session/AnswerRules.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "support/TempHome.h"
#include "vendor/FunctionTable.h"

namespace pravex::session::test {

namespace {

constexpr int kNoKind = -1;
constexpr int kNoMsg = 0;

struct Row {
    int slot;
    int error;
    int requestId;
    bool isLast;
    int kind;           // queued kind (kNoKind: nothing queued)
    int copied;         // bytes of the queued copy
    int lineCount;      // output lines shown
    Line line;          // line of the first text
    const char* text;   // part of the first text (nullptr: no text)
    bool ok;            // green
    int message;        // posted message (kNoMsg: none)
    int forwardId;      // plug-in function id (0: not forwarded, -1: the table's)
    int forwardSize;    // -1: the table's
};

// clang-format off
const Row kRows[] = {
    // order query: own, paging, plug-in requests only forwarded
    {96,  0,      -1002,    true,  7,  888, 1, Line::Answer,      "『查委托』返回成功！",          true,  kNoMsg, 338301, 888},
    {96,  330001, -1002,    true,  kNoKind, 0, 1, Line::Answer,   "『查委托』失败：",              false, kNoMsg, 338301, 888},
    {96,  0,      -1000000, true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 338301, 888},
    // order insert: handled for every request number, then forwarded
    {92,  0,      -1000000, true,  5,  176, 2, Line::MiniEntrust, "委托指令已发出！委托号：",      true,  kNoMsg, 338202, 176},
    {92,  330007, 0,        true,  kNoKind, 0, 2, Line::EntrustHint, "委托指令发送失败:",         false, kNoMsg, 338202, 176},
    // positions: the session's own hedge-split request goes to the second list
    {98,  0,      0,        true,  9,  328, 1, Line::Answer,      "『查持仓』返回成功！",          true,  kNoMsg, 338303, 328},
    {98,  0,      9999,     true,  39, 328, 1, Line::Answer,      "『查持仓』返回成功！",          true,  kNoMsg, 338303, 328},
    {98,  0,      0,        false, 9,  328, 0, Line::Answer,      nullptr,                       true,  kNoMsg, 338303, 328},
    {104, 0,      9999,     true,  46, 264, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    {104, 0,      0,        true,  36, 264, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    // cancel answer: own, order hint
    {95,  0,      7,        true,  6,  92,  1, Line::EntrustHint, "委托撤单指令已发出！",          true,  kNoMsg, 338217, 92},
    {95,  0,      -999999,  true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 338217, 92},
    // fund journal: own
    {17,  0,      0,        true,  11, 2240, 1, Line::Answer,     "『查流水』成功！",              true,  kNoMsg, 332252, 2240},
    // steps of the login sequence go on also after a refusal
    {87,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  msg::AfterLogin, -1, -1},
    {87,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "失败",                        false, msg::AfterLogin, -1, -1},
    {103, 0,      0,        true,  14, 320, 1, Line::Answer,      "『期初持仓查询』返回成功！",    true,  msg::AfterLogin, -1, -1},
    {103, 1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『期初持仓查询』失败：",        false, msg::AfterLogin, -1, -1},
    {119, 1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "查跨品种保证金优惠表失败！",    false, msg::AfterLogin, -1, -1},
    {121, 710043, 0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       false, msg::AfterLogin, 340021, 38},
    {121, 0,      0,        true,  26, 38,  0, Line::Answer,      nullptr,                       true,  kNoMsg, 340021, 38},
    // keep-alive refused
    {3,   1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "系统登录！",                    false, kNoMsg, -1, -1},
    // fund password check
    {5,   0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  msg::FundPassChecked, -1, -1},
    {5,   1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『资金密码校验』失败：",        false, kNoMsg, -1, -1},
    // a middle piece of a list: queued, no text yet
    {11,  0,      0,        false, 31, 4632, 0, Line::Answer,     nullptr,                       true,  kNoMsg, -1, -1},
    // contract margins: accepted only
    {83,  1001,   0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       false, kNoMsg, 330851, 368},
    {83,  0,      0,        true,  30, 368, 0, Line::Answer,      nullptr,                       true,  kNoMsg, 330851, 368},
    // exercise: both lines
    {27,  1001,   0,        true,  kNoKind, 0, 2, Line::EntrustHint, "【期权行权操作】返回失败！",  false, kNoMsg, -1, -1},
    // forward-only and no-op slots
    {46,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 338209, 8},
    {120, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 719000, 5260},
    {4,   0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 0, 0},
    {99,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 0, 0},
    // pushes
    {159, 0,      0,        true,  2,  808, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    {160, 0,      0,        true,  3,  552, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    {172, 0,      0,        true,  34, 4128, 0, Line::Answer,     nullptr,                       true,  kNoMsg, -1, -1},
    {178, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 33111, 49},
    {161, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 0, 0},
};
// clang-format on

}  // namespace

class CallbackTable : public ::testing::Test {
protected:
    CallbackTable() {
        queue = std::make_unique<CRefreshThd>(log.handler());
        CTraderMode::Options o;
        o.factory = [](const QByteArray&, int) -> IKestrinTraderApi* { return nullptr; };
        session = std::make_unique<CTraderMode>(ports.ports(), &store, queue.get(), o);
    }

    // Calls the slot with a zero record of its size (none when it takes none).
    void call(int slot, int error, int requestId, bool isLast, const char* counterText = "") {
        const TraderFunctionInfo* fn = findTraderFunctionBySlot(slot);
        ASSERT_NE(fn, nullptr) << slot;
        QByteArray record(int(fn->recordSize), '\0');
        TRspInfo info{};
        info.ErrorID = error;
        setField(info.ErrorMsg, QString::fromUtf8(counterText));  // GBK on the wire
        const void* rec = fn->recordSize ? record.constData() : nullptr;
        ASSERT_EQ(dispatchTraderCallback(*session, *fn, rec, fn->recordSize, &info, requestId, isLast), 0) << slot;
        settle();
    }

    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    ItemLog log;
    std::unique_ptr<CRefreshThd> queue;
    std::unique_ptr<CTraderMode> session;
};

TEST_F(CallbackTable, EachRowQueuesShowsPostsAndForwardsAsListed) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << "slot " << row.slot << " error " << row.error << " request " << row.requestId
                                          << " last " << row.isLast);
        ports.clear();
        log.items.clear();
        call(row.slot, row.error, row.requestId, row.isLast);

        if (row.kind == kNoKind) {
            EXPECT_TRUE(log.items.empty());
        } else {
            ASSERT_EQ(log.items.size(), 1u);
            EXPECT_EQ(log.items[0].kind, row.kind);
            EXPECT_EQ(log.items[0].record.size(), row.copied);
            EXPECT_EQ(log.items[0].isLast, row.isLast);
        }

        const auto lines = ports.lines();
        EXPECT_EQ(int(lines.size()), row.lineCount);
        if (row.text) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].line, row.line);
            EXPECT_TRUE(lines[0].text.contains(QString::fromUtf8(row.text))) << lines[0].text.toStdString();
            EXPECT_EQ(lines[0].ok, row.ok);
        }

        const auto messages = ports.messages();
        if (row.message == kNoMsg) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].message, row.message);
        }

        const auto forwards = ports.forwards();
        if (row.forwardId == 0) {
            EXPECT_TRUE(forwards.empty());
        } else {
            const TraderFunctionInfo* fn = findTraderFunctionBySlot(row.slot);
            ASSERT_EQ(forwards.size(), 1u);
            EXPECT_EQ(forwards[0].functionId, row.forwardId < 0 ? fn->pluginFunctionId : row.forwardId);
            const int size = row.forwardSize < 0 ? int(fn->pluginRecordSize) : row.forwardSize;
            EXPECT_EQ(forwards[0].record.size(), fn->recordSize || size == 0 ? size : 0);
            EXPECT_EQ(forwards[0].requestId, row.requestId);
            EXPECT_EQ(forwards[0].isLast, row.isLast);
            EXPECT_EQ(forwards[0].info.ErrorID, row.error);
        }
    }
}

// Every slot: no-op slots do nothing at all, every other slot reaches the
// plug-in host exactly once, whatever its own handling did.
TEST_F(CallbackTable, EverySlotWithBehaviourIsForwardedOnce) {
    for (const TraderFunctionInfo& fn : traderFunctions()) {
        SCOPED_TRACE(fn.callbackName);
        for (int error : {0, 1001}) {
            ports.clear();
            call(fn.slot, error, 0, true);
            const auto forwards = ports.forwards();
            if (slotBehaviour(fn.slot) == SlotBehaviour::None) {
                EXPECT_TRUE(forwards.empty());
                EXPECT_TRUE(ports.lines().empty());
            } else {
                ASSERT_EQ(forwards.size(), 1u);
                EXPECT_EQ(forwards[0].functionId, fn.pluginFunctionId);
            }
        }
    }
}

TEST_F(CallbackTable, RefusedOrderTextFollowsTheCounterVersion) {
    // Before any login the counter version is unknown (not "2.0"): the
    // counter's own text, or the error number when it is empty.
    call(92, 330007, 0, true, "资金不足");
    auto lines = ports.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].text.endsWith(QStringLiteral("委托指令发送失败:资金不足"))) << lines[0].text.toStdString();
    EXPECT_EQ(lines[1].line, Line::MiniEntrust);
    EXPECT_EQ(lines[1].text, QStringLiteral("委托指令发送失败!资金不足"));
    EXPECT_EQ(ports.sounds(), std::vector<QString>{QStringLiteral("sound:57")});

    ports.clear();
    call(92, 330007, 0, true, "");
    lines = ports.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].text.endsWith(QStringLiteral(":330007"))) << lines[0].text.toStdString();
    // Hint lines carry the time stamp.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d{3} ->")).match(lines[0].text).hasMatch());
}

TEST_F(CallbackTable, UnifiedAuthenticationRefusalEndsTheProgram) {
    call(121, 700001, 0, true, "bad");
    const auto prompts = ports.prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("系统提示|统一认证失败,系统将自动退出!\n错误提示:")));
    EXPECT_TRUE(ports.terminated());
    EXPECT_EQ(ports.countMessages(msg::AfterLogin), 0);
}

TEST_F(CallbackTable, ExchangeClockOffsetsAreNormalisedAcrossMidnight) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(84);
    struct Case {
        const char* exchange;
        int exchTime;   // HHMMSSmmm
        int correction;
        bool stored;
    };
    // The local clock of the test is whatever it is; the offset written must
    // always be the exchange time minus the local time, within half a day.
    const Case cases[] = {{"F1", 235959900, 0, true}, {"F3", 1000, 50, true}, {"F9", 120000000, 0, false}};
    for (const Case& c : cases) {
        ports.clear();
        CExchangetimeField r{};
        setField(r.ExchType, QString::fromLatin1(c.exchange));
        r.ExchTime = c.exchTime;
        r.Correction = c.correction;
        TRspInfo info{};
        const QTime before = QTime::currentTime();
        dispatchTraderCallback(*session, *fn, &r, sizeof r, &info, 0, true);
        const auto offsets = ports.offsets();
        if (!c.stored) {
            EXPECT_TRUE(offsets.empty());
            continue;
        }
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_EQ(offsets[0].first, QString::fromLatin1(c.exchange));
        EXPECT_LE(std::abs(offsets[0].second), 43'200'000);
        const int h = c.exchTime / 10000000, m = (c.exchTime / 100000) % 100, s = (c.exchTime / 1000) % 100;
        const qint64 exchMs = ((h * 60 + m) * 60 + s) * 1000 + c.exchTime % 1000 + c.correction;
        qint64 expect = (exchMs - before.msecsSinceStartOfDay()) % 86'400'000;
        if (expect > 43'200'000) expect -= 86'400'000;
        if (expect < -43'200'000) expect += 86'400'000;
        EXPECT_NEAR(double(offsets[0].second), double(expect), 2000.0);
    }
}

TEST_F(CallbackTable, CombinationListEndSetsComboLoaded) {
    EXPECT_FALSE(session->ComboLoaded());
    call(41, 0, 0, false);
    EXPECT_FALSE(session->ComboLoaded());
    call(41, 0, 0, true);
    EXPECT_TRUE(session->ComboLoaded());
}

}  // namespace pravex::session::test

namespace pravex::session::test {

// A refused login: the login window (or the main window on a re-login) is
// told; a re-login refused for the credentials stops the automatic retries.
TEST_F(CallbackTable, RefusedLoginsAndTheReconnectTimer) {
    struct Case {
        bool loginWindowOpen;
        int error;
        int reconnects;
        int reloginFailed;
    };
    const Case cases[] = {
        {true, 112011, 1, 0},   // first login, wrong password: the login window handles it
        {false, 112011, 0, 1},  // re-login, wrong password: stop and tell the user
        {false, 200557, 0, 1},  // re-login, account locked
        {false, 330999, 1, 0},  // re-login, another refusal: keep trying
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window " << c.loginWindowOpen << " error " << c.error);
        ports.clear();
        ports.loginWindowOpen = c.loginWindowOpen;
        call(19, c.error, 0, true, "密码错误");
        EXPECT_EQ(ports.countHostCalls(QStringLiteral("reconnect")), c.reconnects);
        EXPECT_EQ(ports.countMessages(msg::ReloginFailed), c.reloginFailed);
        const auto messages = ports.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].message, msg::LoginResult);
        EXPECT_EQ(messages[0].target, Window::LoginTarget);
        EXPECT_EQ(messages[0].lParam, -1);
        EXPECT_EQ(session->Info().LastLoginError, QStringLiteral("密码错误"));
        ASSERT_EQ(ports.lines().size(), 1u);
        EXPECT_FALSE(ports.lines()[0].ok);
    }
}

TEST_F(CallbackTable, AcceptedLoginKeepsTheSessionFieldsAndAWeakPasswordGoesToTheLoginWindow) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(19);
    CClientLoginRspField r{};
    r.TradeDate = 20260105;
    r.SessionNo = 77;
    setField(r.FundAccount, QStringLiteral("10001"));
    setField(r.LoginAccount, QStringLiteral("10001"));
    setField(r.ClientName, QStringLiteral("客户甲"));
    setField(r.Rights, QStringLiteral("78R-"));
    setField(r.CounterVersion, QStringLiteral("2.0"));
    r.LoginKind = '2';
    TRspInfo ok{};
    dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, 0, true);
    settle();
    const TradeSessionInfo info = session->Info();
    EXPECT_EQ(info.ClientName, QStringLiteral("客户甲"));
    EXPECT_EQ(info.SessionNo, QStringLiteral("77"));
    EXPECT_TRUE(info.IsCounter20());
    EXPECT_TRUE(info.HasRight(QLatin1Char('-')));
    EXPECT_EQ(store.FundAccount(), QStringLiteral("10001"));
    ASSERT_EQ(ports.messages().size(), 1u);
    EXPECT_EQ(ports.messages()[0].message, msg::WeakPassword);
    EXPECT_EQ(ports.messages()[0].target, Window::Login);

    // A later login keeps the first trade date (the keep-alive moves it).
    ports.clear();
    r.TradeDate = 20260106;
    r.LoginKind = '0';
    dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, 0, true);
    settle();
    EXPECT_EQ(session->Info().TradeDate, 20260105);
    ASSERT_EQ(ports.messages().size(), 1u);
    EXPECT_EQ(ports.messages()[0].message, msg::LoginResult);
    EXPECT_EQ(ports.messages()[0].lParam, 0);
    EXPECT_EQ(ports.countHostCalls(QStringLiteral("stopsite")), 1);
}

}  // namespace pravex::session::test

namespace pravex::session::test {

TEST_F(CallbackTable, OptionExpiryWarningOnceForAnOptionWithinThreeDays) {
    const TraderFunctionInfo* login = findTraderFunctionBySlot(19);
    CClientLoginRspField r{};
    r.TradeDate = 20260105;
    setField(r.FundAccount, QStringLiteral("10001"));
    TRspInfo ok{};
    dispatchTraderCallback(*session, *login, &r, sizeof r, &ok, 0, true);

    data::TContractRecord c{};
    setField(c.ExchType, QStringLiteral("F2"));
    setField(c.ContractCode, QStringLiteral("m2601-C-3000"));
    c.ProductKind = '2';
    c.LastTradeDate = 20260108;  // three days after the trading day
    ASSERT_TRUE(store.AddFutuContract(c));
    data::THoldRecord h{};
    setField(h.ExchType, QStringLiteral("F2"));
    setField(h.ContractCode, QStringLiteral("m2601-C-3000"));
    h.EntrustBS = '1';
    h.ProductKind = '2';
    h.TotalHold = 2;
    ASSERT_GE(store.AddHoldInfo(h), 0);

    session->CheckOptionExpiry(true);
    EXPECT_TRUE(ports.prompts().empty()) << "not while the message window is busy";
    session->CheckOptionExpiry(false);
    ASSERT_EQ(ports.prompts().size(), 1u);
    EXPECT_EQ(ports.prompts()[0], QStringLiteral("提示|存在三天内到期的期权持仓，存在被行权风险！"));
    session->CheckOptionExpiry(false);
    EXPECT_EQ(ports.prompts().size(), 1u) << "once per process";
}

}  // namespace pravex::session::test
