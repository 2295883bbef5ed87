// Position actions: quick close, reverse open, market reverse, lock, fast close.
#include <cmath>

#include "base/Gbk.h"
#include "orders/PriceMath.h"
#include "orders/actions/ActionText.h"
#include "orders/actions/OrderActions.h"

namespace pravex::actions {
namespace {

// Always three fixed decimals, unlike PriceText: 3.5 becomes "3.500".
QString f3(double v) { return QString::asprintf("%.3f", v); }

// The closing price of a quick or fast close: bid (sell) or ask (buy), the
// last price when that side is empty. Zero when the quote has neither.
double closePrice(const orders::QuoteFacts& q, char direction) {
    // A sell ('2') takes the bid and any other direction takes the ask. For example, a sell with
    // bid 0 and last 3812 gets 3812.
    const double side = direction == '2' ? q.Bid : q.Ask;
    return side != 0 ? side : q.Last;
}

}  // namespace

// Refuses only while the statement is flagged as unconfirmed, warning under the caller's title.
bool TOrderActions::statementOk(const QString& title) {
    if (!statementUnconfirmed_) return true;
    warn(tr(QStringLiteral("帐单尚未确认！")), title);
    return false;
}

// Subtotal rows and rows with a blank code are refused silently; a row with no positive
// TotalEnable is refused with a warning.
bool TOrderActions::usable(const HoldRow& row) {
    if (row.IsSubtotal() || row.ContractCode.trimmed().isEmpty()) return false;
    if (row.TotalEnable > 0) return true;
    warn(tr(QStringLiteral("当前合约无可用仓位！")));
    return false;
}

void TOrderActions::QuickDrop(const HoldRow& row) {
    if (!connected()) return;
    if (!usable(row)) return;
    const auto quote = p_.market.quote(row.ContractCode);
    const char dir = row.CloseDirection();
    // Without any price a close would go out at 0; refuse instead.
    if (!quote || closePrice(*quote, dir) == 0) {
        warn(tr(QStringLiteral("获取合约当前价格失败!")));
        return;
    }
    const QString price = PriceText(closePrice(*quote, dir));
    // The hedge flag is set only for hedge rows outside F1; F1 rows always close as '0'.
    const char hedge = row.IsHedge() && row.ExchType != QStringLiteral("F1") ? '1' : '0';
    // The confirm dialog shows the price and volume read-only. Only whether the user accepts it
    // matters; its result is not used.
    if (prefs_.QuickDropNeedConfirm) {
        HoldDoneInput in;
        in.Title = tr(QStringLiteral("快捷平仓"));
        in.ContractCode = row.ContractCode;
        in.Exchange = row.ExchType;
        in.TradingCode = row.FutuAccount;
        in.Direction = dir;
        in.OffsetText = tr(QStringLiteral("平仓"));
        in.Price = price;
        in.Volume = row.TotalEnable;
        in.Available = row.TotalEnable;
        in.PriceEditable = false;
        in.VolumeEditable = false;
        in.UpLimit = quote->UpLimit;
        in.DownLimit = quote->DownLimit;
        if (!p_.dialogs.HoldDone(in)) return;
        if (!connected()) return;
    }
    // On exchanges that split by day, today's openings close with offset '4' (normal mode,
    // confirmed) and historical ones with '2' (no confirm, not split). For example, TodayOpen 3
    // and HisOpen 5 give two orders, 3 and 5. Elsewhere one '2' close goes out for all of
    // TotalEnable.
    if (SplitsToday(row.ExchType)) {
        if (row.TodayOpen > 0)
            send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '4', price, row.TodayOpen, hedge), false,
                 IEntrustPort::Normal);
        if (row.HisOpen > 0)
            send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '2', price, row.HisOpen, hedge), true,
                 IEntrustPort::NoSplit);
    } else {
        send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '2', price, row.TotalEnable, hedge), true,
             IEntrustPort::NoSplit);
    }
}

