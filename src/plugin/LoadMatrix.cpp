/*
 * Expresses plug-in loading as data. loadRule switches on the plug-in kind, tests the LoadFacts
 * and returns a LoadRule: the forms to build, the first commands, and the log lines for a missing
 * file or a failed load. A default LoadRule, with load false and everything empty, means the
 * plug-in is skipped without logging.
 */
#include "plugin/LoadMatrix.h"

#include <QByteArray>

namespace pravex::plugin {

namespace {
const QString kConditionFailed = QStringLiteral("加载条件单组件失败,请检查安装程序是否完整!");
const QString kServerFailed = QStringLiteral("加载服务器条件单组件失败,请检查安装程序是否完整!");
const QString kBatchMissing = QStringLiteral("加载批量下单组件失败,请检查安装程序是否完整!");
const QString kBatchFailed = QStringLiteral("加载批量下单组件失败！");
const QString kTradeCardMissing = QStringLiteral("加载交易卡组件失败,请检查安装程序是否完整!");
const QString kTradeCardFailed = QStringLiteral("加载交易卡组件失败！");
const QString kCommTradeMissing = QStringLiteral("加载通用委托插件失败！");
const QString kCombineTradeMissing = QStringLiteral("加载代理委托插件失败！");
const QString kUnionFailed = QStringLiteral("加载统一认证组件失败,请检查安装程序是否完整!");

// A right is a single character found anywhere in the string, so order and repetition do not
// matter.
bool has(const LoadFacts& f, char right) { return f.rights.contains(QLatin1Char(right)); }
}  // namespace

const char* libraryName(PluginKind kind) {
    switch (kind) {
    case PluginKind::Condition: return "c_condition";
    case PluginKind::StpServer: return "c_stpServer";
    case PluginKind::ConditionLossProfit: return "c_ConditionLossProfit";
    case PluginKind::BatchOrder: return "c_batchorder";
    case PluginKind::TradeCard: return "c_tradecard";
    case PluginKind::CommTrade: return "c_commtrade";
    case PluginKind::CombineTrade: return "c_combinetrade";
    case PluginKind::UnionAccess: return "c_unionaccess";
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return "";
}

const std::vector<PluginKind>& afterLoginPlugins() {
    // Built once on the first call and returned by reference; Condition comes before StpServer,
    // whose rule reads conditionActive.
    static const std::vector<PluginKind> order{PluginKind::Condition, PluginKind::StpServer,
                                               PluginKind::ConditionLossProfit, PluginKind::BatchOrder,
                                               PluginKind::TradeCard};
    return order;
}

LoadRule loadRule(PluginKind kind, const LoadFacts& f) {
    LoadRule r;
    // Commands 4 and 5 hand over the quick-code lists right after the forms.
    const std::vector<int> quickLists{4, 5};
    // Puts commands 4 and 5 in front of the tail, so with({8}) gives {4, 5, 8}.
    auto with = [&](std::vector<int> tail) {
        std::vector<int> all = quickLists;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    switch (kind) {
    case PluginKind::Condition:
        // Condition needs right '3' and no right '2'. StpServer needs neither right.
        // ConditionLossProfit needs right '2'. For one set of rights, at most one of the three
        // loads.
        if (!has(f, '3') || has(f, '2')) return r;
        r = {true, {{Panel::Condition, 0}}, with({8}), {}, {kConditionFailed, 3}};
        return r;
    case PluginKind::StpServer:
        // Also requires counter version 2.0, right '4' and a non-English interface, and stands
        // down while the local condition plug-in is active.
        if (f.english || !f.counter20 || f.conditionActive || has(f, '3') || has(f, '2') || !has(f, '4')) return r;
        r = {true, {{Panel::ServerCon, 0}, {Panel::LoseGet, 2}}, with({4008}), {}, {kServerFailed, 3}};
        return r;
    case PluginKind::ConditionLossProfit:
        if (!has(f, '2') || f.alreadyActive || f.english) return r;
        r = {true, {{Panel::ServerCon, 0}, {Panel::LoseGet, 2}}, with({4008, 4000}), {}, {kServerFailed, 3}};
        return r;
    case PluginKind::BatchOrder:
        if (!has(f, '6')) return r;
        // A missing file is only logged, through whenMissing. There is no failure line, because
        // LoadDll is not tried.
        if (!f.filePresent) return {false, {}, {}, {kBatchMissing, 1}, {}};
        r = {true, {{Panel::BatchOrder, 0}}, with({14}), {}, {kBatchFailed, 1}};
        return r;
    case PluginKind::TradeCard:
        if (f.english) return r;
        if (!f.filePresent) return {false, {}, {}, {kTradeCardMissing, 3}, {}};
        // TradeCard's only first command is 16; the quick-code lists are not sent to it.
        r = {true, {{Panel::TradeCard, 0}}, {16}, {}, {kTradeCardFailed, 3}};
        return r;
    case PluginKind::CommTrade:
        if (f.alreadyActive) return r;
        if (!f.filePresent) return {false, {}, {}, {kCommTradeMissing, 3}, {}};
        // While disconnected, command 4006 follows the quick-code lists; while connected, only 4
        // and 5 are sent. The missing-file and failed-load cases log the same text.
        r = {true, {{Panel::Entrust, 0}}, f.connected ? quickLists : with({4006}), {}, {kCommTradeMissing, 3}};
        return r;
    case PluginKind::CombineTrade:
        if (f.alreadyActive || !f.connected) return r;
        if (!f.filePresent) return {false, {}, {}, {kCombineTradeMissing, 3}, {}};
        r = {true, {{Panel::Center, 0}}, quickLists, {}, {kCombineTradeMissing, 3}};
        return r;
    case PluginKind::UnionAccess:
        if (!f.unionNeeded) return r;
        // One form with Panel::None and no first commands.
        r = {true, {{Panel::None, 0}}, {}, {}, {kUnionFailed, 3}};
        return r;
    }
    return r;
}

QString unionAccessFailedText() { return kUnionFailed; }

bool unionAccessNeeded(const std::vector<QByteArray>& records) {
    for (const QByteArray& r : records)
        if (r.size() > 18 && r[17] == '1' && r[18] == '2') return true;
    return false;
}

}  // namespace pravex::plugin
