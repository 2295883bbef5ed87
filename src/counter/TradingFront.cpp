/*
 * Serves the trading protocol of the simulated counter: request frames arrive through the server,
 * dispatch routes each by function id to a handler in handlers_ or to a scripted answer, and
 * handlers call the engine and answer through the outbox. Each wake-up's requests form one group;
 * onFramesRead commits the engine's changes and then releases the outbox, so answers and pushes
 * leave only after their changes are stored. flowMu_ serialises dispatch, commit and publication,
 * while sessionsMu_ guards the map from connection id to login state. The FaultPlan can refuse,
 * keep, delay, reorder, duplicate or copy output, or fail a commit.
 */
#include "counter/TradingFront.h"

#include "base/Gbk.h"
#include "counter/Errors.h"
#include "counter/PasswordHash.h"
#include "counter/RequestFields.h"
#include "counter/WireRecords.h"
#include "net/BriefSpin.h"
#include "vendor/FunctionIds.h"
#include "vendor/records/KestrinRecords.h"

#include <QDateTime>
#include <QDebug>
#include <QMap>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace pravex::counter {

namespace {

using FID = ::pravex::FunctionId;

// Exchange codes listed one row each by the exchange time and trading code queries.
const QStringList kExchanges = {"F1", "F2", "F3", "F4", "F5", "F6"};

// A rate query names a contract, or a product, or neither (every contract).
bool rateAsked(const Instrument& i, const QString& product, const QString& code) {
    // A contract code, when given, decides alone and the product is ignored; with neither given
    // every instrument matches.
    if (!code.isEmpty())
        return i.code == code;
    return product.isEmpty() || i.product == product;
}

}  // namespace

TradingFront::TradingFront(CounterEngine& engine, FaultPlan& faults)
    : engine_(engine), faults_(faults), server_(this) {
    // Function ids missing from this table fall through in dispatch to the scripted answers, and
    // failing those to an "unsupported" answer.
    handlers_ = {
        {FID::FuncClientLogin, &TradingFront::onLogin},
        {FID::FuncClientLogout, &TradingFront::onLogout},
        {FID::FuncSysLogin, &TradingFront::onSysLogin},
        {FID::FuncOrderinsert, &TradingFront::onOrderInsert},
        {FID::FuncOrderaction, &TradingFront::onOrderAction},
        {FID::FuncArgorderinsert, &TradingFront::onArgOrderInsert},
        {FID::FuncMaxordervolume, &TradingFront::onMaxOrderVolume},
        {FID::FuncOrderQry, &TradingFront::onOrderQry},
        {FID::FuncTradeQry, &TradingFront::onTradeQry},
        {FID::FuncInvestorpositionQry, &TradingFront::onPositionQry},
        {FID::FuncInvestorpositiondetailQry, &TradingFront::onPositionDetailQry},
        {FID::FuncTradingaccountQry, &TradingFront::onFundsQry},
        {FID::FuncExchangetimeQry, &TradingFront::onExchangeTimeQry},
        {FID::FuncTradingcodeQry, &TradingFront::onTradingCodeQry},
        {FID::FuncFutuContractbailQry, &TradingFront::onContractQry},
        {FID::FuncInstrumentmarginrateQry, &TradingFront::onMarginRateQry},
        {FID::FuncInstrumentcommissionrateQry, &TradingFront::onCommissionRateQry},
        {FID::FuncFutuLoginAction, &TradingFront::onLoginAction},
        {FID::FuncFutuLoginLogInsert, &TradingFront::onLoginLog},
        {FID::FuncArginstrumentQry, &TradingFront::onComboQry},
        {FID::FuncArgquoteQry, &TradingFront::onComboQuoteQry},
        {FID::FuncFutuMarginCombinationLegQry, &TradingFront::onComboLegQry},
        {FID::FuncFutuTradeDateQry, &TradingFront::onTradeDateQry},
        {FID::FuncFutuContracthqQry, &TradingFront::onSnapshotQry},
        {FID::FuncSettlementinfoQry, &TradingFront::onStatementQry},
        {FID::FuncSettlementInfoConfirm, &TradingFront::onStatementConfirm},
        {FID::FuncCfmmctradingaccountkeyQry, &TradingFront::onMonitorKeyQry},
        {FID::FuncFundjourQry, &TradingFront::onFundJournalQry},
        // Queries of the after-login chain with nothing to report here.
        {FID::FuncFutuIdentityInfoQry, &TradingFront::onEmptyAnswer},
        {FID::FuncMessageNotificationQry, &TradingFront::onMessageQry},
        {FID::FuncMessageReadStatusConfirm, &TradingFront::onMessageRead},
        {FID::FuncHisorderQry, &TradingFront::onHistoryOrderQry},
        {FID::FuncHistoryTradeQry, &TradingFront::onHistoryTradeQry},
        {FID::FuncFutuInvestorpositioninitQry, &TradingFront::onEmptyAnswer},
        {FID::FuncSysConfigQry, &TradingFront::onEmptyAnswer},
        {FID::FuncMarginPreferenceQuery, &TradingFront::onEmptyAnswer},
        // The condition channel's subscription: the trading front serves as
        // condition server too (its functions are scripted answers).
        {FID::FuncReserved149, &TradingFront::onEmptyAnswer},
    };
    addBankHandlers();
    addPasswordHandlers();
    addOptionHandlers();
    addProxyHandlers();
}

