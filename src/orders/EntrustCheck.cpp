/*
 * Checks the order panel's fields in a fixed order. On the first problem it returns a message, a
 * log text and the field to focus; when all checks pass it fills a zeroed TEntrustOrderReq. Prices
 * and volume are parsed from text, and codes come from the text before '|'.
 */
#include "orders/EntrustCheck.h"

#include <cstring>

#include "base/Gbk.h"
#include "orders/EntrustChoices.h"
#include "orders/PriceMath.h"

namespace pravex::orders {
namespace {

// The log text defaults to the shown message when none is given.
EntrustCheckResult fail(const QString& message, EntrustField focus, const QString& logMessage = QString()) {
    EntrustCheckResult r;
    r.message = message;
    r.logMessage = logMessage.isEmpty() ? message : logMessage;
    r.focus = focus;
    return r;
}

// Price text for a 16-byte field: as typed when it fits, else shortened.
QString priceField(const QString& typed, double value) {
    // A typed price of up to 15 characters goes out as typed. Longer text is rebuilt from the
    // parsed value by FormatPrice.
    const QString t = typed.trimmed();
    return t.size() <= 15 ? t : FormatPrice(value);
}

}  // namespace

// "X | text" gives "X"; text without '|' is only trimmed.
QString CodeOnly(const QString& text) { return text.section(QLatin1Char('|'), 0, 0).trimmed(); }

QString PanelDescription(const EntrustInput& in) {
    return QStringLiteral("(普通下单)  合约：") + CodeOnly(in.code) + QStringLiteral(" 买卖：") + in.direction +
           QStringLiteral(" 开平：") + in.offset + QStringLiteral(" 价格：") + in.price + QStringLiteral(" 数量：") +
           in.volume + QStringLiteral(" 涨跌停：") + in.upLimit + QLatin1Char(' ') + in.downLimit;
}

EntrustCheckResult ValidateEntrust(const EntrustInput& in) {
    const QString code = CodeOnly(in.code);
    const QChar offsetCode = OffsetCode(in.offset);

    // The bill check comes before all others, and only offset code '1' needs a confirmed bill.
    if (in.needConfirmBill && offsetCode == QLatin1Char('1') && !in.billConfirmed)
        return fail(QStringLiteral("帐单尚未确认！"), EntrustField::Code, QStringLiteral("帐单尚未确认"));
    if (code.isEmpty())
        return fail(QStringLiteral("请输入合约代码!"), EntrustField::Code, QStringLiteral("请输入合约代码！"));
    const QString tradingCode = in.tradingCode.section(QLatin1Char('|'), 0, 0).trimmed();
    if (tradingCode.isEmpty())
        return fail(QStringLiteral("获取交易编码失败,请检查输入的合约代码是否正确!"), EntrustField::Code);
    // On F4 the hedge type comes from the word after "|"; a word that is not
    // one of the three must not go out as some other hedge type.
    QString hedge = QStringLiteral("0");
    if (in.exchange == QLatin1String("F4")) {
        const QString word = in.tradingCode.section(QLatin1Char('|'), 1, 1).trimmed();
        // An empty word keeps hedge "0"; off F4, the hedge check box alone selects "1".
        if (!word.isEmpty()) hedge = HedgeCodeOfWord(word);
        if (hedge != QLatin1String("0") && hedge != QLatin1String("1") && hedge != QLatin1String("2"))
            return fail(QStringLiteral("交易编码的投机套保类型无法识别，请重新选择交易编码！"), EntrustField::TradingCode);
    } else if (in.hedgeChecked) {
        hedge = QStringLiteral("1");
    }
    const QChar direction = DirectionCode(in.direction);
    // Both the raw text and the mapped code are checked, so text that maps to no code fails like
    // empty text.
    if (in.direction.trimmed().isEmpty() || direction.isNull())
        return fail(QStringLiteral("请选择买卖方向！"), EntrustField::Direction);
    if (in.offset.trimmed().isEmpty() || offsetCode.isNull())
        return fail(QStringLiteral("请选择开平方向！"), EntrustField::Offset);

    if (in.price.trimmed().isEmpty()) return fail(QStringLiteral("请输入委托价格！"), EntrustField::Price);
    std::optional<double> protect;
    if (in.protectVisible) {
        if (in.protectPrice.trimmed().isEmpty())
            return fail(QStringLiteral("请输入保护价格！"), EntrustField::ProtectPrice);
        protect = ParsePrice(in.protectPrice);
        // A negative protect price passes only when allowNegativePrice is set.
        if (!protect || (*protect < 0 && !in.allowNegativePrice))
            return fail(QStringLiteral("保护价格输入非法！"), EntrustField::ProtectPrice);
        if (*protect > kMaxPrice) return fail(QStringLiteral("保护价格超出系统限制！"), EntrustField::ProtectPrice);
    }
    // A price that is not a number is refused: it must never turn into a market order.
    const std::optional<double> price = ParsePrice(in.price);
    if (!price || (*price < 0 && !in.allowNegativePrice))
        return fail(QStringLiteral("委托价格输入非法！"), EntrustField::Price);
    // The limit is symmetric, so an allowed negative price is also bounded at -kMaxPrice.
    if (*price > kMaxPrice || *price < -kMaxPrice)
        return fail(QStringLiteral("委托价格超出系统限制！"), EntrustField::Price);

    if (in.volume.trimmed().isEmpty()) return fail(QStringLiteral("请输入委托手数！"), EntrustField::Volume);
    const std::optional<long long> volume = ParseVolume(in.volume);
    // The volume must lie in 1..999999999.
    if (!volume || *volume <= 0 || *volume > 999999999)
        return fail(QStringLiteral("请正确输入委托手数！"), EntrustField::Volume);

    EntrustCheckResult r;
    r.ok = true;
    r.code = code;
    TEntrustOrderReq& q = r.req;
    // Zeroing first leaves every field not set below empty or 0.
    std::memset(&q, 0, sizeof q);
    setField(q.ContractCode, code);
    setField(q.FutuAccount, tradingCode);
    setField(q.EntrustBS, QString(direction));
    setField(q.EntrustKP, QString(offsetCode));
    setField(q.EntrustAmount, QString::number(*volume));
    q.EntrustSource = in.source;

    setField(q.Hedge, hedge);

    // A price of exactly 0 with a protect price shown sets MarketProtect to 1, and both price
    // fields carry the protect price. Any other price is sent as given, with ProtectPrice "0". The
    // protect price is always parsed here, since the earlier checks would have failed otherwise.
    if (*price == 0 && in.protectVisible && protect) {
        q.MarketProtect = 1;
        const QString p = priceField(in.protectPrice, *protect);
        setField(q.ProtectPrice, p);
        setField(q.EntrustPrice, p);
    } else {
        setField(q.EntrustPrice, priceField(in.price, *price));
        setField(q.ProtectPrice, QStringLiteral("0"));
    }
    return r;
}

}  // namespace pravex::orders
