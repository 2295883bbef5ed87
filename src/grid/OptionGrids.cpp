/*
 * Turns raw option answer records into grid rows. Each public fill hands its records to fillFrom
 * together with the record type and a lambda, and the lambda writes cells by logical column
 * through a RowWriter. Shared helpers format prices, yes/no flags, hedge codes, dates and times.
 * The exercise-flow fill can narrow its records to one exchange before fillFrom sees them; in that
 * case each kept record is read once here and again inside fillFrom. MoneynessText is public and
 * also supplies the last column of the expiring-position grid.
 */
#include "grid/OptionGrids.h"

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/ToolKit.h"
#include "data/toolkit/NumberFormat.h"
#include "grid/RecordFill.h"
#include "i18n/Translation.h"
#include "vendor/records/Options.h"
#include "vendor/records/Positions.h"

namespace pravex::grid {
namespace {

using fill::charText;
using fill::fillFrom;
using fill::RowWriter;

// Both overloads look the Chinese text up through dict::translated. The char* overload decodes the
// literal as UTF-8 first, so literals passed here must be UTF-8 encoded.
QString tr2(const char* chinese) { return dict::translated(QString::fromUtf8(chinese)); }
QString tr2(const QString& chinese) { return dict::translated(chinese); }

// Prices in these grids go through numfmt::formatMaxDecimals with 3 as the decimal limit, without
// the contract's tick, unlike the price cells of the main grids.
QString price3(double v) {
    TextBuf b;
    numfmt::formatMaxDecimals(b, v, 3);
    return b.toString();
}

// Only the characters '1' and '0' are mapped. Any other flag, including a zero byte, yields an
// empty string, which a caller can read as "not stated".
QString yesNo(char flag) {
    if (flag == '1') return tr2("是");
    if (flag == '0') return tr2("否");
    return {};
}

// Hedge type code as its text; a code that is not a digit is shown as itself.
QString hedgeTypeText(char code) {
    // A digit code is turned into its numeric index before lookup: '3' becomes 3. The true
    // argument selects the hedge-type wording of OptionHedgeText, as opposed to the status wording
    // that the flow grid requests with false.
    if (code >= '0' && code <= '9') return tr2(TBusinessToolKit::OptionHedgeText(code - '0', true));
    return charText(code);
}

// Splits the integer arithmetically into year (value / 10000), month (value / 100 % 100) and day
// (value % 100), each zero-padded. Nothing checks that the parts form a valid date, so odd input
// is printed as it stands.
QString dashedDate(int yyyymmdd) {
    return QString::asprintf("%.4d-%.2d-%.2d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}
// Splits the integer the same way into hours, minutes and seconds: 93005 gives 9, 30 and 5 and
// prints as "09:30:05".
QString colonTime(int hhmmss) {
    return QString::asprintf("%.2d:%.2d:%.2d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

}  // namespace

// gain is the signed amount by which exercising pays: underlying minus strike for type '1', strike
// minus underlying for type '2'. For example, with strike 3000 and underlying 3050, type '1' gives
// +50 and so "实值", while type '2' gives -50 and so "虚值". Differences within 1e-9 count as "平值", so
// floating-point noise at the strike does not flip the result.
QString MoneynessText(char optionType, double strike, double underlying) {
    if (underlying <= 0 || (optionType != '1' && optionType != '2')) return {};
    constexpr double kEps = 1e-9;
    const double gain = optionType == '1' ? underlying - strike : strike - underlying;
    if (gain > kEps) return tr2("实值");
    if (gain < -kEps) return tr2("虚值");
    return tr2("平值");
}

// Columns are written out of numeric order, and no value is put for column 4. Column 15 derives
// its moneyness from the same strike and underlying fields that columns 2 and 3 display.
void FillOptionExecHold(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CExpireinvestorpositionField>(grid, records, "FillOptionExecHold",
                                           [](RowWriter& w, const CExpireinvestorpositionField& r) {
        w.put(0, getField(r.ContractCode));
        w.put(1, TBusinessToolKit::ExchangeText(getField(r.ExchType), true));
        w.put(2, price3(r.StrikePrice));
        w.put(3, price3(r.UnderlyingPrice));
        w.put(5, tr2(TBusinessToolKit::OptionTypeText(charText(r.OptionType), true)));
        w.put(6, tr2(TBusinessToolKit::ExerciseStyleText(charText(r.ExerciseStyle))));
        w.put(7, QString::number(r.TotalHold));
        w.put(8, QString::number(r.TotalEnable));
        w.put(16, QString::number(r.TodayEnable));
        w.put(9, QString::number(r.ExecAmount));
        w.put(10, TToolKit::FormatMoney(r.ExecProfit));
        w.put(13, TToolKit::FormatMoney(r.ExecExchFee));
        w.put(14, TToolKit::FormatMoney(r.ExecClientFee));
        w.put(11, getField(r.FutuAccount));
        w.put(12, tr2(TBusinessToolKit::HedgeText(r.HedgeType)));
        w.put(15, MoneynessText(r.OptionType, r.StrikePrice, r.UnderlyingPrice));
    });
}

// With an empty exchange the records pass through untouched. Otherwise a record is kept only when
// it parses and its ExchType equals the exchange text exactly, so a record that cannot be read is
// dropped here before fillFrom runs.
void FiilExpireserial(TGridModel& grid, const std::vector<QByteArray>& records, const QString& exchange) {
    // The flow query names no exchange: the page's choice is applied here.
    std::vector<QByteArray> chosen;
    if (!exchange.isEmpty())
        for (const QByteArray& b : records) {
            CFutuExpireserialField r;
            if (fill::readRecord(b, r) && getField(r.ExchType) == exchange) chosen.push_back(b);
        }
    fillFrom<CFutuExpireserialField>(grid, exchange.isEmpty() ? records : chosen, "FiilExpireserial", [](RowWriter& w, const CFutuExpireserialField& r) {
        w.put(0, QString::number(r.SerialNo));
        w.put(1, TBusinessToolKit::ExchangeText(getField(r.ExchType), true));
        w.put(2, getField(r.ContractCode));
        w.put(3, QString::number(r.Amount));
        // A zero or negative multiplier leaves the cell without a value rather than showing 0.
        if (r.Multiplier > 0) w.put(4, QString::number(r.Multiplier));
        // Order property of the application: "FD" exercise, "FE" give up.
        if (r.ExecFlag == '1') w.put(5, tr2("期权权利行使"));
        else if (r.ExecFlag == '0') w.put(5, tr2("期权权利放弃"));
        // ExecFlag values other than '1' and '0' leave column 5 without a value.
        w.put(6, TToolKit::FormatMoney(r.FrozenMargin));
        w.put(7, TToolKit::FormatMoney(r.FrozenFare));
        w.put(8, tr2(TBusinessToolKit::EntrustStatusText(r.Status)));
        // Counters that do not say whether the futures are hedged afterwards leave the flag empty.
        const QString hedged = yesNo(r.FuturesHedge);
        w.put(9, hedged.isEmpty() ? QStringLiteral("-") : hedged);
    });
}

// The exchange is shown as its raw code in column 0, not through ExchangeText as in the exercise
// grids. The hedge type goes through hedgeTypeText, so a non-digit code is shown as the character
// itself.
void FillOptSetResultsGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<COptHedgeResultField>(grid, records, "FillOptSetResultsGrid", [](RowWriter& w, const COptHedgeResultField& r) {
        w.put(0, getField(r.ExchType));
        w.put(1, getField(r.FutuAccount));
        w.put(2, getField(r.ContractCode));
        w.put(3, hedgeTypeText(r.HedgeType));
        w.put(4, getField(r.ProductCode));
        w.put(5, getField(r.OptionSeries));
        w.put(6, yesNo(r.HedgeFlag));
        w.put(7, QString::number(r.Amount));
    });
}

// Uses the same date and time helpers as above: InitDate prints as yyyy-mm-dd and OccurTime as
// hh:mm:ss.
void FillOptSetFlowsGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<COptHedgeFlowField>(grid, records, "FillOptSetFlowsGrid", [](RowWriter& w, const COptHedgeFlowField& r) {
        w.put(0, QString::number(r.SerialNo));
        w.put(1, dashedDate(r.InitDate));
        w.put(2, colonTime(r.OccurTime));
        w.put(3, getField(r.ExchType));
        w.put(4, getField(r.FutuAccount));
        w.put(5, getField(r.ContractCode));
        w.put(6, hedgeTypeText(r.HedgeType));
        w.put(7, yesNo(r.HedgeFlag));
        w.put(8, QString::number(r.Amount));
        // Only a digit status is translated, through OptionHedgeText with false; any other status
        // leaves column 9 without a value.
        if (r.Status >= '0' && r.Status <= '9')
            w.put(9, tr2(TBusinessToolKit::OptionHedgeText(r.Status - '0', false)));
        w.put(10, GetTransInfo(getField(r.Remark)));
    });
}

}  // namespace pravex::grid
