/*
 * Sends orders through the session. SendEntrust fills in the fund account, clears the password and
 * builds a '|' separated description. It asks for confirmation when required, checks volume and
 * price, may split a large volume by the contract's per-order maximum, and hands each piece to
 * sendOne, which logs success at level 5 and failure at level 6 along with an answer-line hint.
 * SendDropTodayAndHis checks the opposite position and sends a close-today leg and then a close
 * leg through SendEntrust. The preferences, fund account and reverse flag are read at every send.
 */
#include "orders/EntrustSender.h"

#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "orders/EntrustChoices.h"
#include "orders/PriceMath.h"

namespace pravex::orders {
namespace {

QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }
QString dict(const QString& text) { return i18n::Translator::current().GetTransInfo(text, i18n::kTransDict).trimmed(); }

// Reads the first char of a fixed-size record field; an empty field gives 0.
template <std::size_t N>
char firstByte(const char (&f)[N]) { return f[0]; }

QChar first(const QString& s) { return s.isEmpty() ? QChar() : s[0]; }

QString sourceText(std::int32_t source) {
    switch (source) {
    case TEntrustOrderReq::Normal: return tr(QStringLiteral("普通委托"));
    case TEntrustOrderReq::Parked: return tr(QStringLiteral("预埋委托"));
    case TEntrustOrderReq::OneClick: return tr(QStringLiteral("一键下单"));
    default: return QString::number(source);
    }
}

}  // namespace

// Full pieces come first, then the remainder: 25 with a maximum of 10 gives 10, 10, 5.
std::vector<int> SplitVolume(long long total, long long maxPerOrder) {
    std::vector<int> out;
    if (total <= 0 || maxPerOrder <= 0) return out;
    for (long long left = total; left > 0; left -= maxPerOrder) out.push_back(int(std::min(left, maxPerOrder)));
    return out;
}

