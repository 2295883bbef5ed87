#pragma once
// Option hedge settings: the type table, the look-up of a setting for a cell
// of the hedge grids, the checks of the setting dialog and the request
// records. Any thread.
#include <QString>
#include <optional>
#include <vector>

#include "vendor/records/Options.h"

namespace pravex::options {

// Hedge types by code: '0' "行权前期权对冲", '1' "履约后期货对冲",
// '2' "保留期权仓位", '6' "行权后期货对冲", '7' "期货对冲".
QString HedgeTypeText(char code);  // translated; empty for another code
// The code of a shown type text (Chinese or translated); nullopt for any other text.
std::optional<char> HedgeTypeCode(const QString& text);

// Exchanges where the terminal may not start a hedge setting (F1, F4).
bool HedgeSettableOn(const QString& exchange);

// One hedge setting as the grids use it.
struct HedgeSetting {
    QString Exchange, Code, Product, Series;
    int Amount = 0;
    char Type = '0';
    char Flag = '0';
    static HedgeSetting From(const COptHedgeResultField& r);
};

// The first setting for a cell: `code` is the contract (or "!" on the
// product-level row), `key` the product (or the series on F2's "!" row).
// F6 keeps type 1 on the product level; F2 keeps type 0 of a whole series
// under "!" with the series in place of the product.
const HedgeSetting* FindHedgeSetting(const std::vector<HedgeSetting>& settings, const QString& exchange,
                                     const QString& code, const QString& key, char type);

// The texts of a setting cell: "是"/"否" (with " √"/" X" on the product
// row) and the quantity; "否" and "0" without a setting.
struct HedgeCell {
    QString Flag, Amount;
};
HedgeCell HedgeCellOf(const HedgeSetting* s, bool productRow);

// The state of "期权对冲设置" when "设置" is pressed: a choice of -1 means none.
struct HedgeDialogState {
    int TypeIndex = -1, GranularityIndex = -1, ProductIndex = -1, SeriesIndex = -1, HedgeIndex = -1;
    bool ProductEnabled = false, SeriesEnabled = false, HedgeEnabled = false, AmountEnabled = false;
    QString AmountText;
};
// The first failing check's message (translated), empty when all pass.
QString CheckHedgeDialog(const HedgeDialogState& s);

struct HedgeSetInput {
    QString Exchange;     // "F1" … "F6"
    QString Code;         // contract code, or the series (F2 with a type other than the first)
    int Amount = 0;
    char Type = '0';
    QString Product, Series;
    bool Hedge = true;
};
COptHedgeSetReqField BuildHedgeSet(const HedgeSetInput& in);

// The cancel of a row of the results grid; nullopt when its type text is
// none of the known types, so nothing is sent with a guessed type.
std::optional<COptHedgeCancelReqField> BuildHedgeCancel(const QString& exchange, const QString& code,
                                                        const QString& typeText, const QString& contractKind,
                                                        const QString& series);

}  // namespace pravex::options
