// The trader callback slots of the trading session. Every slot lands in
// onAnswer/onPush, which looks the slot up in the function table and the
// answer rules; a slot's own handling follows the common pattern where it
// shares it. Nothing here touches a window or walks a store list.
#include <QStringList>
#include <cstring>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/AnswerRules.h"
#include "session/CRefreshThd.h"
#include "session/CTraderMode.h"
#include "session/TraderSend.h"
#include "vendor/records/Quotes.h"

namespace pravex::session {

namespace {

// Every user-facing text in this file goes through GetTransInfo, so the Chinese source text is the
// lookup key and the translated result is what windows show.
QString tr(const char* text) { return pravex::GetTransInfo(QString::fromUtf8(text)); }

// Reinterprets an opaque callback record as the vendor struct of its slot; callers check the
// record for null first, because this dereferences it unconditionally.
template <class T>
const T& rec(const void* record) {
    return *static_cast<const T*>(record);
}

// Milliseconds of the day of an HHMMSSmmm number.
std::int32_t hmsmToMillis(std::int32_t t) {
    // Splits HHMMSSmmm by decimal places: 93015250 gives h = 9, m = 30, s = 15, ms = 250, so the
    // result is ((9*60+30)*60+15)*1000+250 = 34,215,250.
    const int h = t / 10000000, m = (t / 100000) % 100, s = (t / 1000) % 100, ms = t % 1000;
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

}  // namespace

// Exchange offsets near a day apart are the same offset seen across
// midnight: keep them within half a day.
std::int32_t normaliseClockOffset(std::int64_t offsetMs) {
    // The modulo keeps the sign of the input, and the two folds then bring any value into [-half,
    // +half]. 86,395,000 becomes -5,000, -86,390,000 becomes 10,000, and exactly 43,200,000 stays
    // as it is.
    constexpr std::int64_t day = 86'400'000, half = day / 2;
    offsetMs %= day;
    if (offsetMs > half) offsetMs -= day;
    if (offsetMs < -half) offsetMs += day;
    return std::int32_t(offsetMs);
}

// Each response callback only packs its arguments into an Answer for onAnswer. Each push callback
// passes its slot number and record to onPush, so all per-slot logic lives in the table lookups
// below.
#define PRAVEX_DEFINE_RSP(slot, Name, Record)                                                  \
    void CTraderMode::Name(const Record* record, const TRspInfo* info, int requestId, bool isLast) { \
        onAnswer(Answer{slot, record, info, requestId, isLast});                               \
    }
#define PRAVEX_DEFINE_RTN(slot, Name, Record) \
    void CTraderMode::Name(const Record* record) { onPush(slot, record); }
// Expands the slot list with both macros. This defines every CTraderMode response and push
// callback declared through KESTRIN_TRADER_SLOTS in one place.
KESTRIN_TRADER_SLOTS(PRAVEX_DEFINE_RSP, PRAVEX_DEFINE_RTN)
#undef PRAVEX_DEFINE_RSP
#undef PRAVEX_DEFINE_RTN

void CTraderMode::onAnswer(const Answer& a) {
    const SlotBehaviour behaviour = slotBehaviour(a.slot);
    // A slot marked None is dropped completely, and even the plug-ins never see it; an unknown
    // slot with no function-table entry is dropped as well.
    if (behaviour == SlotBehaviour::None) return;
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(a.slot);
    if (!fn) return;
    // Only Handled slots get session handling. Any other non-None behaviour reaches the plug-ins
    // only. An exception thrown by the handling is logged under the callback's name and swallowed,
    // so the forward below still runs.
    if (behaviour == SlotBehaviour::Handled) {
        try {
            handleAnswer(a);
        } catch (const std::exception& e) {
            logsys::logException(e, "CTraderMode", fn->callbackName);
        } catch (...) {
            logsys::logUnknownException("CTraderMode", fn->callbackName);
        }
    }
    // The plug-ins get every answer that passed the two checks, whether it was accepted or refused
    // and whether or not the session handled it.
    forward(*fn, a.record, a.info, a.requestId, a.isLast);
}

void CTraderMode::onPush(int slot, const void* record) {
    const SlotBehaviour behaviour = slotBehaviour(slot);
    if (behaviour == SlotBehaviour::None) return;
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(slot);
    if (!fn) return;
    // The slot handling runs inside logsys::guarded. The plug-in forward after it carries no
    // TRspInfo, request id 0 and isLast true, since a push is a single self-contained record.
    logsys::guarded("CTraderMode", fn->callbackName, [&] {
        switch (slot) {
        case 159:  // order push
        case 160:  // trade push
        case 172:  // message push
            // Order, trade and message pushes enter the refresh queue as complete one-record
            // items. A non-positive record size from the table is passed as -1.
            if (queue_ && record) queue_->AddBuffer(fn->queueKind, record, true, fn->recordSize > 0 ? int(fn->recordSize) : -1);
            // Order and trade pushes change positions and funds, so they schedule the shared
            // account refresh; message pushes do not.
            if (slot != 172 && record) queryAccountAfterPush();
            break;
        case 166:
            // Re-reads the combination orders and holdings before the margin, and only then tells
            // the combination windows.
            QryFutuComentrustinfo();
            QryFutuComholeinfo();
            // The combination changes the margin; the windows showing combinations refresh.
            QryTradingaccount();
            ui([this] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::CombinationPageRefresh, {});
            });
            break;
        case 169:
            // Here the positions, the expiring positions and the expiry serial are re-queried;
            // nothing is queued from the push record itself.
            QryInvestorposition(true);
            QryExpireinvestorposition();
            QryFutuExpireserial();
            break;
        case 175:
            ui([this] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::OptionHedgeRefresh, {});
            });
            break;
        default:
            break;  // 64, 178, 181, 182: the plug-ins take them
        }
    });
    forward(*fn, record, nullptr, 0, true);
}

