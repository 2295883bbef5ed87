// Cancelling orders: selected, by double click, all, refill and re-price.
#include <algorithm>
#include <cmath>

#include "base/Gbk.h"
#include "orders/actions/ActionText.h"
#include "orders/actions/OrderActions.h"

namespace pravex::actions {

// The request starts zero-initialised. A direction, offset or hedge given as '\0' leaves that
// field empty. An empty price becomes "0", and the protect price is always "0".
TEntrustOrderReq MakeRequest(const QString& contract, const QString& tradingCode, char direction, char offset,
                             const QString& price, int volume, char hedge) {
    TEntrustOrderReq req{};
    setField(req.ContractCode, contract);
    setField(req.FutuAccount, tradingCode);
    if (direction) setField(req.EntrustBS, QString(QLatin1Char(direction)));
    if (offset) setField(req.EntrustKP, QString(QLatin1Char(offset)));
    setField(req.EntrustPrice, price.isEmpty() ? QStringLiteral("0") : price);
    setField(req.ProtectPrice, QStringLiteral("0"));
    setField(req.EntrustAmount, QString::number(volume));
    if (hedge) setField(req.Hedge, QString(QLatin1Char(hedge)));
    req.EntrustSource = TEntrustOrderReq::Normal;
    return req;
}

TOrderActions::TOrderActions(Ports ports) : p_(ports) {}

// The WithdrawOnlyPrice setting is also handed to the follow-up list, so the list works with the
// same setting as the re-price dialog.
void TOrderActions::setPreferences(const orders::TradePreferences& prefs) {
    prefs_ = prefs;
    p_.pending.setWithdrawOnlyPrice(prefs.WithdrawOnlyPrice);
}

QString TOrderActions::stamp() const { return Stamp(p_.clock.now()); }

void TOrderActions::warn(const QString& text, const QString& title) {
    p_.prompts.warn(title.isEmpty() ? tr(QStringLiteral("操作提示")) : title, text);
}

// The title argument is ignored; the warning always uses the default title.
bool TOrderActions::connected(const QString&) {
    if (p_.session.IsConnected()) return true;
    warn(tr(QStringLiteral("交易服务器断开连接，请稍候重试！")));
    return false;
}

bool TOrderActions::send(const TEntrustOrderReq& req, bool noConfirm, int mode, int requestNo) {
    return p_.entrust.SendEntrust(req, noConfirm, mode, requestNo);
}

// Returns the first row with that number as a pointer into `rows`, which stays valid only while
// that vector is left unchanged.
const OrderRow* TOrderActions::find(const std::vector<OrderRow>& rows, int entrustNo) {
    for (const OrderRow& r : rows)
        if (r.EntrustNo == entrustNo) return &r;
    return nullptr;
}

void TOrderActions::cancelStatusRefused(const OrderRow& row) {
    warn(tr(QStringLiteral("委托状态为%1时不可撤单！")).arg(row.StatusText));
}

// Non-positive numbers are neither logged nor sent. The log line is written before the send, so a
// request that fails to go out is still logged. Success means Orderaction returned 0.
bool TOrderActions::CancelEntrust(int entrustNo) {
    if (entrustNo <= 0) return false;
    p_.log.write(5, stamp() + tr(QStringLiteral("委托撤单，委托号：")) + QString::number(entrustNo));
    return p_.session.Orderaction(entrustNo) == 0;
}

// Prune first drops selected numbers that are no longer in the grid. One confirmation covers the
// whole selection. Numbers with no grid row are skipped. The loop stops at the first row whose
// status refuses a cancel.
int TOrderActions::CancelSelected(OrderSelection& selection, const std::vector<OrderRow>& grid) {
    if (!connected()) return 0;
    std::vector<int> present;
    for (const OrderRow& r : grid) present.push_back(r.EntrustNo);
    selection.Prune(present);
    if (selection.Empty()) return 0;
    if (prefs_.DlClickWithDrawShowMessageBox &&
        !p_.prompts.confirm(tr(QStringLiteral("撤单确认")), tr(QStringLiteral("真的要撤销所选委托吗？"))))
        return 0;
    int sent = 0;
    const std::vector<int> numbers = selection.Numbers();
    for (int no : numbers) {
        const OrderRow* row = find(grid, no);
        if (!row) continue;
        if (!IsCancellable(row->Status)) {
            // The earlier ones are already cancelled.
            cancelStatusRefused(*row);
            break;
        }
        if (CancelEntrust(no)) ++sent;
    }
    // The refill happens only for a single selection whose cancel went out. Since sent == 1 needs
    // its row to have been found, find cannot return null here.
    if (numbers.size() == 1 && sent == 1 && prefs_.FillEntrust) RefillAfterCancel(*find(grid, numbers.front()));
    return sent;
}

// The row is selected before any check, so it stays highlighted even when the cancel is refused.
// The status check comes before the connection check.
int TOrderActions::CancelByDoubleClick(OrderSelection& selection, const OrderRow& row) {
    selection.Select(row.EntrustNo);
    if (!IsCancellable(row.Status)) {
        cancelStatusRefused(row);
        return 0;
    }
    if (row.EntrustNo <= 0) return 0;
    if (!connected()) return 0;
    if (prefs_.DlClickWithDrawShowMessageBox &&
        !p_.prompts.confirm(tr(QStringLiteral("撤单确认")),
                            tr(QStringLiteral("真的要撤销委托号为[%1]的委托单吗？")).arg(row.EntrustNo)))
        return 0;
    if (!CancelEntrust(row.EntrustNo)) return 0;
    if (prefs_.FillEntrust) RefillAfterCancel(row);
    return 1;
}

// WithDrawAllType 2 acts like Delete and then clears the selection. Type 0 cancels every
// cancellable order in the store. Type 1 cancels only the largest cancellable entrust number in
// the grid (grid 12, 17, 15 gives 17). Type 3 cancels every cancellable grid row. Any other type
// finds no targets and returns 0.
int TOrderActions::CancelAll(OrderSelection& selection, const std::vector<OrderRow>& grid,
                             const std::vector<OrderRow>& store, bool showHold) {
    const int type = prefs_.WithDrawAllType;
    if (type == 2) {
        const int sent = CancelSelected(selection, grid);
        selection.Clear();
        return sent;
    }
    // Type 2 checks the connection inside CancelSelected; every other type checks it here, before
    // any target is collected.
    if (!connected()) return 0;
    std::vector<int> targets;
    int largest = 0;
    for (const OrderRow& r : grid) {
        if (!IsCancellable(r.Status) || r.EntrustNo <= 0) continue;
        largest = std::max(largest, r.EntrustNo);
        if (type == 3) targets.push_back(r.EntrustNo);
    }
    if (type == 0) {
        for (const OrderRow& r : store)
            if (IsCancellable(r.Status) && r.EntrustNo > 0) targets.push_back(r.EntrustNo);
    } else if (type == 1 && largest > 0) {
        targets.push_back(largest);
    }
    // Nothing cancellable: no question, no request.
    if (targets.empty()) {
        selection.Clear();
        return 0;
    }
    if (prefs_.DlClickWithDrawShowMessageBox) {
        const QString text = type == 0   ? tr(QStringLiteral("真的要撤销全部可撤委托吗？"))
                             : type == 1 ? tr(QStringLiteral("真的撤销委托界面最后一次发出的可撤委托吗？"))
                                         : tr(QStringLiteral("真的要撤销当前全部可见委托单吗？"));
        // Declining returns before the selection is cleared, so the selection survives.
        if (!p_.prompts.confirm(tr(QStringLiteral("撤单确认")), text)) return 0;
    }
    int sent = 0;
    for (int no : targets)
        if (CancelEntrust(no)) ++sent;
    // Only type 3 re-queries the order table afterwards, and the positions too when showHold is
    // set.
    if (type == 3) {
        p_.session.QryOrder();
        if (showHold) p_.session.QryInvestorposition();
    }
    selection.Clear();
    return sent;
}

// Queues a Refill follow-up with the order's contract, sides, full entrust amount and account.
// Nothing is written to the panel here; the item waits in the follow-up list.
void TOrderActions::RefillAfterCancel(const OrderRow& row) {
    TProcEntrustItem item;
    item.Kind = ProcKind::Refill;
    item.EntrustNo = row.EntrustNo;
    item.ContractCode = row.ContractCode;
    item.Direction = row.EntrustBS;
    item.Offset = row.EntrustKP;
    item.Volume = row.EntrustAmount;
    item.TradingCode = row.FutuAccount;
    p_.pending.Add(item);
}

// The checks run in this order: prune to the rows present in the grid, warn on more than one
// selected, stay silent on none, refuse option exercise, check the connection, check the status,
// then allow only basic limit or market orders.
bool TOrderActions::ModiEntrustPrice(OrderSelection& selection, const std::vector<OrderRow>& grid) {
    std::vector<int> present;
    for (const OrderRow& r : grid) present.push_back(r.EntrustNo);
    selection.Prune(present);
    if (selection.Numbers().size() > 1) {
        warn(tr(QStringLiteral("每次只能对单笔委托撤单改价！")));
        return false;
    }
    if (selection.Empty()) return false;
    const OrderRow* row = find(grid, selection.Numbers().front());
    if (!row) return false;
    if (row->EntrustProperty == QStringLiteral("期权权利行使")) {
        warn(tr(QStringLiteral("该委托类型不能撤单改价！")));
        return false;
    }
    if (!connected()) return false;
    if (!IsCancellable(row->Status)) {
        cancelStatusRefused(*row);
        return false;
    }
    if (row->WeaveType != QStringLiteral("基本订单") ||
        (row->EntrustProperty != QStringLiteral("限价单") && row->EntrustProperty != QStringLiteral("市价单"))) {
        warn(tr(QStringLiteral("暂不支持对类型为[%1:%2]的委托进行撤单改价！")).arg(row->WeaveType, row->EntrustProperty));
        return false;
    }
    ModiPriceInput in;
    in.EntrustNo = row->EntrustNo;
    in.ContractCode = row->ContractCode;
    in.TradingCode = row->FutuAccount;
    in.Direction = row->EntrustBS;
    in.Offset = row->EntrustKP;
    in.Price = row->EntrustPrice;
    // The proposed volume is the unfilled rest, e.g. 10 entrusted with 3 filled gives 7.
    in.Volume = row->EntrustAmount - row->RealAmount;
    in.HedgeText = row->HedgeText;
    in.VolumeEnabled = !prefs_.WithdrawOnlyPrice;
    // The tick and the limits are scaled by 10000 and rounded. Each stays 0 when the contract or
    // quote is missing, so CheckModiPrice skips it.
    if (const auto c = p_.market.contract(row->ContractCode)) in.Limits.Tick = std::llround(c->PriceTick * 10000.0);
    if (const auto q = p_.market.quote(row->ContractCode)) {
        in.Limits.UpLimit = std::llround(q->UpLimit * 10000.0);
        in.Limits.DownLimit = std::llround(q->DownLimit * 10000.0);
    }
    const std::optional<ModiPriceResult> out = p_.dialogs.ModiPrice(in);
    if (!out) return false;
    // The connection is checked again because it can drop while the modal dialog is open.
    if (!connected()) return false;
    TProcEntrustItem item;
    item.Kind = ProcKind::Reprice;
    item.EntrustNo = row->EntrustNo;
    item.ContractCode = row->ContractCode;
    item.Direction = row->EntrustBS;
    item.Offset = row->EntrustKP;
    item.Price = out->Price;
    item.Volume = out->Volume;
    // A hedge of '1' is kept; any other value becomes '0'.
    item.Hedge = row->Hedge == '1' ? '1' : '0';
    // The scaled limits go back to price text for the follow-up, or stay empty when unknown.
    item.UpLimit = in.Limits.UpLimit > 0 ? PriceText(in.Limits.UpLimit / 10000.0) : QString();
    item.DownLimit = in.Limits.DownLimit > 0 ? PriceText(in.Limits.DownLimit / 10000.0) : QString();
    item.TradingCode = row->FutuAccount;
    // The follow-up is queued before the cancel goes out. It is removed by its id when the cancel
    // request fails.
    const int id = p_.pending.Add(item);
    p_.log.write(5, stamp() + tr(QStringLiteral("撤单改价，即将进行撤单操作")));
    if (!CancelEntrust(row->EntrustNo)) {
        p_.pending.Remove(id);  // no cancel, nothing to follow
        return false;
    }
    return true;
}

}  // namespace pravex::actions
