// Risk ratio text and the main window's grid list.
#include <cmath>

#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/NumberFormat.h"

namespace pravex {

namespace {

// Absolute tolerance of 0.00001, so a value such as 0.000004 counts as zero and no division by it
// is attempted below.
bool nearZero(double v) { return std::fabs(v) < 0.00001; }

// Writes the ratio as a percentage with two decimals followed by '%', e.g. 0.25 becomes "25.00%".
void percent(TextBuf& out, double ratio) {
    numfmt::formatFixed(out, ratio * 100.0, 2);
    out.push('%');
}

constexpr std::string_view kZero = "0.00%";
constexpr std::string_view kUnbounded = "99999999.99%";

}  // namespace

// With flag set the ratio is a / b: a negative a gives "0.00%", a near-zero a gives the unbounded
// text only when b is near zero too, and a near-zero b alone gives the unbounded text; e.g. a =
// 50, b = 200 gives "25.00%". With flag clear the ratio is b / a: a negative a gives the unbounded
// text, and b is tested for zero before a, so both near zero give "0.00%".
void TBusinessToolKit::RiskRatioTextTo(TextBuf& out, bool flag, double a, double b) {
    if (flag) {
        if (a < 0)
            out.assign(kZero);
        else if (nearZero(a))
            out.assign(nearZero(b) ? kUnbounded : kZero);
        else if (nearZero(b))
            out.assign(kUnbounded);
        else
            percent(out, a / b);
        return;
    }
    if (a < 0)
        out.assign(kUnbounded);
    else if (nearZero(b))
        out.assign(kZero);
    else if (nearZero(a))
        out.assign(kUnbounded);
    else
        percent(out, b / a);
}

// Formats into a local buffer through RiskRatioTextTo and converts it once at the end.
QString TBusinessToolKit::RiskRatioText(bool flag, double a, double b) {
    TextBuf buf;
    RiskRatioTextTo(buf, flag, a, b);
    return buf.toString();
}

// Built once, on the first call, as a function-local static and shared afterwards. A name's
// position is the index GetGridIndex returns, so inserting or reordering names changes the index
// of every grid after it.
const QStringList& TBusinessToolKit::GridNames() {
    static const QStringList names = {
        QStringLiteral("AdvGridPrice_Select"),     QStringLiteral("AdvGridEntrust"),
        QStringLiteral("AdvGridQueryEntrust"),     QStringLiteral("AdvGridQueryBusin"),
        QStringLiteral("AdvGridQueryHold"),        QStringLiteral("AdvGridQueryCurrent"),
        QStringLiteral("AdvGridBankReq"),          QStringLiteral("AdvGridPreEntrust"),
        QStringLiteral("AdvGridPrice_ZZ"),         QStringLiteral("AdvGridPrice_DL"),
        QStringLiteral("AdvGridPrice_SH"),         QStringLiteral("AdvGridPrice_ZJ"),
        QStringLiteral("AdvGridPrice_Arbit"),      QStringLiteral("AdvGridEntrustBusin"),
        QStringLiteral("AdvGridQueryHoldF"),       QStringLiteral("AdvGridPrice_Option"),
        QStringLiteral("AdvGridOption"),           QStringLiteral("AdvGridOption_ExcuFlows"),
        QStringLiteral("AdvGridPrice_INE"),        QStringLiteral("AdvGridCombEntrust"),
        QStringLiteral("AdvGridCombHold"),         QStringLiteral("AdvGridPrice_Gz"),
        QStringLiteral("AdvGridQueryArbitHold"),   QStringLiteral("AdvGridEmergencyHold"),
        QStringLiteral("AdvGridMargin_F1"),        QStringLiteral("AdvGridMargin_F2"),
        QStringLiteral("AdvGridMargin_F3Group"),   QStringLiteral("AdvGridMargin_F3Team"),
        QStringLiteral("AdvGridMargin_F4M3"),      QStringLiteral("AdvGridMargin_F4M1"),
        QStringLiteral("AdvGridMargin_F5Group"),   QStringLiteral("AdvGridMargin_F5Team"),
    };
    return names;
}

// Linear scan with exact, case-sensitive comparison; e.g. "AdvGridQueryHold" gives 4, while
// "advgridqueryhold" gives 255.
int TBusinessToolKit::GetGridIndex(QStringView gridName) {
    const QStringList& names = GridNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == gridName) return i;
    return 255;
}

// Copies the shared list before removing from it, so GridNames stays intact. The names after
// "AdvGridEntrustBusin" (index 13) move down one place here, so positions in this list are not
// grid indices.
QStringList TBusinessToolKit::GridsSavedAtClose() {
    QStringList names = GridNames();
    names.removeAll(QStringLiteral("AdvGridEntrustBusin"));
    return names;
}

}  // namespace pravex