void CTraderMode::forward(const TraderFunctionInfo& fn, const void* record, const TRspInfo* info, int requestId,
                          bool isLast) {
    logsys::guarded("CTraderMode", "forward", [&] {
        // Without a plug-in port nothing is built. The record is copied into a buffer of the
        // plug-in's own record size, and only when both a record and a positive plug-in size
        // exist; otherwise the packet goes out with an empty record.
        if (!ports_.plugins) return;
        PluginPacket p;
        p.functionId = fn.pluginFunctionId;
        if (record && fn.pluginRecordSize > 0) {
            p.record = QByteArray(int(fn.pluginRecordSize), '\0');
            copyPluginRecord(fn, record, p.record.data(), fn.pluginRecordSize);
        }
        p.isLast = isLast;
        p.requestId = requestId;
        if (info) p.info = *info;
        p.push = fn.kind == CallbackKind::Push;
        ports_.plugins->Forward(p);
    });
}

void CTraderMode::queueRecord(const TraderFunctionInfo& fn, const Answer& a) {
    if (!queue_) return;
    int kind = fn.queueKind;
    // Request id 9999 selects the slot's alternate queue kind when the table defines one. A
    // negative kind, whether the base or the alternate, means the slot is never queued.
    if (a.requestId == 9999 && fn.altQueueKind >= 0) kind = fn.altQueueKind;
    if (kind < 0) return;
    // An empty answer still ends its list (the grid is redrawn empty).
    if (a.record || a.isLast) queue_->AddBuffer(kind, a.record, a.isLast, fn.recordSize > 0 ? int(fn.recordSize) : -1);
}