TradingFront::~TradingFront() { stop(); }

bool TradingFront::start(const TradingFrontSettings& settings, std::string& error) {
    settings_ = settings;
    // Proxy entries from the settings are seeded before the server listens, so the first request
    // already finds them.
    for (auto it = settings.proxies.begin(); it != settings.proxies.end(); ++it) proxies_.Seed(it.key(), it.value());
    net::ServerSettings s;
    s.host = settings.host;
    s.port = settings.port;
    s.lookAgain = net::kOrderLinkLookAgain;
    // The outbox exists before the server thread does: the first request can
    // arrive as soon as the server listens.
    outbox_ = std::make_unique<Outbox>(server_);
    // On a failed start the outbox is stopped and dropped, leaving the front as it was before
    // start and ready for another attempt.
    if (server_.start(s, error))
        return true;
    outbox_->stop();
    outbox_.reset();
    return false;
}

void TradingFront::stop() {
    // The outbox stops before the server so that nothing queued is sent while the connections go;
    // the group still open is then committed.
    if (outbox_)
        outbox_->stop();
    server_.stop();
    // A group cut short by the stop is still written; its answers are not sent.
    try {
        engine_.commitGroup();
    } catch (const std::exception& e) {
        qCritical("TradingFront::stop: commit failed: %s", e.what());
    }
}

void TradingFront::onFramesRead() {
    // holding() tells whether dispatch has opened a group since the last release; with nothing
    // held the wake-up made no change to commit.
    std::lock_guard flow(flowMu_);
    if (!outbox_ || !outbox_->holding())
        return;
    try {
        if (faults_.takeCommitFailure()) {
            // The scripted failure throws the group away first and then takes the same path as a
            // real commit failure.
            engine_.abandonGroup();
            throw std::runtime_error("scripted commit failure");
        }
        engine_.commitGroup();
    } catch (const std::exception& e) {
        qCritical("TradingFront::onFramesRead: commit failed, the front stops serving: %s", e.what());
        failStop();
    }
    // Release runs on both paths: after a commit it sends what was held, after failStop it sends
    // the refusals failHeld put in place of the answers.
    outbox_->release();
}

void TradingFront::failStop() {
    // The books in memory now hold changes the database lost, so nothing of
    // this group may be told as done, and nothing after it: the held answers
    // become refusals, the held pushes go, every connection is closed and
    // every later request is refused until the counter restarts from its
    // database.
    storeFailed_ = true;
    outbox_->failHeld(internalError());
    drop(QString(), 0, QStringLiteral("柜台内部错误"));
}

net::AnswerInfo TradingFront::internalError() {
    // Reuses the unsupported error id with the internal-error text, encoded to GBK, for answers
    // refused after a store failure.
    net::AnswerInfo info;
    info.errorId = err::Unsupported;
    info.setMessage(toGbk(QStringLiteral("柜台内部错误")).toStdString());
    return info;
}

void TradingFront::onAccepted(net::ConnectionId id, const std::string& peer) {
    // Every accepted connection gets a session that is not yet logged in; dispatch ignores frames
    // from a connection that has none.
    std::lock_guard g(sessionsMu_);
    Session s;
    s.peer = QString::fromStdString(peer);
    sessions_[id] = s;
}

void TradingFront::onClosed(net::ConnectionId id, const std::string&) {
    std::lock_guard g(sessionsMu_);
    sessions_.erase(id);
}

std::optional<TradingFront::Session> TradingFront::session(net::ConnectionId id) const {
    // Returns a copy, so a handler reads the session without holding sessionsMu_ while it calls
    // the engine.
    std::lock_guard g(sessionsMu_);
    auto it = sessions_.find(id);
    if (it == sessions_.end())
        return std::nullopt;
    return it->second;
}

int TradingFront::sessionCount(const QString& account) const {
    std::lock_guard g(sessionsMu_);
    int n = 0;
    // An empty account counts the logged-in sessions of every account; connections that have not
    // logged in are never counted.
    for (const auto& [id, s] : sessions_)
        if (s.loggedIn && (account.isEmpty() || s.account == account))
            ++n;
    return n;
}

int TradingFront::connectionCount() const {
    std::lock_guard g(sessionsMu_);
    // Counts every open connection, logged in or not.
    return int(sessions_.size());
}

