/*
 * Builds the exercise application record and the ask-quote log line from form input. Hedge texts
 * and log labels go through the current translator, so the comparisons and the log follow the
 * interface language.
 */
#include "options/exercise/ExerciseRecords.h"

#include <cstring>

#include "base/Gbk.h"
#include "i18n/Translation.h"

namespace pravex::options {
namespace {

QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }

}  // namespace

// Compares against the translated hedge texts: the first maps to "0", the second to "1". Any other
// text gives an empty flag, which leaves the record's Hedge field zeroed.
QString HedgeFlagOfText(const QString& hedgeText) {
    const QString t = hedgeText.trimmed();
    if (t == tr(QStringLiteral("投机"))) return QStringLiteral("0");
    if (t == tr(QStringLiteral("套保"))) return QStringLiteral("1");
    return {};
}

CExecApplyField BuildExecApply(const ExecApplyInput& in) {
    CExecApplyField r;
    // Zeroing first leaves every field not set below, and the padding of the text fields, as zero
    // bytes.
    std::memset(&r, 0, sizeof r);
    setField(r.FundAccount, in.FundAccount);
    setField(r.ContractCode, in.ContractCode.trimmed());
    r.Amount = in.Volume;
    setField(r.Hedge, HedgeFlagOfText(in.HedgeText));
    setField(r.ExchType, in.Exchange);
    setField(r.FutuAccount, in.TradingCode.trimmed());
    // PositionChoice and ExecFlag each take one character; the flag enum is cast to char.
    r.PositionChoice[0] = in.Position;
    r.ExecFlag[0] = char(in.Flag);
    // The futures hedge choice is stored as the character '1' or '0'.
    r.FuturesHedge = in.FuturesHedge ? '1' : '0';
    return r;
}

QString AskQuoteLogText(const QString& fundAccount, const QString& exchangeName, const QString& code,
                        const QString& productKindText) {
    // The log line is the translated prefix, then "label:value" pairs joined by commas, in the
    // order account, exchange, code, product kind.
    const QString colon = QStringLiteral(":"), comma = QStringLiteral(",");
    return tr(QStringLiteral("询价信息->")) + tr(QStringLiteral("账号")) + colon + fundAccount + comma +
           tr(QStringLiteral("交易类别")) + colon + exchangeName + comma + tr(QStringLiteral("合约代码")) + colon + code +
           comma + tr(QStringLiteral("产品类别")) + colon + productKindText;
}

}  // namespace pravex::options