// Applies the table rule of a slot: refusals show the fail text plus the counter's error, and
// accepted answers may be queued and show the ok text. The `queue` argument lets custom handlers
// show the texts while doing their own queueing.
void CTraderMode::applyRule(const Answer& a, const TraderFunctionInfo& fn, bool queue) {
    const AnswerRule* rule = answerRule(a.slot);
    if (!rule) return;
    // A refusal never reaches the queue. A rule without failText makes the refusal silent;
    // otherwise failLine picks the hint or the answer line, and bothLines shows it on both.
    if (a.error() != 0) {
        if (!rule->failText) return;
        const QString text = tr(rule->failText) + errorText(a);
        if (rule->failLine == Line::EntrustHint || rule->bothLines) showHint(text, false);
        if (rule->failLine == Line::Answer || rule->bothLines) showLine(Line::Answer, text, false);
        return;
    }
    if (queue && rule->queue) queueRecord(fn, a);
    // The ok text waits for the last piece, so a multi-piece answer shows one success line instead
    // of one per record.
    if (a.isLast && rule->okText) {
        const QString text = tr(rule->okText);
        if (rule->okLine == Line::EntrustHint || rule->bothLines) showHint(text, true);
        if (rule->okLine == Line::Answer || rule->bothLines) showLine(Line::Answer, text, true);
    }
}

void CTraderMode::handleAnswer(const Answer& a) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(a.slot);
    const AnswerRule* rule = answerRule(a.slot);
    // An answer to a request the plug-in sent itself, on a rule marked own, gets no session
    // handling, though onAnswer still forwards it to the plug-ins.
    if (rule && rule->own && isPluginRequest(a.requestId)) return;  // the plug-in's own answer
    // Slots whose rule is not custom are handled entirely by the table. Custom slots, and slots
    // with no rule at all, go to handleCustom.
    if (rule && !rule->custom) {
        applyRule(a, *fn, true);
        return;
    }
    handleCustom(a, *fn);
}

