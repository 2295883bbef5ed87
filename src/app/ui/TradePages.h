#pragma once
// The trade pages of the main window after login, in their fixed order:
// "F3委托挂单" (working orders with "显示可撤", "撤单", "全部撤单", and the
// positions below while "显示持仓" is ticked), "F4委托查询" (every order with
// "隐藏撤销", "隐藏已成" and the contract filter), "成交查询" (the four trade
// views and the contract filter), "资金查询", "F7 持仓查询", "资金流水",
// "F9银期转账" and the message page. The position page also holds the
// combination and emergency position views, hidden until chosen. The controls set the renderer's filters
// and refill their grid at once; "数据导出" on the query grids and
// "导出全部持仓" write CSV files. GUI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "grid/CsvExport.h"
#include "grid/ui/GridExport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace pravex::grid {
class TGridSet;
class TGridView;
}  // namespace pravex::grid

namespace pravex::app {

// Trade page indexes; the sessions number the pages the same way.
enum TradePage : int {
    kPageOrders = 0,      // "F3委托挂单"
    kPageQueryOrders = 1, // "F4委托查询"
    kPageTrades = 2,      // "成交查询"
    kPageFunds = 3,       // "资金查询"
    kPageHolds = 4,       // "F7 持仓查询"
    kPageFundJournal = 5, // "资金流水"
    kPageBank = 6,        // "F9银期转账"
    kPageMessages = 7,    // "消息"
};

struct TradePageViews {
    grid::TGridView* entrust = nullptr;     // "AdvGridEntrust"
    grid::TGridView* holdF = nullptr;       // "AdvGridQueryHoldF"
    grid::TGridView* queryEntrust = nullptr;
    grid::TGridView* busin = nullptr;
    grid::TGridView* fund = nullptr;
    grid::TGridView* hold = nullptr;
    grid::TGridView* journal = nullptr;     // "AdvGridQueryCurrent"
    grid::TGridView* arbitHold = nullptr;   // "AdvGridQueryArbitHold": combination positions
    grid::TGridView* emergencyHold = nullptr;  // "AdvGridEmergencyHold"
};

class TradePages final : public QObject {
public:
    // Puts the views into the pages of `pcTrade` (whose placeholder pages
    // are replaced); `showHold` is the main window's "显示持仓". Not a child
    // of the page control: its owner deletes it.
    TradePages(QTabWidget* pcTrade, const TradePageViews& views, grid::TGridSet& set, QCheckBox* showHold);

    // Asks for the CSV file (a save dialog unless replaced, e.g. by tests).
    grid::AskSavePath AskExportPath;
    // Told after every export with its outcome (observers, tests).
    std::function<void(grid::ExportResult)> OnExported;
    // false: no message box after an export (tests).
    bool ReportExports = true;

    // "导出全部持仓": exports the position grid of the page in front now, or
    // with the next position refill when none is shown.
    void ExportAllHolds();
    // "数据导出" on a grid view.
    grid::ExportResult ExportView(grid::TGridView* view, bool allHolds);
    // A position refill happened: carries out a pending export of all positions.
    void HoldsRefreshed();
    bool AllHoldsExportPending() const { return allHoldsPending_; }

    QCheckBox* chkShowCanWithdraw = nullptr;  // "显示可撤"
    QPushButton* btnWithDraw = nullptr;       // "撤单"
    QPushButton* btnWithdrawAll = nullptr;    // "全部撤单"
    QPushButton* btnExptAllHoldF = nullptr;   // "导出全部持仓" on the order page
    QCheckBox* CheckBoxHideWitdrw = nullptr;  // "隐藏撤销"
    QCheckBox* CheckBoxHideBusin = nullptr;   // "隐藏已成"
    QLineEdit* edtQueryEntrustCode = nullptr;
    QRadioButton* rbBusinEntrust = nullptr;   // "按委托汇总"
    QRadioButton* rbBusinDetail = nullptr;    // "分笔成交明细"
    QRadioButton* rbBusinPrice = nullptr;     // "按成交价位汇总"
    QRadioButton* rbBusinCode = nullptr;      // "按合约汇总"
    QLineEdit* edtQueryBusiCode = nullptr;
    QPushButton* btnExportAllHoldInfo = nullptr;  // "导出全部持仓" on the position page
    QPushButton* btnComb = nullptr;               // "持仓组合" on the position page (answered by its owner)
    QCheckBox* chkShowTotalHolds = nullptr;       // "统计持仓信息": subtotal rows in the position grids
    // The position page's views (answered by the combination wiring):
    // "组合持仓", "应急持仓" and, with the combination positions, "显示优惠前保证金".
    QCheckBox* chkShowArbitCode = nullptr;
    QCheckBox* chkShowEmgHold = nullptr;
    QCheckBox* chkShowArbitHoldBalance = nullptr;
    // The position tool bar: "统计持仓信息", "持仓组合", "导出全部持仓".
    QWidget* pnlHoldTool = nullptr;
    // Told when the trader ticks or unticks "统计持仓信息" (kept for the next start).
    std::function<void(bool)> OnShowTotalHoldsChanged;
    // The account's "统计持仓信息" at login; the English interface has no subtotals.
    void SetShowTotalHolds(bool on, bool english);
    // Totals under the order query grid and the trade grid; they follow the
    // rows the grid shows.
    QLabel* lblcount = nullptr;
    QLabel* lblEntrustHand = nullptr;
    QLabel* lblBusinessHand = nullptr;
    QLabel* lblTotalBusin = nullptr;
    // Per exchange F1 ... F6: lblZZBusin, lblDLBusin, lblSHBusin, lblZJBusin, lblIneBusin, lblGz.
    std::array<QLabel*, 6> lblExchBusin{};

private:
    QWidget* ordersPage();
    QWidget* queryOrdersPage();
    QWidget* tradesPage();
    QWidget* holdsPage();
    void place(int index, QWidget* page);
    void addExportItem(grid::TGridView* view);
    void applyOrderFilters();
    void applyTradeView();
    void showOrderTotals();
    void showTradeTotals();
    // Runs `update` whenever the rows of the view's grid change.
    void follow(grid::TGridView* view, void (TradePages::*update)());
    // The position view of the page in front, null when none is shown.
    grid::TGridView* shownHoldView() const;

    // The widgets belong to the main window, which may go first.
    QPointer<QTabWidget> pcTrade_;
    TradePageViews views_;
    grid::TGridSet& set_;
    QPointer<QCheckBox> showHold_;
    QPointer<QWidget> holdFPanel_;
    bool allHoldsPending_ = false;
};

}  // namespace pravex::app
