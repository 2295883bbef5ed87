/*
 * Carries out order-by-text requests. Request splits the "|"-separated text and, by the character
 * code in value, fills the order panel, sends one order, or closes a position. When the free
 * volume is short, a close first cancels matching working orders. It then waits as a PendingClose
 * until OrdersChanged sees every cancelled order finished, or until kCancelWaitMs has passed,
 * before sendClose sends the close orders. All order traffic goes through port_; clock_ supplies
 * the wait timing and the hint stamps.
 */
#include "plugin/OrderByText.h"

#include <algorithm>
#include <cstring>

#include "base/Gbk.h"

namespace pravex::plugin {

namespace {

// A missing field reads as empty, so a short text never indexes out of range.
QString field(const QStringList& f, int i) { return i < f.size() ? f[i].trimmed() : QString(); }

// An integer field; false when it cannot be read.
bool intField(const QStringList& f, int i, int& out) {
    bool ok = false;
    out = field(f, i).toInt(&ok);
    // An empty or non-numeric field sets ok to false.
    return ok;
}

template <std::size_t N>
void put(char (&dst)[N], const QString& text) {
    const QByteArray bytes = toGbk(text);
    std::memset(dst, 0, N);
    // Copies at most N - 1 bytes, so the field always keeps a zero terminator.
    std::memcpy(dst, bytes.constData(), std::min<std::size_t>(std::size_t(bytes.size()), N - 1));
}

// Only F3 and F5 close today's volume with offset "4" and older volume with offset "2".
bool splitsToday(const QString& exchange) { return exchange == QLatin1String("F3") || exchange == QLatin1String("F5"); }

// "0" 未报, "2" 已报, "7" 部成 and "D" 撤废 hold volume and may be cancelled.
bool cancellable(char status) { return status == '0' || status == '2' || status == '7' || status == 'D'; }
// "5" 部撤, "6" 已撤, "8" 已成 and "9" 废单 hold nothing any more.
bool finished(char status) { return status == '5' || status == '6' || status == '8' || status == '9'; }

}  // namespace

TEntrustOrderReq TextOrderRequest(const QString& code, const QString& direction, const QString& offset,
                                  const QString& volume, const QString& price) {
    TEntrustOrderReq req;
    std::memset(&req, 0, sizeof req);
    put(req.ContractCode, code);
    put(req.EntrustBS, direction);
    put(req.EntrustKP, offset);
    put(req.EntrustAmount, volume);
    put(req.EntrustPrice, price);
    // Hedge is always "0". The other texts are copied as given, without checks.
    put(req.Hedge, QStringLiteral("0"));
    return req;
}

void OrderByText::Request(std::int64_t value, const QString& text) {
    const QStringList f = text.split(QLatin1Char('|'));
    // value is compared with the character codes of '0', '1' and '2', so 48 fills the panel; any
    // other value is ignored.
    switch (value) {
    case '0':
        fill(f);
        break;
    case '1':
        send(f);
        break;
    case '2':
        close(f);
        break;
    default:
        break;
    }
}

void OrderByText::fill(const QStringList& f) {
    TextOrderFill fill;
    fill.code = field(f, 0);
    fill.exchange = field(f, 1);
    fill.tick = field(f, 2);
    fill.direction = field(f, 3);
    fill.offset = field(f, 4);
    fill.volume = field(f, 5);
    fill.price = field(f, 6);
    port_.FillPanel(fill);
}

void OrderByText::send(const QStringList& f) {
    const QString volume = field(f, 5);
    // After trimming, only an empty volume or the text "0" stops the send.
    if (volume.isEmpty() || volume == QLatin1String("0")) return;
    const QString exchange = field(f, 1);
    const QString offset = field(f, 4);
    const TEntrustOrderReq req = TextOrderRequest(field(f, 0), field(f, 3), offset, volume, field(f, 6));
    // The status is cleared even when the connection check then stops the send.
    port_.ClearStatus();
    if (!port_.TradeConnected()) {
        port_.Warn(QStringLiteral("交易服务器断开连接，请稍候重试！"));
        return;
    }
    // On F3 or F5, an offset "4" order goes through SendDropTodayAndHis; every other order is one
    // plain SendEntrust.
    if (splitsToday(exchange) && offset == QLatin1String("4"))
        port_.SendDropTodayAndHis(req);
    else
        port_.SendEntrust(req, false);
}

void OrderByText::close(const QStringList& f) {
    int today = 0, other = 0, total = 0;
    // Fields 9, 10 and 11 are the today, other and total volumes. Any unreadable value, or a total
    // of zero, ends the request with no output.
    if (!intField(f, 9, today) || !intField(f, 10, other) || !intField(f, 11, total) || total == 0) return;
    PendingClose c;
    c.exchange = field(f, 1);
    c.today = today;
    c.other = other;
    c.req = TextOrderRequest(field(f, 0), field(f, 3), QString(), QString(), field(f, 6));
    // Cancelling happens only when today plus other is below total. For example, today 3, other 2
    // and total 8 give 5 < 8.
    if (today + other < total) {
        const std::vector<TextOrderRow> orders = port_.Orders();
        if (orders.empty()) {
            port_.HintFailure(stamp() + QStringLiteral("平仓挂单处理失败！"));
        } else {
            const QString code = field(f, 0);
            const QString direction = field(f, 3);
            for (const TextOrderRow& o : orders) {
                // Skips orders for another contract or side, orders with offset '1', and orders
                // whose status cannot be cancelled.
                if (o.contract != code || QString(QLatin1Char(o.direction)) != direction || o.offset == '1' ||
                    !cancellable(o.status))
                    continue;
                // Only orders whose cancel request was accepted are waited on.
                if (port_.CancelEntrust(o.entrustNo)) c.cancelled.push_back(o.entrustNo);
            }
        }
    }
    // When nothing was cancelled (enough volume, no matching orders, or no accepted cancel), the
    // close goes out at once with the today and other volumes.
    if (c.cancelled.empty()) {
        sendClose(c);
        return;
    }
    c.since = clock_.monotonicMs();
    pending_.push_back(std::move(c));
}

void OrderByText::OrdersChanged() {
    if (pending_.empty()) return;
    const std::vector<TextOrderRow> orders = port_.Orders();
    auto stillWorking = [&](int entrustNo) {
        for (const TextOrderRow& o : orders)
            if (o.entrustNo == entrustNo) return !finished(o.status);
        return true;  // not in the table yet: its state is unknown
    };
    std::vector<PendingClose> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An order missing from the table counts as still working, so the close waits for it to
        // appear finished or for the timeout.
        const bool done = std::none_of(it->cancelled.begin(), it->cancelled.end(), stillWorking);
        if (done) {
            ready.push_back(std::move(*it));
            it = pending_.erase(it);
        } else if (clock_.monotonicMs() - it->since >= kCancelWaitMs) {
            it = pending_.erase(it);
            port_.HintFailure(stamp() + QStringLiteral("平仓挂单处理失败！"));
        } else {
            ++it;
        }
    }
    // Sent after the list is settled: a confirmation box may run a nested
    // event loop that brings the next order report here.
    for (const PendingClose& c : ready) sendClose(c);
}

void OrderByText::sendClose(const PendingClose& c) {
    TEntrustOrderReq req = c.req;
    if (splitsToday(c.exchange)) {
        if (c.today > 0) {
            put(req.EntrustKP, QStringLiteral("4"));
            put(req.EntrustAmount, QString::number(c.today));
            if (port_.SendEntrust(req, false) == TextSendOutcome::Declined) return;  // nothing more after a "No"
        }
        if (c.other > 0) {
            put(req.EntrustKP, QStringLiteral("2"));
            put(req.EntrustAmount, QString::number(c.other));
            // This second order passes true to SendEntrust, while the today order passes false.
            port_.SendEntrust(req, true);
        }
        return;
    }
    // Elsewhere, both volumes go out as one offset "2" order: today 3 and other 2 send 5.
    if (c.today + c.other > 0) {
        put(req.EntrustKP, QStringLiteral("2"));
        put(req.EntrustAmount, QString::number(c.today + c.other));
        port_.SendEntrust(req, true);
    }
}

QString OrderByText::stamp() const { return clock_.now().toString(QStringLiteral("HH:mm:ss zzz")) + QStringLiteral("->"); }

}  // namespace pravex::plugin