void CTraderMode::handleCustom(const Answer& a, const TraderFunctionInfo& fn) {
    const bool ok = a.error() == 0;
    // Slots with enough logic get a method of their own. The second switch handles the rest
    // inline, and any slot not named falls back to the table rule with queueing.
    switch (a.slot) {
    case 3: onSysLogin(a); return;
    case 19: onLogin(a); return;
    case 82: onContracthq(a); return;
    case 83: onContractbail(a); return;
    case 84: onExchangetime(a); return;
    case 92: onOrderinsert(a); return;
    case 96: onOrderQry(a); return;
    case 97: onTradeQry(a); return;
    default: break;
    }

    switch (a.slot) {
    case 5:
        // Success is reported to the main window as a message; a refusal shows only the rule's
        // fail text.
        if (ok) post(Window::Main, msg::FundPassChecked, 0);
        else applyRule(a, fn, false);
        return;
    case 10:
        // The bank window gets "requestId error" on the last piece or on any refusal; request 12
        // answered without error sends "12 0".
        if (a.isLast || !ok)
            ui([this, answer = QByteArray::number(a.requestId) + ' ' + QByteArray::number(a.error())] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::BankTransferAnswered, answer);
            });
        if (!ok) {
            showHint(tr("『转帐操作』失败：") + QString::number(a.error()) + a.counterText(), false);
            showHint(tr("『转帐操作』失败：") + errorText(a), false);
            ui([this, text = errorText(a)] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::BankTransferRefused, text.toUtf8());
            });
        } else if (a.isLast) {
            ui([this] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::BankPageRefresh, {});
            });
            showHint(tr("『银行转账』返回成功！"), true);
        }
        return;
    case 12:
        applyRule(a, fn, false);
        if (ok && a.isLast)
            ui([this] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::BankPageRefresh, {});
            });
        return;
    case 15:
        applyRule(a, fn, false);
        if (ok) queueRecord(fn, a);
        return;
    case 20:
        // The password window receives "1" on success and the counter's error text otherwise, so
        // it can tell the two apart by content.
        ui([this, text = ok ? QStringLiteral("1") : errorText(a)] {
            if (ports_.grids) ports_.grids->Notify(WindowEvent::PasswordResult, text.toUtf8());
        });
        return;
    case 21:
        if (!ok) {
            applyRule(a, fn, false);
        } else if (a.isLast) {
            const int no = a.record ? rec<CForquoteinsertRspField>(a.record).EntrustNo : 0;
            showLine(Line::Answer, tr("『期权询价』返回成功！") + tr("委托号") + QString::number(no), true);
        }
        return;
    case 41:
        applyRule(a, fn, true);
        // Marks the combination list as loaded only after the final accepted piece; a refusal
        // leaves the flag as it was.
        if (ok && a.isLast) comboLoaded_ = true;
        return;
    case 42:
        applyRule(a, fn, false);
        // The combination quote reaches the store through the queue, as a push would.
        if (ok && a.record && queue_) queue_->AddBuffer(1, a.record, true);
        return;
    case 43:
        if (!ok)
            showHint(tr("委托指令发送失败") + QStringLiteral(":") + refusedOrderText(a), false);
        else if (a.record)
            showHint(tr("委托指令已发出！委托号：") + QString::number(rec<CArgorderinsertRspField>(a.record).EntrustNo), true);
        return;
    case 45:
        if (!ok)
            showHint(tr("批量委托指令发送失败！") + QStringLiteral(":") + errorText(a), false);
        else if (a.record)
            showHint(tr("批量委托指令已发出！委托号：") + QString::number(rec<CBatchOrderinsertRspField>(a.record).EntrustNo), true);
        return;
    case 49:
        if (ok && a.isLast)
            ui([this] {
                if (ports_.sounds) ports_.sounds->PlayEntrustSound('3');
            });
        return;
    case 50:
        if (!ok) {
            showHint(tr("组合指令发送失败") + QStringLiteral(":") + refusedOrderText(a), false);
        } else if (a.record) {
            showHint(tr("组合指令已发出！委托号：") + QString::number(rec<CFutuCombmarginactionRspField>(a.record).EntrustNo), true);
        }
        return;
    case 64:
        return;  // the store takes nothing from this push yet; the plug-ins get it
    case 65:
        if (ok && a.record) {
            const QString text = getField(rec<CFutuLoginLogInsertRspField>(a.record).Text);
            ui([this, text] {
                if (!ports_.grids) return;
                ports_.grids->Notify(WindowEvent::LoginLogParts, text.toUtf8());
                ports_.grids->Notify(WindowEvent::SystemMessageStep, {});
            });
        }
        return;
    case 66:
    case 67:
    case 68:
    case 73:
    case 74:
    case 75:
        // A group or a client changed at the counter: the list is asked for
        // again, so the proxy-client window shows the counter's book.
        applyRule(a, fn, false);
        if (ok && a.isLast) QryFutuProxyClient();
        return;
    case 77:
        applyRule(a, fn, false);
        if (ok) {
            // The raw record is copied at the table's size, so the GUI lambda owns its bytes after
            // the callback's record goes away.
            QByteArray data = a.record ? QByteArray(static_cast<const char*>(a.record), int(fn.recordSize)) : QByteArray();
            ui([this, data] {
                if (!ports_.grids) return;
                ports_.grids->Notify(WindowEvent::IdentityInfo, data);
                ports_.grids->Notify(WindowEvent::SystemMessageStep, {});
            });
        }
        return;
    case 78:
        if (!ok) {
            applyRule(a, fn, false);
            return;
        }
        {
            QByteArray data = a.record ? QByteArray(static_cast<const char*>(a.record), int(fn.recordSize)) : QByteArray();
            const bool last = a.isLast;
            ui([this, data, last] {
                // Each piece is appended to the system-message list on the GUI thread, and the
                // last piece then queues an empty, finished item of kind 35 after the appended
                // data.
                if (store_ && !data.isEmpty()) store_->AppendAnswer(data::AnswerList::SystemMessage, data);
                if (last && queue_) queue_->AddBuffer(35, nullptr, true);
            });
            if (last) showLine(Line::Answer, tr("『消息通知查询』返回成功！"), true);
        }
        return;
    case 87:
    case 119:
    case 118: {
        if (!ok) {
            if (a.slot == 87) showLine(Line::Answer, tr("『查询交易编码』失败：") + errorText(a), false);
            else applyRule(a, fn, false);
        }
        // Refused answers carry no data, but the lambda still runs so that a login step can end.
        QByteArray data = ok && a.record ? QByteArray(static_cast<const char*>(a.record), int(fn.recordSize)) : QByteArray();
        // A step of the login sequence waits for its own query: a refusal
        // ends it too, so the sequence goes on.
        const bool step = a.slot != 118 && a.requestId == kAfterLoginRequest && (a.isLast || !ok);
        const int slot = a.slot;
        ui([this, data, step, slot] {
            if (store_ && !data.isEmpty()) {
                if (slot == 87) {
                    data::TFuturesAccountRecord r;
                    // The stored bytes are copied into a TFuturesAccountRecord of its own size
                    // before it goes to the store.
                    std::memcpy(&r, data.constData(), sizeof r);
                    store_->AddFuturesAccount(r);
                } else {
                    store_->AppendAnswer(slot == 118 ? data::AnswerList::SysConfig : data::AnswerList::Preference, data);
                }
            }
            if (step) post(Window::Main, msg::AfterLogin, 0);
        });
        return;
    }
    case 88:
        applyRule(a, fn, false);
        if (ok && a.isLast) {
            {
                // Clears the pending-confirmation flag under infoMutex_, because onAnswer and the
                // GUI read info_ from different threads.
                std::lock_guard l(infoMutex_);
                info_.NeedConfirmBill = '0';
            }
            ui([this] {
                if (ports_.grids) ports_.grids->Notify(WindowEvent::StatementConfirmed, {});
            });
        }
        return;
    case 108:
        // Only the latest query fills the statement; an earlier one's pieces are late.
        if (a.requestId < kStatementRequestBase || a.requestId == statementRequest_) applyRule(a, fn, true);
        return;
    case 103:
        applyRule(a, fn, true);
        // A refusal ends this login step as surely as the last piece does, so the login sequence
        // continues either way.
        if (a.requestId == kAfterLoginRequest && (a.isLast || !ok)) post(Window::Main, msg::AfterLogin, 0);
        return;
    case 106:
        if (ok && a.record) {
            const auto& r = rec<CFutuLoginActionRspField>(a.record);
            bool checkStatement = false;
            {
                std::lock_guard l(infoMutex_);
                // A zero BillDate keeps the previous value. The yyyyMMdd text is then reformatted
                // to yyyy-MM-dd, and if it does not parse, the BillDate string is emptied.
                if (r.BillDate != 0) info_.LoginActionValue = QString::number(r.BillDate);
                info_.LoginNotice = getField(r.Notice);
                const QDate d = QDate::fromString(info_.LoginActionValue, QStringLiteral("yyyyMMdd"));
                info_.BillDate = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
                checkStatement = info_.NeedConfirmBill == '1' && !info_.HasRight(QLatin1Char('-'));
            }
            // exchange(true) lets only the first qualifying answer of the session open the
            // statement check; later login-action answers skip it.
            if (checkStatement && statementChecked_.exchange(true)) checkStatement = false;
            ui([this, checkStatement] {
                if (!ports_.grids) return;
                ports_.grids->Notify(WindowEvent::LoginNotice, {});
                ports_.grids->Notify(WindowEvent::SystemMessageStep, {});
                if (checkStatement) ports_.grids->Notify(WindowEvent::StatementCheck, {});
            });
        }
        return;
    case 115:
        applyRule(a, fn, false);
        if (ok && a.isLast) QryOptFund();
        return;
    case 117:
        if (!ok) {
            // The counter's reason goes with the refusal, as for the passwords.
            ui([this, text = tr("授权码修改失败！") + errorText(a)] {
                if (ports_.prompt) ports_.prompt->MessageBox(text, tr("错误信息"), PromptIcon::Error);
            });
        } else {
            queueRecord(fn, a);
            if (a.isLast)
                ui([this] {
                    if (ports_.prompt)
                        ports_.prompt->MessageBox(tr("授权码修改成功！请牢记新密码！"), tr("操作提示"), PromptIcon::Information);
                });
        }
        return;
    case 121:
        if (ok) {
            queueRecord(fn, a);
        } else if (a.error() == 710043 || a.error() == 710217) {
            post(Window::Main, msg::AfterLogin, 0);
        } else {
            const QString text = tr("统一认证失败,系统将自动退出!") + QStringLiteral("\n") + tr("错误提示:") + errorText(a);
            ui([this, text] {
                if (!ports_.prompt) return;
                ports_.prompt->MessageBox(text, tr("系统提示"), PromptIcon::Error);
                ports_.prompt->Terminate();
            });
        }
        return;
    case 127:
        if (!ok) logsys::logLine((QString::number(a.error()) + a.counterText()).toUtf8().constData(), 1);
        return;
    case 148:
        if (ok) {
            // Trade dates arrive one per piece and collect in tradeDates_. The swap on the last
            // piece hands the whole calendar to the store and leaves the member empty for the next
            // query.
            if (a.record) tradeDates_.push_back(rec<CFutuTradeDateField>(a.record).TradeDate);
            if (a.isLast) {
                std::vector<std::int32_t> dates;
                dates.swap(tradeDates_);
                ui([this, dates = std::move(dates)]() mutable {
                    if (store_) store_->SetTradeCalendar(std::move(dates));
                });
            }
        }
        return;
    case 150:
    case 152:
        applyRule(a, fn, false);
        if (ok && a.isLast) {
            // After an accepted last piece, the account funds and the swap information are read
            // again.
            QryTradingaccount();
            QryFutuSwapinfo();
        }
        return;
    case 167:
        if (ok) logsys::logLine("33110订阅成功", 1);
        return;
    case 170:
        if (ok) logsys::logLine("33113订阅成功", 1);
        return;
    default:
        applyRule(a, fn, true);
        return;
    }
}

