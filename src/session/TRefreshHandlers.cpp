/*
 * Turns queued refresh items, each an answer or push tagged with a kind number, into store
 * updates, grid refreshes, window notifications, sounds, output lines and plug-in hand-offs on the
 * GUI thread. Handle dispatches on the kind. Most kinds copy the record into a typed struct,
 * update the store, then refresh a grid on every piece or only on the last. Lists that one answer
 * replaces are cleared at its first piece, which startsAnswer finds from openAnswers_. Costly grid
 * refreshes go through the throttle, which later calls ServeRefresh.
 */
#include "session/TRefreshHandlers.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "data/StoreConversions.h"
#include "data/toolkit/BusinessToolKit.h"
#include "i18n/Translation.h"
#include "session/TRCThreadRefresh.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::session {

namespace {

// Looks up the translation of a dictionary text given as UTF-8.
QString dict(const char* text) { return pravex::GetTransInfo(QString::fromUtf8(text), i18n::kTransDict); }

template <class T>
bool read(const RefreshItem& item, T& out) {
    // A record shorter than T is rejected, while a longer one is accepted and its extra bytes are
    // ignored. memcpy avoids reading a misaligned struct straight from the byte array.
    if (std::size_t(item.record.size()) < sizeof(T)) return false;
    std::memcpy(&out, item.record.constData(), sizeof(T));
    return true;
}

// The entrust number as its 4 raw bytes in host byte order, the form OrderRow notifications carry.
QByteArray entrustNoBytes(std::int32_t no) { return QByteArray(reinterpret_cast<const char*>(&no), sizeof no); }

template <class T>
QByteArray recordBytes(const T& record) {
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

TRefreshHandlers::TRefreshHandlers(data::TBasicInfo_Impl& store, SessionPorts ports, Context context)
    : store_(store), ports_(ports), context_(std::move(context)) {}

// Tells the own account's records from those of other accounts traded through the same connection.
bool TRefreshHandlers::ownAccount(const QString& fundAccount) const {
    return fundAccount == (context_.fundAccount ? context_.fundAccount() : QString());
}

QString TRefreshHandlers::stamp() const {
    // For example "09:30:05 123 ->", put before event and hint lines.
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss zzz")) + QStringLiteral(" ->");
}

void TRefreshHandlers::requestRefresh(int kind) {
    if (throttle_) throttle_->RequestRefresh(kind);
}

void TRefreshHandlers::refresh(Grid grid) {
    if (ports_.grids) ports_.grids->RefreshGrid(grid);
}

void TRefreshHandlers::notify(WindowEvent event, const QByteArray& data) {
    if (ports_.grids) ports_.grids->Notify(event, data);
}

void TRefreshHandlers::refreshOnLast(const RefreshItem& item, Grid grid) {
    if (item.isLast) refresh(grid);
}

// An empty record adds nothing to the list but still refreshes the grid. With onLast false the
// grid refreshes on every piece, with true only on the last one.
void TRefreshHandlers::append(const RefreshItem& item, int list, Grid grid, bool onLast) {
    if (!item.record.isEmpty()) store_.AppendAnswer(data::AnswerList(list), item.record);
    if (!onLast || item.isLast) refresh(grid);
}

// Tells whether this piece is the first of its answer. For kind 10 sent as pieces A then B (last),
// A is not yet open, so it answers true and records the kind. B finds it open, answers false and
// removes it. A single-piece answer answers true and is never recorded.
bool TRefreshHandlers::startsAnswer(const RefreshItem& item) {
    const auto open = std::find(openAnswers_.begin(), openAnswers_.end(), item.kind);
    const bool first = open == openAnswers_.end();
    if (item.isLast && !first) openAnswers_.erase(open);
    else if (!item.isLast && first) openAnswers_.push_back(item.kind);
    return first;
}

void TRefreshHandlers::Handle(const RefreshItem& item) {
    using data::AnswerList;
    const bool has = !item.record.isEmpty();
    switch (item.kind) {
    case 0: singleQuote(item); return;
    case 1: combQuote(item); return;
    case 2: orderPush(item); return;
    case 3: tradePush(item); return;
    case 5: {
        COrderinsertRspField r;
        if (!read(item, r)) return;
        // A negative result means the store did not take the answer, so no row notification
        // follows.
        if (store_.UpdateOrderInfo(data::OrderSource::Orderinsert, data::orderUpdateFrom(r)) >= 0)
            notify(WindowEvent::OrderRow, entrustNoBytes(r.EntrustNo));
        // The condition-order plug-in gets every insert answer, including those of other accounts.
        if (ports_.handOff)
            ports_.handOff->SendCommand(plugin::kCondition, plugin::kOrderEventCommand, plugin::kInsertAnswer, recordBytes(r));
        // Only accepted answers are queued; a refused one ends in the hint line.
        if (ports_.orders && ownAccount(getField(r.FundAccount))) ports_.orders->InsertAnswered(r);
        return;
    }
    case 6: {
        COrderactionRspField r;
        if (read(item, r) && store_.UpdateOrderInfo(data::OrderSource::Orderaction, data::orderUpdateFrom(r)) >= 0)
            notify(WindowEvent::OrderRow, entrustNoBytes(r.EntrustNo));
        return;
    }
    case 7: {
        COrderField r;
        if (read(item, r)) store_.UpdateOrderInfo(data::OrderSource::Order, data::orderUpdateFrom(r));
        // Refreshes once the store holds exactly 50 orders, so the first rows appear before a long
        // scan ends, and again on the last piece.
        if (store_.OrderCount() == 50 || item.isLast) refresh(Grid::Orders);
        // Only the end of the whole scan carries the last flag (see onOrderQry).
        if (item.isLast && ports_.orders) ports_.orders->OrderQueryComplete();
        return;
    }
    case 8: {
        CTradeField r;
        if (read(item, r)) {
            const data::TTradeRecord t = data::tradeRecordFrom(r);
            store_.AddTradeInfo(data::TradeSource::Trade, t);
            // A queried trade also updates its order, so order rows show the traded volume.
            store_.UpdateOrderInfoByTrade(t);
        }
        refreshOnLast(item, Grid::Trades);
        return;
    }
    case 9:
    case 39: {
        CInvestorpositionField r;
        if (read(item, r)) {
            const data::THoldRecord h = data::holdRecordFrom(r);
            // Kind 9 and kind 39 go to separate position lists in the store but share the
            // positions grid.
            if (item.kind == 9) store_.AddHoldInfo(h);
            else store_.AddMHoldInfo(h);
        }
        refreshOnLast(item, Grid::Positions);
        return;
    }
    case 14: {
        CFutuInvestorpositioninitField r;
        // Initial positions are only stored, with no grid refresh.
        if (read(item, r)) store_.AddInitHoldInfo(data::holdRecordFrom(r));
        return;
    }
    case 15: {
        CInstrumentcommissionrateField r;
        if (read(item, r)) store_.AddCommissionRateInfo(getFieldBytes(r.ContractCode), data::commissionRatesFrom(r));
        refreshOnLast(item, Grid::Fee);
        return;
    }
    case 20: {
        CTradingaccountField r;
        if (read(item, r)) store_.UpdateFund(r);
        // Notified and refreshed even when the record is too short to read, so the fund views
        // still redraw.
        notify(WindowEvent::FundRecord, item.record.toByteArray());
        refresh(Grid::Funds);
        return;
    }
    case 21: {
        // The detail list is cleared only at the first piece of an answer, so later pieces add to
        // it.
        if (startsAnswer(item)) store_.ClearHolddetail();
        data::THoldDetailRecord r;
        if (read(item, r)) store_.UpdateHolddetail(r);
        refreshOnLast(item, Grid::CombHolds);
        return;
    }
    case 22: {
        data::TCombContractRecord r;
        if (read(item, r)) store_.AddFutucombinContract(r, item.isLast);
        else if (item.isLast) store_.SetCombCodeInfo();
        refreshOnLast(item, Grid::CombHolds);
        return;
    }
    case 24: {
        CInstrumentmarginrateField r;
        if (read(item, r)) store_.AddMarginRateInfo(getFieldBytes(r.ContractCode), data::marginRatesFrom(r));
        refreshOnLast(item, Grid::Margin);
        return;
    }
    case 30: {
        CFutuContractbailField r;
        if (read(item, r)) {
            const int tradeDate = context_.tradeDate ? context_.tradeDate() : 0;
            // Expired contracts are not offered for trading.
            if (r.LastTradeDate != 0 && r.LastTradeDate >= tradeDate) store_.AddFutuContract(data::contractRecordFrom(r));
        }
        if (item.isLast) {
            refresh(Grid::ContractBoards);
            // The order grid refreshes too once the contract list is complete.
            refresh(Grid::Orders);
        }
        return;
    }
    case 10:
        if (startsAnswer(item)) store_.ClearAnswers(AnswerList::OptHold);
        append(item, int(AnswerList::OptHold), Grid::OptionHolds, false);
        return;
    case 11: append(item, int(AnswerList::FundJour), Grid::FundJour, false); return;
    // History pages: the grid fills once per answer, when its last row is in.
    case 12: append(item, int(AnswerList::History), Grid::HisOrders, true); return;
    case 13:
        if (startsAnswer(item)) store_.ClearAnswers(AnswerList::ExpireSerial);
        append(item, int(AnswerList::ExpireSerial), Grid::ExerciseFlow, false);
        return;
    case 16: {
        // Only bytes past offset 2001 are stored, cut by fieldLength; a record of 2001 bytes or
        // fewer adds no line.
        if (item.record.size() > 2001) {
            const QByteArrayView line = item.record.sliced(2001);
            store_.AppendBillLine(QByteArray(line.constData(), qsizetype(fieldLength(line.constData(), std::size_t(line.size())))));
        }
        refreshOnLast(item, Grid::Statement);
        return;
    }
    case 17:
        append(item, int(AnswerList::BatchOrder), Grid::Orders, true);
        // The batch-order plug-in is told only once the whole answer is in the store.
        if (item.isLast && ports_.handOff) ports_.handOff->SendCommand(plugin::kBatchOrder, plugin::kBatchOrdersLoaded, 0, {});
        return;
    case 18: notify(WindowEvent::MaxVolume, item.record.toByteArray()); return;
    case 19: notify(WindowEvent::MonitorKey, item.record.toByteArray()); return;
    case 23:
        if (startsAnswer(item)) store_.ClearAnswers(AnswerList::CombHoldQuery);
        append(item, int(AnswerList::CombHoldQuery), Grid::CombHolds, true);
        return;
    case 25: notify(WindowEvent::ProxyClientAdded, item.record.toByteArray()); return;
    case 26:
        append(item, int(AnswerList::PluginAnswers), Grid::Orders, true);
        if (item.isLast) notify(WindowEvent::UnifiedAuthLoaded, {});
        return;
    case 27: append(item, int(AnswerList::History), Grid::HisTrades, true); return;
    case 28: append(item, int(AnswerList::History), Grid::HisTransfer, true); return;
    case 29: notify(WindowEvent::PasswordWindowClose, item.record.toByteArray()); return;
    case 31: append(item, int(AnswerList::BankTransfer), Grid::Transfer, false); return;
    case 32: append(item, int(AnswerList::OptOffsetSet), Grid::OptOffsetSet, false); return;
    case 33: append(item, int(AnswerList::OptOffsetSerial), Grid::OptOffsetSerial, false); return;
    // A pushed message goes to the main window's personal queue, not to the
    // list of the last full query.
    case 34: if (has) notify(WindowEvent::MessagePushed, item.record.toByteArray()); return;
    case 35: append(item, int(AnswerList::SystemMessage), Grid::SystemMessages, false); return;
    case 36:
    // Kinds 36 and 46 are only stored, with no grid refresh.
    case 46: if (has) store_.AppendAnswer(AnswerList::MarginCombLeg, item.record); return;
    case 37: append(item, int(AnswerList::CombOrder), Grid::CombOrders, false); return;
    case 38:
        // The list is kept whole: the pieces gather until the last one.
        if (has) proxyClients_.push_back(item.record.toByteArray());
        if (item.isLast) {
            std::vector<QByteArray> list;
            // Swapping empties proxyClients_ before the list is used, so the next answer starts
            // fresh. A last piece with nothing gathered clears the store's list and reports an
            // empty list.
            list.swap(proxyClients_);
            store_.ClearAnswers(AnswerList::ProxyClients);
            // The store's list is rebuilt whole, never merged with an earlier answer.
            for (const QByteArray& r : list) store_.AppendAnswer(AnswerList::ProxyClients, r);
            if (ports_.host) ports_.host->ProxyClientsArrived(list);
            notify(WindowEvent::ProxyClientList, {});
        }
        return;
    case 40: notify(WindowEvent::FutuBankInfo, item.record.toByteArray()); return;
    case 41: refresh(Grid::BankList); notify(WindowEvent::BankPageRefresh, item.record.toByteArray()); return;
    case 42: append(item, int(AnswerList::FundAppoint), Grid::FundAppoint, false); return;
    case 43: refresh(Grid::Orders); return;
    case 44: refresh(Grid::Trades); return;
    case 45: append(item, int(AnswerList::Swap), Grid::Swap, false); return;
    case 47: notify(WindowEvent::CheckCodeAnswer, item.record.toByteArray()); return;
    case 48:
        if (startsAnswer(item)) store_.ClearAnswers(AnswerList::EmergencyHold);
        append(item, int(AnswerList::EmergencyHold), Grid::EmergencyHolds, false);
        return;
    case 49: case 50: case 51: case 52: case 53: case 54:
        if (has) {
            store_.AppendAnswer(AnswerList::MarginCombLeg, item.record);
            // The margin grids are filled piece by piece and need to know the kind.
            QByteArray data;
            data.reserve(item.record.size() + 2);
            // The layout is the kind byte, a 1 or 0 last flag, then the record: kind 51 as the
            // last piece gives 51, 1 and then the record bytes.
            data.append(char(item.kind)).append(char(item.isLast ? 1 : 0)).append(item.record);
            notify(WindowEvent::MarginDetail, data);
        }
        // Refreshes on the last piece even when that piece is empty.
        refreshOnLast(item, Grid::MarginModel);
        return;
    default:
        return;  // kind 4 and unknown kinds are ignored
    }
}

// Builds the event-line text for an order status, e.g. "委托号：[1024] 下单未报" for status '0'. Any other
// status gives an empty text, which the caller does not show.
QString TRefreshHandlers::OrderEventText(char status, int entrustNo, const QString& localNo, int cancelled) {
    const QString head = dict("委托号") + QStringLiteral("：[") + QString::number(entrustNo) + QStringLiteral("] ");
    switch (status) {
    case '0':
        return head + dict("下单未报");
    case '2':
        return head + dict("下单成功") + QStringLiteral("：[") + dict("本地单号") + QStringLiteral("：") + localNo + QStringLiteral("]");
    case '3': case '4': case '5': case '6':
        return head + dict("撤单成功") + QStringLiteral("：[") + dict("撤单数量") + QStringLiteral("：") + QString::number(cancelled) +
               QStringLiteral("][") + dict("本地单号") + QStringLiteral(":") + localNo + QStringLiteral("]");
    case 'D':
        return head + dict("撤单废单") + QStringLiteral("：[") + dict("本地单号") + QStringLiteral("：") + localNo + QStringLiteral("]");
    case '9':
        return head + dict("下单废单") + QStringLiteral("：[") + dict("本地单号") + QStringLiteral("：") + localNo + QStringLiteral("]");
    default:
        return {};
    }
}

void TRefreshHandlers::orderPush(const RefreshItem& item) {
    CQhEntrustPushField r;
    if (!read(item, r)) return;
    // Pushes of other accounts stop here: no line, sound, store update, refresh or plug-in
    // hand-off.
    if (!ownAccount(getField(r.FundAccount))) return;  // another account's order (proxy trading)
    const QByteArray record = item.record.toByteArray();  // what the plug-ins are handed
    const QString text = OrderEventText(r.Status, r.EntrustNo, getField(r.LocalNo), r.WithdrawAmount);
    // Status '9' is shown red, every other status green.
    if (ports_.lines && !text.isEmpty()) ports_.lines->EventLine(stamp() + text, r.Status == '9');
    // An order turned invalid after its acceptance: the order hint, which
    // said it was sent, now says why it failed.
    if (ports_.lines && r.Status == '9') {
        const QString reason = getField(r.ErrorMsg).trimmed();
        ports_.lines->ShowLine(Line::EntrustHint,
                               stamp() + text + (reason.isEmpty() ? QString() : QStringLiteral(" ") + reason), false);
    }
    // These requests only mark the refresh pending, so the store update that follows is in place
    // before the throttle serves them.
    requestRefresh(TRCThreadRefresh::PositionsFunds);
    if (ports_.sounds) ports_.sounds->PlayEntrustSound(r.Status);
    store_.UpdateOrderInfo(data::OrderSource::Entrust, data::orderUpdateFrom(r));
    // Every trade page of the window has its own grid, shown or not: all of them follow.
    notify(WindowEvent::OrderRow, entrustNoBytes(r.EntrustNo));
    requestRefresh(TRCThreadRefresh::OrdersTrades);
    if (ports_.handOff)
        ports_.handOff->SendCommand(plugin::kCondition, plugin::kOrderEventCommand, plugin::kOrderReport, record);
    // A null library sends the push to every active plug-in.
    if (ports_.handOff) ports_.handOff->Push(nullptr, plugin::kOrderTradePush, plugin::kOrderPushKind, record);
    if (ports_.orders) ports_.orders->OrderPushed(r);
}

void TRefreshHandlers::tradePush(const RefreshItem& item) {
    CQhRealPushField r;
    if (!read(item, r)) return;
    const QString account = context_.fundAccount ? context_.fundAccount() : QString();
    if (getField(r.FundAccount) != account) return;
    const QByteArray record = item.record.toByteArray();  // what the windows and plug-ins are handed
    const data::TTradeRecord trade = data::tradeRecordFrom(r);
    // A re-sent push of a known trade: its line is written, nothing else changes,
    // no sound plays and no closing order is pre-filled a second time.
    const bool duplicate = store_.GetTradeInfo(getFieldBytes(r.RealNo), r.EntrustNo).has_value();
    // The closing-order prefill gets the raw record before the store changes.
    if (!duplicate) notify(WindowEvent::ClosingOrderPrefill, record);
    requestRefresh(TRCThreadRefresh::PositionsFunds);
    if (ports_.sounds && !duplicate) ports_.sounds->PlayEntrustSound(r.Status);

    const QString code = getField(r.ContractCode);
    const QString text = dict("委托号") + QStringLiteral("：[") + QString::number(r.EntrustNo) + QStringLiteral("] ") + dict("回报") +
                         QStringLiteral("[ ") + dict("资金帐号") + QStringLiteral("：") + account + QStringLiteral(",") + code +
                         QStringLiteral(",") + TBusinessToolKit::DirectionText(r.EntrustBS) + QStringLiteral(",") +
                         TBusinessToolKit::OffsetText(r.EntrustKP) + QStringLiteral(",") + dict("成交价格") + QStringLiteral("：") +
                         QString::number(r.RealPrice, 'g', 12) + QStringLiteral(",") + dict("数量") + QStringLiteral("：") +
                         QString::number(r.RealAmount) + QStringLiteral(",") + dict("总成交数量") + QStringLiteral("：") +
                         QString::number(r.TotalRealAmount) + QStringLiteral(",") + dict("本地单号") + QStringLiteral("：") +
                         getField(r.LocalNo) + QStringLiteral(",") + TBusinessToolKit::HedgeText(r.Hedge) + QStringLiteral(",") +
                         dict("成交编号") + QStringLiteral("：") + getField(r.RealNo) + QStringLiteral("]");
    if (ports_.lines) ports_.lines->EventLine(stamp() + text, false);
    // A duplicate stops after its event line, so the store, grids, plug-ins and order flow see
    // each trade once.
    if (duplicate) return;

    // The order is updated before the trade is added, with the same record.
    store_.UpdateOrderInfo(data::OrderSource::Real, data::orderUpdateFrom(r));
    store_.UpdateOrderInfobyPush(trade);
    store_.AddTradeInfo(data::TradeSource::Real, trade);
    // The order row, the trade grid and (through the position query the
    // session sends for each trade) the positions follow, whichever page is in front.
    notify(WindowEvent::OrderRow, entrustNoBytes(r.EntrustNo));
    notify(WindowEvent::TradeRow, record);
    requestRefresh(TRCThreadRefresh::OrdersTrades);
    if (ports_.handOff)
        ports_.handOff->SendCommand(plugin::kCondition, plugin::kOrderEventCommand, plugin::kTradeReport, record);
    if (ports_.handOff) ports_.handOff->Push(nullptr, plugin::kOrderTradePush, plugin::kTradePushKind, record);
    if (ports_.orders) ports_.orders->TradePushed(r);
}

void TRefreshHandlers::singleQuote(const RefreshItem& item) {
    CKestrinSingleHqField hq;
    if (!read(item, hq)) return;
    const CQuoteField q = toQuoteRecord(hq);
    // For quotes the isLast field carries the snapshot marker, not a last-piece flag.
    if (item.isLast == kQuoteSnapshot) {
        // A rejected snapshot ends here, so neither the plug-ins nor the board hear of it.
        if (!store_.UpdateMarketDataSnapshot(q)) return;  // older than what the board shows
    } else {
        store_.UpdateMarketDataInfo(q, false);
    }
    // AnyPluginActive spares building the copy on the per-quote path when nobody reads it.
    if (ports_.handOff && ports_.handOff->AnyPluginActive())
        ports_.handOff->Push(nullptr, plugin::kQuotePush, 0, recordBytes(q));
    notify(WindowEvent::QuoteUpdated, getFieldBytes(hq.ContractCode));
}

void TRefreshHandlers::combQuote(const RefreshItem& item) {
    CKestrinCombineHqField hq;
    if (!read(item, hq)) return;
    CQuoteField q;
    // Zeroed first so that every field the combination record does not carry reads as 0.
    std::memset(&q, 0, sizeof q);
    std::memcpy(q.ExchType, hq.ExchType, sizeof q.ExchType);
    // Only the shorter of the two code fields is copied, which stays inside both structs.
    std::memcpy(q.ArbitCode, hq.ArbitCode, std::min(sizeof q.ArbitCode, sizeof hq.ArbitCode));
    q.LastPrice = hq.LastPrice;
    q.BidPrice1 = hq.BidPrice;
    q.BidVolume1 = hq.BidVolume;
    q.AskPrice1 = hq.AskPrice;
    q.AskVolume1 = hq.AskVolume;
    // CalArgHq runs on the record before it is stored as a combination quote.
    store_.CalArgHq(q, false);
    store_.UpdateMarketDataInfo(q, true);
    if (ports_.handOff && ports_.handOff->AnyPluginActive())
        ports_.handOff->Push(plugin::kCommTrade, plugin::kQuotePush, 0, recordBytes(q));
    notify(WindowEvent::CombQuoteUpdated, getFieldBytes(hq.ArbitCode));
}

void TRefreshHandlers::ServeRefresh(int kind) {
    // The window keeps the order, trade, position and fund grids on pages of
    // their own, each live while hidden, so a refresh serves all of its kind.
    if (kind == TRCThreadRefresh::PositionsFunds) {
        refresh(Grid::Funds);
        refresh(Grid::Positions);
        return;
    }
    // Without a queue the order and trade refresh is dropped.
    if (!queue_) return;
    // Kinds 43 and 44 pass through the queue, where Handle turns them into the order and trade
    // grid refreshes, so they run in turn with the items already queued.
    queue_->AddBuffer(43, nullptr, true);
    queue_->AddBuffer(44, nullptr, true);
}

}  // namespace pravex::session