void TradingFront::onFrame(net::ConnectionId id, net::Frame& frame) {
    try {
        // Only request frames are handled; any other kind is dropped without an answer.
        if (frame.kind != net::FrameKind::Request)
            return;
        dispatch(id, frame);
        // A quote request carries the trading password: the received bytes go too.
        if (frame.functionId == std::uint32_t(FID::FuncForquoteinsert) && !frame.record.isEmpty())
            OPENSSL_cleanse(frame.record.data(), std::size_t(frame.record.size()));
    } catch (const std::exception& e) {
        qWarning("TradingFront::onFrame: function %u: %s", frame.functionId, e.what());
        // A handler that throws still gets an answer, so the client's request never waits without
        // one.
        answerEmpty(id, frame, err::Unsupported, QStringLiteral("柜台内部错误"));
    } catch (...) {
        qWarning("TradingFront::onFrame: function %u: unknown exception", frame.functionId);
        answerEmpty(id, frame, err::Unsupported, QStringLiteral("柜台内部错误"));
    }
}

void TradingFront::dispatch(net::ConnectionId id, const net::Frame& f) {
    std::lock_guard flow(flowMu_);
    // The requests of one wake-up form a group: their changes are committed
    // together in onFramesRead, and what they answer and push waits for that
    // commit. The hold comes first, so a push of a change made in the group
    // (by this or another thread) can never leave before the commit.
    outbox_->hold();
    // A frame from an unknown connection returns after the hold, which onFramesRead still
    // releases.
    auto s = session(id);
    if (!s)
        return;
    if (storeFailed_) {
        answerEmpty(id, f, err::Unsupported, QStringLiteral("柜台内部错误"));
        outbox_->closeAfterQueued(id);
        return;
    }
    // The group begins before the scripted refusal and the login check, so even refused requests
    // fall inside the group that onFramesRead commits.
    engine_.beginGroup();
    const int fid = int(f.functionId);
    // A scripted refusal is checked before the login rule, so it also hits requests made before
    // logging in.
    if (int refusal = faults_.takeRefusal(fid)) {
        answerEmpty(id, f, refusal, err::text(refusal));
        return;
    }
    auto it = handlers_.find(fid);
    if (!s->loggedIn && !allowedBeforeLogin(fid)) {
        answerEmpty(id, f, err::NotLoggedIn, err::text(err::NotLoggedIn));
        return;
    }
    if (it == handlers_.end()) {
        // A scripted answer with no records gives one empty answer carrying its error; otherwise
        // each record is sent with the same error and text, and only the last is flagged as the
        // end of the answer.
        if (const std::optional<ScriptedAnswer> scripted = scripted_.Find(fid)) {
            const auto& records = scripted->records;
            if (records.isEmpty()) answerEmpty(id, f, scripted->error, scripted->text);
            for (qsizetype i = 0; i < records.size(); ++i)
                answer(id, f, records[i].constData(), std::size_t(records[i].size()), scripted->error, scripted->text,
                       i + 1 == records.size());
            return;
        }
        answerEmpty(id, f, err::Unsupported, err::text(err::Unsupported));
        return;
    }
    (this->*(*it))(id, f, *s);
}

// --- Output ------------------------------------------------------------------

void TradingFront::answer(net::ConnectionId id, const net::Frame& req, const void* rec, std::size_t size, int error,
                          const QString& text, bool last) {
    net::AnswerInfo info;
    info.errorId = error;
    // An empty text leaves the answer's message unset; any other text is sent in GBK.
    if (!text.isEmpty()) {
        QByteArray gbk = toGbk(text);
        info.setMessage(gbk.constData(), std::size_t(gbk.size()));
    }
    net::Frame f = net::Frame::answerTo(req, rec, size, info, last);
    // A null record clears hasRecord, so an empty answer carries only its error information.
    if (!rec)
        f.hasRecord = false;
    // The fault plan may keep the answer back; releaseHeldAnswers sends it later. Otherwise it
    // goes to the outbox with the plan's delay.
    if (faults_.keepAnswer(id, f))
        return;
    outbox_->send(id, f, faults_.answerDelayMs());
}

int TradingFront::releaseHeldAnswers() {
    // Answers kept by the fault plan go out in the order it returns them; the count is returned to
    // the caller.
    const auto held = faults_.releaseAnswers();
    for (const auto& [id, frame] : held)
        outbox_->send(id, frame);
    return int(held.size());
}

void TradingFront::answerEmpty(net::ConnectionId id, const net::Frame& req, int error, const QString& text) {
    answer(id, req, nullptr, 0, error, text, true);
}

void TradingFront::sendPush(net::ConnectionId id, const net::Frame& frame) {
    // A reordered push waits in heldPush_ until the next push to any connection, which then goes
    // first: pushes A and B leave as B then A. The follower of a reorder is never itself held or
    // duplicated.
    if (heldPush_) {
        outbox_->send(id, frame);
        outbox_->send(heldPush_->first, heldPush_->second);
        heldPush_.reset();
        return;
    }
    if (faults_.takeReorder()) {
        heldPush_ = std::make_pair(id, frame);
        return;
    }
    outbox_->send(id, frame);
    if (faults_.takeDuplicate())
        outbox_->send(id, frame);
}