// ---- answers with their own handling ----------------------------------------------

void CTraderMode::onSysLogin(const Answer& a) {
    if (a.error() != 0) {
        showLine(Line::Answer, tr("系统登录！") + errorText(a), false);
        return;
    }
    if (!a.record) return;
    const int date = rec<CSysLoginRspField>(a.record).TradeDate;
    {
        std::lock_guard l(infoMutex_);
        // A zero date, or one equal to the known day, changes nothing. Comparing and storing under
        // one lock means concurrent answers reset the day only once.
        if (date == 0 || date == info_.TradeDate) return;
        info_.TradeDate = date;  // taken under the lock: the day is reset once
    }
    logsys::logLine(QStringLiteral("[交易]交易日变更：%1").arg(date).toUtf8().constData(), 1);
    ui([this, date] {
        // On the GUI thread the running data is cleared and the paging state is reset. Order and
        // trade queries are then marked ready, and the host is told the new day.
        if (store_) store_->ClearRunningData();
        paging_.Reset();
        paging_.SetOrderQueryReady();
        paging_.SetTradeQueryReady();
        if (ports_.host) ports_.host->NewTradeDate(date);
    });
}

void CTraderMode::onOrderQry(const Answer& a) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(a.slot);
    if (a.error() != 0) {
        // A refusal stops the paged scan, so it can start again later.
        paging_.OrderRefused();
        applyRule(a, *fn, false);
        return;
    }
    const COrderField* r = static_cast<const COrderField*>(a.record);
    const auto next = paging_.OrderRecord(r != nullptr, r ? r->Status : 0, r ? getFieldBytes(r->PositionStr) : QByteArray(),
                                          a.isLast);
    // The grid is redrawn once, at the end of the whole scan.
    Answer piece = a;
    // A page that the paging state continues is queued as not last. Given a full page ending with
    // isLast true, QueryNextPage makes the grid keep waiting for the next page.
    piece.isLast = a.isLast && next != QueryPaging::Next::QueryNextPage;
    queueRecord(*fn, piece);
    if (next == QueryPaging::Next::QueryNextPage) {
        auto req = COrderQryReqField{};
        std::memset(&req, 0, sizeof req);
        req.QueryKind = '0';
        req.RowsPerAnswer = QueryPaging::kOrderRows;
        setFieldBytes(req.PositionStr, paging_.OrderScanPosition());
        req.Continue = 1;
        // The follow-up page asks from the paging state's stored position with Continue set; if
        // the send fails, the scan is ended as refused.
        if (send(&IKestrinTraderApi::ReqFuncOrderQry, req, -1002, "QryOrder") != 0) paging_.OrderRefused();
    } else if (next == QueryPaging::Next::Done) {
        showLine(Line::Answer, tr("『查委托』返回成功！"), true);
    }
}

