/*
 * Validates what the user typed into the action dialogs and picks the order a double click in the
 * lock dialog makes. Each check returns nothing when the input passes, or the first failing step
 * with the field that should take the focus and a translated message. The steps run in a fixed
 * order (price empty, price parse, limits, then volume), so only one problem is reported at a
 * time. The re-price check works on prices scaled by 10000 as integers so its tick test is an
 * exact remainder; the other checks compare doubles. PriceText gives every limit or tick quoted in
 * a message the same trimmed form.
 */
#include "orders/actions/DialogChecks.h"

#include <cmath>
#include <cstdlib>

#include "orders/PriceMath.h"
#include "orders/actions/ActionText.h"

namespace pravex::actions {
namespace {

// Wraps the field and text into an engaged optional, so each failing step is a single return.
std::optional<CheckFailure> fail(Field f, const QString& text) { return CheckFailure{f, text}; }

// Turns a 10000-scaled integer back into price text, e.g. 36250 -> "3.625".
QString scaledText(long long v) { return PriceText(double(v) / 10000.0); }

}  // namespace

// Rounds to three decimals, then strips trailing zeros and a trailing point: 3.500 -> "3.5",
// 12.000 -> "12", 0.125 stays. Anything below 0.0005 rounds to zero, and a tiny negative that
// would print "-0" is shown as "0".
QString PriceText(double price) {
    QString s = QString::number(price, 'f', 3);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    if (s == QStringLiteral("-0")) s = QStringLiteral("0");
    return s;
}

std::optional<CheckFailure> CheckModiPrice(const QString& priceText, const QString& volumeText,
                                           const ModiPriceLimits& l) {
    const QString p = priceText.trimmed();
    if (p.isEmpty()) return fail(Field::Price, tr(QStringLiteral("请输入委托价格！")));
    const std::optional<double> price = orders::ParsePrice(p);
    // Unparsable, negative and above-kMaxPrice prices all get the same "enter a correct price"
    // message.
    if (!price || *price < 0 || *price > orders::kMaxPrice)
        return fail(Field::Price, tr(QStringLiteral("请正确输入委托价格！")));
    // Rounding to the nearest scaled unit absorbs binary error, so 3.625 becomes 36250 and not
    // 36249.
    const long long scaled = std::llround(*price * 10000.0);
    // A price of 0 skips both limit tests. Each limit is applied only when it is known (above 0).
    if (scaled != 0) {
        if (l.DownLimit > 0 && scaled < l.DownLimit)
            return fail(Field::Price, tr(QStringLiteral("委托价格小于跌停价：")) + scaledText(l.DownLimit));
        if (l.UpLimit > 0 && scaled > l.UpLimit)
            return fail(Field::Price, tr(QStringLiteral("委托价格大于涨停价：")) + scaledText(l.UpLimit));
    }
    // Exact integer remainder: with a tick of 0.2 (2000), a price of 3.5 (35000) leaves 1000 and
    // fails with "0.2". A zero price passes because 0 % tick is 0.
    if (l.Tick > 0 && scaled % l.Tick != 0)
        return fail(Field::Price, tr(QStringLiteral("该合约最小价差为：")) + scaledText(l.Tick));
    const QString v = volumeText.trimmed();
    if (v.isEmpty()) return fail(Field::Volume, tr(QStringLiteral("请输入委托数量！")));
    const std::optional<long long> volume = orders::ParseVolume(v);
    // The volume must fit a positive int, from 1 to 2147483647.
    if (!volume || *volume < 1 || *volume > 0x7fffffff)
        return fail(Field::Volume, tr(QStringLiteral("请正确输入委托数量！")));
    return std::nullopt;
}

// Limits here are doubles in price units, compared with a 0.000001 tolerance. The up limit is
// checked only when it is positive, but the down limit is checked always.
std::optional<CheckFailure> CheckHoldDone(const QString& priceText, const QString& volumeText, double upLimit,
                                          double downLimit, int available) {
    const QString p = priceText.trimmed();
    if (p.isEmpty()) return fail(Field::Price, tr(QStringLiteral("请输入委托价格！")));
    const std::optional<double> price = orders::ParsePrice(p);
    if (!price) return fail(Field::Price, tr(QStringLiteral("请正确输入委托价格！")));
    // A zero price skips the limit tests entirely.
    if (*price != 0) {
        if (upLimit > 0 && *price - upLimit > 0.000001)
            return fail(Field::Price, tr(QStringLiteral("委托价格大于涨停价：")) + PriceText(upLimit));
        if (*price - downLimit < -0.000001)
            return fail(Field::Price, tr(QStringLiteral("委托价格小于跌停价：")) + PriceText(downLimit));
    }
    const QString v = volumeText.trimmed();
    if (v.isEmpty()) return fail(Field::Volume, tr(QStringLiteral("请输入委托数量！")));
    const std::optional<long long> volume = orders::ParseVolume(v);
    if (!volume || *volume < 1) return fail(Field::Volume, tr(QStringLiteral("请正确输入委托数量！")));
    // The only upper bound on the volume is the available position, e.g. 6 typed against 5
    // available fails.
    if (*volume > available) return fail(Field::Volume, tr(QStringLiteral("委托数量大于可用持仓总数！")));
    return std::nullopt;
}

// An empty contract, direction, offset or volume stops the check before the price is looked at,
// with the generic Other failure.
std::optional<CheckFailure> CheckLockOrder(const LockFields& f, double upLimit, double downLimit) {
    if (f.Contract.trimmed().isEmpty() || f.Direction.trimmed().isEmpty() || f.Offset.trimmed().isEmpty() ||
        f.Volume.trimmed().isEmpty())
        return fail(Field::Other, tr(QStringLiteral("参数条件不满足，操作终止！")));
    const QString p = f.Price.trimmed();
    if (p.isEmpty()) return fail(Field::Price, tr(QStringLiteral("请输入委托价格！")));
    const std::optional<double> price = orders::ParsePrice(p);
    if (!price) return fail(Field::Price, tr(QStringLiteral("请检查输入的委托价格是否合法！")));
    // Unlike CheckHoldDone, these limit comparisons have no tolerance, and a zero price is not
    // exempt from them.
    if (upLimit > 0 && *price > upLimit)
        return fail(Field::Price, tr(QStringLiteral("委托价格大于涨停价：")) + PriceText(upLimit));
    if (*price < downLimit) return fail(Field::Price, tr(QStringLiteral("委托价格小于跌停价：")) + PriceText(downLimit));
    // The volume is already known to be non-empty, so a bad or zero value reports the generic
    // Other failure rather than a Volume failure.
    const std::optional<long long> volume = orders::ParseVolume(f.Volume.trimmed());
    if (!volume || *volume < 1) return fail(Field::Other, tr(QStringLiteral("参数条件不满足，操作终止！")));
    return std::nullopt;
}

// The clicked side must hold something. Equal sides are refused. Otherwise the order has volume
// |long − short| and evens the two sides.
LockClick LockOrderFor(const QString& code, bool longClicked, int longVolume, int shortVolume) {
    LockClick r;
    if (longClicked && longVolume <= 0) {
        r.message = code + tr(QStringLiteral("在买入方向没有未平仓位！"));
        return r;
    }
    if (!longClicked && shortVolume <= 0) {
        r.message = code + tr(QStringLiteral("在卖出方向没有未平仓位！"));
        return r;
    }
    // This test comes after both side-empty tests, so a 0/0 position reports the clicked side as
    // empty rather than the sides as equal.
    if (longVolume == shortVolume) {
        r.message = code + tr(QStringLiteral("在买卖方向仓位相同！"));
        return r;
    }
    LockChoice c;
    c.Volume = std::abs(longVolume - shortVolume);
    // Long cell examples: long 5, short 2 gives sell open 3 ('2','1'); long 2, short 5 gives buy
    // close 3 ('1','2').
    if (longClicked) {
        // Raise the short side by selling open, or lower it by buying to close.
        if (shortVolume < longVolume) c.Direction = '2', c.Offset = '1';
        else c.Direction = '1', c.Offset = '2';
    } else {
        // Short cell examples: long 1, short 4 gives buy open 3; long 6, short 2 gives sell close
        // 4.
        if (longVolume == 0 || shortVolume > longVolume) c.Direction = '1', c.Offset = '1';
        else c.Direction = '2', c.Offset = '2';
    }
    r.order = c;
    return r;
}

}  // namespace pravex::actions