// For example "09:31:05 042 ->".
QString TimeStamp(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss zzz ->")); }

EntrustSender::EntrustSender(IOrderSession& session, const IOrderMarket& market, IOrderLog& log,
                             IOrderPrompts& prompts, IOrderLines& lines, const IClock& clock)
    : session_(session), market_(market), log_(log), prompts_(prompts), lines_(lines), clock_(clock) {}

QString EntrustSender::stamp() const { return TimeStamp(clock_.now()); }

// When MarketProtect is 1 the protection price is shown under the 保护价 label. Otherwise a price
// parsing to exactly 0 shows as 市价, and an unparseable price shows as typed because of
// value_or(-1).
QString EntrustSender::GetEntrustDesc(const TEntrustOrderReq& req) const {
    const bool protect = req.MarketProtect == 1;
    // A zero price is a market order: say so rather than show a price of 0.
    const QString price = getField(protect ? req.ProtectPrice : req.EntrustPrice);
    const bool market = !protect && ParsePrice(price).value_or(-1) == 0;
    return tr(QStringLiteral("合约")) + QLatin1Char(':') + getField(req.ContractCode) + QLatin1Char('|') +
           tr(QStringLiteral("编码")) + QLatin1Char(':') + getField(req.FutuAccount) + QLatin1Char('|') +
           dict(DirectionText(first(getField(req.EntrustBS)))) + QLatin1Char('(') +
           dict(HedgeText(first(getField(req.Hedge)))) + QLatin1Char(')') + QLatin1Char('|') +
           dict(OffsetText(first(getField(req.EntrustKP)))) + QLatin1Char('|') +
           tr(protect ? QStringLiteral("保护价") : QStringLiteral("价格")) + QLatin1Char(':') +
           (market ? tr(QStringLiteral("市价")) : price) + QLatin1Char('|') + tr(QStringLiteral("数量")) +
           QLatin1Char(':') + getField(req.EntrustAmount);
}

bool EntrustSender::sendOne(const TEntrustOrderReq& req, int volume, const QString& desc, int requestNo) {
    // The marker is "F1" for a protected order and "F0" otherwise. The price sent is always
    // EntrustPrice, with 0 when it does not parse.
    const QString marker = QStringLiteral("F") + QString::number(req.MarketProtect == 1 ? 1 : 0);
    const double price = ParsePrice(getField(req.EntrustPrice)).value_or(0);
    const int rc = session_.Orderinsert(getField(req.FutuAccount), getField(req.ContractCode),
                                        firstByte(req.EntrustBS), firstByte(req.EntrustKP),
                                        firstByte(req.Hedge), volume, price, marker, requestNo, req.EntrustSource);
    // Any nonzero return code counts as a failure, and it is shown in parentheses.
    if (rc != 0) {
        const QString text = stamp() + tr(QStringLiteral("委托单")) + QLatin1Char(':') + desc + QLatin1Char('|') +
                             tr(QStringLiteral("请求不能成功转发！")) + QStringLiteral(" (%1)").arg(rc);
        log_.write(6, text);
        lines_.ShowEntrustHint(-1, text);
        return false;
    }
    log_.write(5, stamp() + tr(QStringLiteral("委托单")) + QLatin1Char(':') + desc + QLatin1Char('|') +
                      sourceText(req.EntrustSource));
    return true;
}

// The description is built once from the full volume, before confirmation. Confirmation is skipped
// when noConfirm is set, when the preference is off, or while a reverse is running.
SendResult EntrustSender::SendEntrust(const TEntrustOrderReq& in, bool noConfirm, int mode, int requestNo) {
    SendResult r;
    TEntrustOrderReq req = in;
    setField(req.FundAccount, fundAccount_);
    std::memset(req.Password, 0, sizeof req.Password);  // the session adds the credential itself
    const QString desc = GetEntrustDesc(req);

    if (!noConfirm && prefs_.ConfirmEntrust && !reverseRunning_) {
        QString text = desc;
        text.replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (!prompts_.confirm(tr(QStringLiteral("下单确认")), text)) {
            r.outcome = SendOutcome::Declined;
            return r;
        }
    }

    const std::optional<long long> total = ParseVolume(getField(req.EntrustAmount));
    const std::optional<double> price = ParsePrice(getField(req.EntrustPrice));
    // The volume must lie in 1..999999999, and a zero price is accepted as a market order. When
    // both are bad, the message names the price.
    if (!total || *total <= 0 || *total > 999999999 || !price) {
        const QString text = stamp() + tr(QStringLiteral("委托单")) + QLatin1Char(':') + desc + QLatin1Char('|') +
                             tr(!price ? QStringLiteral("委托价格输入非法！") : QStringLiteral("请正确输入委托手数！"));
        log_.write(6, text);
        lines_.ShowEntrustHint(-1, text);
        r.outcome = SendOutcome::Failed;
        return r;
    }

    std::vector<int> pieces{int(*total)};
    // Splitting needs the preference, no noConfirm, and a mode other than NoSplit. An unknown
    // contract gives a maximum of 0, so SplitVolume returns nothing. That case is logged as
    // "拆分:0笔" and ends as SplitImpossible with nothing sent.
    if (prefs_.bUseBigAmountBreakFunc && !noConfirm && mode != NoSplit) {
        const std::optional<ContractFacts> c = market_.contract(getField(req.ContractCode));
        // A market order (also one with a protection price) is bounded by the market-order maximum.
        const bool market = *price == 0 || req.MarketProtect == 1;
        const long long maxPerOrder = c ? (market ? c->MaxMarketVolume : c->MaxLimitVolume) : 0;
        pieces = SplitVolume(*total, maxPerOrder);
        log_.write(5, stamp() + tr(QStringLiteral("大单拆分功能启用,")) + tr(QStringLiteral("委托手数:")) +
                          QString::number(*total) + QLatin1Char(',') + tr(QStringLiteral("最大限制手数:")) +
                          QString::number(maxPerOrder) + QLatin1Char(',') + tr(QStringLiteral("拆分:")) +
                          QString::number(pieces.size()) + tr(QStringLiteral("笔")));
        if (pieces.empty()) {
            lines_.ShowEntrustHint(-1, stamp() + tr(QStringLiteral("合约")) + QLatin1Char(' ') +
                                           getField(req.ContractCode) + QLatin1Char(',') +
                                           tr(QStringLiteral("最大下单数量为0,拆分失败！")));
            r.outcome = SendOutcome::SplitImpossible;
            return r;
        }
    }

    r.ordersPlanned = int(pieces.size());
    for (int volume : pieces) {
        TEntrustOrderReq piece = req;
        setField(piece.EntrustAmount, QString::number(volume));
        // Split pieces each get a description with their own volume. Every piece carries the same
        // requestNo.
        if (!sendOne(piece, volume, pieces.size() > 1 ? GetEntrustDesc(piece) : desc, requestNo)) {
            // Stop at the first failure: the rest of a split must not go out unseen.
            r.outcome = SendOutcome::Failed;
            return r;
        }
        ++r.ordersSent;
    }
    return r;
}

// The hedge defaulting to '0' is used only for the position lookup, and the legs send in.Hedge as
// given. When no position is found, a default HoldFacts is compared.
SendResult EntrustSender::SendDropTodayAndHis(const TEntrustOrderReq& in) {
    SendResult r;
    const char direction = firstByte(in.EntrustBS);
    const char hedge = (firstByte(in.Hedge) ? firstByte(in.Hedge) : '0');
    const QString code = getField(in.ContractCode);
    // A buy closes the short position, a sell the long one.
    const char held = direction == '1' ? '2' : '1';
    const HoldFacts hold = market_.position(code, held, hedge).value_or(HoldFacts{});
    long long left = ParseVolume(getField(in.EntrustAmount)).value_or(0);
    if (left <= 0 || hold.Closable < left) {
        lines_.ShowReturnMsg(0, tr(direction == '1' ? QStringLiteral("卖出持仓不足,不能进行[平今+平仓]操作!")
                                                    : QStringLiteral("买入持仓不足,不能进行[平今+平仓]操作!")));
        r.outcome = SendOutcome::Insufficient;
        return r;
    }
    // Each leg goes through SendEntrust in Normal mode without noConfirm, so each one may ask for
    // confirmation and may be split. The leg counts add up into r.
    auto leg = [&](char offset, long long volume) {
        TEntrustOrderReq q = in;
        setField(q.EntrustKP, QString(QLatin1Char(offset)));
        setField(q.EntrustAmount, QString::number(volume));
        const SendResult s = SendEntrust(q, false, Normal);
        r.ordersSent += s.ordersSent;
        r.ordersPlanned += s.ordersPlanned;
        return s;
    };
    // With 10 lots and 4 closable today, '4' goes out for 4 and then '2' for 6. With 15 closable
    // today, '4' goes out for 10, left becomes negative and no close leg follows. If the today leg
    // is declined, nothing more is sent.
    const long long today = std::max(0, hold.ClosableToday);
    if (today > 0) {
        const SendResult s = leg('4', std::min(left, today));
        if (!s.ok()) {
            r.outcome = s.outcome;
            return r;
        }
        left -= today;
    }
    if (left > 0) {
        // The today leg has already gone out when this leg fails, and ordersSent includes both
        // legs.
        const SendResult s = leg('2', left);
        if (!s.ok()) r.outcome = s.outcome;
    }
    return r;
}

}  // namespace pravex::orders
