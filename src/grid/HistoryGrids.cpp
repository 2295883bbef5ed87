/*
 * Fills the history window's order, trade and bank-transfer grids with one row per record, writing
 * each cell by column number. Direction, offset, status, hedge and similar codes go through the
 * business toolkit texts and then the dictionary translation. Prices use PriceText with the
 * contract's ticks when the options ask for it; otherwise they are plain figures capped at three
 * or four decimals.
 */
#include "grid/HistoryGrids.h"

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/NumberFormat.h"
#include "data/toolkit/ToolKit.h"
#include "grid/GridRules.h"
#include "grid/RecordFill.h"
#include "i18n/Translation.h"
#include "vendor/records/Bank.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Trades.h"

namespace pravex::grid {
namespace {

using fill::charText;
using fill::fillFrom;
using fill::RowWriter;
using fill::SizeRule;

QString tr2(const QString& chinese) { return dict::translated(chinese); }

// Caps the decimals of v at n through the shared number formatting.
QString maxDecimals(double v, int n) {
    TextBuf b;
    numfmt::formatMaxDecimals(b, v, n);
    return b.toString();
}

// A stored date or time integer; nothing stored shows nothing.
QString stored(std::int32_t v) { return v ? QString::number(v) : QString(); }

}  // namespace

void FillHisEntrustGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options) {
    fillFrom<CHisorderField>(grid, records, "FillHisEntrustGrid", [&](RowWriter& w, const CHisorderField& o) {
        const QString contract = getField(o.ContractCode);
        const QString arbit = getField(o.ArbitCode);
        // Arbitrage orders are priced by their arbitrage code, and other orders by their contract.
        const QString priceCode = arbit.isEmpty() ? contract : arbit;
        // The average price shows 0 until something has traded, whatever RealPrice holds.
        const double avg = o.RealAmount > 0 ? o.RealPrice : 0;
        // The order number keys the row.
        w.row.key = o.EntrustNo;
        // Falls back to the history date when the order date is 0.
        w.put(0, stored(o.EntrustDate ? o.EntrustDate : o.HisDate));
        w.put(1, stored(o.EntrustTime));
        w.put(2, QString::number(o.EntrustNo));
        w.put(3, contract);
        w.put(4, tr2(TBusinessToolKit::DirectionText(o.EntrustBS)));
        w.put(5, tr2(TBusinessToolKit::OffsetText(o.EntrustKP)));
        w.put(6, options.showBusinessPrice ? PriceText(priceCode, 0, o.EntrustPrice, options.ticks)
                                           : maxDecimals(o.EntrustPrice, 3));
        w.put(7, QString::number(o.EntrustAmount));
        w.put(8, QString::number(o.RealAmount));
        // The plain form of the average price allows four decimals, one more than the order price.
        w.put(9, options.showOpenRealAvg ? PriceText(contract, 0, avg, options.ticks) : maxDecimals(avg, 4));
        w.put(10, tr2(TBusinessToolKit::EntrustStatusText(o.Status)));
        // The frozen amount is margin, fee and premium added together.
        w.put(11, TToolKit::FormatMoney(o.FrozenBail + o.FrozenFare + o.FrozenPremium));
        w.put(12, tr2(TBusinessToolKit::HedgeText(o.Hedge)));
        w.put(13, getField(o.ConfirmNo));
        w.put(14, tr2(TBusinessToolKit::ForceCloseReasonText(charText(o.ForceCloseReason))));
        w.put(15, GetTransInfo(getField(o.ErrorMsg)));
        w.put(16, tr2(EntrustPropertyText(getField(o.EntrustProperty))));
        w.put(17, tr2(WeaveTypeText(charText(o.WeaveType))));
        w.put(18, arbit);
        w.put(19, getField(o.FutuAccount));
        // A minimum volume below 1 leaves the cell blank.
        w.put(20, o.MinVolume >= 1 ? QString::number(o.MinVolume) : QString());
    }, SizeRule::Exact);
}

void FillHisBusinessGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options) {
    fillFrom<CHistoryTradeField>(grid, records, "FillHisBusinessGrid", [&](RowWriter& w, const CHistoryTradeField& t) {
        const QString contract = getField(t.ContractCode);
        w.put(0, stored(t.RealDate));
        w.put(1, stored(t.RealTime));
        w.put(2, getField(t.RealNo));
        w.put(3, QString::number(t.EntrustNo));
        w.put(4, contract);
        w.put(5, tr2(TBusinessToolKit::DirectionText(t.EntrustBS)));
        w.put(6, tr2(TBusinessToolKit::OffsetText(t.EntrustKP)));
        w.put(7, options.showBusinessPrice ? PriceText(contract, 0, t.RealPrice, options.ticks)
                                           : maxDecimals(t.RealPrice, 3));
        w.put(8, QString::number(t.RealAmount));
        w.put(9, TToolKit::FormatMoney(t.FareFee));
        w.put(10, getField(t.ExchType));
        // A hedge value of 0 leaves the cell blank instead of showing a hedge text.
        w.put(11, t.Hedge ? tr2(TBusinessToolKit::HedgeText(t.Hedge)) : QString());
    }, SizeRule::Exact);
}

void FillHisBankGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CSvrbankHisBktransferField>(grid, records, "FillHisBankGrid",
                                         [](RowWriter& w, const CSvrbankHisBktransferField& r) {
        const QString note = getField(r.Remark);
        // The date goes to the last column, 9; columns 0 to 8 hold the time and the rest.
        w.put(9, stored(r.InitDate));
        w.put(0, stored(r.TransferTime));
        w.put(1, QString::number(r.SerialNo));
        w.put(2, tr2(TBusinessToolKit::BankTransferKindText(charText(r.TransferType))));
        w.put(3, tr2(TBusinessToolKit::BankTransferStatusText(charText(r.TransferStatus), charText(r.TransferStatus))));
        w.put(4, TToolKit::FormatMoney(r.Amount));
        w.put(5, getField(r.StatusText));
        w.put(6, tr2(getField(r.BankName)));
        w.put(7, tr2(TToolKit::CurrencyCode(charText(r.MoneyType), 1, charText(r.MoneyType))));
        // An empty remark shows "-".
        w.put(8, note.isEmpty() ? QStringLiteral("-") : note);
    }, SizeRule::Exact);
}

}  // namespace pravex::grid