void TradingFront::pushTo(const QString& account, const net::Frame& frame) {
    std::vector<net::ConnectionId> targets;
    // The fault plan may name a second account whose logged-in sessions get a copy of each push.
    const QString copyTo = faults_.takeCopyTarget(account);
    {
        std::lock_guard g(sessionsMu_);
        // Targets are collected under sessionsMu_ and sent after it is released, so sending never
        // runs with the session lock held.
        for (const auto& [id, s] : sessions_)
            if (s.loggedIn && (s.account == account || (!copyTo.isEmpty() && s.account == copyTo)))
                targets.push_back(id);
    }
    for (auto id : targets)
        sendPush(id, frame);
}

void TradingFront::publish(const Events& events) {
    // For callers outside dispatch; handlers already hold flowMu_ and call publishLocked directly.
    std::lock_guard flow(flowMu_);
    publishLocked(events);
}

void TradingFront::publishFrom(const std::function<Events()>& produce) {
    std::lock_guard flow(flowMu_);
    // produce runs under flowMu_ too, so the events are created and pushed without a request group
    // running in between.
    publishLocked(produce());
}

void TradingFront::publishLocked(const Events& events) {
    // After a store failure nothing more is pushed, matching the refusal of every request.
    if (storeFailed_)
        return;
    // `last` keeps each order's latest state seen in this batch, so a trade push carries the order
    // as the batch left it; an order not in the batch comes from the engine, or an empty Order if
    // the engine has none.
    QHash<int, Order> last;
    QStringList traded;
    for (const auto& e : events) {
        if (const auto* o = std::get_if<Order>(&e)) {
            last.insert(o->orderNo, *o);
            auto rec = wire::orderPush(*o);
            pushTo(o->account, net::Frame::push(FID::FuncQhEntrustPush, &rec, sizeof rec));
        } else if (const auto* t = std::get_if<Trade>(&e)) {
            Order o = last.contains(t->orderNo) ? last.value(t->orderNo) : engine_.order(t->orderNo).value_or(Order{});
            auto rec = wire::tradePush(*t, o);
            pushTo(t->account, net::Frame::push(FID::FuncQhRealPush, &rec, sizeof rec));
            // Each traded code is listed once, in the order first traded, and the hook gets the
            // list once per batch.
            if (!traded.contains(t->code))
                traded << t->code;
        }
    }
    if (!traded.isEmpty() && tradedHook_)
        tradedHook_(traded);
}

int TradingFront::drop(const QString& account, int reason, const QString& text) {
    std::vector<net::ConnectionId> targets;
    {
        std::lock_guard g(sessionsMu_);
        for (const auto& [id, s] : sessions_)
            if (account.isEmpty() || (s.loggedIn && s.account == account))
                targets.push_back(id);
    }
    const QByteArray notice = net::encodeDisconnectNotice(reason, toGbk(text));
    for (auto id : targets) {
        // The notice is queued before the close and the close waits for the queue, so the client
        // can read the reason; the count of targeted connections is returned.
        outbox_->send(id, net::Frame::push(kDisconnectNoticeFunction, notice.constData(), std::size_t(notice.size())));
        outbox_->closeAfterQueued(id);
    }
    return int(targets.size());
}

// --- Login, keep-alive, logout ---------------------------------------------------

void TradingFront::onLogin(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CClientLoginReqField>(f);
    const QString account = getField(req.Account);
    // The password arrives in its encoded form; the counter keeps a salted hash of that form.
    const QString credential = QString::fromLatin1(req.Password, qsizetype(fieldLength(req.Password, sizeof req.Password)));
    LoginResult r = engine_.login(account, credential, s.peer);
    // On a refused login the session stays as it was, logged out, and no session number is used
    // up.
    if (r.error) {
        answerEmpty(id, f, r.error, r.text);
        return;
    }
    int sessionNo;
    {
        std::lock_guard g(sessionsMu_);
        // Session numbers rise across all connections and are assigned only on a successful login;
        // orders carry this number as their session id.
        sessionNo = nextSessionNo_++;
        auto& ss = sessions_[id];
        ss.account = account;
        ss.loggedIn = true;
        ss.sessionNo = sessionNo;
    }
    CClientLoginRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.TradeDate = engine_.tradeDate();
    QTime now = QTime::currentTime();
    // Local wall-clock time packed as hhmmss: 9:05:07 gives 90507.
    rsp.SystemTime = now.hour() * 10000 + now.minute() * 100 + now.second();
    // The login before this one, as the login log kept it.
    if (r.previous.at.isValid()) {
        const QDateTime at = r.previous.at;
        rsp.LastLoginDate = at.date().year() * 10000 + at.date().month() * 100 + at.date().day();
        rsp.LastLoginTime = at.time().hour() * 10000 + at.time().minute() * 100 + at.time().second();
        setField(rsp.LastLoginAddress, r.previous.peer);
    }
    rsp.PasswordRisk = settings_.notes.value(account).passwordRisk;
    rsp.SessionNo = sessionNo;
    setField(rsp.LoginAccount, account);
    setField(rsp.ClientName, r.account.name);
    setField(rsp.FundAccount, account);
    setField(rsp.Rights, r.account.rights);
    setField(rsp.Notice, settings_.notice);
    // '1' asks the terminal to confirm a pending statement before trading.
    rsp.NeedConfirmBill = engine_.statementPending(account) ? '1' : '0';
    rsp.LoginActionValue = engine_.tradeDate();
    setField(rsp.CounterVersion, settings_.counterVersion);
    rsp.LoginKind = r.account.loginKind;
    rsp.LoginOption = '0';
    answerOne(id, f, rsp);
}

