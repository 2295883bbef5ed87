/*
 * Runs the pending follow-up actions. Add stores an item with an id and a creation time, and
 * OnInsertAnswer binds a reverse action to its close order by request number. The push, trade and
 * order-table handlers pass each matching action's order status through stepFor to get Wait, Carry
 * or Drop. Carried actions are erased from items_ before carryOut sends the follow-up order or
 * fills the refill panel, so reports caused by the new order cannot meet them again. Every third
 * timer tick abandons actions older than kTimeoutMs with a hint, and re-queries orders while any
 * younger action remains.
 */
#include "orders/actions/ProcEntrustEngine.h"

#include <algorithm>
#include <cmath>

#include "base/Gbk.h"
#include "logsys/AppLog.h"
#include "orders/actions/ActionText.h"

namespace pravex::actions {
namespace {

constexpr const char* kClass = "TProcEntrustList";

// Reverse kinds carry when their close order reaches '8' and bind through request numbers in
// closeMatches; the other kinds carry on a cancel state.
bool isReverse(ProcKind k) { return k == ProcKind::ReverseOpen || k == ProcKind::MarketReverse; }

// Refill has no timeout text, so timeout() shows nothing for it.
QString timeoutText(ProcKind k) {
    switch (k) {
    case ProcKind::Reprice:
        return tr(QStringLiteral("[撤单改价]等待原委托撤单状态超时，发送新委托取消，请手工查询委托进行相应的委托操作！"));
    case ProcKind::ReverseOpen:
        return tr(QStringLiteral("[反向开仓|方式1]等待平仓委托状态超时，发送新委托取消，请手工查询委托进行相应的委托操作！"));
    case ProcKind::MarketReverse:
        return tr(QStringLiteral("[市价反手|方式1]等待平仓委托状态超时，发送新委托取消，请手工查询委托进行相应的委托操作！"));
    case ProcKind::Refill: break;
    }
    return {};
}

// Binds only an unbound reverse action with a non-zero request number. Manual orders go out with
// 0, so without the zero check a CloseRequestNo of 0 would match every manual order's answer.
bool closeMatches(const TProcEntrustItem& item, const InsertAnswer& a) {
    if (!isReverse(item.Kind) || item.bound()) return false;
    return item.CloseRequestNo != 0 && a.RequestNo == item.CloseRequestNo;
}

}  // namespace

// An empty price is sent as "0". The protect price is always "0" and market protect 0, and the
// item's up and down limits are copied as given.
TEntrustOrderReq FollowUpRequest(const TProcEntrustItem& item, char offset, int volume) {
    TEntrustOrderReq req{};
    setField(req.ContractCode, item.ContractCode);
    setField(req.EntrustBS, QString(QLatin1Char(item.Direction)));
    setField(req.EntrustKP, QString(QLatin1Char(offset)));
    setField(req.EntrustPrice, item.Price.isEmpty() ? QStringLiteral("0") : item.Price);
    setField(req.ProtectPrice, QStringLiteral("0"));
    setField(req.EntrustAmount, QString::number(volume));
    setField(req.Hedge, QString(QLatin1Char(item.Hedge)));
    setField(req.FutuAccount, item.TradingCode);
    setField(req.UpLimitPrice, item.UpLimit);
    setField(req.DownLimitPrice, item.DownLimit);
    req.EntrustSource = TEntrustOrderReq::Normal;
    req.MarketProtect = 0;
    return req;
}

TProcEntrustList::TProcEntrustList(IEntrustPort& entrust, IActionSession& session, orders::IOrderLog& log,
                                   orders::IOrderLines& lines, const IClock& clock)
    : entrust_(entrust), session_(session), log_(log), lines_(lines), clock_(clock) {}

// Ids grow from 1 and are not handed out twice, so Remove cannot hit a later item. Created is what
// the timer compares with kTimeoutMs.
int TProcEntrustList::Add(TProcEntrustItem item) {
    item.Id = nextId_++;
    item.Created = clock_.monotonicMs();
    items_.push_back(std::move(item));
    return items_.back().Id;
}

void TProcEntrustList::Remove(int id) { eraseId(id); }

// Removes every item with this id; an unknown id changes nothing.
void TProcEntrustList::eraseId(int id) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [id](const auto& i) { return i.Id == id; }),
                 items_.end());
}

// Checks kind, contract and direction whether or not the item is bound yet, so a reverse still
// waiting for its insert answer also counts.
bool TProcEntrustList::HasPending(ProcKind kind, const QString& contract, char closeDirection) const {
    return std::any_of(items_.begin(), items_.end(), [&](const TProcEntrustItem& i) {
        return i.Kind == kind && i.ContractCode == contract && i.Direction == closeDirection;
    });
}

