#pragma once
// Option moneyness colours of FutuOptColorSetConfig.ini (section OpColor).
#include <QString>

namespace pravex::orders {

struct OptionColors {
    bool iDefault = true;          // striped rows instead of moneyness colours
    int OutOfMoney = 65408;        // iOptionActual0 "虚值"
    int AtTheMoney = 12632256;     // iOptionActual1 "平值"
    int InTheMoney = 16744703;     // iOptionActual2 "实值"
};

// A colour that does not parse keeps its default.
OptionColors LoadOptionColors(const QString& userDir);
bool SaveOptionColors(const QString& userDir, const OptionColors& colors);

}  // namespace pravex::orders