void TradingFront::onLogout(net::ConnectionId id, const net::Frame& f, const Session& s) {
    // The engine records the logout first; the connection then stays open but must log in again
    // before most requests.
    engine_.logout(s.account, s.peer);
    {
        std::lock_guard g(sessionsMu_);
        auto it = sessions_.find(id);
        if (it != sessions_.end()) {
            it->second.loggedIn = false;
            it->second.account.clear();
        }
    }
    answerEmpty(id, f);
}

void TradingFront::onSysLogin(net::ConnectionId id, const net::Frame& f, const Session&) {
    CSysLoginRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.TradeDate = engine_.tradeDate();
    QTime now = QTime::currentTime();
    // Answers with the trade date and current time, packed as hhmmss as in the client login
    // answer.
    rsp.SystemTime = now.hour() * 10000 + now.minute() * 100 + now.second();
    answerOne(id, f, rsp);
}

void TradingFront::onLoginAction(net::ConnectionId id, const net::Frame& f, const Session& s) {
    CFutuLoginActionRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.BillDate = engine_.lastStatementDate(s.account);  // the statement to confirm
    setField(rsp.Notice, settings_.notice);
    answerOne(id, f, rsp);
}

void TradingFront::onLoginLog(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CFutuLoginLogInsertReqField>(f);
    // A zero log kind is stored as "?".
    const QString kind = req.LogKind ? QString(QChar::fromLatin1(req.LogKind)) : QStringLiteral("?");
    engine_.loginLog(s.account, kind, getField(req.Text), getField(req.FrontAddress));
    CFutuLoginLogInsertRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    // The risk type and the two risk notices the terminal keeps.
    const QString notice = settings_.notes.value(s.account).riskNotice;
    // Without a configured notice the answer carries empty fields separated by semicolons.
    setField(rsp.Text, notice.isEmpty() ? QStringLiteral(";;") : notice);
    answerOne(id, f, rsp);
}

// --- Orders -------------------------------------------------------------------

void TradingFront::onOrderInsert(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<COrderinsertReqField>(f);
    OrderRequest r;
    r.code = getField(req.ContractCode);
    r.direction = req.EntrustBS;
    r.offsetFlag = req.EntrustKP;
    // A missing hedge flag counts as speculation '0'.
    r.hedge = req.Hedge ? req.Hedge : '0';
    r.volume = req.EntrustAmount;
    r.price = req.EntrustPrice;
    const QByteArray priceType = getFieldBytes(req.PriceType);
    // A zero price makes the order a market order whatever the price type says.
    r.market = priceType == "F1" || r.price == 0;
    r.sessionId = s.sessionNo;
    r.requestNo = f.requestId;
    // A source that is not a number parses as 0.
    r.source = getField(req.EntrustSource).toInt();
    Outcome out = engine_.insertOrder(s.account, r);
    if (out.error) {
        answerEmpty(id, f, out.error, out.text);
        return;
    }
    auto o = engine_.order(out.orderNo);
    // The answer shows the order as the first event left it, before any fills from the same
    // insert; with no events it shows the engine's current order.
    Order first = out.events.isEmpty() ? o.value_or(Order{}) : std::get<Order>(out.events.front());
    auto rsp = wire::insertAnswer(first);
    answerOne(id, f, rsp);
    // The pushes are queued after the answer, so the client sees the answer first.
    publishLocked(out.events);
}

void TradingFront::onArgOrderInsert(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CArgorderinsertReqField>(f);
    CombinationOrderRequest r;
    r.code = getField(req.ArbitCode);
    r.direction = req.EntrustBS;
    r.offsetFlag = req.EntrustKP;
    r.hedge = req.Hedge ? req.Hedge : '0';
    r.volume = req.EntrustAmount;
    r.price = req.EntrustPrice;
    r.sessionId = s.sessionNo;
    r.requestNo = f.requestId;
    r.source = req.EntrustSource;
    Outcome out = engine_.insertCombinationOrder(s.account, r);
    if (out.error) {
        answerEmpty(id, f, out.error, out.text);
        return;
    }
    auto rsp = wire::zeroed<CArgorderinsertRspField>();
    rsp.EntrustNo = out.orderNo;
    rsp.RequestNo = f.requestId;
    setField(rsp.ArbitCode, r.code);
    rsp.Status = '0';
    answerOne(id, f, rsp);
    publishLocked(out.events);
}