QString TProcEntrustList::stamp() const { return Stamp(clock_.now()); }

// Example: a Reprice item gives Carry on '5', Drop on '8' and Wait on '2'. A ReverseOpen item
// gives Carry on '8' and Wait on 'D'.
TProcEntrustList::Step TProcEntrustList::stepFor(const TProcEntrustItem& item, char status) const {
    if (isReverse(item.Kind)) {
        if (status == '8') return Step::Carry;
        // A cancelled or rejected close has nothing to follow; "D" (cancel
        // refused) leaves the close working, so the action keeps waiting.
        if (status == '5' || status == '6' || status == '9') return Step::Drop;
        return Step::Wait;
    }
    if (status == '5' || status == '6') return Step::Carry;
    // Filled before the cancel, cancel refused, or rejected: no new order.
    if (status == '8' || status == 'D' || status == '9') return Step::Drop;
    return Step::Wait;
}

// Order numbers of zero or less are ignored. Only the first matching action is bound, and its
// Offset is set to '1', the same offset sendReverseOpen sends with.
void TProcEntrustList::OnInsertAnswer(const InsertAnswer& answer) {
    logsys::guarded(kClass, "OnInsertAnswer", [&] {
        if (answer.EntrustNo <= 0) return;
        for (TProcEntrustItem& item : items_) {
            if (!closeMatches(item, answer)) continue;
            item.EntrustNo = answer.EntrustNo;
            item.Offset = '1';
            return;
        }
    });
}

// The decisions are collected first and erased afterwards, because erasing inside the loop would
// invalidate it. carry holds copies, since eraseId destroys the originals.
void TProcEntrustList::UpdateProceEntrustByRB(const OrderReport& report) {
    logsys::guarded(kClass, "UpdateProceEntrustByRB", [&] {
        if (report.EntrustNo <= 0) return;
        std::vector<TProcEntrustItem> carry;
        std::vector<int> gone;
        for (const TProcEntrustItem& item : items_) {
            if (item.EntrustNo != report.EntrustNo) continue;
            const Step s = stepFor(item, report.Status);
            if (s == Step::Wait) continue;
            gone.push_back(item.Id);
            if (s == Step::Carry) carry.push_back(item);
        }
        // Removed first: a follow-up's own answers must never meet its action again.
        for (int id : gone) eraseId(id);
        for (const auto& item : carry) carryOut(item, report, Source::Push);
    });
}

// Acts only once the order is fully traded. For example, 3 traded of 5 is ignored, while 5 of 5
// carries every reverse action bound to that order. Reprice and Refill items are not touched here.
void TProcEntrustList::UpdateProceEntrustByRB2(const TradeReport& report) {
    logsys::guarded(kClass, "UpdateProceEntrustByRB2", [&] {
        if (report.EntrustNo <= 0 || report.EntrustAmount <= 0 || report.TotalRealAmount < report.EntrustAmount)
            return;
        std::vector<TProcEntrustItem> carry;
        for (const TProcEntrustItem& item : items_)
            if (isReverse(item.Kind) && item.EntrustNo == report.EntrustNo) carry.push_back(item);
        for (const auto& item : carry) eraseId(item.Id);
        // A filled ('8') report is built so carryOut receives the same shape as from a push, with
        // TotalRealAmount as RealAmount.
        const OrderReport filled{report.EntrustNo, '8', report.EntrustAmount, report.TotalRealAmount};
        for (const auto& item : carry) carryOut(item, filled, Source::Trade);
    });
}

// items_ is walked from the back, so the newest action on an order is judged first. gone stops one
// item from being judged twice when the table lists an order number more than once. Only the first
// Carry is carried out; other carriable actions stay and are caught by a later table or push.
void TProcEntrustList::UpdateProcEntrust(const std::vector<OrderReport>& table) {
    logsys::guarded(kClass, "UpdateProcEntrust", [&] {
        if (items_.empty()) return;
        std::vector<int> gone;
        std::optional<std::pair<TProcEntrustItem, OrderReport>> carry;
        for (const OrderReport& order : table) {
            if (order.EntrustNo <= 0) continue;
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                if (it->EntrustNo != order.EntrustNo) continue;
                if (std::find(gone.begin(), gone.end(), it->Id) != gone.end()) continue;
                const Step s = stepFor(*it, order.Status);
                if (s == Step::Drop) gone.push_back(it->Id);
                if (s == Step::Carry && !carry) {
                    carry.emplace(*it, order);
                    gone.push_back(it->Id);
                }
            }
        }
        for (int id : gone) eraseId(id);
        if (carry) carryOut(carry->first, carry->second, Source::Table);
    });
}