void CTraderMode::onTradeQry(const Answer& a) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(a.slot);
    if (a.error() != 0) {
        paging_.TradeRefused();
        applyRule(a, *fn, false);
        return;
    }
    const CTradeField* r = static_cast<const CTradeField*>(a.record);
    const auto next = paging_.TradeRecord(r != nullptr, r ? getFieldBytes(r->PositionStr) : QByteArray(), a.isLast);
    Answer piece = a;
    piece.isLast = a.isLast && next != QueryPaging::Next::QueryNextPage;
    queueRecord(*fn, piece);
    if (next == QueryPaging::Next::QueryNextPage) {
        auto req = CTradeQryReqField{};
        std::memset(&req, 0, sizeof req);
        req.QueryKind = '0';
        req.RowsPerAnswer = QueryPaging::kTradeRows;
        setFieldBytes(req.PositionStr, paging_.TradePosition());
        req.Continue = 1;
        // Same paging as the order scan, using kTradeRows and the trade position; a failed send
        // ends the scan.
        if (send(&IKestrinTraderApi::ReqFuncTradeQry, req, 0, "QryTrade") != 0) paging_.TradeRefused();
    } else if (next == QueryPaging::Next::Done) {
        showLine(Line::Answer, tr("『查成交』返回成功！"), true);
    }
}