void TradingFront::onOrderAction(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<COrderactionReqField>(f);
    Outcome out = engine_.cancelOrder(s.account, req.EntrustNo);
    // The engine decides whether the cancel's pushes precede the answer; when they do, they are
    // sent even if the cancel is refused.
    if (out.eventsBeforeAnswer)
        publishLocked(out.events);
    if (out.error) {
        answerEmpty(id, f, out.error, out.text);
        return;
    }
    COrderactionRspField rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.EntrustNo = req.EntrustNo;
    rsp.ActionNo = req.EntrustNo;
    // If the engine no longer finds the order, the answer keeps only the entry numbers, with the
    // other fields zeroed.
    if (auto o = engine_.order(req.EntrustNo)) {
        setField(rsp.ExchType, o->exchange);
        setField(rsp.ContractCode, o->code);
        setField(rsp.FundAccount, o->account);
        rsp.Status = o->status;
    }
    answerOne(id, f, rsp);
    if (!out.eventsBeforeAnswer)
        publishLocked(out.events);
}

void TradingFront::onMaxOrderVolume(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CMaxordervolumeReqField>(f);
    const QString code = getField(req.ContractCode);
    int error = 0;
    int n = engine_.maxOrderVolume(s.account, code, req.EntrustBS, req.EntrustKP, req.EntrustPrice,
                                   req.Hedge ? req.Hedge : '0', &error);
    if (error) {
        answerEmpty(id, f, error, err::text(error));
        return;
    }
    CMaxordervolumeRspField rsp;
    rsp.EnableAmount = n;
    // MaxAmount is the instrument's per-order limit, EnableAmount what the account can afford now.
    rsp.MaxAmount = engine_.instrument(code).maxOrderVolume;
    answerOne(id, f, rsp);
}

// --- Queries ------------------------------------------------------------------

void TradingFront::onOrderQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<COrderQryReqField>(f);
    // RowsPerAnswer is capped at 500: 0, a negative or 800 all give 500 rows, 120 gives 120. The
    // position string gives the number after which rows start.
    const int rows = req.RowsPerAnswer > 0 && req.RowsPerAnswer <= 500 ? req.RowsPerAnswer : 500;
    const int after = positionNumber(req.PositionStr, sizeof req.PositionStr);
    QVector<COrderField> out;
    for (const auto& o : engine_.ordersAfter(s.account, after, rows))
        out.push_back(wire::orderRecord(o));
    answerRows(id, f, out);
}

void TradingFront::onTradeQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CTradeQryReqField>(f);
    const int rows = req.RowsPerAnswer > 0 && req.RowsPerAnswer <= 500 ? req.RowsPerAnswer : 500;
    const int after = positionNumber(req.PositionStr, sizeof req.PositionStr);
    QVector<CTradeField> out;
    for (const auto& row : engine_.tradesAfter(s.account, after, rows))
        out.push_back(wire::tradeRecord(row.trade, row.orderTraded));
    answerRows(id, f, out);
}

void TradingFront::onPositionQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CInvestorpositionQryReqField>(f);
    // Only '1' splits rows by hedge flag; any other value merges them.
    const bool byHedge = req.ByHedge == '1';
    QVector<Position> merged;
    for (const auto& p : engine_.positions(s.account, true)) {
        // Merging sums the volumes of rows with the same code and direction; every other field,
        // such as prices, stays as the first row had it.
        if (!byHedge) {
            // Without the hedge split, one row per contract and direction.
            auto it = std::find_if(merged.begin(), merged.end(), [&](const Position& m) {
                return m.code == p.code && m.direction == p.direction;
            });
            if (it != merged.end()) {
                it->today += p.today;
                it->history += p.history;
                it->frozenToday += p.frozenToday;
                it->frozenHistory += p.frozenHistory;
                it->holdAmountToday += p.holdAmountToday;
                it->holdAmountHistory += p.holdAmountHistory;
                it->openAmount += p.openAmount;
                continue;
            }
        }
        merged.push_back(p);
    }
    QVector<CInvestorpositionField> out;
    for (auto p : merged) {
        // Merged rows are reported under hedge '0', whatever the rows they came from held.
        if (!byHedge)
            p.hedge = '0';
        const Instrument inst = engine_.instrument(p.code);
        auto q = engine_.quote(p.code);
        out.push_back(wire::positionRecord(p, inst, q ? &*q : nullptr, engine_.tradingCode(s.account, p.exchange)));
    }
    answerRows(id, f, out);
}

