/*
 * Turns the counter's raw withdrawal-appointment and currency-swap answer records into grid rows
 * through fill::fillFrom. That fill copies each record, skips any too short for its type and lists
 * the newest first. Each lambda writes cells by column tag. Status and transfer-type codes go
 * through the business toolkit's text lookups and then the translation dictionary, and zero dates
 * or times stay blank.
 */
#include "grid/ServiceGrids.h"

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/NumberFormat.h"
#include "data/toolkit/ToolKit.h"
#include "grid/RecordFill.h"
#include "vendor/records/Bank.h"
#include "vendor/records/Funds.h"

namespace pravex::grid {
namespace {

using fill::charText;
using fill::fillFrom;
using fill::RowWriter;

QString tr2(const QString& chinese) { return dict::translated(chinese); }

QString general(double v) {
    TextBuf b;
    numfmt::formatGeneral(b, v);
    return b.toString();
}

QString currency(const QString& code) { return tr2(TToolKit::CurrencyCode(code, 1, code)); }

}  // namespace

void FillPreServiceGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CSvrbankPreDrawjourField>(grid, records, "FillPreServiceGrid",
                                       [](RowWriter& w, const CSvrbankPreDrawjourField& r) {
        w.put(1, QString::number(r.SerialNo));
        w.put(2, tr2(TBusinessToolKit::AppointFundWayText(charText(r.TransferType))));
        w.put(3, TToolKit::FormatMoney(r.Amount));
        w.put(4, getField(r.BankNo));
        w.put(5, currency(charText(r.MoneyType)));
        // A zero date means no date, so the cell stays empty instead of showing a formatted zero.
        w.put(6, r.DrawDate ? TToolKit::FormatDateInt(r.DrawDate) : QString());
        w.put(7, getField(r.Remark));
        w.put(8, tr2(TBusinessToolKit::AppointStatusText(charText(r.TransferStatus))));
    });
}

void ShowSwapInfo(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CFutuSwapinfoField>(grid, records, "ShowSwapInfo", [](RowWriter& w, const CFutuSwapinfoField& r) {
        // The swap number also becomes the row key, so swap rows can be found by number; the
        // appointment rows keep the blank row's key.
        w.row.key = r.SwapNo;
        w.put(0, QString::number(r.SwapNo));
        w.put(1, r.ApplyDate ? TToolKit::FormatDateInt(r.ApplyDate) : QString());
        w.put(2, r.ApplyTime ? TToolKit::FormatTimeInt(r.ApplyTime) : QString());
        w.put(3, currency(getField(r.FromMoneyType)));
        w.put(4, general(r.FromAmount));
        w.put(5, currency(getField(r.ToMoneyType)));
        w.put(6, general(r.ToAmount));
        w.put(7, general(r.Rate));
        w.put(8, tr2(TBusinessToolKit::SwapStatusText(charText(r.Status))));
        w.put(9, getField(r.Remark));
    });
}

}  // namespace pravex::grid
