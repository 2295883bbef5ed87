// The trading front's history and message requests: past days' orders and
// trades, paged by a continuation position, and the counter's messages with
// their read flags.
#include "counter/Errors.h"
#include "counter/RequestFields.h"
#include "counter/TradingFront.h"
#include "counter/WireRecords.h"
#include "vendor/FunctionIds.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::counter {

namespace {

using FID = ::pravex::FunctionId;

// The page a history request asks for; error set when its dates are unusable.
struct HistoryPage {
    // begin and end are the requested dates, after is the continuation position read from the
    // request, rows is the page size, and error is nonzero when the dates are unusable.
    int begin = 0, end = 0, after = 0, rows = 0, error = 0;
};

HistoryPage historyPage(const CHisQryReqField& req, int defaultRows) {
    HistoryPage p;
    p.begin = req.BeginDate;
    p.end = req.EndDate;
    // A page size outside 1..500 falls back to the configured default. For example, 0 and 600 both
    // take defaultRows, while 200 stays 200.
    p.rows = req.RowsPerAnswer > 0 && req.RowsPerAnswer <= 500 ? req.RowsPerAnswer : defaultRows;
    p.after = positionNumber(req.PositionStr, sizeof req.PositionStr);
    // The other fields are still filled when error is set, so callers must check error before
    // using the page.
    if (p.begin <= 0 || p.end < p.begin)
        p.error = err::BadDateRange;
    return p;
}

// Each row names the position after it; the last row of the scan names none.
template <class R, class In, class Build>
QVector<R> pageRows(const QVector<In>& all, const HistoryPage& p, Build build) {
    const PageRange range = pageAfter(int(all.size()), p.after, p.rows);
    QVector<R> out;
    for (int i = 0; i < range.count; ++i) {
        // A row's position is one past its index in all. With range.first 20 and count 3, the rows
        // carry 21, 22 and 23.
        const int position = range.first + i + 1;
        // Only the last row of a range with no more rows after it gets an empty position, which
        // tells the client the scan is over.
        const bool scanEnds = !range.more && i + 1 == range.count;
        out.push_back(build(all[range.first + i], scanEnds ? QString() : QString::number(position)));
    }
    return out;
}

// The category field's last character is the category digit.
QString kindText(char kind) { return QString(QChar::fromLatin1(kind)); }

CMessageNotificationField messageRecord(const CounterMessage& m) {
    CMessageNotificationField r;
    // Zeroing first leaves every unset field and the tail of each text field as zero bytes.
    std::memset(&r, 0, sizeof r);
    r.MsgDate = m.date;
    r.MsgTime = m.time;
    setField(r.MsgKind, kindText(m.kind));
    setField(r.Title, m.title);
    setField(r.Content, m.content);
    setField(r.MsgKey, m.key());
    r.ReadFlag = m.read ? '1' : '0';
    setField(r.MsgNo, QString::number(m.number));
    return r;
}

}  // namespace

template <class R, class In>
void TradingFront::answerHistory(net::ConnectionId id, const net::Frame& f, const QString& account,
                                 QVector<In> (CounterEngine::*records)(const QString&, int, int) const,
                                 R (*build)(const In&, const QString&)) {
    // The request's page size is checked against the front's configured default.
    const HistoryPage p = historyPage(readRecord<CHisQryReqField>(f), settings_.historyPageRows);
    if (p.error) {
        answerEmpty(id, f, p.error, err::text(p.error));
        return;
    }
    // The engine member returns every record in the date range; paging is done here over that full
    // list.
    answerRows(id, f, pageRows<R>((engine_.*records)(account, p.begin, p.end), p, build));
}

void TradingFront::onHistoryOrderQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    answerHistory(id, f, s.account, &CounterEngine::historyOrders, &wire::historyOrderRecord);
}

void TradingFront::onHistoryTradeQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    answerHistory(id, f, s.account, &CounterEngine::historyTrades, &wire::historyTradeRecord);
}

// Every message the account sees, oldest first, in one answer.
void TradingFront::onMessageQry(net::ConnectionId id, const net::Frame& f, const Session& s) {
    QVector<CMessageNotificationField> out;
    // With no message store the answer is an empty row set, not an error.
    if (messages_)
        for (const CounterMessage& m : messages_->forAccount(s.account))
            out.push_back(messageRecord(m));
    answerRows(id, f, out);
}

void TradingFront::onMessageRead(net::ConnectionId id, const net::Frame& f, const Session& s) {
    const auto req = readRecord<CMessageReadStatusReqField>(f);
    // A missing store and an unknown key are both answered as NoSuchMessage.
    if (!messages_ || !messages_->markRead(s.account, getField(req.MsgKey))) {
        answerEmpty(id, f, err::NoSuchMessage, err::text(err::NoSuchMessage));
        return;
    }
    answerEmpty(id, f);
}

void TradingFront::pushMessage(const CounterMessage& m) {
    CQhMessageNotificationPushField r;
    std::memset(&r, 0, sizeof r);
    r.MsgDate = m.date;
    r.MsgTime = m.time;
    setField(r.MsgKind, kindText(m.kind));
    setField(r.Title, m.title);
    setField(r.Content, m.content);
    setField(r.FundAccount, m.account);
    const net::Frame frame = net::Frame::push(FID::FuncQhMessageNotificationPush, &r, sizeof r);
    // flowMu_ is held for the whole push, and sessionsMu_ is taken inside it only while targets
    // are gathered. The sends therefore run without the session lock, and the order is flowMu_
    // before sessionsMu_.
    std::lock_guard flow(flowMu_);
    std::vector<net::ConnectionId> targets;
    {
        std::lock_guard g(sessionsMu_);
        for (const auto& [sid, ss] : sessions_)
            if (ss.loggedIn && (m.account.isEmpty() || ss.account == m.account))
                targets.push_back(sid);
    }
    for (auto sid : targets)
        outbox_->send(sid, frame);
}

}  // namespace pravex::counter
