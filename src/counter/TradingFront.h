#pragma once
// The trading front: serves the trader client library over the framed
// transport. One session per connection; every request but the login and
// the password change needs a logged-in session, and the account of a
// logged-in session always comes from the session.
#include "counter/CounterEngine.h"
#include "counter/FaultPlan.h"
#include "counter/MessageBoard.h"
#include "counter/Outbox.h"
#include "counter/ProxyBook.h"
#include "counter/ScriptedAnswers.h"
#include "net/FrameServer.h"

#include <QHash>
#include <atomic>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include "net/ServiceWire.h"

#include <optional>
#include <unordered_map>

namespace pravex::counter {

// A deliberate disconnect is announced with net::encodeDisconnectNotice before closing.
using net::kDisconnectNoticeFunction;

struct TradingFrontSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    QString counterVersion = QStringLiteral("2.0");
    QString notice;  // login notice text
    QString monitorCompanyId = QStringLiteral("0001");  // broker number at the monitoring centre
    int historyPageRows = 100;  // rows per history answer when the request names none
    QHash<QString, LoginNotes> notes;  // by fund account
    QHash<QString, ProxyAgentBook> proxies;  // the agents' proxy clients, by agent account
};

class TradingFront : public net::ServerHandler {
public:
    TradingFront(CounterEngine& engine, FaultPlan& faults);
    ~TradingFront() override;

    bool start(const TradingFrontSettings& settings, std::string& error);
    void stop();
    std::uint16_t port() const { return server_.port(); }

    // Runs `produce` (an engine change) and pushes its events, serialised
    // with the answers and pushes of the requests.
    void publishFrom(const std::function<Events()>& produce);
    void publish(const Events& events);
    // Called after the pushes of events that hold trades, with the traded
    // contracts, so their quotes go out with the trades' volume and price.
    void setTradedHook(std::function<void(const QStringList& codes)> hook) { tradedHook_ = std::move(hook); }
    // Sends every session of the account the disconnect notice and closes
    // it; empty account = every session. Returns how many were dropped.
    int drop(const QString& account, int reason, const QString& text);
    int sessionCount(const QString& account = QString()) const;  // logged-in sessions
    // Ends the answer holds of the fault plan and sends what they kept, in
    // order; returns how many.
    int releaseHeldAnswers();
    // The messages the front answers and confirms; set before start().
    void setMessageBoard(MessageBoard* board) { messages_ = board; }
    // Pushes a posted message to the sessions of its account (every session
    // when it is for every account).
    void pushMessage(const CounterMessage& m);
    int connectionCount() const;
    // The answers of the functions without a rule of their own (tests script them).
    ScriptedAnswers& scripted() { return scripted_; }
    // The agents' proxy groups and clients.
    ProxyBook& proxies() { return proxies_; }

    void onAccepted(net::ConnectionId id, const std::string& peer) override;
    void onFrame(net::ConnectionId id, net::Frame& frame) override;
    // Commits the group of the requests just handled, then lets their
    // answers and pushes go.
    void onFramesRead() override;
    void onClosed(net::ConnectionId id, const std::string& reason) override;

private:
    void failStop();  // flowMu_ held
    static net::AnswerInfo internalError();

    struct Session {
        QString account;
        int sessionNo = 0;
        bool loggedIn = false;
        QString peer;
    };
    using Handler = void (TradingFront::*)(net::ConnectionId, const net::Frame&, const Session&);

    void dispatch(net::ConnectionId id, const net::Frame& f);
    std::optional<Session> session(net::ConnectionId id) const;

