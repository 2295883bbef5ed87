// The plug-in host against the probe plug-in, loaded through the real loader.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <thread>

#include "ProbeHost.h"

using namespace pravex;
using namespace pravex::plugin;
using pravex::test::ProbeHost;

namespace {

LoadFacts rights(const char* r) {
    LoadFacts f;
    f.rights = QString::fromLatin1(r);
    f.counter20 = true;
    return f;
}

session::PluginPacket answer(int functionId, int requestId, bool last, const QByteArray& record = {}, int error = 0) {
    session::PluginPacket p;
    p.functionId = functionId;
    p.requestId = requestId;
    p.isLast = last;
    p.record = record;
    p.info.ErrorID = error;
    return p;
}

std::vector<int> kinds(const std::vector<ProbeEvent>& events) {
    std::vector<int> out;
    for (const ProbeEvent& e : events) out.push_back(e.kind == PROBE_PROCESS ? e.message : -e.kind);
    return out;
}

}  // namespace

TEST(PluginHost, LoadsInitialisesBuildsTheFormAndSendsTheFirstCommands) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    EXPECT_TRUE(t.host->IsDllActivate("c_condition"));
    const auto probe = t.probe("c_condition");
    ASSERT_TRUE(probe->mapped());
    // init, the three shared objects, the form, then commands 4, 5 (the
    // quick-code lists: they reach the plug-in) and 8.
    EXPECT_EQ(kinds(probe->events()), (std::vector<int>{-PROBE_INIT, 9, 11, 0, -PROBE_LOAD_FORM, 4, 5, 8}));
    const auto lists = probe->messages(4);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].hasData);
    EXPECT_EQ(lists[0].length, 4);
}

// The quote path builds a plug-in packet per quote only while this says a
// plug-in would take it.
TEST(PluginHost, AnyPluginActiveFollowsLoadingUnloadingAndShutdown) {
    ProbeHost t;
    t.install("c_condition");
    t.install("c_batchorder");
    EXPECT_FALSE(t.host->AnyPluginActive());
    ASSERT_TRUE(t.host->LoadDll(QStringLiteral("c_batchorder")));
    EXPECT_FALSE(t.host->AnyPluginActive()) << "loaded, not yet active";
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    EXPECT_TRUE(t.host->AnyPluginActive());
    t.host->UnLoadDll(QStringLiteral("c_condition"));
    EXPECT_FALSE(t.host->AnyPluginActive());
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    EXPECT_TRUE(t.host->AnyPluginActive());
    t.host->Shutdown();
    EXPECT_FALSE(t.host->AnyPluginActive());
}

TEST(PluginHost, ALibraryLackingAnExportIsRefusedLoggedAndNeverCalled) {
    ProbeHost t;
    t.install("c_condition", "probe_noversion");
    EXPECT_FALSE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    EXPECT_EQ(t.host->GetDllObjIndex("c_condition"), -1);
    EXPECT_TRUE(t.logged("missing export FuncGetVersion"));
    EXPECT_TRUE(t.logged("加载条件单组件失败"));
    EXPECT_TRUE(t.journal().isEmpty());  // not even FuncInit ran
}

TEST(PluginHost, RequestsGoOutNumberedAndAnswersComeBackByNumber) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    const auto probe = t.probe("c_condition");
    const char order[] = "order record";
    const int first = probe->send(PRAVEX_REQ_TRADER, 338202, order, sizeof order);
    const int second = probe->send(PRAVEX_REQ_TRADER, 338301, nullptr, 0);
    EXPECT_EQ(first, -1000000);
    EXPECT_EQ(second, -1000001);
    ASSERT_EQ(t.services.sent.size(), 2u);
    EXPECT_EQ(t.services.sent[0].requestId, first);
    EXPECT_EQ(t.services.sent[0].functionId, 338202);
    EXPECT_EQ(t.services.sent[0].data, QByteArray(order, sizeof order));
    EXPECT_EQ(t.host->RouteCount(), 2u);

    // The second request's answer has two records; the first one is refused.
    t.host->Forward(answer(338301, second, false, "first"));
    t.host->Forward(answer(338202, first, true, "insert", 17));
    t.host->Forward(answer(338301, second, true, "second"));
    t.host->DrainAnswers();
    const auto got = probe->messages(PRAVEX_MSG_ANSWER);
    ASSERT_EQ(got.size(), 3u);
    const struct {
        int requestId, functionId, last, errorId;
        const char* data;
    } expected[] = {{second, 338301, 0, 0, "first"}, {first, 338202, 1, 17, "insert"}, {second, 338301, 1, 0, "second"}};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].pushId, expected[i].requestId) << i;
        EXPECT_EQ(got[i].functionId, expected[i].functionId) << i;
        EXPECT_EQ(got[i].last, expected[i].last) << i;
        EXPECT_EQ(got[i].errorId, expected[i].errorId) << i;
        EXPECT_STREQ(got[i].data, expected[i].data) << i;
    }
    EXPECT_EQ(t.host->RouteCount(), 0u);  // each route went with its last record
}

