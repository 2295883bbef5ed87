/*
 * Builds the trade pages around the grid views and puts them into the tab control in place of the
 * existing tabs, keeping each tab's title. The pages' check boxes, code fields and radio buttons
 * write the grid-set renderer's filters and trade view, then refresh the matching grid. The totals
 * labels follow their grid model's signals. Exporting all holdings uses the position grid in
 * front; if none is in front, the request waits for the next positions refresh (HoldsRefreshed)
 * that finds one.
 */
#include "app/ui/TradePages.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "grid/GridSet.h"
#include "grid/GridTotals.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";

// Passes a UTF-8 literal through the translation table.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// A row of controls above or below a grid.
QHBoxLayout* bar(QVBoxLayout* page) {
    auto* row = new QHBoxLayout();
    // Control rows get small margins; the page column itself has none.
    row->setContentsMargins(4, 2, 4, 2);
    page->addLayout(row);
    return row;
}

QVBoxLayout* column(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
}  // namespace

TradePages::TradePages(QTabWidget* pcTrade, const TradePageViews& views, grid::TGridSet& set, QCheckBox* showHold)
    : pcTrade_(pcTrade), views_(views), set_(set), showHold_(showHold) {
    // Each builder creates its page's controls, then place swaps the page into the tab at that
    // index.
    place(kPageOrders, ordersPage());
    place(kPageQueryOrders, queryOrdersPage());
    place(kPageTrades, tradesPage());
    // Funds and the fund journal need no controls: the grid view itself becomes the page.
    place(kPageFunds, views_.fund);
    place(kPageHolds, holdsPage());
    place(kPageFundJournal, views_.journal);
    // Each of these grids gets a "数据导出" pop-up item; a null view is skipped.
    for (grid::TGridView* v : {views_.queryEntrust, views_.busin, views_.hold, views_.holdF}) addExportItem(v);
    // The export path hook starts as a save dialog over the tab control; it is a public member, so
    // it can be replaced.
    AskExportPath = grid::saveDialog(pcTrade_);
    // Runs once all pages exist, so the renderer starts from the controls' current states.
    applyOrderFilters();
    applyTradeView();
}

void TradePages::place(int index, QWidget* page) {
    // A null page, or an index with no tab, leaves that tab as it is.
    if (!page || index >= pcTrade_->count()) return;
    const QString title = pcTrade_->tabText(index);
    QWidget* old = pcTrade_->widget(index);
    // removeTab moves the current index, so it is restored when the replaced tab was the one in
    // front.
    const bool current = pcTrade_->currentIndex() == index;
    pcTrade_->removeTab(index);
    pcTrade_->insertTab(index, page, title);
    if (current) pcTrade_->setCurrentIndex(index);
    // The old page is deleted through the event loop, after the swap.
    if (old) old->deleteLater();
}