// Does nothing, silently, when reversing is switched off. Otherwise it checks the connection, the
// statement and the row, then refuses while a follow-up of the same kind, contract and direction
// is still pending.
void TOrderActions::ReverseHold(const HoldRow& row, bool market) {
    if (!reverseAllowed_) return;
    const QString name = market ? tr(QStringLiteral("市价反手")) : tr(QStringLiteral("反向开仓"));
    if (!connected()) return;
    if (!statementOk(name)) return;
    if (!usable(row)) return;
    const ProcKind kind = market ? ProcKind::MarketReverse : ProcKind::ReverseOpen;
    const char dir = row.CloseDirection();
    if (p_.pending.HasPending(kind, row.ContractCode, dir)) {
        warn(market ? tr(QStringLiteral("该笔持仓正在进行[市价反手]操作,请稍候再试!"))
                    : tr(QStringLiteral("该笔持仓正在进行[反向开仓]操作,请稍候再试!")),
             name);
        return;
    }
    const bool onF1 = row.ExchType == QStringLiteral("F1");
    HoldDoneInput in;
    in.Title = name;
    in.OffsetText = name;
    in.ContractCode = row.ContractCode;
    in.Exchange = row.ExchType;
    in.TradingCode = row.FutuAccount;
    in.Direction = dir;
    in.Volume = row.TotalEnable;
    in.Available = row.TotalEnable;
    in.HedgeVisible = checkHedge_;
    // The hedge box starts checked only when it is shown, the row is a hedge row and it is not on
    // F1.
    in.HedgeChecked = checkHedge_ && row.IsHedge() && !onF1;
    const auto quote = p_.market.quote(row.ContractCode);
    if (quote) {
        in.UpLimit = quote->UpLimit;
        in.DownLimit = quote->DownLimit;
    }
    bool confirm;
    if (market) {
        // A market reverse on split exchanges prices at the down limit when selling and the up
        // limit when buying, so it needs a quote. Elsewhere the price is "0". In both cases the
        // price cannot be edited.
        if (SplitsToday(row.ExchType)) {
            if (!quote) {
                warn(tr(QStringLiteral("取合约当前价格失败!")), tr(QStringLiteral("提示")));
                return;
            }
            in.Price = PriceText(dir == '2' ? quote->DownLimit : quote->UpLimit);
        } else {
            in.Price = QStringLiteral("0");
        }
        in.PriceEditable = false;
        confirm = prefs_.QuickDropOpenNeedConfirm;
    } else {
        // A reverse open buys at the ask and sells at the bid. Without a quote the price stays at
        // the input's default.
        if (quote) in.Price = PriceText(dir == '1' ? quote->Ask : quote->Bid);
        confirm = prefs_.DopOpenNeedConfirm;
    }
    // The defaults are the choice unless the confirm dialog replaces them. Without the dialog they
    // still go through CheckHoldDone.
    HoldDoneResult chosen{in.Price, in.Volume, in.HedgeChecked};
    if (confirm) {
        const std::optional<HoldDoneResult> out = p_.dialogs.HoldDone(in);
        if (!out) return;
        if (!connected()) return;
        chosen = *out;
    } else if (const auto f = CheckHoldDone(chosen.Price, QString::number(chosen.Volume), in.UpLimit, in.DownLimit,
                                            in.Available)) {
        // Unseen defaults get the dialog's checks too (e.g. no quote for the price).
        warn(f->text, name);
        return;
    }
    // The chosen text is normalised through ParsePrice; text that does not parse is sent as "0".
    const QString price = PriceText(orders::ParsePrice(chosen.Price.trimmed()).value_or(0));
    const char closeHedge = chosen.Hedge ? '1' : '0';
    // F1 hedge rows always open as hedge whatever the box says; every other row opens with the
    // same hedge as its close.
    const char openHedge = row.IsHedge() && onF1 ? '1' : closeHedge;
    const int volume = chosen.Volume;
    if (volume <= 0) return;

    struct Leg {
        char offset;
        int volume;
    };
    std::vector<Leg> legs;
    // Example: volume 8 with TodayOpen 3 gives a '4' close of 3 and a '2' close of 5; volume 2
    // gives a single '4' close of 2. Elsewhere one '2' close covers the whole volume.
    if (SplitsToday(row.ExchType) && row.TodayOpen > 0) {
        if (row.TodayOpen < volume) legs = {{'4', row.TodayOpen}, {'2', volume - row.TodayOpen}};
        else legs = {{'4', volume}};
    } else {
        legs = {{'2', volume}};
    }
    // DropOpenType 0 (method 1) records one follow-up per close leg, each bound to its close by a
    // request number. Method 2 sends the open right after the closes without waiting for them.
    const bool method1 = prefs_.DropOpenType == 0;
    p_.log.write(5, stamp() + (market ? tr(QStringLiteral("市价反手[方式")) : tr(QStringLiteral("反向开仓[方式"))) +
                        QString::number(prefs_.DropOpenType + 1) + tr(QStringLiteral("]，即将进行平仓操作")));
    for (const Leg& leg : legs) {
        int id = 0, requestNo = 0;
        if (method1) {
            // Recorded before the send: its insert answer binds it to the close order.
            TProcEntrustItem item;
            item.Kind = kind;
            item.ContractCode = row.ContractCode;
            item.Direction = dir;
            item.Offset = leg.offset;
            item.Price = price;
            item.Volume = leg.volume;
            // The same fresh request number goes into the item and into the send.
            requestNo = item.CloseRequestNo = p_.pending.NextRequestNo();
            item.Hedge = openHedge;
            item.UpLimit = quote ? PriceText(quote->UpLimit) : QString();
            item.DownLimit = quote ? PriceText(quote->DownLimit) : QString();
            item.TradingCode = row.FutuAccount;
            id = p_.pending.Add(item);
        }
        // Not split: each close must come back as one order for its action.
        const bool ok = send(MakeRequest(row.ContractCode, row.FutuAccount, dir, leg.offset, price, leg.volume,
                                         closeHedge),
                             true, IEntrustPort::NoSplit, requestNo);
        // The follow-up is dropped when its close did not go out.
        if (!ok && id) p_.pending.Remove(id);
    }
    // Method 2 sends one open for the full volume in normal mode, logged with its description
    // first.
    if (!method1) {
        const TEntrustOrderReq open = MakeRequest(row.ContractCode, row.FutuAccount, dir, '1', price, volume, openHedge);
        p_.log.write(5, stamp() +
                            (market ? tr(QStringLiteral("市价反手[方式2]，发送新委托："))
                                    : tr(QStringLiteral("反向开仓[方式2]，发送新委托："))) +
                            p_.entrust.GetEntrustDesc(open));
        send(open, true, IEntrustPort::Normal);
    }
}