TEST(PluginHost, RequestsThatExpectNoAnswerOrAreNotSentLeaveNoRoute) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    const auto probe = t.probe("c_condition");
    // Flag 1: no route; its answer is logged as unrouted and not delivered.
    const int noRoute = probe->send(PRAVEX_REQ_TRADER, 338300, nullptr, 0, nullptr, 1);
    EXPECT_EQ(t.host->RouteCount(), 0u);
    t.host->Forward(answer(338300, noRoute, true));
    // The session refuses (not logged in): the route goes at once.
    t.services.sendResult = -1000;
    EXPECT_EQ(probe->send(PRAVEX_REQ_TRADER, 338202, nullptr, 0), -1000);
    // A condition-channel function: the channel does not exist, nothing is sent.
    t.services.sendResult = 0;
    EXPECT_LT(probe->send(PRAVEX_REQ_TRADER, 338550, nullptr, 0), 0);
    // Another account with no logged-in proxy-client connection.
    EXPECT_EQ(probe->send(PRAVEX_REQ_TRADER, 338202, nullptr, 0, "20002"), -1000);
    // The own account goes on the main session.
    EXPECT_LE(probe->send(PRAVEX_REQ_TRADER, 338202, nullptr, 0, "10001"), -1000000);
    t.host->DrainAnswers();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.host->RouteCount(), 1u);  // only the own-account request waits
    EXPECT_TRUE(probe->messages(PRAVEX_MSG_ANSWER).empty());
    EXPECT_TRUE(t.logged("nRequestID = [" + std::to_string(noRoute) + "]未关联上Dll请求编号..."));
    ASSERT_EQ(t.services.sent.size(), 4u);
    EXPECT_EQ(t.services.sent[2].account, "20002");
    EXPECT_EQ(t.services.sent[3].account, "");
    EXPECT_EQ(t.services.lines, (std::vector<QString>{"red 20002用户尚未登录!"}));
}

// The condition server's functions go to its channel, never to the main
// session; while the channel is not logged in a request is refused at once,
// with a log line, and leaves no route.
TEST(PluginHost, ConditionFunctionsGoToTheirChannelOrAreRefusedWithALogLine) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    const auto probe = t.probe("c_condition");
    t.services.conditionResult = -1000;
    EXPECT_LT(probe->send(PRAVEX_REQ_TRADER, 338551, "x", 1), 0);
    EXPECT_TRUE(t.logged("nFuncID = [338551]指令中台未登录,条件单请求未发送: c_condition"));
    EXPECT_EQ(t.host->RouteCount(), 0u);
    t.services.conditionResult = 0;
    const int id = probe->send(PRAVEX_REQ_TRADER, 338551, "y", 1);
    EXPECT_LE(id, -1000000);
    ASSERT_EQ(t.services.conditionSent.size(), 2u);
    EXPECT_EQ(t.services.conditionSent[1].requestId, id);
    EXPECT_EQ(t.services.conditionSent[1].data, QByteArray("y"));
    EXPECT_TRUE(t.services.sent.empty());
    t.host->Forward(answer(338551, id, true, "answer"));
    t.host->DrainAnswers();
    const auto got = probe->messages(PRAVEX_MSG_ANSWER);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].pushId, id);
    EXPECT_STREQ(got[0].data, "answer");
    EXPECT_EQ(t.host->RouteCount(), 0u);
}

TEST(PluginHost, OwnFundsAndPositionsAnswersReachThePluginsBeforeTheTradeCard) {
    ProbeHost t;
    for (const char* name : {"c_condition", "c_tradecard", "c_batchorder"}) t.install(name);
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("36")));
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::TradeCard, rights("36")));
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::BatchOrder, rights("36")));
    t.host->Forward(answer(338300, 0, false, "funds"));
    t.host->Forward(answer(338303, -1500, true, "positions"));  // the after-login query's number
    t.host->Forward(answer(338301, 0, true, "orders"));        // the terminal's own: no plug-in
    t.host->Forward(answer(338301, -1500, true, "orders"));
    t.host->DrainAnswers();
    const auto condition = t.probe("c_condition")->messages(PRAVEX_MSG_ANSWER);
    ASSERT_EQ(condition.size(), 2u);
    EXPECT_EQ(condition[0].functionId, 338300);
    EXPECT_EQ(condition[0].last, 1);
    EXPECT_EQ(condition[1].functionId, 338303);
    EXPECT_TRUE(t.probe("c_tradecard")->messages(PRAVEX_MSG_ANSWER).empty());
    EXPECT_TRUE(t.probe("c_batchorder")->messages(PRAVEX_MSG_ANSWER).empty());
    EXPECT_FALSE(t.logged("未关联上Dll请求编号"));  // the terminal's own answers are no plug-in's
}