// Returns true for every listed kind; false only for a ProcKind value outside the enum.
bool TProcEntrustList::carryOut(const TProcEntrustItem& item, const OrderReport& report, Source source) {
    switch (item.Kind) {
    case ProcKind::Reprice: sendReprice(item, report); return true;
    case ProcKind::ReverseOpen:
    case ProcKind::MarketReverse: sendReverseOpen(item, source); return true;
    case ProcKind::Refill: refill(item, report); return true;
    }
    return false;
}

// Example: the cancel report shows 10 entrusted and 4 traded. With VolumeFromReport or
// withdrawOnlyPrice_ set, the new order carries 6; otherwise it carries item.Volume. A fully
// traded order gives 0, and nothing is sent.
void TProcEntrustList::sendReprice(const TProcEntrustItem& item, const OrderReport& report) {
    const int remainder = report.EntrustAmount - report.RealAmount;
    const int volume = (item.VolumeFromReport || withdrawOnlyPrice_) ? remainder : item.Volume;
    if (volume <= 0) return;  // nothing left to re-send
    const TEntrustOrderReq req = FollowUpRequest(item, item.Offset, volume);
    log_.write(5, stamp() + tr(QStringLiteral("撤单改价，发送新委托")) + QLatin1Char(':') + entrust_.GetEntrustDesc(req));
    entrust_.SendEntrust(req, true, IEntrustPort::Normal, 0);
}

// Always opens ('1') with the item's own volume. A MarketReverse carried by a trade report gets an
// 'S' appended to its log line to mark that source.
void TProcEntrustList::sendReverseOpen(const TProcEntrustItem& item, Source source) {
    const TEntrustOrderReq req = FollowUpRequest(item, '1', item.Volume);
    QString text = item.Kind == ProcKind::ReverseOpen ? tr(QStringLiteral("反向开仓[方式1]，发送新委托："))
                                                      : tr(QStringLiteral("市价反手[方式1]，发送新委托："));
    text = stamp() + text + entrust_.GetEntrustDesc(req);
    if (item.Kind == ProcKind::MarketReverse && source == Source::Trade) text += QLatin1Char('S');
    log_.write(5, text);
    entrust_.SendEntrust(req, true, IEntrustPort::Normal, 0);
}

// Without a panel the refill does nothing. The volume is the untraded remainder clamped at 0, so a
// report showing more traded than entrusted never gives a negative count.
void TProcEntrustList::refill(const TProcEntrustItem& item, const OrderReport& report) {
    if (!panel_) return;
    RefillOrder o;
    o.ContractCode = item.ContractCode;
    o.Direction = item.Direction;
    o.Offset = item.Offset;
    o.Volume = std::max(0, report.EntrustAmount - report.RealAmount);
    o.TradingCode = item.TradingCode;
    panel_->RefillOrder(o);
}

void TProcEntrustList::timeout(const TProcEntrustItem& item) {
    const QString text = timeoutText(item.Kind);
    if (!text.isEmpty()) lines_.ShowEntrustHint(-1, stamp() + text);
}

// A call that reaches this method again while the step is running returns at once.
void TProcEntrustList::tmrProcessEntrustTimer() {
    if (inTimer_) return;  // the step never runs into itself
    inTimer_ = true;
    logsys::guarded(kClass, "tmrProcessEntrustTimer", [&] {
        // An empty list resets tick_, so after new actions arrive the first poll comes on the
        // third tick, 600 ms later.
        if (items_.empty()) {
            tick_ = 0;
            return;
        }
        if (++tick_ % kTicksPerPoll != 0) return;
        const std::int64_t now = clock_.monotonicMs();
        std::vector<TProcEntrustItem> expired;
        bool waiting = false;
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            // An item expires once now - Created reaches kTimeoutMs (10001 ms). It is removed at
            // the first poll past that point.
            if (now - it->Created < kTimeoutMs) waiting = true;
            else expired.push_back(*it);
        }
        // Expired items are erased before their hints are shown, the same order the report
        // handlers use.
        for (const auto& item : expired) eraseId(item.Id);
        for (const auto& item : expired) timeout(item);
        // One re-query serves every waiting action.
        if (waiting) session_.QryOrder();
    });
    inTimer_ = false;
}

}  // namespace pravex::actions