QWidget* TradePages::ordersPage() {
    auto* page = named(new QWidget(pcTrade_), "tsEntrust");
    QVBoxLayout* layout = column(page);
    QHBoxLayout* top = bar(layout);
    chkShowCanWithdraw = named(new QCheckBox(tr2("显示可撤"), page), "chkShowCanWithdraw");
    btnWithDraw = named(new QPushButton(tr2("撤单"), page), "btnWithDraw");
    btnWithdrawAll = named(new QPushButton(tr2("全部撤单"), page), "btnWithdrawAll");
    top->addWidget(chkShowCanWithdraw);
    top->addStretch(1);
    top->addWidget(btnWithDraw);
    top->addWidget(btnWithdrawAll);

    // Orders sit above and positions below, sized 3 to 2; neither part can collapse to nothing.
    auto* split = named(new QSplitter(Qt::Vertical, page), "splEntrustHold");
    split->setChildrenCollapsible(false);
    split->addWidget(views_.entrust);
    holdFPanel_ = named(new QWidget(split), "pnlHoldF");
    QVBoxLayout* holdLayout = column(holdFPanel_);
    holdLayout->addWidget(views_.holdF, 1);
    QHBoxLayout* holdBar = bar(holdLayout);
    // Same text as the position page's export button; both call ExportAllHolds.
    btnExptAllHoldF = named(new QPushButton(tr2("导出全部持仓"), holdFPanel_), "btnExptAllHoldF");
    holdBar->addStretch(1);
    holdBar->addWidget(btnExptAllHoldF);
    split->addWidget(holdFPanel_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    connect(chkShowCanWithdraw, &QCheckBox::toggled, this, [this] { applyOrderFilters(); });
    connect(btnExptAllHoldF, &QPushButton::clicked, this,
            [this] { logsys::guarded(kClass, "btnExptAllHoldFClick", [&] { ExportAllHolds(); }); });
    if (showHold_) {
        holdFPanel_->setVisible(showHold_->isChecked());
        // "显示持仓" shows or hides the panel directly; the panel's starting visibility comes from the
        // box.
        connect(showHold_.data(), &QCheckBox::toggled, holdFPanel_.data(), &QWidget::setVisible);
    }
    return page;
}

QWidget* TradePages::queryOrdersPage() {
    auto* page = named(new QWidget(pcTrade_), "tsQueryEntrust");
    QVBoxLayout* layout = column(page);
    QHBoxLayout* top = bar(layout);
    CheckBoxHideWitdrw = named(new QCheckBox(tr2("隐藏撤销"), page), "CheckBoxHideWitdrw");
    CheckBoxHideBusin = named(new QCheckBox(tr2("隐藏已成"), page), "CheckBoxHideBusin");
    edtQueryEntrustCode = named(new QLineEdit(page), "edtQueryEntrustCode");
    // The code field is capped at 140 pixels. Its clear button empties it, which also reruns the
    // filters.
    edtQueryEntrustCode->setMaximumWidth(140);
    edtQueryEntrustCode->setClearButtonEnabled(true);
    top->addWidget(CheckBoxHideWitdrw);
    top->addWidget(CheckBoxHideBusin);
    top->addSpacing(12);
    top->addWidget(named(new QLabel(tr2("合约"), page), "lblQueryEntrustCode"));
    top->addWidget(edtQueryEntrustCode);
    top->addStretch(1);
    layout->addWidget(views_.queryEntrust, 1);
    QHBoxLayout* totals = bar(layout);
    lblcount = named(new QLabel(page), "lblcount");
    lblEntrustHand = named(new QLabel(page), "lblEntrustHand");
    lblBusinessHand = named(new QLabel(page), "lblBusinessHand");
    for (QLabel* l : {lblcount, lblEntrustHand, lblBusinessHand}) totals->addWidget(l);
    totals->addStretch(1);
    // Fills the totals now, then again on every change to the query-orders model.
    follow(views_.queryEntrust, &TradePages::showOrderTotals);
    for (QCheckBox* box : {CheckBoxHideWitdrw, CheckBoxHideBusin})
        connect(box, &QCheckBox::toggled, this, [this] { applyOrderFilters(); });
    connect(edtQueryEntrustCode, &QLineEdit::textChanged, this, [this] { applyOrderFilters(); });
    return page;
}

QWidget* TradePages::tradesPage() {
    auto* page = named(new QWidget(pcTrade_), "tsQueryBusin");
    QVBoxLayout* layout = column(page);
    QHBoxLayout* top = bar(layout);
    // The group makes the four view buttons exclusive.
    auto* group = new QButtonGroup(page);
    rbBusinEntrust = named(new QRadioButton(tr2("按委托汇总"), page), "rbBusinEntrust");
    rbBusinDetail = named(new QRadioButton(tr2("分笔成交明细"), page), "rbBusinDetail");
    rbBusinPrice = named(new QRadioButton(tr2("按成交价位汇总"), page), "rbBusinPrice");
    rbBusinCode = named(new QRadioButton(tr2("按合约汇总"), page), "rbBusinCode");
    for (QRadioButton* rb : {rbBusinEntrust, rbBusinDetail, rbBusinPrice, rbBusinCode}) {
        group->addButton(rb);
        top->addWidget(rb);
        // Only the newly checked button re-applies, so one switch gives one refresh, not two.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) applyTradeView();
        });
    }
    // These checks fire toggled before edtQueryBusiCode exists, so applyTradeView takes an empty
    // code at this point. If the renderer's view matches no button, nothing is checked and the
    // constructor's applyTradeView picks Detail.
    rbBusinDetail->setChecked(set_.renderer().tradeView == grid::TradeView::Detail);
    rbBusinEntrust->setChecked(set_.renderer().tradeView == grid::TradeView::ByOrder);
    rbBusinPrice->setChecked(set_.renderer().tradeView == grid::TradeView::ByPrice);
    rbBusinCode->setChecked(set_.renderer().tradeView == grid::TradeView::ByContract);
    edtQueryBusiCode = named(new QLineEdit(page), "edtQueryBusiCode");
    edtQueryBusiCode->setMaximumWidth(140);
    edtQueryBusiCode->setClearButtonEnabled(true);
    top->addSpacing(12);
    top->addWidget(named(new QLabel(tr2("合约"), page), "lblQueryBusiCode"));
    top->addWidget(edtQueryBusiCode);
    top->addStretch(1);
    layout->addWidget(views_.busin, 1);
    QHBoxLayout* totals = bar(layout);
    lblTotalBusin = named(new QLabel(page), "lblTotalBusin");
    totals->addWidget(lblTotalBusin);
    const char* exchangeLabels[] = {"lblZZBusin", "lblDLBusin", "lblSHBusin", "lblZJBusin", "lblIneBusin", "lblGz"};
    // One label per entry of lblExchBusin, named from exchangeLabels in the same order.
    for (std::size_t e = 0; e < lblExchBusin.size(); ++e) {
        lblExchBusin[e] = named(new QLabel(page), exchangeLabels[e]);
        totals->addSpacing(8);
        totals->addWidget(lblExchBusin[e]);
    }
    totals->addStretch(1);
    follow(views_.busin, &TradePages::showTradeTotals);
    connect(edtQueryBusiCode, &QLineEdit::textChanged, this, [this] { applyTradeView(); });
    return page;
}

