/*
 * Fills and updates the main window's order, trade, position and fund grids from the records of a
 * data::TBasicInfo_Impl store. Cells are placed by column tag through put, so a grid without a
 * given tag silently drops that value. Order and trade lists are walked from the end of the
 * store's list and capped at pageCount pages of kPageRows. Position rows take their profits from
 * profits_ when it is set, and otherwise reprice the counter's figures at the current quote. Later
 * quote updates rewrite only the last-price and profit cells of rows already shown. Buy and sell
 * subtotals live in two pinned rows. The fund grid is a fixed six-row block that InitFundGrid
 * labels before FillFundGrid writes the values.
 */
#include "grid/RCCommnGrid.h"

#include <algorithm>
#include <cmath>

#include "base/Gbk.h"
#include "data/StoreText.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/NumberFormat.h"
#include "data/toolkit/ToolKit.h"
#include "grid/GridStyleFile.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "profit/ProfitCalculator.h"

namespace pravex::grid {

using data::TOrderRecord;
using data::THoldRecord;
using data::TTradeRecord;

namespace {

// The class name given to logsys::guarded and to exception logging for every public fill.
constexpr const char* kClass = "TRCCommnGrid";

QString tr2(const QString& chinese) { return dict::translated(chinese); }
QString tr2(const char* chinese) { return dict::translated(QString::fromUtf8(chinese)); }

QString maxDecimals(double v, int n) {
    TextBuf b;
    numfmt::formatMaxDecimals(b, v, n);
    return b.toString();
}
QString fixed(double v, int n) {
    TextBuf b;
    numfmt::formatFixed(b, v, n);
    return b.toString();
}
QString general(double v) {
    TextBuf b;
    numfmt::formatGeneral(b, v);
    return b.toString();
}
// A zero character yields an empty string, not a one-character string holding a zero.
QString charText(char c) { return c ? QString(QLatin1Char(c)) : QString(); }

// Sets the cell of the column with `tag`, when the grid has such a column.
void put(TGridModel::Row& row, const TGridLayout& layout, int tag, QString text) {
    // A negative logical index means the layout has no column with that tag, and the text is
    // discarded. The row must come from the same grid's blankRow, so that cells has room for every
    // logical column.
    const int l = layout.logicalByTag(tag);
    if (l >= 0) row.cells[std::size_t(l)] = std::move(text);
}

// The slot of an exchange given by its code or by the name the trade grid shows.
int exchangeSlot(const QString& shown) {
    // Text already starting with 'F' is taken as an exchange code; any other text is mapped back
    // from the shown name through ExchangeText with false. Only "F1" to "F6" give a slot: "F3"
    // gives 2, and everything else gives -1.
    const QString exch = shown.startsWith(u'F') ? shown : TBusinessToolKit::ExchangeText(shown, false);
    if (exch.size() == 2 && exch[0] == u'F' && exch[1] >= u'1' && exch[1] <= u'6') return exch[1].unicode() - u'1';
    return -1;
}

// "hh:mm:ss" of an hhmmss integer: a trade's time as the trader reads it.
QString clockTime(int hhmmss) {
    // 93005 splits into 9, 30 and 5 and prints as "09:30:05".
    return QStringLiteral("%1:%2:%3")
        .arg(hhmmss / 10000, 2, 10, QLatin1Char('0'))
        .arg(hhmmss / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(hhmmss % 100, 2, 10, QLatin1Char('0'));
}

// The price a position row shows and values at: the last price, or the
// settlement or previous settlement while a quote carries no last price;
// nothing before the contract has traded.
std::optional<double> rowPrice(const std::optional<data::TQuoteRecord>& q) {
    // Without a quote, or while the quote's Volume is 0, no price is given, and the caller shows
    // "-". A non-positive result of QuotePrice is also treated as no price.
    if (!q || q->Volume == 0) return std::nullopt;
    // Copies: the packed fields must not be bound to references.
    const double last = q->LastPrice, settlement = q->SettlementPrice, preSettlement = q->PreSettlementPrice;
    const double price = profit::QuotePrice(last, settlement, preSettlement);
    if (price <= 0) return std::nullopt;
    return price;
}

// Without the profit calculator: the counter priced the position at its last
// price of the moment; from the open and holding averages of the answer both
// profits follow any later price. Options carry no mark-to-market profit of
// their own.
void priceHoldAt(THoldRecord& h, double last, std::int32_t multiplier) {
    // A zero price or a non-positive multiplier leaves the record as answered. Units carry the
    // sign of the direction: buy '1' is positive and anything else is negative. For a buy of 2
    // lots with multiplier 10, AvgPrice 3000 and a price of 3050, HoldProfit_F becomes 50 × 20 =
    // 1000.
    if (last == 0 || multiplier <= 0) return;
    const double units = double(h.TotalHold) * double(multiplier) * (h.EntrustBS == '1' ? 1.0 : -1.0);
    h.HoldProfit_F = (last - h.AvgPrice) * units;
    // The mark-to-market profit is measured from AnswerValue1, not from AvgPrice. For ProductKind
    // '2' it keeps the answered value.
    if (h.ProductKind != '2') h.HoldProfit = (last - h.AnswerValue1) * units;
}

}  // namespace

TRCCommnGrid::TRCCommnGrid(data::TBasicInfo_Impl& store, QString userDir)
    : store_(store), userDir_(std::move(userDir)) {}

TickLookup TRCCommnGrid::ticks() const {
    // The returned lookup captures this, so it must not be used after this grid object is gone.
    return [this](const QString& code) -> std::optional<double> {
        // The ticks are fields of packed records: copied out before they
        // become the optional's value (a reference to them may be misaligned).
        const QByteArray gbk = toGbk(code);
        // A code containing '&' is looked up only among the combination codes, with no fallback to
        // single contracts.
        if (code.contains(u'&')) {
            if (auto comb = store_.GetFutuArbitCode(gbk)) {
                const double tick = comb->PriceTick;
                return tick;
            }
            return std::nullopt;
        }
        if (auto c = store_.GetFutuContract(gbk)) {
            const double tick = c->PriceTick;
            return tick;
        }
        return std::nullopt;
    };
}

QString TRCCommnGrid::PriceText(const QString& code, double tickOverride, double value) const {
    return grid::PriceText(code, tickOverride, value, ticks());
}

int TRCCommnGrid::shownLimit(std::size_t count) const {
    // A pageCount below 1 still allows one page. The arithmetic runs in 64 bits, so a large
    // pageCount cannot overflow before the comparison with count.
    const std::int64_t cap = std::int64_t(std::max(1, pageCount)) * kPageRows;
    return int(std::min<std::int64_t>(std::int64_t(count), cap));
}

// ---------------------------------------------------------------- orders

TGridModel::Row TRCCommnGrid::orderRow(const TGridModel& grid, const TOrderRecord& o, OrderGrid kind) const {
    const TGridLayout& L = grid.layout();
    TGridModel::Row row = grid.blankRow();
    // The order number becomes the row key, which is what findRow later matches in
    // UpdateGridByRealBack.
    row.key = o.EntrustNo;
    const QString contract = getField(o.ContractCode);
    const QString arbit = getField(o.ArbitCode);
    // A combination order is priced with the combination's tick rather than the leg contract's
    // tick.
    const QString priceCode = !arbit.isEmpty() ? arbit : contract;
    const QString price =
        options.showBusinessPrice ? PriceText(priceCode, 0, o.EntrustPrice) : maxDecimals(o.EntrustPrice, 3);
    const QString status = tr2(TBusinessToolKit::EntrustStatusText(o.Status));
    const QString bs = tr2(TBusinessToolKit::DirectionText(o.EntrustBS));
    const QString kp = tr2(TBusinessToolKit::OffsetText(o.EntrustKP));
    const QString hedge = tr2(TBusinessToolKit::HedgeText(o.Hedge));
    const QString property = tr2(EntrustPropertyText(getField(o.EntrustProperty)));
    const QString weave = tr2(WeaveTypeText(charText(o.WeaveType)));
    // The working-orders grid uses tags 0–12. The query grid below uses tags 0–19, in a different
    // order and with time, trade average, fees and the other extra fields.
    if (kind == OrderGrid::Entrust) {
        put(row, L, 0, QString::number(o.EntrustNo));
        put(row, L, 1, contract);
        put(row, L, 2, status);
        put(row, L, 3, bs);
        put(row, L, 4, kp);
        put(row, L, 5, price);
        put(row, L, 6, QString::number(o.EntrustAmount));
        put(row, L, 7, QString::number(o.RealAmount));
        put(row, L, 8, hedge);
        put(row, L, 9, property);
        put(row, L, 10, weave);
        put(row, L, 11, arbit);
        put(row, L, 12, getField(o.FutuAccount));
        return row;
    }
    put(row, L, 0, TToolKit::FormatTimeInt(o.EntrustTime));
    put(row, L, 1, QString::number(o.EntrustNo));
    put(row, L, 2, contract);
    put(row, L, 3, bs);
    put(row, L, 4, kp);
    put(row, L, 5, price);
    put(row, L, 6, QString::number(o.EntrustAmount));
    put(row, L, 7, QString::number(o.RealAmount));
    double avg = 0;
    // The average traded price comes from the store and is rounded to 4 decimals: 3001.23456
    // becomes 3001.2346. When there is no trade the average stays 0.
    if (auto a = store_.GetTradeInfoByEntrustNO(o.EntrustNo)) avg = std::round(*a * 10000.0) / 10000.0;
    put(row, L, 8, options.showOpenRealAvg ? PriceText(contract, 0, avg) : maxDecimals(avg, 4));
    put(row, L, 9, status);
    // All three entries of FrozenFare are summed into one fee cell.
    put(row, L, 10, TToolKit::FormatMoney(o.FrozenFare[0] + o.FrozenFare[1] + o.FrozenFare[2]));
    put(row, L, 11, hedge);
    put(row, L, 12, getField(o.ConfirnSerial));
    put(row, L, 13, tr2(TBusinessToolKit::ForceCloseReasonText(charText(o.ForceCloseReason))));
    put(row, L, 14, GetTransInfo(getField(o.ErrorMsg)));
    put(row, L, 15, property);
    put(row, L, 16, weave);
    put(row, L, 17, arbit);
    put(row, L, 18, getField(o.FutuAccount));
    // A MinVolume below 1 leaves the cell empty.
    put(row, L, 19, o.MinVolume >= 1 ? QString::number(o.MinVolume) : QString());
    return row;
}

void TRCCommnGrid::fillOrders(TGridModel& grid, OrderGrid kind,
                              const std::function<bool(const TOrderRecord&)>& keep) {
    const std::vector<TOrderRecord> orders = store_.Orders();  // private copy
    std::vector<TGridModel::Row> rows;
    const int limit = shownLimit(orders.size());
    rows.reserve(std::size_t(limit));
    // The walk starts at the end of the store's list. The limit counts kept rows, not scanned
    // ones, so filtered-out orders do not use up the cap. An empty keep function keeps every
    // order.
    for (auto it = orders.rbegin(); it != orders.rend() && int(rows.size()) < limit; ++it)
        if (!keep || keep(*it)) rows.push_back(orderRow(grid, *it, kind));
    grid.setRows(std::move(rows));
}

void TRCCommnGrid::FillEntrustGrid(TGridModel& grid) {
    logsys::guarded(kClass, "FillEntrustGrid", [&] {
        // Only orders whose status IsShownAsCancellable accepts are kept in this variant.
        fillOrders(grid, OrderGrid::Entrust, [](const TOrderRecord& o) { return IsShownAsCancellable(o.Status); });
    });
}

void TRCCommnGrid::FillEntrustGrid2(TGridModel& grid) {
    logsys::guarded(kClass, "FillEntrustGrid2", [&] { fillOrders(grid, OrderGrid::Entrust, {}); });
}

void TRCCommnGrid::FillQueryEntrustGrid(TGridModel& grid) {
    logsys::guarded(kClass, "FillQueryEntrustGrid", [&] {
        // The code is trimmed once and compared exactly with each order's ContractCode; an empty
        // code matches every order. The two hide flags go to ShownByQueryFilter.
        const QString code = filters.queryCode.trimmed();
        const bool hideC = filters.hideCancelled, hideT = filters.hideTraded;
        fillOrders(grid, OrderGrid::Query, [&](const TOrderRecord& o) {
            if (!ShownByQueryFilter(o.Status, hideC, hideT)) return false;
            return code.isEmpty() || getField(o.ContractCode) == code;
        });
    });
}

void TRCCommnGrid::FillQueryEntrustGridCheck(TGridModel& grid) {
    logsys::guarded(kClass, "FillQueryEntrustGridCheck", [&] { fillOrders(grid, OrderGrid::Query, {}); });
}

void TRCCommnGrid::ShowOrder(TGridModel& entrust, TGridModel& query) {
    // The showCancellable filter chooses between the filtered and the unfiltered working-order
    // fill.
    if (filters.showCancellable)
        FillEntrustGrid(entrust);
    else
        FillEntrustGrid2(entrust);
    // When no query filter is active, the query grid takes the variant without a keep function;
    // any active filter takes the filtered variant.
    if (!filters.hideCancelled && !filters.hideTraded && filters.queryCode.trimmed().isEmpty())
        FillQueryEntrustGridCheck(query);
    else
        FillQueryEntrustGrid(query);
}

QueryTotals TRCCommnGrid::queryTotals(const TGridModel& grid) {
    QueryTotals t;
    const int l6 = grid.layout().logicalByTag(6), l7 = grid.layout().logicalByTag(7);
    // Pinned rows are skipped, and a row counts only when its tag 6 cell is non-empty. Text that
    // does not parse adds 0 through toLongLong.
    for (int r = grid.pinnedCount(); r < grid.rowCount(); ++r) {
        const QString& v6 = grid.cell(r, l6);
        if (v6.isEmpty()) continue;
        ++t.rows;
        t.entrustHands += v6.toLongLong();
        t.realHands += grid.cell(r, l7).toLongLong();
    }
    return t;
}

bool TRCCommnGrid::UpdateGridByRealBack(TGridModel& grid, std::int32_t entrustNo,
                                        const std::optional<QString>& exchangeNo,
                                        const std::optional<QString>& tradedText, char status) {
    return logsys::guarded(kClass, "UpdateGridByRealBack", [&] {
        // A false result means no row carries this order number, and nothing is changed.
        const int r = grid.findRow(entrustNo);
        if (r < 0) return false;
        const int statusCol = grid.layout().logicalByName(QStringLiteral("Status"));
        // The status text now shown is decoded back to its code, so that CanReplaceShownStatus can
        // compare the old and new codes. A zero status skips the status update entirely.
        const QChar shown = StatusCodeOfText(grid.cell(r, statusCol));
        if (status && CanReplaceShownStatus(shown, QLatin1Char(status)))
            grid.setCell(r, statusCol, tr2(TBusinessToolKit::CombEntrustStatusText(charText(status), u"2006")));
        if (tradedText) grid.setCellByName(r, QStringLiteral("RealAmount"), *tradedText);
        // The exchange's confirmation number is written only in the query grid and only when it is
        // non-empty.
        if (exchangeNo && !exchangeNo->isEmpty() && grid.gridName() == u"AdvGridQueryEntrust")
            grid.setCellByName(r, QStringLiteral("ConfirnSerial"), *exchangeNo);
        return true;
    });
}

QStringList TRCCommnGrid::CollectCancellableOrders(const TGridModel& grid, std::int64_t* highest) const {
    QStringList list;
    std::int64_t top = -1;
    const int statusCol = grid.layout().logicalByName(QStringLiteral("Status"));
    const int noCol = grid.layout().logicalByName(QStringLiteral("EntrustNo"));
    // Pinned rows are skipped. A row is collected only if its status text is cancellable and its
    // order number parses as an integer.
    for (int r = grid.pinnedCount(); r < grid.rowCount(); ++r) {
        if (!IsCancellableStatusText(grid.cell(r, statusCol))) continue;
        const QString no = grid.cell(r, noCol);
        bool ok = false;
        const std::int64_t n = no.toLongLong(&ok);
        if (!ok) continue;
        list << no;
        top = std::max(top, n);
    }
    // highest may be null. When no row qualifies it receives -1.
    if (highest) *highest = top;
    return list;
}

// ---------------------------------------------------------------- trades

std::vector<TradeGroup> TRCCommnGrid::SetBusinessInfo() const {
    // The grouping of the store's trades is delegated, and the current tradeView and tradeCode
    // choose how trades are grouped.
    return grid::SetBusinessInfo(store_.Trades(), tradeView, tradeCode);
}

void TRCCommnGrid::FillBusinessGrid(TGridModel& grid) {
    logsys::guarded(kClass, "FillBusinessGrid", [&] {
        const std::vector<TradeGroup> groups = SetBusinessInfo();
        const TGridLayout& L = grid.layout();
        const int limit = shownLimit(groups.size());
        std::vector<TGridModel::Row> rows;
        rows.reserve(std::size_t(limit));
        // Groups are walked from the end and capped by shownLimit, like orders. Each group's first
        // record supplies the cells, and the price depends on tradeView.
        for (auto it = groups.rbegin(); it != groups.rend() && int(rows.size()) < limit; ++it) {
            const TTradeRecord& t = it->rec;
            TGridModel::Row row = grid.blankRow();
            const QString contract = getField(t.ContractCode);
            const double price = it->shownPrice(tradeView);
            put(row, L, 0, getField(t.RealNo));
            put(row, L, 1, QString::number(t.EntrustNo));
            put(row, L, 2, contract);
            put(row, L, 3, tr2(TBusinessToolKit::DirectionText(t.EntrustBS)));
            put(row, L, 4, tr2(TBusinessToolKit::OffsetText(t.EntrustKP)));
            put(row, L, 5, options.showBusinessPrice ? PriceText(contract, 0, price) : maxDecimals(price, 3));
            put(row, L, 6, QString::number(t.RealAmount));
            // A zero RealTime leaves the time empty, and a zero hedge leaves the hedge cell empty.
            put(row, L, 7, t.RealTime ? clockTime(t.RealTime) : QString());
            put(row, L, 8, TToolKit::FormatMoney(t.FareFee));
            put(row, L, 9, TBusinessToolKit::ExchangeText(getField(t.ExchType), true));
            put(row, L, 10, t.hedge ? tr2(TBusinessToolKit::HedgeText(t.hedge)) : QString());
            rows.push_back(std::move(row));
        }
        grid.setRows(std::move(rows));
    });
}

TradeTotals TRCCommnGrid::tradeTotals(const TGridModel& grid) {
    TradeTotals t;
    const int exchCol = grid.layout().logicalByName(QStringLiteral("ExchType"));
    const int volCol = grid.layout().logicalByTag(6);
    // Counting starts at row 0 and stops at the first row whose exchange cell is empty, so blank
    // trailing rows end the totals. Rows whose exchange maps to no slot still count toward the
    // overall volume.
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QString& exch = grid.cell(r, exchCol);
        if (exch.isEmpty()) break;
        const std::int64_t v = grid.cell(r, volCol).toLongLong();
        t.volume += v;
        ++t.rows;
        const int slot = exchangeSlot(exch);
        if (slot >= 0) {
            t.exchVolume[slot] += v;
            ++t.exchRows[slot];
        }
    }
    return t;
}

// ---------------------------------------------------------------- positions

TRCCommnGrid::HoldProfitTexts TRCCommnGrid::holdProfitTexts(const QString& contract,
                                                            const std::optional<data::TContractRecord>& c,
                                                            double floating, double markToMarket, bool option,
                                                            int volume) const {
    HoldProfitTexts t;
    // For an option the mark-to-market text is always 0 formatted to 2 decimals, whatever value
    // was passed.
    t.markToMarket = option ? fixed(0, 2) : TToolKit::FormatMoney(markToMarket);
    t.floating = TToolKit::FormatMoney(floating);
    // A contract without a multiplier or tick has no points.
    const std::optional<double> points =
        c ? profit::ProfitPoints(floating, volume, c->Multiplier, c->PriceTick, options.profitPointDivPriceStep)
          : std::nullopt;
    // Without a contract record, or when ProfitPoints gives nothing, the points are 0. With
    // profitPointDivPriceStep the points are shown as a whole number; otherwise they are formatted
    // with the contract's tick.
    t.points = options.profitPointDivPriceStep ? fixed(points.value_or(0), 0) : PriceText(contract, 0, points.value_or(0));
    return t;
}

TGridModel::Row TRCCommnGrid::holdRow(const TGridModel& grid, const THoldRecord& answered) {
    // Works on a copy, so repricing never changes the store's record.
    THoldRecord h = answered;
    const TGridLayout& L = grid.layout();
    TGridModel::Row row = grid.blankRow();
    const QString contract = getField(h.ContractCode);
    const QByteArray code = data::fieldCode(h.ContractCode);
    const std::optional<data::TContractRecord> c = store_.GetFutuContract(code);
    const std::optional<double> price = rowPrice(store_.GetMarketDataInfo(code, false));
    // When the calculator is set but has no matching position, the answered profits are kept and
    // no repricing happens. Repricing applies only without a calculator, and then only when both
    // the contract and a price are known.
    if (profits_) {
        // The calculator's figures as the last quote left them.
        if (const profit::PositionState* p = profits_->Find(code, h.EntrustBS, h.HedgeType, data::fieldCode(h.FutuAccount))) {
            h.HoldProfit_F = p->floating;
            h.HoldProfit = p->MarkToMarket();
        }
    } else if (c && price) {
        priceHoldAt(h, *price, c->Multiplier);
    }
    const HoldProfitTexts profits =
        holdProfitTexts(contract, c, h.HoldProfit_F, h.HoldProfit, h.ProductKind == '2', h.TotalHold);
    put(row, L, 0, contract);
    put(row, L, 1, tr2(TBusinessToolKit::DirectionText(h.EntrustBS)));
    put(row, L, 2, QString::number(h.TodayOpen));
    // Column 3 shows TotalEnable minus TodayOpen.
    put(row, L, 3, QString::number(h.TotalEnable - h.TodayOpen));
    put(row, L, 4, QString::number(h.TotalEnable));
    put(row, L, 5, QString::number(h.TotalHold));
    put(row, L, 6, options.showOpenRealAvg ? PriceText(contract, 0, h.AvgPrice) : maxDecimals(h.AvgPrice, 4));
    put(row, L, 7, TToolKit::FormatMoney(h.BailFee));
    put(row, L, 8, profits.markToMarket);
    put(row, L, 9, profits.floating);
    put(row, L, 10, h.HedgeType ? tr2(TBusinessToolKit::HedgeText(h.HedgeType)) : QString());
    put(row, L, 11, getField(h.ExchType));
    put(row, L, 12, getField(h.FutuAccount));
    put(row, L, 13, profits.points);
    put(row, L, 14, QString::number(h.tasAmount));
    // Without a usable price the last-price cell shows "-".
    put(row, L, 15, price ? general(*price) : QStringLiteral("-"));
    return row;
}

void TRCCommnGrid::FillHoldGrid(TGridModel& grid) {
    logsys::guarded(kClass, "FillHoldGrid", [&] {
        const std::vector<THoldRecord> holds = store_.GetHoldList();
        std::vector<TGridModel::Row> rows;
        rows.reserve(holds.size());
        for (const THoldRecord& h : holds)
            if (h.TotalHold != 0) rows.push_back(holdRow(grid, h));
        grid.setRows(std::move(rows));
        // Subtotals are added after setRows, so they sum the rows just installed.
        if (options.showTotals) ShowHoldSubtotals(grid);
    });
}

void TRCCommnGrid::UpdateHoldLastPrice(TGridModel& grid, const QString& code) {
    logsys::guarded(kClass, "UpdateHoldLastPrice", [&] {
        const TGridLayout& L = grid.layout();
        const int codeCol = L.logicalByName(QStringLiteral("ContractCode"));
        const int lastCol = L.logicalByTag(15);
        // A grid lacking either the code column or the tag 15 column is left untouched.
        if (codeCol < 0 || lastCol < 0) return;
        QString text;
        for (int r = grid.pinnedCount(); r < grid.rowCount(); ++r) {
            if (grid.cell(r, codeCol) != code) continue;
            // Every position of the contract shows the same price: the quote is read once.
            if (text.isEmpty()) {
                // An empty text is the "not yet read" marker. It is safe to use because the
                // computed text is never empty: it is either a number or "-".
                const std::optional<double> price = rowPrice(store_.GetMarketDataInfo(toGbk(code), false));
                text = price ? general(*price) : QStringLiteral("-");
            }
            grid.setCell(r, lastCol, text);
        }
    });
}

void TRCCommnGrid::putHoldProfits(TGridModel& grid, const std::vector<int>& rows, char direction, char hedge,
                                  const QString& tradingCode, const HoldProfitTexts& texts) {
    const TGridLayout& L = grid.layout();
    // Rows are told apart by contract, direction, hedge and trading code.
    const struct {
        int column;
        QString text;
    } keys[] = {
        {L.logicalByTag(1), tr2(TBusinessToolKit::DirectionText(direction))},
        {L.logicalByTag(10), hedge ? tr2(TBusinessToolKit::HedgeText(hedge)) : QString()},
        {L.logicalByTag(12), tradingCode},
    };
    const struct {
        int tag;
        const QString& text;
    } cells[] = {{8, texts.markToMarket}, {9, texts.floating}, {13, texts.points}};
    for (int r : rows) {
        bool same = true;
        for (const auto& k : keys)
            if (k.column >= 0 && grid.cell(r, k.column) != k.text) same = false;
        if (!same) continue;
        for (const auto& cell : cells) {
            const int l = L.logicalByTag(cell.tag);
            if (l >= 0) grid.setCell(r, l, cell.text);
        }
    }
}

void TRCCommnGrid::UpdateHoldProfits(TGridModel& grid, const QString& code) {
    logsys::guarded(kClass, "UpdateHoldProfits", [&] {
        // The contract's rows, found once for all its positions.
        const int codeCol = grid.layout().logicalByName(QStringLiteral("ContractCode"));
        std::vector<int> rows;
        // Pinned rows are skipped, so the subtotal rows are never matched as positions.
        for (int r = grid.pinnedCount(); r < grid.rowCount(); ++r)
            if (grid.cell(r, codeCol) == code) rows.push_back(r);
        if (rows.empty()) return;
        const QByteArray gbk = toGbk(code);
        const std::optional<data::TContractRecord> c = store_.GetFutuContract(gbk);
        // The calculator path returns early, so the answered figures are never reapplied over it.
        // Positions with zero volume are skipped, leaving their rows as they were.
        if (profits_) {
            profits_->ForEachPositionOf(gbk, [&](const profit::PositionState& p) {
                if (p.input.volume == 0) return;
                putHoldProfits(grid, rows, p.direction, p.hedge, fromGbk(p.tradingCode),
                               holdProfitTexts(code, c, p.floating, p.MarkToMarket(), p.input.option, p.input.volume));
            });
            return;
        }
        const std::optional<double> price = rowPrice(store_.GetMarketDataInfo(gbk, false));
        // Each hold is taken by value, so priceHoldAt changes only this copy.
        for (THoldRecord h : store_.GetHoldList()) {
            if (h.TotalHold == 0 || getField(h.ContractCode) != code) continue;
            if (c && price) priceHoldAt(h, *price, c->Multiplier);
            putHoldProfits(grid, rows, h.EntrustBS, h.HedgeType, getField(h.FutuAccount),
                           holdProfitTexts(code, c, h.HoldProfit_F, h.HoldProfit, h.ProductKind == '2', h.TotalHold));
        }
    });
}

void TRCCommnGrid::ShowHoldSubtotals(TGridModel& grid) {
    logsys::guarded(kClass, "ShowHoldSubtotals", [&] {
        if (grid.rowCount() == 0) return;
        const QString buyLabel = tr2("买持小计"), sellLabel = tr2("卖持小计");
        const TGridLayout& L = grid.layout();
        const int codeCol = L.logicalByName(QStringLiteral("ContractCode"));
        const int bsCol = L.logicalByName(QStringLiteral("EntrustBS"));
        int buyRow = -1, sellRow = -1;
        // Existing subtotal rows are found by their translated label in the code column, anywhere
        // in the grid.
        for (int r = 0; r < grid.rowCount(); ++r) {
            if (grid.cell(r, codeCol) == buyLabel) buyRow = r;
            if (grid.cell(r, codeCol) == sellLabel) sellRow = r;
        }
        if (buyRow < 0 && sellRow < 0) {
            // The two pinned rows are created only when neither label exists and there is at least
            // one data row. They are inserted at rows 0 and 1.
            if (grid.rowCount() - grid.pinnedCount() == 0) return;
            TGridModel::Row buy = grid.blankRow(), sell = grid.blankRow();
            buy.cells[std::size_t(codeCol)] = buyLabel;
            sell.cells[std::size_t(codeCol)] = sellLabel;
            std::vector<TGridModel::Row> pinned;
            pinned.push_back(std::move(buy));
            pinned.push_back(std::move(sell));
            grid.insertPinnedRows(std::move(pinned));
            buyRow = 0;
            sellRow = 1;
        }
        std::int64_t sums[2][4] = {};
        double margin[2] = {0, 0};
        const int first = L.logicalAt(0);
        for (int r = 0; r < grid.rowCount(); ++r) {
            if (r == buyRow || r == sellRow || grid.cell(r, first).isEmpty()) continue;
            // A row with an empty first visible cell is skipped. Direction code "1" counts as buy
            // and everything else as sell. Tags 2 to 5 are summed as integers.
            const int side = TBusinessToolKit::DirectionCode(grid.cell(r, bsCol)) == u"1" ? 0 : 1;
            for (int k = 0; k < 4; ++k) sums[side][k] += grid.cellByTag(r, 2 + k).toLongLong();
            // A margin that fails to parse is logged and left out of the sum, while the row's hand
            // counts are still added.
            try {
                margin[side] += TToolKit::ParseMoney(grid.cellByTag(r, 7));
            } catch (const std::exception& e) {
                logsys::logException(e, kClass, "ShowHoldSubtotals");
            }
        }
        for (int side = 0; side < 2; ++side) {
            const int r = side == 0 ? buyRow : sellRow;
            // When only one of the two labels was found, the other side's totals are not written.
            if (r < 0) continue;
            for (int k = 0; k < 4; ++k) {
                const int l = L.logicalByTag(2 + k);
                if (l >= 0) grid.setCell(r, l, QString::number(sums[side][k]));
            }
            const int lm = L.logicalByTag(7);
            if (lm >= 0) grid.setCell(r, lm, TToolKit::FormatMoney(margin[side]));
        }
    });
}

// Removes the pinned rows, which hold only the subtotals added above.
void TRCCommnGrid::RemoveHoldSubtotals(TGridModel& grid) { grid.removePinnedRows(); }

// ---------------------------------------------------------------- funds

TGridLayout fundGridLayout() {
    // Eight columns form four label/value pairs: even columns hold labels, left-aligned at width
    // 100, and odd columns hold values, right-aligned at width 120.
    std::vector<TGridColumn> cols;
    for (int i = 0; i < 8; ++i) {
        TGridColumn c;
        c.Tag = i;
        c.Name = QStringLiteral("Col%1").arg(i);
        c.Header = c.Name;  // the fund grid shows no header row
        c.Width = c.DesignWidth = i % 2 == 0 ? 100 : 120;
        c.DesignIndex = i;
        c.Alignment = i % 2 == 0 ? Align::Left : Align::Right;
        cols.push_back(c);
    }
    return TGridLayout(QStringLiteral("AdvGridQueryFund"), std::move(cols));
}

void TRCCommnGrid::InitFundGrid(TGridModel& grid) {
    logsys::guarded(kClass, "InitFundGrid", [&] {
        // Indexed [pair][row]: label kLabels[k][r] goes to column 2k of row r, and its value is
        // written to column 2k+1 by FillFundGrid.
        static const char* const kLabels[4][6] = {
            {"资金风险率", "期初权益", "当前权益", "可用资金", "可取资金", "自有资金"},
            {"平仓盈亏(盯/浮)", "持仓盈亏(盯/浮)", "总盈亏", "持仓保证金", "挂单冻结", "交易所风险率"},
            {"市值权益", "权利金净收付", "权利金收取", "权利金支付", "市值风险率", "手续费"},
            {"货币质押", "仓单质押", "柜台冻结资金", "柜台解冻资金", "期权动态市值", ""},
        };
        std::vector<TGridModel::Row> rows;
        for (int r = 0; r < 6; ++r) {
            TGridModel::Row row = grid.blankRow();
            for (int k = 0; k < 4; ++k) {
                const QString label = QString::fromUtf8(kLabels[k][r]);
                // An empty label leaves its cell blank, which is the case for row 5 of the fourth
                // pair.
                if (label.isEmpty()) continue;
                // Row 5 of the second pair appears only with comm flag 3, and row 5 of the third
                // pair only with comm flag 2. FillFundGrid checks these label cells before writing
                // the matching values.
                if (k == 1 && r == 5 && !commFlag(options.commFlags, 3)) continue;
                if (k == 2 && r == 5 && !commFlag(options.commFlags, 2)) continue;
                row.cells[std::size_t(2 * k)] = tr2(label);
            }
            rows.push_back(std::move(row));
        }
        grid.setRows(std::move(rows));
    });
}

bool TRCCommnGrid::FillFundGrid(TGridModel& grid, const data::TFundRecord& f) {
    return logsys::guarded(kClass, "FillFundGrid", [&] {
        // Only fund records whose money type is "0" are shown; any other money type returns false
        // and leaves the grid unchanged. A grid with fewer than six rows is labelled first.
        if (getField(f.MoneyType) != u"0") return false;
        if (grid.rowCount() < 6) InitFundGrid(grid);
        const bool mode = options.riskRatioMode;
        auto money = [](double v) { return TToolKit::FormatMoney(v); };
        auto pair = [&](double a, double b) { return money(a) + u'/' + money(b); };
        // set takes the column first and the row second, the reverse of setCell.
        auto set = [&](int col, int row, const QString& text) { grid.setCell(row, col, text); };
        set(1, 0, TBusinessToolKit::RiskRatioText(mode, f.CurrentBalance, f.HoldBail));
        set(1, 1, money(f.BeginBalance));
        set(1, 2, money(f.CurrentBalance));
        set(1, 3, money(f.EnableBalance));
        set(1, 4, money(f.FetchBalance));
        set(1, 5, money(f.CurrentBalance - f.ReceiptPledge));
        set(3, 0, pair(f.DropProfit, f.DropProfit_F));
        set(3, 1, pair(f.HoldProfit, f.HoldProfit_F));
        set(3, 2, pair(f.DropProfit + f.HoldProfit, f.DropProfit_F + f.HoldProfit_F));
        set(3, 3, money(f.HoldBail));
        set(3, 4, money(f.EntrustFrozen));
        // The exchange risk ratio is written only when its label cell at row 5, column 2 was
        // filled, that is, when comm flag 3 is on.
        if (!grid.cell(5, 2).isEmpty()) set(3, 5, TBusinessToolKit::RiskRatioText(mode, f.CurrentBalance, f.ExchBail));
        set(5, 0, money(f.MarketEquity));
        set(5, 1, money(f.PremiumIncome - f.PremiumPay));
        set(5, 2, money(f.PremiumIncome));
        set(5, 3, money(f.PremiumPay));
        set(5, 4, TBusinessToolKit::RiskRatioText(mode, f.MarketEquity, f.HoldBail));
        // The fee is written only when its label cell at row 5, column 4 exists, that is, when
        // comm flag 2 is on.
        if (!grid.cell(5, 4).isEmpty()) set(5, 5, money(f.Fare));
        set(7, 0, money(f.CurrencyPledge));
        set(7, 1, money(f.ReceiptPledge));
        set(7, 2, money(f.FrozenBalance));
        set(7, 3, money(f.UnfrozenBalance));
        set(7, 4, money(f.OptionMarketValue));
        // The true result means the grid now shows this fund record.
        return true;
    });
}

}  // namespace pravex::grid
