/*
 * Turns the texts that the position grids show into counter codes, and decides what may be
 * combined or split. FindCandidates keeps the positions that pass partner() and match a known
 * CombLeg by code pair and directions; CombLimit then caps the volume from the two available
 * amounts and the ratio in the type text. CheckCombine and CheckSplit validate the confirm
 * entries, and BuildCombRequest packs the accepted entries into the counter request.
 * CombLegRequests remembers per exchange whether its legs were already asked for.
 */
#include "orders/combination/CombinationRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/NumberFormat.h"
#include "i18n/Translation.h"
#include "orders/PriceMath.h"

namespace pravex::orders {
namespace {

QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }

QString bar() { return QStringLiteral("|"); }

// Two rows are the same leg only when code, derived direction, available volume and trimmed hedge
// all match, so a buy and a sell row of one code stay separate legs.
bool sameLeg(const CombPosition& a, const CombPosition& b) {
    return a.Code == b.Code && a.direction() == b.direction() && a.Available == b.Available &&
           a.HedgeText.trimmed() == b.HedgeText.trimmed();
}

// Only the candidate's exchange is tested, and rows with zero total are dropped.
bool partner(const CombPosition& first, const CombPosition& p) {
    return CombinableExchange(p.Exchange) && p.TradingCode == first.TradingCode && p.Total != 0 && !sameLeg(first, p);
}

// A whole number of lots (digits only); nullopt otherwise.
std::optional<int> lots(const QString& text) {
    const std::optional<long long> v = ParseVolume(text);
    // Values above the int32 maximum are refused so that the int conversion below cannot overflow.
    if (!v || *v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return int(*v);
}

// A missing, non-numeric, zero or negative field counts as 1, so the division in CombLimit never
// divides by zero.
double ratioPart(const QStringList& parts, int i) {
    if (parts.size() <= i) return 1;
    bool ok = false;
    const double v = parts[i].trimmed().toDouble(&ok);
    return ok && v > 0 ? v : 1;
}

// Refuses a non-number, anything below 1, and anything above the limit when one is given; with no
// limit, only the lower bound applies.
CombCheck volumeCheck(const QString& volumeText, std::optional<int> limit) {
    const std::optional<int> v = lots(volumeText);
    if (!v || *v < 1 || (limit && *v > *limit))
        return {CombCheck::Volume, tr(QStringLiteral("委托数量非法！")), 0};
    return {CombCheck::None, QString(), *v};
}

}  // namespace

bool CombinableExchange(const QString& exchange) {
    return exchange == QLatin1String("F2") || exchange == QLatin1String("F4") || exchange == QLatin1String("F6");
}

char LegDirectionCode(const QString& directionText) {
    const QString t = directionText.trimmed();
    // Matches the untranslated text, the English "Buy" or the current translation; any other text,
    // even an empty one, yields '2'.
    return t == QStringLiteral("买入") || t == QLatin1String("Buy") || t == tr(QStringLiteral("买入")) ? '1' : '2';
}

std::optional<char> HedgeCodeOf(const QString& hedgeText) {
    const QString t = hedgeText.trimmed();
    const struct {
        const char* text;
        char code;
    } rows[] = {{"投机", '0'}, {"套保", '1'}, {"套利", '2'}};
    for (const auto& r : rows) {
        const QString chinese = QString::fromUtf8(r.text);
        if (t == chinese || t == tr(chinese)) return r.code;
    }
    return std::nullopt;
}

CombCodeParts CombinationCodeOf(const QString& contractCode) {
    CombCodeParts p;
    const QString t = contractCode.trimmed();
    // Example: "name a&b" gives Code "a&b", Leg1 "a" and Leg2 "b". Text without a blank is used
    // whole, and text without "&" leaves Leg2 empty.
    const qsizetype blank = t.indexOf(u' ');
    p.Code = blank >= 0 ? t.mid(blank + 1).trimmed() : t;
    const qsizetype amp = p.Code.indexOf(u'&');
    p.Leg1 = amp >= 0 ? p.Code.left(amp).trimmed() : p.Code;
    p.Leg2 = amp >= 0 ? p.Code.mid(amp + 1).trimmed() : QString();
    return p;
}

std::optional<QString> CloseCombinationText(const QString& contractCode, const QString& directionText,
                                            const QString& hedgeText, int totalHold, std::optional<double> last1,
                                            std::optional<double> last2) {
    if (totalHold <= 0) return std::nullopt;
    const QString d = directionText.trimmed();
    const auto is = [&](const char* chinese) {
        const QString c = QString::fromUtf8(chinese);
        return d == c || d == tr(c);
    };
    // The closing side is the opposite of the held side; a direction that is neither gives 0,
    // which the next check refuses.
    const char closing = is("买入") ? '2' : is("卖出") ? '1' : 0;
    const std::optional<char> hedge = HedgeCodeOf(hedgeText);
    if (!closing || !hedge) return std::nullopt;
    const double spread = last1 && last2 ? *last1 - *last2 : 0;
    TextBuf b;
    numfmt::formatMaxDecimals(b, spread, 4);
    const QString semi = QStringLiteral(";");
    // Example: code "x a&b", "买入", "投机" and a total of 5 give "a&b;2;0;5;" followed by the spread.
    return CombinationCodeOf(contractCode).Code + semi + QLatin1Char(closing) + semi + QLatin1Char(*hedge) + semi +
           QString::number(totalHold) + semi + b.toString();
}

CombLeg CombLeg::From(const CFutuMarginCombinationLegField& r) {
    CombLeg l;
    l.ArbitCode = getField(r.ArbitCode);
    l.FirstBS = r.FirstBS;
    l.SecondBS = r.SecondBS;
    l.Type = r.ArbitType;
    l.Exchange = getField(r.ExchType);
    return l;
}

QString LegText(const CombPosition& p) {
    return p.Code + bar() + p.DirectionText.trimmed() + bar() + QString::number(p.Available) + bar() +
           p.HedgeText.trimmed();
}

QString LegCode(const QString& legText) { return legText.section(QLatin1Char('|'), 0, 0).trimmed(); }

QVector<CombCandidate> FindCandidates(const CombPosition& first, const QVector<CombPosition>& positions,
                                      const QVector<CombLeg>& legs) {
    QVector<CombCandidate> out;
    QSet<QString> seen;
    for (const CombPosition& p : positions) {
        if (!partner(first, p)) continue;
        // Example: first leg "a" bought and candidate "b" sold give "a&b|1|2", so a leg matches
        // only when its ArbitCode names the first leg first and its directions agree in the same
        // order.
        const QString key = first.Code + QStringLiteral("&") + p.Code + bar() + QChar::fromLatin1(first.direction()) +
                            bar() + QChar::fromLatin1(p.direction());
        for (const CombLeg& l : legs) {
            const QString legKey = l.ArbitCode + bar() + QChar::fromLatin1(l.FirstBS) + bar() + QChar::fromLatin1(l.SecondBS);
            if (legKey != key) continue;
            const QString text = LegText(p);
            // Seen texts are keyed by the leg text, so identical rows appear only once; break
            // stops the leg scan after the first match.
            if (seen.contains(text)) break;
            seen.insert(text);
            out.push_back({p, text, tr(TBusinessToolKit::OrderTypeText(QString(QChar::fromLatin1(l.Type))))});
            break;
        }
    }
    return out;
}

std::optional<CombPosition> FindTypedLeg(const CombPosition& first, const QString& code,
                                         const QVector<CombPosition>& positions) {
    // Only the code part of the typed text is compared, and the first partner position with that
    // code is returned.
    const QString c = LegCode(code);
    for (const CombPosition& p : positions)
        if (p.Code == c && partner(first, p)) return p;
    return std::nullopt;
}

// Example: a=10, c=7 and type "x|2|1" give r=2 and min(20,7)=7; with "x|1|2", r=0.5 and
// min(3.5,10) floors to 3. An a of 0 with r=1 gives 0, which volumeCheck then refuses for every
// volume.
std::optional<int> CombLimit(int a, int c, const QString& typeText) {
    if (c <= 0) return std::nullopt;
    const QStringList parts = typeText.split(QLatin1Char('|'));
    const double r = ratioPart(parts, 1) / ratioPart(parts, 2);
    double limit;
    if (r > 1) limit = std::min(r * a, double(c));
    else if (r < 1) limit = std::min(r * c, double(a));
    else limit = std::min(a, c);
    // The small epsilon keeps a product that lands just below a whole number from flooring one lot
    // too low.
    return int(std::floor(limit + 1e-9));
}

CombCheck CheckCombine(const QString& secondLeg, const QString& volumeText, std::optional<int> limit) {
    if (secondLeg.trimmed().isEmpty()) return {CombCheck::SecondLeg, tr(QStringLiteral("请选择第二腿合约！")), 0};
    // A second leg without "|" is neither a candidate text nor a rewritten typed leg.
    if (!secondLeg.contains(QLatin1Char('|'))) return {CombCheck::SecondLeg, tr(QStringLiteral("输入合约非法！")), 0};
    return volumeCheck(volumeText, limit);
}

CombCheck CheckSplit(const QString& volumeText, std::optional<int> limit) { return volumeCheck(volumeText, limit); }

CFutuCombmarginactionReqField BuildCombRequest(const CombRequestInput& in) {
    CFutuCombmarginactionReqField r;
    // Zeroing first leaves every field that is not set below at zero.
    std::memset(&r, 0, sizeof r);
    setField(r.FutuAccount, in.TradingCode.trimmed());
    setField(r.ExchType, in.Exchange);
    r.FirstBS = in.FirstBS;
    r.FirstHedge = in.FirstHedge;
    r.SecondHedge = in.SecondHedge;
    r.Action = in.Split ? '1' : '0';
    r.Amount = in.Volume;
    // Only the code parts of the two boxes are used, so "a|买入|5|投机" and "b|卖出|3|投机" give "a&b".
    setField(r.ArbitCode, LegCode(in.Leg1) + QStringLiteral("&") + LegCode(in.Leg2));
    return r;
}

bool CombLegRequests::NeedsRequest(const QString& exchange, const QVector<CombLeg>& known) {
    // The exchange is marked as asked even when the function returns false because legs are
    // already known, so the next request for it comes only after Forget.
    if (asked_.contains(exchange)) return false;
    asked_.insert(exchange);
    return std::none_of(known.begin(), known.end(), [&](const CombLeg& l) { return l.Exchange == exchange; });
}

}  // namespace pravex::orders