QWidget* TradePages::holdsPage() {
    auto* page = named(new QWidget(pcTrade_), "tsQueryHold");
    QVBoxLayout* layout = column(page);
    // The combination and emergency positions take the place of the positions when chosen.
    layout->addWidget(views_.hold, 1);
    // Both start hidden in the same layout; a null view is skipped.
    for (grid::TGridView* other : {views_.arbitHold, views_.emergencyHold}) {
        if (!other) continue;
        other->hide();
        layout->addWidget(other, 1);
    }
    QHBoxLayout* bottom = bar(layout);
    chkShowArbitCode = named(new QCheckBox(tr2("组合持仓"), page), "chkShowArbitCode");
    chkShowEmgHold = named(new QCheckBox(tr2("应急持仓"), page), "chkShowEmgHold");
    chkShowArbitHoldBalance = named(new QCheckBox(tr2("显示优惠前保证金"), page), "chkShowArbitHoldBalance");
    // Shown once the counter has named its combination contracts, and with the combination positions.
    chkShowArbitCode->hide();
    chkShowArbitHoldBalance->hide();
    for (QCheckBox* box : {chkShowArbitCode, chkShowEmgHold, chkShowArbitHoldBalance}) bottom->addWidget(box);
    pnlHoldTool = named(new QWidget(page), "pnlHoldTool");
    auto* tools = new QHBoxLayout(pnlHoldTool);
    tools->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(pnlHoldTool, 1);
    btnExportAllHoldInfo = named(new QPushButton(tr2("导出全部持仓"), pnlHoldTool), "btnExportAllHoldInfo");
    chkShowTotalHolds = named(new QCheckBox(tr2("统计持仓信息"), pnlHoldTool), "chkShowTotalHolds");
    tools->addWidget(chkShowTotalHolds);
    // A user toggle writes the renderer option, refreshes positions and reports the new state
    // through OnShowTotalHoldsChanged.
    connect(chkShowTotalHolds, &QCheckBox::toggled, this, [this](bool on) {
        logsys::guarded(kClass, "chkShowTotalHoldsClick", [&] {
            set_.renderer().options.showTotals = on;
            set_.RefreshGrid(session::Grid::Positions);
            if (OnShowTotalHoldsChanged) OnShowTotalHoldsChanged(on);
        });
    });
    tools->addStretch(1);
    btnComb = named(new QPushButton(tr2("持仓组合"), pnlHoldTool), "btnComb");
    tools->addWidget(btnComb);
    tools->addWidget(btnExportAllHoldInfo);
    connect(btnExportAllHoldInfo, &QPushButton::clicked, this,
            [this] { logsys::guarded(kClass, "btnExportAllHoldInfoClick", [&] { ExportAllHolds(); }); });
    return page;
}

void TradePages::addExportItem(grid::TGridView* view) {
    if (!view) return;
    // With ActionsContextMenu, the view's actions form its right-click menu, so the separator and
    // item are appended after any actions it already has.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);
    auto* item = named(new QAction(tr2("数据导出"), view), "mniExportData");
    connect(item, &QAction::triggered, this,
            [this, view] { logsys::guarded(kClass, "mniExportDataClick", [&] { ExportView(view, false); }); });
    view->addAction(item);
}

void TradePages::applyOrderFilters() {
    logsys::guarded(kClass, "CheckBoxHideWitdrwClick", [&] {
        grid::OrderFilters& f = set_.renderer().filters;
        // A missing control counts as unchecked or empty. The code is trimmed, so " cu " filters
        // on "cu".
        f.showCancellable = chkShowCanWithdraw && chkShowCanWithdraw->isChecked();
        f.hideCancelled = CheckBoxHideWitdrw && CheckBoxHideWitdrw->isChecked();
        f.hideTraded = CheckBoxHideBusin && CheckBoxHideBusin->isChecked();
        f.queryCode = edtQueryEntrustCode ? edtQueryEntrustCode->text().trimmed() : QString();
        set_.RefreshGrid(session::Grid::Orders);
    });
}

