#pragma once
// TRCCommnGrid: fills the business grids from the data store and updates
// order rows in place. Fills take a copy of the store's list first, show
// orders and trades newest first up to the page limit, and re-apply the
// grid's sort afterwards. Every fill and update logs its failures with the
// class and operation names and leaves the grid as far as it got.
// GUI thread only.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "data/BasicInfoImpl.h"
#include "grid/GridModel.h"
#include "grid/GridRules.h"
#include "grid/TradeAggregation.h"

namespace pravex::profit {
class ProfitCalculator;
}

namespace pravex::grid {

// Display switches the main window and the trading preferences hand over.
struct GridOptions {
    bool showBusinessPrice = true;        // "Param"/"bShowBusinessPrice"
    bool showOpenRealAvg = true;          // "Param"/"bShowOpenRealAvg"
    bool profitPointDivPriceStep = true;  // "Param"/"ProfitPointDivPriceStep"
    bool riskRatioMode = false;           // site parameter of the risk ratio
    bool showTotals = false;              // "统计持仓信息"
    std::uint32_t commFlags = 0;          // CommFiled flags, byte k-1 = flag k
};

struct OrderFilters {
    bool showCancellable = false;  // "显示可撤"
    bool hideCancelled = false;    // "隐藏撤销"
    bool hideTraded = false;       // "隐藏已成"
    QString queryCode;             // contract filter of the order query page
};

// Totals shown under the order query grid.
struct QueryTotals {
    int rows = 0;
    std::int64_t entrustHands = 0;
    std::int64_t realHands = 0;
};

// Totals shown under the trade grid, overall and per exchange "F1".."F6".
struct TradeTotals {
    std::int64_t volume = 0;
    int rows = 0;
    std::int64_t exchVolume[6] = {};
    int exchRows[6] = {};
};

class TRCCommnGrid {
public:
    static constexpr int kPageRows = 1000;

    TRCCommnGrid(data::TBasicInfo_Impl& store, QString userDir);

    GridOptions options;
    OrderFilters filters;
    TradeView tradeView = TradeView::Detail;
    QString tradeCode;   // contract filter of the trade page
    int pageCount = 1;   // display page count P: P x 1000 orders or trades shown

    const QString& userDir() const { return userDir_; }
    TickLookup ticks() const;
    QString PriceText(const QString& code, double tickOverride, double value) const;

    // ---- orders
    void ShowOrder(TGridModel& entrust, TGridModel& query);
    void FillEntrustGrid(TGridModel& grid);     // cancellable orders only
    void FillEntrustGrid2(TGridModel& grid);    // every order
    void FillQueryEntrustGrid(TGridModel& grid);       // with the filters
    void FillQueryEntrustGridCheck(TGridModel& grid);  // every order
    static QueryTotals queryTotals(const TGridModel& grid);
    // Order number, exchange number (nothing: unchanged), traded volume text
    // (nothing: unchanged), new status. False when the order has no row.
    bool UpdateGridByRealBack(TGridModel& grid, std::int32_t entrustNo, const std::optional<QString>& exchangeNo,
                              const std::optional<QString>& tradedText, char status);
    // Order numbers of the rows that may be cancelled; `highest` gets the
    // largest of them, or -1.
    QStringList CollectCancellableOrders(const TGridModel& grid, std::int64_t* highest) const;

    // ---- trades
    std::vector<TradeGroup> SetBusinessInfo() const;
    void FillBusinessGrid(TGridModel& grid);
    static TradeTotals tradeTotals(const TGridModel& grid);

    // ---- positions
    // The profit bar's calculator, whose floating and mark-to-market profits
    // the position rows show so that grid and bar always agree; it outlives
    // the grids. Without one (a grid on its own) the rows value the answered
    // profits at the quote's price themselves.
    void SetProfits(const profit::ProfitCalculator* profits) { profits_ = profits; }
    bool HasProfits() const { return profits_ != nullptr; }
    void FillHoldGrid(TGridModel& grid);
    // A quote of `code` arrived: the latest price of its position rows.
    void UpdateHoldLastPrice(TGridModel& grid, const QString& code);
    // The positions of `code` were revalued: their rows' profits and points
    // (the rest of each row stays as answered). Only the rows of `code` are
    // touched, and without a change of profit nothing calls this.
    void UpdateHoldProfits(TGridModel& grid, const QString& code);
    void ShowHoldSubtotals(TGridModel& grid);
    void RemoveHoldSubtotals(TGridModel& grid);

    // ---- funds
    void InitFundGrid(TGridModel& grid);
    // False (grid unchanged) unless the record is of the home currency "0".
    bool FillFundGrid(TGridModel& grid, const data::TFundRecord& fund);

private:
    enum class OrderGrid { Entrust, Query };
    void fillOrders(TGridModel& grid, OrderGrid kind, const std::function<bool(const data::TOrderRecord&)>& keep);
    TGridModel::Row orderRow(const TGridModel& grid, const data::TOrderRecord& o, OrderGrid kind) const;
    TGridModel::Row holdRow(const TGridModel& grid, const data::THoldRecord& h);
    struct HoldProfitTexts {
        QString markToMarket, floating, points;
    };
    // The profit cells of a position of `volume` lots (`option`: product kind "2").
    HoldProfitTexts holdProfitTexts(const QString& contract, const std::optional<data::TContractRecord>& c,
                                    double floating, double markToMarket, bool option, int volume) const;
    // Writes the texts into those of `rows` (a contract's rows) with this direction, hedge and trading code.
    void putHoldProfits(TGridModel& grid, const std::vector<int>& rows, char direction, char hedge,
                        const QString& tradingCode, const HoldProfitTexts& texts);
    int shownLimit(std::size_t count) const;

    data::TBasicInfo_Impl& store_;
    QString userDir_;
    const profit::ProfitCalculator* profits_ = nullptr;
};

// The layout of the fund grid (8 label/value columns, 6 rows).
TGridLayout fundGridLayout();

}  // namespace pravex::grid
