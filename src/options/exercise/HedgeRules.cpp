/*
 * Maps hedge type codes to texts and back, finds the setting behind a cell of the hedge grids,
 * checks the option hedge dialog, and fills the counter's set and cancel records. One table,
 * kTypes, serves both directions of the type mapping. Settings come in through HedgeSetting::From
 * and are searched by FindHedgeSetting, whose result feeds HedgeCellOf.
 */
#include "options/exercise/HedgeRules.h"

#include <cstring>

#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "options/exercise/ExerciseRules.h"

namespace pravex::options {
namespace {

QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }

struct TypeRow {
    char code;
    const char* text;
};
constexpr TypeRow kTypes[] = {
    {'0', "行权前期权对冲"}, {'1', "履约后期货对冲"}, {'2', "保留期权仓位"}, {'6', "行权后期货对冲"}, {'7', "期货对冲"},
};

bool sameSetting(const HedgeSetting& s, const QString& exchange) {
    // An empty exchange on either side matches any exchange.
    return s.Exchange.isEmpty() || exchange.isEmpty() || s.Exchange == exchange;
}

}  // namespace

QString HedgeTypeText(char code) {
    for (const auto& t : kTypes)
        if (t.code == code) return tr(QString::fromUtf8(t.text));
    return {};
}

std::optional<char> HedgeTypeCode(const QString& text) {
    const QString t = text.trimmed();
    for (const auto& row : kTypes) {
        const QString chinese = QString::fromUtf8(row.text);
        // Both the Chinese text and its translation are accepted, so a grid shown in either
        // language maps back to a code.
        if (t == chinese || t == tr(chinese)) return row.code;
    }
    return std::nullopt;
}

bool HedgeSettableOn(const QString& exchange) {
    // Every exchange but F1 and F4 is settable, including an empty or unknown one.
    return exchange != QLatin1String("F1") && exchange != QLatin1String("F4");
}

HedgeSetting HedgeSetting::From(const COptHedgeResultField& r) {
    HedgeSetting s;
    s.Exchange = getField(r.ExchType);
    s.Code = getField(r.ContractCode);
    s.Product = getField(r.ProductCode);
    s.Series = getField(r.OptionSeries);
    s.Amount = r.Amount;
    s.Type = r.HedgeType;
    s.Flag = r.HedgeFlag;
    return s;
}

// The returned pointer points into `settings` and is valid only while that vector is not changed.
const HedgeSetting* FindHedgeSetting(const std::vector<HedgeSetting>& settings, const QString& exchange,
                                     const QString& code, const QString& key, char type) {
    const QString bang = QStringLiteral("!");
    for (const HedgeSetting& s : settings) {
        if (!sameSetting(s, exchange) || s.Type != type) continue;
        // The special cases are tried in order, and each one alone decides a match for its case.
        // F6 type '1' matches only "!" settings, F6 type '0' matches by code alone, and F2 type
        // '0' on the "!" row matches by series. Example: F2, code "!", key S and type '0' return
        // the first setting whose Series is S.
        if (exchange == QLatin1String("F6") && type == '1') {
            if (s.Code == bang) return &s;
            continue;
        }
        if (exchange == QLatin1String("F6") && type == '0') {
            if (s.Code == code) return &s;
            continue;
        }
        if (exchange == QLatin1String("F2") && type == '0' && code == bang) {
            if (s.Series == key) return &s;
            continue;
        }
        // All other cases need both the code and the product to match.
        if (s.Code == code && s.Product == key) return &s;
    }
    return nullptr;
}

HedgeCell HedgeCellOf(const HedgeSetting* s, bool productRow) {
    // A missing setting shows as not hedged with quantity 0.
    if (!s) return {tr(QStringLiteral("否")), QStringLiteral("0")};
    QString flag;
    // The product row gets " √" or " X" after the text.
    if (s->Flag == '1') flag = tr(QStringLiteral("是")) + (productRow ? QStringLiteral(" √") : QString());
    else flag = tr(QStringLiteral("否")) + (productRow ? QStringLiteral(" X") : QString());
    return {flag, QString::number(s->Amount)};
}

QString CheckHedgeDialog(const HedgeDialogState& s) {
    // Checks run in box order and stop at the first failure. A quantity counts only when enabled
    // and must parse to more than 0.
    if (s.TypeIndex < 0) return tr(QStringLiteral("请选择对冲类型！"));
    if (s.GranularityIndex < 0) return tr(QStringLiteral("请选择对冲粒度！"));
    if (s.ProductEnabled && s.ProductIndex < 0) return tr(QStringLiteral("请选择合约品种！"));
    if (s.SeriesEnabled && s.SeriesIndex < 0) return tr(QStringLiteral("请选择期权系列！"));
    if (s.HedgeEnabled && s.HedgeIndex < 0) return tr(QStringLiteral("请选择是否对冲！"));
    if (s.AmountEnabled) {
        const std::optional<int> n = ParseLots(s.AmountText);
        if (!n || *n <= 0) return tr(QStringLiteral("请检查对冲数量！"));
    }
    return {};
}

COptHedgeSetReqField BuildHedgeSet(const HedgeSetInput& in) {
    COptHedgeSetReqField r;
    // The record is zeroed first, so every field not written below stays zero.
    std::memset(&r, 0, sizeof r);
    setField(r.ExchType, in.Exchange);
    setField(r.ContractCode, in.Code);
    r.Amount = in.Amount;
    r.HedgeType = in.Type;
    setField(r.ProductCode, in.Product);
    setField(r.OptionSeries, in.Series);
    r.HedgeFlag = in.Hedge ? '1' : '0';
    return r;
}

std::optional<COptHedgeCancelReqField> BuildHedgeCancel(const QString& exchange, const QString& code,
                                                        const QString& typeText, const QString& contractKind,
                                                        const QString& series) {
    const std::optional<char> type = HedgeTypeCode(typeText);
    // An unknown type text stops here, before any record is built.
    if (!type) return std::nullopt;
    COptHedgeCancelReqField r;
    std::memset(&r, 0, sizeof r);
    setField(r.ExchType, exchange);
    setField(r.ContractCode, code);
    r.HedgeType = *type;
    setField(r.ContractKind, contractKind);
    setField(r.OptionSeries, series);
    return r;
}

}  // namespace pravex::options