void TradePages::applyTradeView() {
    logsys::guarded(kClass, "rbBusinEntrustClick", [&] {
        grid::TRCCommnGrid& r = set_.renderer();
        // Buttons are checked in this order; when none is checked, the view falls back to Detail.
        if (rbBusinEntrust && rbBusinEntrust->isChecked()) r.tradeView = grid::TradeView::ByOrder;
        else if (rbBusinPrice && rbBusinPrice->isChecked()) r.tradeView = grid::TradeView::ByPrice;
        else if (rbBusinCode && rbBusinCode->isChecked()) r.tradeView = grid::TradeView::ByContract;
        else r.tradeView = grid::TradeView::Detail;
        // The trade code is trimmed the same way as the order code.
        r.tradeCode = edtQueryBusiCode ? edtQueryBusiCode->text().trimmed() : QString();
        set_.RefreshGrid(session::Grid::Trades);
    });
}

void TradePages::SetShowTotalHolds(bool on, bool english) {
    // Blocks toggled, so this programmatic change skips OnShowTotalHoldsChanged and the click
    // handler's extra refresh.
    const QSignalBlocker quiet(chkShowTotalHolds);
    // English hides the box and forces totals off: on=true with english=true gives an unchecked,
    // hidden box and showTotals false.
    chkShowTotalHolds->setChecked(on && !english);
    chkShowTotalHolds->setVisible(!english);
    set_.renderer().options.showTotals = on && !english;
    set_.RefreshGrid(session::Grid::Positions);
}

void TradePages::follow(grid::TGridView* view, void (TradePages::*update)()) {
    grid::TGridModel* model = view ? view->gridModel() : nullptr;
    if (!model) return;
    // Resets, inserted rows, removed rows, data changes and layout changes all rerun update; the
    // final call fills the labels before any signal arrives.
    const auto run = [this, update] { (this->*update)(); };
    connect(model, &QAbstractItemModel::modelReset, this, run);
    connect(model, &QAbstractItemModel::rowsInserted, this, run);
    connect(model, &QAbstractItemModel::rowsRemoved, this, run);
    connect(model, &QAbstractItemModel::dataChanged, this, run);
    connect(model, &QAbstractItemModel::layoutChanged, this, run);
    run();
}

void TradePages::showOrderTotals() {
    logsys::guarded(kClass, "ShowQueryTotals", [&] {
        // Does nothing until the label and the query-orders model exist.
        if (!lblcount || !views_.queryEntrust || !views_.queryEntrust->gridModel()) return;
        const grid::OrderTotalsText t =
            grid::OrderTotalsTexts(grid::TRCCommnGrid::queryTotals(*views_.queryEntrust->gridModel()));
        lblcount->setText(t.count);
        lblEntrustHand->setText(t.entrustHand);
        lblBusinessHand->setText(t.businessHand);
    });
}

void TradePages::showTradeTotals() {
    logsys::guarded(kClass, "ShowTradeTotals", [&] {
        if (!lblTotalBusin || !views_.busin || !views_.busin->gridModel()) return;
        const grid::TradeTotalsText t = grid::TradeTotalsTexts(grid::TRCCommnGrid::tradeTotals(*views_.busin->gridModel()));
        lblTotalBusin->setText(t.total);
        // t.exchanges is indexed by the labels' positions, one text per exchange label.
        for (std::size_t e = 0; e < lblExchBusin.size(); ++e) lblExchBusin[e]->setText(t.exchanges[e]);
    });
}

grid::TGridView* TradePages::shownHoldView() const {
    if (!pcTrade_) return nullptr;
    // With the position page in front, this gives the positions grid. The orders page gives the
    // lower holdings grid only while "显示持仓" is checked. Any other page gives null.
    if (pcTrade_->currentIndex() == kPageHolds) return views_.hold;
    if (pcTrade_->currentIndex() == kPageOrders && showHold_ && showHold_->isChecked()) return views_.holdF;
    return nullptr;
}

void TradePages::ExportAllHolds() {
    // The flag is set first and cleared only by an export, so with no holdings grid in front the
    // request stays pending for HoldsRefreshed.
    allHoldsPending_ = true;
    if (grid::TGridView* view = shownHoldView()) {
        allHoldsPending_ = false;
        ExportView(view, true);
    }
}

void TradePages::HoldsRefreshed() {
    // Called after each positions refresh; exports once if a request is pending and a holdings
    // grid is now in front.
    if (!allHoldsPending_) return;
    if (grid::TGridView* view = shownHoldView()) {
        allHoldsPending_ = false;
        ExportView(view, true);
    }
}

grid::ExportResult TradePages::ExportView(grid::TGridView* view, bool allHolds) {
    // A null view, or a view without a model, returns NotExportable without calling OnExported.
    if (!view || !view->gridModel()) return grid::ExportResult::NotExportable;
    const grid::ExportResult result =
        grid::ExportGridData(pcTrade_, *view->gridModel(), allHolds, AskExportPath, ReportExports);
    if (OnExported) OnExported(result);
    return result;
}

}  // namespace pravex::app
