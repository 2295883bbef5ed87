#pragma once
// When each plug-in is loaded, into which panels, with which first commands,
// and what is logged when it cannot be: a pure function of the login's
// rights, the counter version, the language, the files present and what is
// already active, so every combination is tested without a library.
#include <QString>
#include <vector>

namespace pravex::plugin {

enum class PluginKind {
    Condition,           // local condition orders
    StpServer,           // server condition and stop-loss orders
    ConditionLossProfit, // server condition orders with stop-loss/take-profit
    BatchOrder,
    TradeCard,
    CommTrade,           // generic order entry ("通用委托"), on demand
    CombineTrade,        // proxy order entry ("代理委托"), on demand
    UnionAccess,         // unified-account access, in the login sequence
};

// The library name (file name without the platform's suffix).
const char* libraryName(PluginKind kind);

// The host panels a plug-in builds its forms in.
enum class Panel { None, Condition, ServerCon, LoseGet, BatchOrder, TradeCard, Entrust, Center };

struct FormSpec {
    Panel panel;
    int formKind;
    bool operator==(const FormSpec&) const = default;
};

struct LoadFacts {
    QString rights;               // the login answer's rights characters
    bool counter20 = false;       // counter version "2.0"
    bool english = false;         // the English interface
    bool filePresent = false;     // the library file lies in the plug-in folder
    bool conditionActive = false; // the local condition plug-in is active
    bool alreadyActive = false;   // this plug-in is active already
    bool connected = true;        // the trading session is connected
    bool unionNeeded = false;     // a unified-authentication record asks for the plug-in
};

struct LogLine {
    QString text;
    int level = 0;
    bool operator==(const LogLine&) const = default;
};

struct LoadRule {
    bool load = false;                // try LoadDll
    std::vector<FormSpec> forms;      // FuncLoadForm calls after loading
    std::vector<int> commands;        // first commands, in order, once the forms are built
    LogLine whenMissing;              // logged instead of loading (file missing), empty: none
    LogLine whenFailed;               // logged when LoadDll gives nothing
    bool operator==(const LoadRule&) const = default;
};

LoadRule loadRule(PluginKind kind, const LoadFacts& facts);

// The after-login plug-ins in the order they are set up.
const std::vector<PluginKind>& afterLoginPlugins();

// True when a unified-authentication record asks for the plug-in: "1" at
// offset 17 and "2" at offset 18.
bool unionAccessNeeded(const std::vector<QByteArray>& unifiedAuthRecords);

// The text logged when the unified-access component cannot be loaded.
QString unionAccessFailedText();

}  // namespace pravex::plugin