TEST(PluginHost, PushesReachEveryActivePluginWithTheirIdAndKind) {
    ProbeHost t;
    t.install("c_condition");
    t.install("c_batchorder");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("6")) == false);
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::BatchOrder, rights("6")));
    ASSERT_TRUE(t.host->LoadDll("c_condition"));  // loaded, never active
    session::PluginPacket push = answer(33111, 0, true, "p33111");
    push.push = true;
    t.host->Forward(push);
    push.functionId = 33101;  // order and trade reports come after the store
    t.host->Forward(push);
    t.host->Push(nullptr, 33101, 48, "order");
    t.host->Push(nullptr, 33101, 66, "trade");
    // A proxy client's trade report, which the store never takes, comes as it arrives.
    push.pushKind = 66;
    push.record = "proxy trade";
    t.host->Forward(push);
    t.host->Push("c_condition", 33102, 0, "quote");  // to one plug-in only
    const auto got = t.probe("c_batchorder")->messages(PRAVEX_MSG_ANSWER);
    const struct {
        int pushId, pushKind;
        const char* data;
    } expected[] = {{33111, 49, "p33111"}, {33101, 48, "order"}, {33101, 66, "trade"}, {33101, 66, "proxy trade"}};
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].functionId, PRAVEX_PUSH_FUNCTION) << i;
        EXPECT_EQ(got[i].pushId, expected[i].pushId) << i;
        EXPECT_EQ(got[i].pushKind, expected[i].pushKind) << i;
        EXPECT_STREQ(got[i].data, expected[i].data) << i;
    }
    EXPECT_TRUE(t.probe("c_condition")->messages(PRAVEX_MSG_ANSWER).empty());
}

TEST(PluginHost, CommandsReachActivePluginsAndNameTheMissingOnes) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    t.host->SendCommand("c_condition", 10, 2, "order report");
    t.host->processExeRequest(nullptr, 0, "c_batchorder", 4011);
    const auto events = t.probe("c_condition")->messages(10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].functionId, 2);
    EXPECT_STREQ(events[0].data, "order report");
    EXPECT_TRUE(t.logged("szDllName = [c_batchorder未关联上Dll..."));
    // The refresh handlers' hand-offs to a plug-in that is not loaded are dropped without a line.
    t.log.lines.clear();
    t.host->SendCommand("c_batchorder", 4011, 0, {});
    EXPECT_TRUE(t.log.lines.empty());
}

TEST(PluginHost, APluginMayRequestFromInsideAMessageAndFromItsOwnThread) {
    ProbeHost t;
    t.install("c_condition");
    // Re-entry: on command 8 the probe sends a trader request at once.
    ProbeScriptRow row{};
    row.onMessage = 8;
    row.sendMessage = PRAVEX_REQ_TRADER;
    row.functionId = 338300;
    // The script is kept by the probe file mapped by the host.
    ASSERT_TRUE(t.host->LoadDll("c_condition"));
    t.probe("c_condition")->script(row);
    t.host->UnLoadDll("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    ASSERT_EQ(t.services.sent.size(), 1u);
    EXPECT_EQ(t.services.sent[0].functionId, 338300);

    // A status line asked for from another thread is shown on the GUI thread.
    const auto probe = t.probe("c_condition");
    std::thread worker([&] { probe->send(PRAVEX_REQ_STATUS_RED, 0, "止损单已触发", 0); });
    worker.join();
    EXPECT_TRUE(t.services.lines.empty());  // queued, not run on the plug-in's thread
    QCoreApplication::processEvents();
    ASSERT_EQ(t.services.lines.size(), 1u);
    EXPECT_EQ(t.services.lines[0], "red 止损单已触发");
    EXPECT_EQ(t.services.lineThreads[0], QThread::currentThread());
}

TEST(PluginHost, UnknownRequestsAreLoggedAndKnownOnesReachTheWindow) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    const auto probe = t.probe("c_condition");
    EXPECT_EQ(probe->send(7777, 0, nullptr, 0), -1);
    EXPECT_TRUE(t.logged("nMsgID = [7777未能识别的消息类型..."));
    probe->send(3001, 0, "cu2601,rb2601", 0);
    probe->send(3000, 0, nullptr, 0);  // ignored
    EXPECT_EQ(t.services.lines, (std::vector<QString>{"request 3001 0 cu2601,rb2601"}));
}

