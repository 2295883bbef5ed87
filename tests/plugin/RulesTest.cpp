// The host's rules as tables: the plug-in folder, the push mapping, the
// request numbers and routes, and the load matrix.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "plugin/LoadMatrix.h"
#include "plugin/PluginLibrary.h"
#include "plugin/PluginRoutes.h"
#include "plugin/PushMapping.h"
#include "support/TempHome.h"

using namespace pravex::plugin;

// A name resolves only when name.so lies directly in the folder. Paths, subfolders, a given
// extension, an empty name, a control character and a link leading outside are all refused.
TEST(PluginFolder, OnlyPlainNamesInsideTheFolderResolve) {
    pravex::test::TempHome home;
    home.write("plugins/c_condition.so", "x");
    home.write("outside.so", "x");
    home.write("plugins/sub/c_batchorder.so", "x");
    // The link sits inside the folder, but its target does not. Its row expecting false shows that
    // the link target is checked, not just where the name lies.
    QFile::link(home.file("outside.so"), home.file("plugins/c_link.so"));
    const QString folder = home.file("plugins");
    struct Row {
        const char* name;
        bool resolves;
    } rows[] = {
        {"c_condition", true},   {"c_missing", false},        {"../outside", false},
        {"sub/c_batchorder", false}, {"c_condition.so", false}, {"/etc/passwd", false},
        {"", false},             {"c_link", false},           {"c_condition\n", false},
        {"a_name_of_more_than_thirty_two_chars", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(resolveInFolder(folder, QString::fromUtf8(r.name)).has_value(), r.resolves) << r.name;
    // The result is built on the folder's canonical path, so links in the home path are resolved
    // too.
    EXPECT_EQ(*resolveInFolder(folder, "c_condition"), QDir(folder).canonicalPath() + "/c_condition.so");
    // With no folder set, nothing resolves, even a name that exists elsewhere.
    EXPECT_FALSE(resolveInFolder(QString(), "c_condition").has_value());
}

// Mapping fails for a file that is not a library, and the reason is written to why. A relative
// path is refused as well, but its reason is not checked here.
TEST(PluginFolder, ALibraryThatCannotBeMappedIsRefused) {
    pravex::test::TempHome home;
    home.write("plugins/c_condition.so", "not a library");
    QString why;
    EXPECT_EQ(PluginLibrary::open(home.file("plugins/c_condition.so"), &why), nullptr);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(PluginLibrary::open("relative/c_condition.so", &why), nullptr);
}

// Order and trade reports share push 33101 and differ only in kind, 48 against 66. Raw depth and
// quotes use kind 0.
TEST(PushMapping, EverySourceHasItsIdAndKind) {
    const struct {
        PushSource source;
        PushTarget target;
    } rows[] = {
        {PushSource::RawDepth, {33100, 0}},    {PushSource::Quote, {33102, 0}},
        {PushSource::OrderReport, {33101, 48}}, {PushSource::TradeReport, {33101, 66}},
        {PushSource::Push33111, {33111, 49}},  {PushSource::Push33125, {33125, 7}},
        {PushSource::Push33124, {33124, 8}},
    };
    for (const auto& r : rows) EXPECT_EQ(pushFor(r.source), r.target) << r.target.pushId;
}

// Only the listed raw-depth and numbered pushes map straight from a callback function id. Ordinary
// answers such as 339964 and 338202 map to none.
TEST(PushMapping, CallbackPushesByFunctionId) {
    const struct {
        int functionId;
        std::optional<PushSource> source;
    } rows[] = {
        {33100, PushSource::RawDepth}, {33111, PushSource::Push33111}, {33125, PushSource::Push33125},
        {33124, PushSource::Push33124}, {33101, std::nullopt},         // order and trade after the store
        {339964, std::nullopt},        {338202, std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(callbackPushSource(r.functionId), r.source) << r.functionId;
}

TEST(PluginRoutes, NumbersCountDownAndRoutesGoWithTheirLibrary) {
    PluginRoutes routes;
    // Request numbers start at -1000000 and decrease by one per call.
    const int first = routes.NextRequest();
    const int second = routes.NextRequest();
    EXPECT_EQ(first, -1000000);
    EXPECT_EQ(second, -1000001);
    routes.Add("c_condition", first);
    routes.Add("c_batchorder", second);
    EXPECT_EQ(routes.Find(second), QString("c_batchorder"));
    // RemoveLibrary drops every route of that library. After it, the batch route is gone while the
    // condition route remains until removed on its own.
    routes.RemoveLibrary("c_batchorder");
    EXPECT_FALSE(routes.Find(second).has_value());
    routes.Remove(first);
    EXPECT_EQ(routes.Count(), 0u);
    EXPECT_EQ(routes.NextRequest(), -1000002);  // a used number never comes back
}

namespace {
// Defaults are a new counter, Chinese, and the library file present. Rows override only what they
// test.
LoadFacts facts(const char* rights, bool counter20 = true, bool english = false, bool file = true) {
    LoadFacts f;
    f.rights = QString::fromLatin1(rights);
    f.counter20 = counter20;
    f.english = english;
    f.filePresent = file;
    return f;
}
using F = FormSpec;
// Both server plug-ins build the same two forms: ServerCon with form kind 0 and LoseGet with kind
// 2.
const std::vector<FormSpec> kServerForms{{Panel::ServerCon, 0}, {Panel::LoseGet, 2}};
}  // namespace

TEST(LoadMatrix, RightsVersionLanguageAndFiles) {
    // Rights "4" would allow the stop server, but an active local condition plug-in blocks it.
    LoadFacts conditionActive = facts("4");
    conditionActive.conditionActive = true;
    LoadFacts lossProfitActive = facts("2");
    lossProfitActive.alreadyActive = true;
    // Rights are empty because the generic and proxy entries need none; only connected differs.
    LoadFacts commOffline = facts("");
    commOffline.connected = false;
    LoadFacts union_ = facts("");
    union_.unionNeeded = true;
    // The shared load-failure texts of the local condition plug-in and of both server plug-ins,
    // each paired with level 3 below.
    const QString conditionFail = "加载条件单组件失败,请检查安装程序是否完整!";
    const QString serverFail = "加载服务器条件单组件失败,请检查安装程序是否完整!";
    const struct Row {
        const char* what;
        PluginKind kind;
        LoadFacts facts;
        // An empty rule means nothing loads and no message is given. Rows that expect that outcome
        // write only {}.
        LoadRule rule;
    } rows[] = {
        {"condition with 3", PluginKind::Condition, facts("3"), {true, {F{Panel::Condition, 0}}, {4, 5, 8}, {}, {conditionFail, 3}}},
        {"condition with 3 and 2", PluginKind::Condition, facts("32"), {}},
        {"condition without 3", PluginKind::Condition, facts("46"), {}},
        {"stop server with 4", PluginKind::StpServer, facts("4"), {true, kServerForms, {4, 5, 4008}, {}, {serverFail, 3}}},
        {"stop server on an old counter", PluginKind::StpServer, facts("4", false), {}},
        {"stop server in English", PluginKind::StpServer, facts("4", true, true), {}},
        {"stop server with 3", PluginKind::StpServer, facts("43"), {}},
        {"stop server with 2", PluginKind::StpServer, facts("42"), {}},
        {"stop server beside local conditions", PluginKind::StpServer, conditionActive, {}},
        {"stop server without 4", PluginKind::StpServer, facts("6"), {}},
        {"loss-profit with 2", PluginKind::ConditionLossProfit, facts("2", false), {true, kServerForms, {4, 5, 4008, 4000}, {}, {serverFail, 3}}},
        {"loss-profit in English", PluginKind::ConditionLossProfit, facts("2", true, true), {}},
        {"loss-profit already active", PluginKind::ConditionLossProfit, lossProfitActive, {}},
        {"batch with 6", PluginKind::BatchOrder, facts("6"), {true, {F{Panel::BatchOrder, 0}}, {4, 5, 14}, {}, {"加载批量下单组件失败！", 1}}},
        {"batch file missing", PluginKind::BatchOrder, facts("6", true, false, false), {false, {}, {}, {"加载批量下单组件失败,请检查安装程序是否完整!", 1}, {}}},
        {"batch without 6", PluginKind::BatchOrder, facts("3"), {}},
        {"trade card", PluginKind::TradeCard, facts(""), {true, {F{Panel::TradeCard, 0}}, {16}, {}, {"加载交易卡组件失败！", 3}}},
        {"trade card in English", PluginKind::TradeCard, facts("", true, true), {}},
        {"trade card file missing", PluginKind::TradeCard, facts("", true, false, false), {false, {}, {}, {"加载交易卡组件失败,请检查安装程序是否完整!", 3}, {}}},
        {"generic entry", PluginKind::CommTrade, facts(""), {true, {F{Panel::Entrust, 0}}, {4, 5}, {}, {"加载通用委托插件失败！", 3}}},
        {"generic entry offline", PluginKind::CommTrade, commOffline, {true, {F{Panel::Entrust, 0}}, {4, 5, 4006}, {}, {"加载通用委托插件失败！", 3}}},
        {"generic entry missing", PluginKind::CommTrade, facts("", true, false, false), {false, {}, {}, {"加载通用委托插件失败！", 3}, {}}},
        {"proxy entry", PluginKind::CombineTrade, facts(""), {true, {F{Panel::Center, 0}}, {4, 5}, {}, {"加载代理委托插件失败！", 3}}},
        {"proxy entry offline", PluginKind::CombineTrade, commOffline, {}},
        {"proxy entry missing", PluginKind::CombineTrade, facts("", true, false, false), {false, {}, {}, {"加载代理委托插件失败！", 3}, {}}},
        {"union access asked for", PluginKind::UnionAccess, union_, {true, {F{Panel::None, 0}}, {}, {}, {"加载统一认证组件失败,请检查安装程序是否完整!", 3}}},
        {"union access not asked for", PluginKind::UnionAccess, facts(""), {}},
    };
    // Fields are compared one by one, so a failure names both the row and the part of the rule
    // that differs.
    for (const Row& r : rows) {
        const LoadRule got = loadRule(r.kind, r.facts);
        EXPECT_EQ(got.load, r.rule.load) << r.what;
        EXPECT_EQ(got.forms, r.rule.forms) << r.what;
        EXPECT_EQ(got.commands, r.rule.commands) << r.what;
        EXPECT_EQ(got.whenMissing, r.rule.whenMissing) << r.what;
        EXPECT_EQ(got.whenFailed, r.rule.whenFailed) << r.what;
    }
}

TEST(LoadMatrix, UnionAccessIsAskedForByOneRecord) {
    // Records are 40 bytes of '0'. Only a record with '1' at byte 17 and '2' at byte 18 asks for
    // union access.
    QByteArray plain(40, '0');
    QByteArray asks = plain;
    asks[17] = '1';
    asks[18] = '2';
    QByteArray half = plain;
    half[17] = '1';
    // An empty list asks for nothing.
    EXPECT_FALSE(unionAccessNeeded({}));
    // A record with only byte 17 set does not ask. Neither does a short record of 10 bytes, even
    // though it is all '1'.
    EXPECT_FALSE(unionAccessNeeded({plain, half, QByteArray(10, '1')}));
    // One asking record among plain ones is enough.
    EXPECT_TRUE(unionAccessNeeded({plain, asks}));
}