    // Answers
    void answer(net::ConnectionId id, const net::Frame& req, const void* rec, std::size_t size, int error,
                const QString& text, bool last);
    template <class T>
    void answerOne(net::ConnectionId id, const net::Frame& req, const T& rec) {
        answer(id, req, &rec, sizeof rec, 0, QString(), true);
    }
    // One answer per row, the last marked; an empty list is one answer without a record.
    template <class T>
    void answerRows(net::ConnectionId id, const net::Frame& req, const QVector<T>& rows) {
        if (rows.isEmpty()) {
            answerEmpty(id, req);
            return;
        }
        for (int i = 0; i < rows.size(); ++i)
            answer(id, req, &rows[i], sizeof(T), 0, QString(), i + 1 == rows.size());
    }
    void answerEmpty(net::ConnectionId id, const net::Frame& req, int error = 0, const QString& text = QString());
    void pushTo(const QString& account, const net::Frame& frame);
    void sendPush(net::ConnectionId id, const net::Frame& frame);
    void publishLocked(const Events& events);

    // Requests
    void onLogin(net::ConnectionId, const net::Frame&, const Session&);
    void onLogout(net::ConnectionId, const net::Frame&, const Session&);
    void onSysLogin(net::ConnectionId, const net::Frame&, const Session&);
    void onOrderInsert(net::ConnectionId, const net::Frame&, const Session&);
    void onArgOrderInsert(net::ConnectionId, const net::Frame&, const Session&);
    void onOrderAction(net::ConnectionId, const net::Frame&, const Session&);
    void onMaxOrderVolume(net::ConnectionId, const net::Frame&, const Session&);
    void onOrderQry(net::ConnectionId, const net::Frame&, const Session&);
    void onFundJournalQry(net::ConnectionId, const net::Frame&, const Session&);
    void onTradeQry(net::ConnectionId, const net::Frame&, const Session&);
    void onPositionQry(net::ConnectionId, const net::Frame&, const Session&);
    void onPositionDetailQry(net::ConnectionId, const net::Frame&, const Session&);
    void onFundsQry(net::ConnectionId, const net::Frame&, const Session&);
    void onExchangeTimeQry(net::ConnectionId, const net::Frame&, const Session&);
    void onTradingCodeQry(net::ConnectionId, const net::Frame&, const Session&);
    void onContractQry(net::ConnectionId, const net::Frame&, const Session&);
    void onMarginRateQry(net::ConnectionId, const net::Frame&, const Session&);
    void onCommissionRateQry(net::ConnectionId, const net::Frame&, const Session&);
    void onLoginAction(net::ConnectionId, const net::Frame&, const Session&);
    void onLoginLog(net::ConnectionId, const net::Frame&, const Session&);
    void onComboQry(net::ConnectionId, const net::Frame&, const Session&);
    void onComboQuoteQry(net::ConnectionId, const net::Frame&, const Session&);
    void onComboLegQry(net::ConnectionId, const net::Frame&, const Session&);
    void onTradeDateQry(net::ConnectionId, const net::Frame&, const Session&);
    void onSnapshotQry(net::ConnectionId, const net::Frame&, const Session&);
    void onStatementQry(net::ConnectionId, const net::Frame&, const Session&);
    void onStatementConfirm(net::ConnectionId, const net::Frame&, const Session&);
    void onMonitorKeyQry(net::ConnectionId, const net::Frame&, const Session&);
    void onEmptyAnswer(net::ConnectionId, const net::Frame&, const Session&);
    // History and messages (TradingFrontHistory.cpp)
    void onHistoryOrderQry(net::ConnectionId, const net::Frame&, const Session&);
    void onHistoryTradeQry(net::ConnectionId, const net::Frame&, const Session&);
    void onMessageQry(net::ConnectionId, const net::Frame&, const Session&);
    void onMessageRead(net::ConnectionId, const net::Frame&, const Session&);
    // A page of the account's past records of the request's dates.
    template <class R, class In>
    void answerHistory(net::ConnectionId id, const net::Frame& f, const QString& account,
                       QVector<In> (CounterEngine::*records)(const QString&, int, int) const,
                       R (*build)(const In&, const QString&));
    // Bank-futures transfers (TradingFrontBank.cpp).
    void addBankHandlers();
    void onBankTransfer(net::ConnectionId, const net::Frame&, const Session&);
    void onBankBalanceQry(net::ConnectionId, const net::Frame&, const Session&);
    void onBankTransferQry(net::ConnectionId, const net::Frame&, const Session&);
    void onBankTransferHistoryQry(net::ConnectionId, const net::Frame&, const Session&);
    void onClientBankAccountQry(net::ConnectionId, const net::Frame&, const Session&);
    void onFundPasswordCheck(net::ConnectionId, const net::Frame&, const Session&);
    void onOptionFundTransfer(net::ConnectionId, const net::Frame&, const Session&);
    void onOptionFundQry(net::ConnectionId, const net::Frame&, const Session&);
    // Exercise, quote requests, hedge settings and combinations (TradingFrontOptions.cpp).
    void addOptionHandlers();
    void pushChanged(const QString& account, int functionId);
    void onExecInsert(net::ConnectionId, const net::Frame&, const Session&);
    void onExecCancel(net::ConnectionId, const net::Frame&, const Session&);
    void onExpiringQry(net::ConnectionId, const net::Frame&, const Session&);
    void onExecFlowQry(net::ConnectionId, const net::Frame&, const Session&);
    void onQuoteRequest(net::ConnectionId, const net::Frame&, const Session&);
    void onHedgeSet(net::ConnectionId, const net::Frame&, const Session&);
    void onHedgeCancel(net::ConnectionId, const net::Frame&, const Session&);
    void onHedgeResultQry(net::ConnectionId, const net::Frame&, const Session&);
    void onHedgeFlowQry(net::ConnectionId, const net::Frame&, const Session&);
    void onCombAction(net::ConnectionId, const net::Frame&, const Session&);
    void onCombHoldQry(net::ConnectionId, const net::Frame&, const Session&);
    void onCombOrderQry(net::ConnectionId, const net::Frame&, const Session&);
    void onEmergencyHoldQry(net::ConnectionId, const net::Frame&, const Session&);
    // Passwords and the authorization code (TradingFrontPasswords.cpp).
    void addPasswordHandlers();
    static bool allowedBeforeLogin(int functionId);
    void onPasswordChange(net::ConnectionId, const net::Frame&, const Session&);
    void onAuthorizationCode(net::ConnectionId, const net::Frame&, const Session&);
    void onUnifiedAuth(net::ConnectionId, const net::Frame&, const Session&);
    // Proxy clients of an agent (TradingFrontProxy.cpp).
    void addProxyHandlers();
    // True when the session's account may keep proxy clients; otherwise the refusal is answered.
    bool agentOrRefuse(net::ConnectionId, const net::Frame&, const Session&);
    void onProxyClientQry(net::ConnectionId, const net::Frame&, const Session&);
    void onProxyGroupChange(net::ConnectionId, const net::Frame&, const Session&);
    void onProxyClientChange(net::ConnectionId, const net::Frame&, const Session&);
    void onProxyClientCheck(net::ConnectionId, const net::Frame&, const Session&);

    CounterEngine& engine_;
    FaultPlan& faults_;
    ScriptedAnswers scripted_;
    ProxyBook proxies_;
    TradingFrontSettings settings_;
    net::FrameServer server_;
    std::unique_ptr<Outbox> outbox_;
    QHash<int, Handler> handlers_;

    mutable std::mutex sessionsMu_;
    std::unordered_map<net::ConnectionId, Session> sessions_;
    int nextSessionNo_ = 1;
    std::atomic<int> monitorKeyNo_{0};
    MessageBoard* messages_ = nullptr;

    std::function<void(const QStringList&)> tradedHook_;  // set before start()
    std::recursive_mutex flowMu_;  // engine change + its answer + its pushes stay together
    std::optional<std::pair<net::ConnectionId, net::Frame>> heldPush_;
    std::atomic<bool> storeFailed_{false};  // a group commit failed: the front serves nothing more
};

}  // namespace pravex::counter