void TradingFront::onPositionDetailQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CInvestorpositiondetailField> out;
    const QVector<CombinationHold> combinations = engine_.combinations(s.account);
    for (const auto& p : engine_.positions(s.account)) {
        const Instrument inst = engine_.instrument(p.code);
        auto q = engine_.quote(p.code);
        const QString tc = engine_.tradingCode(s.account, p.exchange);
        // Each position is cut into pieces by the account's combinations, and every piece becomes
        // its own detail row.
        for (const PositionPiece& piece : PositionPieces(p, inst, combinations))
            out.push_back(wire::positionDetail(p, inst, q ? &*q : nullptr, tc, engine_.tradeDate(), piece));
    }
    answerRows(id, f, out);
}

void TradingFront::onFundsQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    // Two rows are always answered, one for funds kind '0' and one for kind '1'.
    QVector<CTradingaccountField> out{wire::fundsRecord(engine_.funds(s.account, '0')),
                                      wire::fundsRecord(engine_.funds(s.account, '1'))};
    answerRows(id, f, out);
}

void TradingFront::onExchangeTimeQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    QVector<CExchangetimeField> out;
    const QTime now = QTime::currentTime();
    for (const auto& ex : kExchanges) {
        CExchangetimeField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ExchType, ex);
        // Current local time in milliseconds packed as hhmmssmmm: 9:05:07.250 gives 90507250.
        // Every exchange gets the same time with no correction.
        r.ExchTime = (now.hour() * 10000 + now.minute() * 100 + now.second()) * 1000 + now.msec();
        r.Correction = 0;
        out.push_back(r);
    }
    answerRows(id, f, out);
}

void TradingFront::onTradingCodeQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CTradingcodeField> out;
    for (const auto& ex : kExchanges) {
        CTradingcodeField r;
        std::memset(&r, 0, sizeof r);
        setField(r.ExchType, ex);
        setField(r.FutuAccount, engine_.tradingCode(s.account, ex));
        setField(r.FundAccount, s.account);
        // Every exchange gets one row with the code fixed as kind '1' and status '0'.
        r.CodeKind = '1';
        r.CodeStatus = '0';
        out.push_back(r);
    }
    answerRows(id, f, out);
}

void TradingFront::onContractQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CFutuContractbailQryReqField>(f);
    // Here the position is an index into the instrument table: with 1000 rows asked after 1000,
    // rows for indexes 1000 to 1999 follow, and the index goes into each record.
    const int rows = req.RowsPerAnswer > 0 && req.RowsPerAnswer <= 1000 ? req.RowsPerAnswer : 1000;
    const int after = positionNumber(req.PositionStr, sizeof req.PositionStr);
    const auto& all = engine_.instruments().all();
    QVector<CFutuContractbailField> out;
    for (int i = after; i < all.size() && out.size() < rows; ++i)
        out.push_back(wire::contractRecord(engine_.instrument(all[i].code), i));
    answerRows(id, f, out);
}

void TradingFront::onMarginRateQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CInstrumentRateQryReqField>(f);
    const QString product = getField(req.ProductCode), code = getField(req.ContractCode);
    QVector<CInstrumentmarginrateField> out;
    // Combination instruments have no rate rows of their own; they are skipped in both rate
    // queries.
    for (const auto& i : engine_.instruments().all())
        if (i.kind != InstrumentKind::Combination && rateAsked(i, product, code))
            out.push_back(wire::marginRateRecord(i));
    answerRows(id, f, out);
}

void TradingFront::onCommissionRateQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CInstrumentRateQryReqField>(f);
    const QString product = getField(req.ProductCode), code = getField(req.ContractCode);
    QVector<CInstrumentcommissionrateField> out;
    for (const auto& i : engine_.instruments().all())
        if (i.kind != InstrumentKind::Combination && rateAsked(i, product, code))
            out.push_back(wire::commissionRateRecord(i));
    answerRows(id, f, out);
}

void TradingFront::onComboQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CArginstrumentQryReqField>(f);
    const QString ex = getField(req.ExchType), code = getField(req.ArbitCode);
    QVector<CArginstrumentField> out;
    for (const auto& i : engine_.instruments().all())
        if (i.kind == InstrumentKind::Combination && (ex.isEmpty() || i.exchange == ex) &&
            (code.isEmpty() || i.code == code))
            out.push_back(wire::comboRecord(i));
    answerRows(id, f, out);
}

void TradingFront::onComboQuoteQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CContractCodeReqField>(f);
    const QString code = getField(req.ContractCode);
    QVector<CKestrinCombineHqField> out;
    for (const auto& i : engine_.instruments().all()) {
        if (i.kind != InstrumentKind::Combination || (!code.isEmpty() && i.code != code))
            continue;
        // A combination without a current quote is left out of the answer.
        if (auto q = engine_.quote(i.code))
            out.push_back(wire::combineHq(*q));
    }
    answerRows(id, f, out);
}

void TradingFront::onComboLegQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CFutuMarginCombinationLegQryReqField>(f);
    const QString ex = getField(req.ExchType);
    QVector<CFutuMarginCombinationLegField> out;
    // Priority numbers run from 1 in table order across the combinations that pass the exchange
    // filter.
    int priority = 1;
    for (const auto& i : engine_.instruments().all())
        if (i.kind == InstrumentKind::Combination && (ex.isEmpty() || i.exchange == ex))
            out.push_back(wire::comboLegRecord(i, priority++));
    answerRows(id, f, out);
}