void CTraderMode::onContractbail(const Answer& a) {
    // Refusals are neither shown nor queued, and they do not reach the paging state.
    if (a.error() != 0) return;  // accepted answers only
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(a.slot);
    const auto* r = static_cast<const CFutuContractbailField*>(a.record);
    const QByteArray position = r ? getFieldBytes(r->PositionStr) : QByteArray();
    const auto next = paging_.MarginRecord(r != nullptr, position, a.isLast);
    // A page counts as last only when it ends the scan, so the boards and the
    // order grid fill once, as for the order and trade queries.
    Answer piece = a;
    piece.isLast = a.isLast && next != QueryPaging::Next::QueryNextPage;
    queueRecord(*fn, piece);
    // The next margin page is requested from the position the paging state recorded for the
    // current page.
    if (next == QueryPaging::Next::QueryNextPage) QryFutuContractbail(paging_.MarginPosition());
}

void CTraderMode::onExchangetime(const Answer& a) {
    if (a.error() != 0) {
        showHint(tr("交易所时间差查询失败！") + QStringLiteral(":") + errorText(a), false);
        return;
    }
    if (!a.record || !ports_.host) return;
    const auto& r = rec<CExchangetimeField>(a.record);
    const QString code = getField(r.ExchType);
    static const QStringList known = {"F1", "F2", "F3", "F4", "F5", "F6"};
    // Only the six listed exchange codes set an offset; answers for any other code are ignored.
    if (!known.contains(code)) return;
    const QTime local = clock_.now().time();
    const std::int64_t localMs = local.msecsSinceStartOfDay();
    // Offset equals correction plus exchange time minus local time. An exchange time of
    // 23:59:59.000 against a local 00:00:01.000 gives 86,398,000, which normalises to -2,000.
    const std::int64_t offset = std::int64_t(r.Correction) + hmsmToMillis(r.ExchTime) - localMs;
    ports_.host->SetExchangeOffset(code, normaliseClockOffset(offset));
}