void TOrderActions::LockHold(const HoldRow& row) {
    // The FastLockHold preference decides between the immediate order and the dialog.
    if (prefs_.FastLockHold) QuickLockHold(row);
    else LockHoldByDialog(row);
}

void TOrderActions::LockHoldByDialog(const HoldRow& row) {
    const QString name = tr(QStringLiteral("锁仓"));
    if (!connected()) return;
    if (!statementOk(name)) return;
    if (!usable(row)) return;
    LockHoldInput in;
    in.ContractCode = row.ContractCode;
    in.Exchange = row.ExchType;
    in.TradingCode = row.FutuAccount;
    // Any HedgeType other than 投机 becomes hedge '1'. The hedge choice is disabled on F4.
    in.Hedge = row.HedgeType == QStringLiteral("投机") ? '0' : '1';
    in.HedgeEnabled = row.ExchType != QStringLiteral("F4");
    p_.dialogs.LockHold(in);
}

// Unlike the dialog path, there is no usable() check. Both sides are read from the store's
// positions with the row's hedge, and the smaller side is opened by the difference. For example,
// long 5 and short 2 give a sell open of 3.
void TOrderActions::QuickLockHold(const HoldRow& row) {
    const QString name = tr(QStringLiteral("锁仓"));
    if (!connected()) return;
    if (!statementOk(name)) return;
    if (row.IsSubtotal() || row.ContractCode.trimmed().isEmpty()) return;
    const char hedge = row.IsHedge() ? '1' : '0';
    const auto longSide = p_.market.position(row.ContractCode, '1', hedge);
    const auto shortSide = p_.market.position(row.ContractCode, '2', hedge);
    const int longVol = longSide ? longSide->Closable : 0;
    const int shortVol = shortSide ? shortSide->Closable : 0;
    if (longVol == 0 && shortVol == 0) {
        warn(tr(QStringLiteral("当前合约无可用仓位！")));
        return;
    }
    if (longVol == shortVol) {
        warn(tr(QStringLiteral("在买卖方向仓位相同！")));
        return;
    }
    const char dir = longVol < shortVol ? '1' : '2';
    const auto quote = p_.market.quote(row.ContractCode);
    if (!quote) {
        warn(tr(QStringLiteral("获取合约当前价格失败!")));
        return;
    }
    double price = dir == '1' ? quote->Ask : quote->Bid;
    // A buy takes the ask and a sell the bid; a value below 0.00001 falls back to the last price.
    // The price is sent with three decimals.
    if (price < 0.00001) price = quote->Last;
    p_.log.write(5, stamp() + tr(QStringLiteral("即将进行锁仓操作")));
    // The row's trading code and hedge: the lock must land on the same account and book.
    send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '1', f3(price), std::abs(longVol - shortVol), hedge),
         false, IEntrustPort::Normal);
}