// Some requests carry their number in record A itself (3018 stay-on-top,
// 3025 a status character) or behind it (4013 a 32-bit value); 1002 in record B.
TEST(PluginHost, RequestValuesAreTakenFromWhereEachRequestPutsThem) {
    ProbeHost t;
    t.install("c_condition");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("3")));
    const auto probe = t.probe("c_condition");
    const std::int32_t kept = 7;
    probe->send(3018, 0, reinterpret_cast<const void*>(std::intptr_t(1)), 0);
    probe->send(3025, 0, reinterpret_cast<const void*>(std::intptr_t('5')), 0);
    probe->send(4013, 0, &kept, 0);
    probe->send(1002, 0, "cu2601|F3||1|1|1|71230", '1');
    EXPECT_EQ(t.services.values, (std::vector<std::int64_t>{1, '5', 7, '1'}));
    EXPECT_EQ(t.services.lines.back(), QStringLiteral("request 1002 0 cu2601|F3||1|1|1|71230"));
}

TEST(PluginHost, ShutdownStopsDeliveryThenDestroysInLoadOrder) {
    ProbeHost t;
    for (const char* name : {"c_condition", "c_batchorder"}) t.install(name);
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::Condition, rights("36")));
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::BatchOrder, rights("36")));
    const auto probe = t.probe("c_condition");
    const int request = probe->send(PRAVEX_REQ_TRADER, 338202, nullptr, 0);
    t.host->Shutdown();
    t.host->Forward(answer(338202, request, true));  // after shutdown: never delivered
    EXPECT_EQ(probe->send(PRAVEX_REQ_TRADER, 338202, nullptr, 0), -1);
    EXPECT_EQ(t.journal(), (QStringList{"c_condition init", "c_batchorder init", "c_condition destroy",
                                        "c_batchorder destroy"}));
    const auto events = probe->events();
    EXPECT_EQ(events.back().kind, PROBE_DESTROY);
    EXPECT_FALSE(t.host->IsDllActivate("c_condition"));
}

TEST(PluginHost, UnloadingDropsTheRoutesAndTheOrderEntryPluginsExcludeEachOther) {
    ProbeHost t;
    t.install("c_commtrade");
    t.install("c_combinetrade");
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::CombineTrade, rights("")));
    t.probe("c_combinetrade")->send(PRAVEX_REQ_TRADER, 338202, nullptr, 0);
    EXPECT_EQ(t.host->RouteCount(), 1u);
    EXPECT_TRUE(t.host->UnLoadTradeModules());  // the proxy one was loaded
    EXPECT_EQ(t.host->RouteCount(), 0u);
    ASSERT_TRUE(t.host->LoadPlugin(PluginKind::CommTrade, rights("")));
    EXPECT_FALSE(t.host->UnLoadTradeModules());
    EXPECT_TRUE(t.host->LoadedNames().empty());
    EXPECT_EQ(t.journal(), (QStringList{"c_combinetrade init", "c_combinetrade destroy", "c_commtrade init",
                                        "c_commtrade destroy"}));
}

TEST(PluginHost, UnionAccessEitherTakesOverTheLoginOrLetsItGoOn) {
    QByteArray asks(40, '0');
    asks[17] = '1';
    asks[18] = '2';
    {
        ProbeHost t;  // no record asks for it
        EXPECT_FALSE(t.host->LoadUnionAccessDll({QByteArray(40, '0')}, {}));
    }
    {
        ProbeHost t;  // the file is missing: logged, the login goes on
        EXPECT_FALSE(t.host->LoadUnionAccessDll({asks}, {}));
        EXPECT_TRUE(t.logged("加载统一认证组件失败"));
    }
    {
        ProbeHost t;  // loaded: the plug-in ends the step with request 5001
        t.install("c_unionaccess");
        ASSERT_TRUE(t.host->LoadDll("c_unionaccess"));
        ProbeScriptRow row{};
        row.onMessage = PROBE_ON_LOAD_FORM;
        row.sendMessage = PRAVEX_REQ_UNION_DONE;
        t.probe("c_unionaccess")->script(row);
        t.host->UnLoadDll("c_unionaccess");
        EXPECT_TRUE(t.host->LoadUnionAccessDll({asks}, {}));
        EXPECT_EQ(t.services.unionDone, 1);
    }
}
