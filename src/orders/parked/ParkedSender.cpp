/*
 * Sends the ticked parked orders one at a time and removes each sent one from the book. Send first
 * checks the connection and the statement flag. For each number it re-reads the order from the
 * file with Find and routes it through sendOne, which picks the combination insert, the
 * close-today-then-close routine or the normal entrust send. Each number ends in exactly one of
 * the report's sent, kept or missing lists.
 */
#include "orders/parked/ParkedSender.h"

#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "orders/PriceMath.h"

namespace pravex::orders::parked {

namespace {

// Looks the text up in the current translator.
QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }

// Takes the first character as Latin-1 and uses the fallback for an empty field.
char firstChar(const QString& s, char fallback) { return s.isEmpty() ? fallback : s.at(0).toLatin1(); }

}  // namespace

ParkedSendReport ParkedSender::Send(ParkedOrderBook& book, const QStringList& numbers) {
    ParkedSendReport report;
    // Both early stops return before the book is touched, so the list stays as it was.
    if (!p_.session.IsConnected()) {
        p_.prompts.warn(tr(QStringLiteral("操作提示")), tr(QStringLiteral("交易服务器断开连接，请稍候重试！")));
        report.stopped = true;
        return report;
    }
    if (statementPending_) {
        p_.lines.ShowReturnMsg(0, tr(QStringLiteral("帐单尚未确认！")));
        report.stopped = true;
        return report;
    }
    // Goes from the last tick upward; ticks A, B, C are sent as C, B, A.
    for (qsizetype i = numbers.size() - 1; i >= 0; --i) {
        const QString& number = numbers.at(i);
        // Re-reading from the file sends a line deleted since the list was drawn to missing
        // instead.
        const std::optional<ParkedOrder> o = book.Find(number);
        if (!o) {
            report.missing << number;
            continue;
        }
        if (!sendOne(*o)) {
            report.kept << number;
            continue;
        }
        // Removal follows only a successful send, so a declined or refused order stays in the
        // list.
        book.Remove(number);
        report.sent << number;
        // Sent means gone from the list: a refusal by the counter comes back
        // on the hint line as for any order, and the parked order is not kept.
        p_.lines.ShowEntrustHint(0, TimeStamp(p_.clock.now()) + tr(QStringLiteral("预埋单已发送并从预埋列表移除：")) +
                                        number + QLatin1Char(' ') + o->code);
    }
    return report;
}

bool ParkedSender::sendOne(const ParkedOrder& o) {
    if (o.combination()) return sendCombination(o);
    const TEntrustOrderReq req = ToRequest(o);
    // An offset containing '6' or '+' is the close-today-then-close kind, which the sender splits
    // into two orders.
    if (o.offset.contains(QLatin1Char('6')) || o.offset.contains(QLatin1Char('+')))
        return p_.sender.SendDropTodayAndHis(req).ok();
    return p_.sender.SendEntrust(req, false, EntrustSender::Normal).ok();
}

bool ParkedSender::sendCombination(const ParkedOrder& o) {
    const TEntrustOrderReq req = ToRequest(o);
    const QString desc = p_.sender.GetEntrustDesc(req);
    // Declining the confirmation returns false, which keeps the order in the list.
    if (confirm_) {
        QString text = desc;
        // Each "|"-separated part of the description gets its own line in the dialog.
        text.replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (!p_.prompts.confirm(tr(QStringLiteral("下单确认")), text)) return false;
    }
    const std::optional<double> price = ParsePrice(o.price);
    const std::optional<long long> volume = ParseVolume(o.volume);
    const QString stamp = TimeStamp(p_.clock.now());
    // Volume must be between 1 and 999999999, which also keeps the int cast below in range.
    if (!price || !volume || *volume <= 0 || *volume > 999999999) {
        const QString text = stamp + tr(QStringLiteral("委托单")) + QLatin1Char(':') + desc + QLatin1Char('|') +
                             tr(!price ? QStringLiteral("委托价格输入非法！") : QStringLiteral("请正确输入委托手数！"));
        p_.log.write(6, text);
        p_.lines.ShowEntrustHint(-1, text);
        return false;
    }
    // Empty direction, offset or hedge fields fall back to '1', '1' and '0'.
    const int rc = p_.combinations.Argorderinsert(o.tradingCode, o.code, firstChar(o.direction, '1'),
                                                  firstChar(o.offset, '1'), firstChar(o.hedge, '0'), int(*volume),
                                                  *price, TEntrustOrderReq::Parked);
    // A nonzero return is logged at level 6 with the code appended, and the order is kept.
    if (rc != 0) {
        const QString text = stamp + tr(QStringLiteral("委托单")) + QLatin1Char(':') + desc + QLatin1Char('|') +
                             tr(QStringLiteral("请求不能成功转发！")) + QStringLiteral(" (%1)").arg(rc);
        p_.log.write(6, text);
        p_.lines.ShowEntrustHint(-1, text);
        return false;
    }
    p_.log.write(5, stamp + tr(QStringLiteral("委托单")) + QLatin1Char(':') + desc + QLatin1Char('|') +
                        tr(QStringLiteral("预埋委托")));
    return true;
}

}  // namespace pravex::orders::parked