// Only a close ('2') on a split exchange is changed, using the today openings of the side being
// closed. With today at 0 the order is sent unchanged. With 0 < today < volume it becomes two
// orders, e.g. volume 10 and today 4 give a '4' close of 4 and a '2' close of 6. With today ≥
// volume the whole order becomes '4'.
void TOrderActions::SendLockOrder(const QString& exchange, const TEntrustOrderReq& order, int todayLongOpen,
                                  int todayShortOpen) {
    if (!connected()) return;
    TEntrustOrderReq req = order;
    std::vector<TEntrustOrderReq> out;
    const int volume = getField(req.EntrustAmount).toInt();
    const QString kp = getField(req.EntrustKP);
    if (SplitsToday(exchange) && kp == QStringLiteral("2")) {
        // A buy closes shorts, a sell closes longs.
        const int today = getField(req.EntrustBS) == QStringLiteral("1") ? todayShortOpen : todayLongOpen;
        if (today > 0 && today < volume) {
            TEntrustOrderReq closeToday = req;
            setField(closeToday.EntrustKP, QStringLiteral("4"));
            setField(closeToday.EntrustAmount, QString::number(today));
            setField(req.EntrustAmount, QString::number(volume - today));
            out = {closeToday, req};
        } else if (today > 0) {
            setField(req.EntrustKP, QStringLiteral("4"));
            out = {req};
        }
    }
    // Any other offset or exchange sends the order exactly as given.
    if (out.empty()) out = {req};
    p_.log.write(5, stamp() + tr(QStringLiteral("即将进行锁仓操作")));
    for (const auto& r : out) send(r, false, IEntrustPort::Normal);
}

// Returns silently without a quote. The close price is sent with three fixed decimals.
void TOrderActions::FastCloseHold(const HoldRow& row, const std::vector<OrderRow>& orders) {
    if (row.IsSubtotal() || row.ContractCode.trimmed().isEmpty()) return;
    if (!connected()) return;
    const auto quote = p_.market.quote(row.ContractCode);
    if (!quote) return;
    const char dir = row.CloseDirection();
    const double priceValue = closePrice(*quote, dir);
    if (priceValue == 0) {
        // Neither a bid/ask nor a last price: a close at 0 is never sent.
        warn(tr(QStringLiteral("获取合约当前价格失败!")));
        return;
    }
    const QString price = f3(priceValue);
    const char rowHedge = row.IsHedge() ? '1' : '0';
    const int today = row.TodayOpen, his = row.HisOpen;
    // When today + his is less than TotalHold, part of the position is held by working orders.
    // Every cancellable non-open order with a positive number on the same contract and direction
    // is queued as a Reprice with VolumeFromReport set, then cancelled. Its follow-up is removed
    // again when the cancel fails.
    if (today + his < row.TotalHold) {
        // Part of the position is tied up in working close orders: re-price
        // them at the close price, each with what is still unfilled at its cancel.
        int found = 0;
        for (const OrderRow& o : orders) {
            if (o.ContractCode != row.ContractCode || o.EntrustBS != dir || !IsCancellable(o.Status) ||
                o.EntrustKP == '1' || o.EntrustNo <= 0)
                continue;
            TProcEntrustItem item;
            item.Kind = ProcKind::Reprice;
            item.EntrustNo = o.EntrustNo;
            item.ContractCode = o.ContractCode;
            item.Direction = dir;
            item.Offset = o.EntrustKP;
            item.Price = price;
            item.Volume = o.EntrustAmount - o.RealAmount;
            item.VolumeFromReport = true;
            item.Hedge = o.Hedge == '1' ? '1' : '0';
            item.TradingCode = o.FutuAccount;
            const int id = p_.pending.Add(item);
            p_.log.write(5, stamp() + tr(QStringLiteral("撤单改价，即将进行撤单操作：")) + QString::number(o.EntrustNo));
            if (CancelEntrust(o.EntrustNo)) ++found;
            else p_.pending.Remove(id);
        }
        // `found` counts the cancels that went out; when none did, a hint with code -1 is shown.
        if (found == 0)
            p_.lines.ShowEntrustHint(-1, stamp() + tr(QStringLiteral("平仓挂单处理失败！")));
    }
    // F1 always closes with hedge '0'; other exchanges use the row's hedge.
    const char hedge = row.ExchType == QStringLiteral("F1") ? '0' : rowHedge;
    // The free today and historical amounts close the same way as in QuickDrop. A non-split
    // exchange sends one close only when their sum is positive.
    if (SplitsToday(row.ExchType)) {
        if (today > 0)
            send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '4', price, today, hedge), false,
                 IEntrustPort::Normal);
        if (his > 0)
            send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '2', price, his, hedge), true,
                 IEntrustPort::NoSplit);
    } else if (today + his > 0) {
        send(MakeRequest(row.ContractCode, row.FutuAccount, dir, '2', price, today + his, hedge), true,
             IEntrustPort::NoSplit);
    }
}

}  // namespace pravex::actions
