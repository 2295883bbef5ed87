#pragma once
// The narrow interfaces through which the sessions and the refresh handlers
// reach windows, grids, sounds, prompts and the plug-in host. The session
// code never sees a widget: the main window (or a test) implements these.
//
// Threads: every port is called on the GUI thread, except IWindowMessages
// (posting is safe from any thread) and IPluginForward (the plug-in host
// copies the record before returning).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/MessageNumbers.h"
#include "vendor/KestrinCommon.h"

namespace pravex {
struct COrderinsertRspField;
struct CQhEntrustPushField;
struct CQhRealPushField;
}  // namespace pravex

namespace pravex::session {

// Private message numbers the sessions post.
namespace msg {
inline constexpr int kUser = messages::WM_USER;
inline constexpr int LoginResult = messages::WM_LOGIN_RESULT;
inline constexpr int AfterLogin = messages::WM_AFTER_LOGIN;
inline constexpr int FundPassChecked = messages::WM_FUND_PASS_CHECKED;
inline constexpr int ReloginFailed = messages::WM_RELOGIN_FAILED;
inline constexpr int FrontReconnected = messages::WM_FRONT_RECONNECTED;
inline constexpr int WeakPassword = messages::WM_WEAK_PASSWORD;
inline constexpr int TradeDisconnected = messages::WM_TRADE_DISCONNECTED;
}  // namespace msg

// Windows a message can go to.
enum class Window { Main, Login, LoginTarget, Password };

// The two output lines of the main window (and the mini order window's).
enum class Line { Answer, EntrustHint, MiniEntrust };

class IOutputLines {
public:
    virtual ~IOutputLines() = default;
    // `text` is final (translated; hint lines carry their time stamp). ok:
    // green, else red. The order hint line is mirrored to the order log
    // (level 5 accepted, 6 refused) by the implementation.
    virtual void ShowLine(Line line, const QString& text, bool ok) = 0;
    // The message panel's event line (order and trade pushes).
    virtual void EventLine(const QString& text, bool error) = 0;
};

class IWindowMessages {
public:
    virtual ~IWindowMessages() = default;
    // Queues the message (with the message marker) to the window; any thread.
    virtual void Post(Window target, int message, std::intptr_t lParam) = 0;
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayEntrustSound(char status) = 0;  // order-status sound
    virtual void PlaySound(int soundId) = 0;         // numbered sound (57: refused order)
};

enum class PromptIcon { Information, Warning, Error };

class IPrompt {
public:
    virtual ~IPrompt() = default;
    virtual void MessageBox(const QString& text, const QString& caption, PromptIcon icon) = 0;
    // The program must end (unified authentication refused).
    virtual void Terminate() = 0;
};

// One answer or push handed to the plug-in host.
struct PluginPacket {
    std::int32_t functionId = 0;
    QByteArray record;       // exactly `size` bytes (zero-padded), empty for size 0
    bool isLast = true;
    int requestId = 0;
    TRspInfo info{};
    bool push = false;       // a push as it arrived (no answer to any request)
    // An order (48) or trade (66) report of a proxy client's connection, which
    // goes to the plug-ins as it arrives (33101); 0 for every other packet.
    std::uint8_t pushKind = 0;
};

class IPluginForward {
public:
    virtual ~IPluginForward() = default;
    virtual void Forward(const PluginPacket& packet) = 0;
    // False when no plug-in would take anything: the hot paths (a packet per
    // quote) skip building what nobody reads. Any thread.
    virtual bool AnyPluginActive() const { return true; }
};

// Library names and numbers of the hand-offs from the refresh handlers.
namespace plugin {
inline constexpr char kCondition[] = "c_condition";     // local condition orders
inline constexpr char kBatchOrder[] = "c_batchorder";   // batch orders
inline constexpr char kCommTrade[] = "c_commtrade";     // generic order entry
inline constexpr int kOrderEventCommand = 10;           // an order event for the condition orders
inline constexpr int kBatchOrdersLoaded = 4011;         // the batch-order answer is complete
inline constexpr int kOrderReport = 2, kTradeReport = 3, kInsertAnswer = 4;  // order event kinds
inline constexpr int kQuotePush = 33102;                // a quote after the store took it
inline constexpr int kOrderTradePush = 33101;           // order and trade reports after the store took them
inline constexpr int kOrderPushKind = 48, kTradePushKind = 66;
}  // namespace plugin

// What the refresh handlers hand to the plug-in host, on the GUI thread,
// after the store took the record. The host copies what it keeps; a plug-in
// that is not loaded or not active gets nothing.
class IPluginHandOff {
public:
    virtual ~IPluginHandOff() = default;
    // A command to one plug-in by library name; `eventKind` and `record` are
    // the command's data (0 and empty when it has none).
    virtual void SendCommand(const char* library, int command, int eventKind, const QByteArray& record) = 0;
    // A push to one plug-in by library name, or to every active one (null).
    virtual void Push(const char* library, int pushId, int pushKind, const QByteArray& record) = 0;
    // As IPluginForward::AnyPluginActive.
    virtual bool AnyPluginActive() const { return true; }
};

// Grids and windows that the refresh handlers update.
enum class Grid {
    Orders, Trades, Positions, Funds, FundJour, HisOrders, HisTrades, HisTransfer, ExerciseFlow,
    OptionHolds, Transfer, CombHolds, CombOrders, Margin, Fee, ContractBoards, OptOffsetSet,
    OptOffsetSerial, FundAppoint, Swap, EmergencyHolds, SystemMessages, Statement, Quotes,
    CombQuotes, BankList, MarginModel,
};

// Notifications to windows that are not grids; `data` is the record when one applies.
enum class WindowEvent {
    QuoteUpdated,          // kind 0: contract code in data
    CombQuoteUpdated,      // kind 1
    OrderRow,              // an order changed: entrust number in data (4 bytes)
    TradeRow,              // a trade was added
    MaxVolume,             // kind 18: the order panel's maximum volume
    MonitorKey,            // kind 19
    ProxyClientAdded,      // kind 25
    PasswordWindowClose,   // kind 29
    FutuBankInfo,          // kind 40
    CheckCodeAnswer,       // kind 47
    ClosingOrderPrefill,   // kind 3: a new trade for the order panel
    BankPageRefresh,       // bank transfer answered
    PasswordResult,        // password change: data "1" ok, else the error text
    IdentityInfo,          // identity information answer
    LoginNotice,           // login-action notice text
    StatementCheck,        // the statement must be queried for confirmation
    OptionHedgeRefresh,
    CombinationPageRefresh,
    LoginLogParts,         // login-log answer: the three ";"-separated parts
    SystemMessageStep,     // one step of the system-message preparation done
    MarginDetail,          // kinds 49–54: data = kind byte, last flag byte, the record
    StatementConfirmed,    // the counter accepted the statement confirmation
    FundRecord,            // kind 20: a fund answer of any currency, before the grid refresh
    BankTransferAnswered,  // a transfer answer: data = "<request number> <error number>"
    MessagePushed,         // kind 34: the pushed message record
    BankTransferRefused,   // a refused transfer: data = the translated error text (UTF-8)
    UnifiedAuthLoaded,     // kind 26: the unified-authentication answer's last record is in the store
    ProxyClientList,       // kind 38: a whole proxy-client list is in the store
};

class IGridView {
public:
    virtual ~IGridView() = default;
    virtual void RefreshGrid(Grid grid) = 0;
    virtual void Notify(WindowEvent event, const QByteArray& data) = 0;
};

// The order follow-up engine (cancel-and-reprice, reverse, fast close ...):
// fed on the GUI thread, after the store has taken the record, with the own
// account's accepted insert answers, order pushes, new trade pushes (a
// re-sent push is not passed on) and the end of each complete order query.
class IOrderFlow {
public:
    virtual ~IOrderFlow() = default;
    virtual void InsertAnswered(const COrderinsertRspField& answer) = 0;
    virtual void OrderPushed(const CQhEntrustPushField& push) = 0;
    virtual void TradePushed(const CQhRealPushField& push) = 0;
    // The store holds the order table of a complete order query.
    virtual void OrderQueryComplete() = 0;
};

// What the sessions need from the main window and the site component. The
// queries (Is…, Active…, …Checked, ExchangeMillisOfDay) and SetExchangeOffset
// may be called from any thread; the others run on the GUI thread.
class ISessionHost {
public:
    virtual ~ISessionHost() = default;
    virtual bool IsLoginWindowOpen() const = 0;
    virtual bool IsPasswordWindowOpen() const = 0;
    virtual void EnableReconnectTimer() = 0;
    virtual void SetLinkPicture(bool trading, bool connected) = 0;
    virtual void DisConnectSite() = 0;            // close the site-list connection
    virtual void StopSiteAttempts() = 0;          // login accepted: no further attempts
    virtual void ResetMdReconnectCounter() = 0;
    virtual void SetExchangeOffset(const QString& exchange, std::int32_t offsetMs) = 0;
    virtual std::int32_t ExchangeMillisOfDay(const QString& exchange) const = 0;
    // A new trading day: the store has dropped the day's data; keep the date
    // (CurrentTradeDate of Client.ini).
    virtual void NewTradeDate(int tradeDate) = 0;
    // The active trading page (0 orders, 1 order query, 2 trades, 3, 4 positions ...).
    virtual int ActiveTradePage() const = 0;
    virtual bool ShowHoldChecked() const = 0;     // "显示持仓" on the first page
    virtual bool HoldByHedgeChecked() const = 0;  // "区分投机套保"
    // A complete proxy-client list arrived (232-byte records; none: the agent
    // has no clients). GUI thread.
    virtual void ProxyClientsArrived(const std::vector<QByteArray>& records) {}
};

// The set of ports handed to a session; a null port is skipped.
struct SessionPorts {
    IOutputLines* lines = nullptr;
    IWindowMessages* messages = nullptr;
    ISoundPlayer* sounds = nullptr;
    IPrompt* prompt = nullptr;
    IPluginForward* plugins = nullptr;
    IGridView* grids = nullptr;
    ISessionHost* host = nullptr;
    IOrderFlow* orders = nullptr;
    IPluginHandOff* handOff = nullptr;
};

}  // namespace pravex::session