void TradingFront::onTradeDateQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CFutuTradeDateQryReqField>(f);
    const int today = engine_.tradeDate();
    QVector<int> dates;
    // Kind '1' asks for the next trade date, '2' for the previous one, '3' for a range, and any
    // other kind for the twenty dates from today on.
    switch (req.Kind) {
    case '1': dates << nextTradeDate(today); break;
    case '2': dates << previousTradeDate(today); break;
    case '3':
        if (req.BeginDate > 0 && req.EndDate >= req.BeginDate) {
            int d = req.BeginDate;
            QDate b(d / 10000, d / 100 % 100, d % 100);
            // A range starting on a weekend moves to the next trade date; an invalid begin date is
            // used as given.
            if (b.isValid() && b.dayOfWeek() >= 6)
                d = nextTradeDate(d);
            // At most 400 dates are answered, whatever the range's length.
            for (int n = 0; d <= req.EndDate && n < 400; ++n, d = nextTradeDate(d))
                dates << d;
        }
        break;
    default:  // the calendar from today on
        for (int d = today, n = 0; n < 20; ++n, d = nextTradeDate(d))
            dates << d;
    }
    QVector<CFutuTradeDateField> out;
    for (int d : dates) {
        CFutuTradeDateField r;
        std::memset(&r, 0, sizeof r);
        r.TradeDate = d;
        r.DateFlag = '1';
        out.push_back(r);
    }
    answerRows(id, f, out);
}

void TradingFront::onSnapshotQry(net::ConnectionId id, const net::Frame& f, const Session&) {
    auto req = readRecord<CContractCodeReqField>(f);
    auto q = engine_.quote(getField(req.ContractCode));
    // Combination quotes are refused as an unknown contract; snapshots only exist for single
    // contracts.
    if (!q || q->combination) {
        answerEmpty(id, f, err::NoSuchContract, err::text(err::NoSuchContract));
        return;
    }
    answerOne(id, f, wire::snapshotRecord(*q, engine_.instrument(q->code).multiplier));
}

// --- Statements -----------------------------------------------------------------

// Every query is answered whole: one line per piece, the text built afresh.
void TradingFront::onStatementQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    auto req = readRecord<CSettlementinfoQryReqField>(f);
    int error = 0;
    // Only renminbi accounts are kept here.
    const QString text = req.MoneyType == '1' ? QString() : engine_.statementText(s.account, req.TradeDate, req.Kind, &error);
    if (text.isEmpty()) {
        answerEmpty(id, f, err::NoStatement, err::text(err::NoStatement));
        return;
    }
    // A trade date of 0 asks for the last statement, and the rows carry that date.
    const int date = req.TradeDate ? req.TradeDate : engine_.lastStatementDate(s.account);
    // Pieces are sized by the record's Content field; the record is zeroed first, so a shorter
    // piece ends at its first zero byte.
    const QVector<QByteArray> pieces = statementPieces(text, sizeof(CSettlementinfoField::Content));
    for (int i = 0; i < pieces.size(); ++i) {
        CSettlementinfoField r;
        std::memset(&r, 0, sizeof r);
        r.TradeDate = date;
        r.SequenceNo = i + 1;
        setField(r.FundAccount, s.account);
        std::memcpy(r.Content, pieces[i].constData(), std::size_t(pieces[i].size()));
        // Only the last piece closes the answer; with one line per piece a long statement spans
        // many records.
        answer(id, f, &r, sizeof r, 0, QString(), i + 1 == pieces.size());
    }
}

void TradingFront::onStatementConfirm(net::ConnectionId id, const net::Frame& f, const Session& s) {
    // A refused confirm means no statement was waiting, and the client gets the no-statement
    // error.
    if (!engine_.confirmStatement(s.account)) {
        answerEmpty(id, f, err::NoStatement, err::text(err::NoStatement));
        return;
    }
    answerEmpty(id, f);
}

// A fresh one-time key of the monitoring centre for each query.
void TradingFront::onMonitorKeyQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    CCfmmctradingaccountkeyField r;
    std::memset(&r, 0, sizeof r);
    setField(r.BrokerId, settings_.monitorCompanyId);
    setField(r.FundAccount, s.account);
    // Key numbers rise for every query across all accounts, and the key is two fresh salts joined.
    r.KeyId = ++monitorKeyNo_;
    setField(r.CurrentKey, PasswordHash::newSalt() + PasswordHash::newSalt());
    answerOne(id, f, r);
}

// Answers with success and no record, for functions that have nothing to report.
void TradingFront::onEmptyAnswer(net::ConnectionId id, const net::Frame& f, const Session&) { answerEmpty(id, f); }

}  // namespace pravex::counter