void CTraderMode::onOrderinsert(const Answer& a) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(a.slot);
    if (a.error() != 0) {
        const QString text = refusedOrderText(a);
        showHint(tr("委托指令发送失败") + QStringLiteral(":") + text, false);
        showLine(Line::MiniEntrust, tr("委托指令发送失败") + QStringLiteral("!") + text, false);
        ui([this] {
            // A refused order also plays sound 57 on the GUI thread, after the hint and the
            // mini-entrust line.
            if (ports_.sounds) ports_.sounds->PlaySound(57);
        });
        return;
    }
    // An accepted order re-reads the funds and queues the answer, then shows the entrust number on
    // the mini-entrust line right away. A missing record shows number 0.
    QryTradingaccount();
    queueRecord(*fn, a);
    const int no = a.record ? rec<COrderinsertRspField>(a.record).EntrustNo : 0;
    const QString text = tr("委托指令已发出！委托号：") + QString::number(no);
    showLine(Line::MiniEntrust, text, true);
    const QString hint = stamp() + text;
    ui([this, no, hint] {
        // The order's push may be handled first: an order already turned
        // invalid keeps its red line rather than this green one.
        if (store_) {
            const std::optional<data::TOrderRecord> o = store_->GetOrderInfo(no);
            // A stored order with status '9' keeps the line its push produced.
            if (o && o->Status == '9') return;
        }
        if (ports_.lines) ports_.lines->ShowLine(Line::EntrustHint, hint, true);
    });
    if (ports_.host) {
        const int page = ports_.host->ActiveTradePage();
        // Positions are refreshed only when the trade page is 0 with the hold box checked, or when
        // it is page 4.
        if ((page == 0 && ports_.host->ShowHoldChecked()) || page == 4) QryInvestorposition(false);
    }
}

void CTraderMode::queryAccountAfterPush() {
    // Only the first caller schedules the refresh; the others return while the flag is still set.
    if (accountQueryPending_.exchange(true)) return;
    // One query serves every push that arrives before the GUI thread runs it.
    ui([this] {
        // The flag is cleared before the queries run, so a push arriving after this point
        // schedules a fresh refresh. Nothing is queried once the connection is gone.
        accountQueryPending_ = false;
        if (!IsConnected()) return;
        QryInvestorposition(false);
        QryTradingaccount();
    });
}

void CTraderMode::onContracthq(const Answer& a) {
    if (a.error() != 0) {
        showLine(Line::Answer, tr("『期货合约行情查询』失败！") + errorText(a), false);
        return;
    }
    if (!a.record || !queue_) return;
    const auto& snapshot = rec<CFutuContracthqField>(a.record);
    // Without a host port the exchange time of day is 0. The snapshot is converted into a
    // single-contract quote and queued as kind 0, as a quote push would be.
    const std::int32_t ms = ports_.host ? ports_.host->ExchangeMillisOfDay(getField(snapshot.ExchType)) : 0;
    const CKestrinSingleHqField hq = toSingleHq(snapshot, ms);
    queue_->AddBuffer(0, &hq, kQuoteSnapshot);
}

}  // namespace pravex::session
