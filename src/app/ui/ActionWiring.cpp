/*
 * Builds the order-action machinery for the main window and routes grid gestures and session
 * pushes into it. The constructor stores the lock-hold hooks in the dialogs, creates the
 * pending-order list, then the actions object over it, and starts the follow-up timer that drives
 * the list. Order-grid handlers refresh preferences and the ordered selection, then hand the
 * actions rows rebuilt from the store by each grid row's key. Position-grid handlers resolve the
 * current row of whichever position grid is in front to its store record. Session callbacks
 * convert answers and pushes and feed them to the pending list.
 */
#include "app/ui/ActionWiring.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <array>

#include "app/ui/OrderPanel.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridRules.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/actions/ActionText.h"
#include "orders/actions/OrderEvents.h"
#include "orders/actions/ui/ActionDialogWidgets.h"
#include "orders/actions/ui/ProcEntrustTimer.h"
#include "orders/parked/PositionHandOff.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"
#include "session/sites/CConnectSite.h"

namespace pravex::app {

namespace {

constexpr const char* kClass = "TfrmMain";
constexpr int kOrderPage = 0;  // grid kinds of TradeGrids::View
constexpr int kHoldPage = 2;
// Object name of the position grid looked up through ViewOf; holdView prefers it while the order
// page is in front.
const QString kHoldFGrid = QStringLiteral("AdvGridQueryHoldF");

// Maps a store order record to the row the actions read. The status gets its translated text, the
// price becomes text through PriceText, and fixed-width fields are read through getField.
actions::OrderRow orderRowFrom(const data::TOrderRecord& o) {
    actions::OrderRow r;
    r.EntrustNo = o.EntrustNo;
    r.Status = o.Status;
    r.StatusText = GetTransInfo(TBusinessToolKit::EntrustStatusText(o.Status));
    r.ContractCode = getField(o.ContractCode);
    r.EntrustBS = o.EntrustBS;
    r.EntrustKP = o.EntrustKP;
    r.EntrustPrice = actions::PriceText(o.EntrustPrice);
    r.EntrustAmount = o.EntrustAmount;
    r.RealAmount = o.RealAmount;
    r.FutuAccount = getField(o.FutuAccount);
    r.Hedge = o.Hedge;
    r.HedgeText = TBusinessToolKit::HedgeText(o.Hedge);
    // The untranslated texts: the actions compare them with the Chinese names.
    r.WeaveType = grid::WeaveTypeText(o.WeaveType ? QString(QLatin1Char(o.WeaveType)) : QString());
    r.EntrustProperty = grid::EntrustPropertyText(getField(o.EntrustProperty));
    return r;
}

// Builds the actions' position row from a store record. HisOpen is derived as enable minus today's
// opens: TotalEnable 10 with TodayOpen 4 gives HisOpen 6.
actions::HoldRow holdRowFrom(const data::THoldRecord& h) {
    actions::HoldRow r;
    r.ContractCode = getField(h.ContractCode);
    r.EntrustBS = h.EntrustBS;
    r.TodayOpen = h.TodayOpen;
    r.HisOpen = h.TotalEnable - h.TodayOpen;  // as the grid shows it
    r.TotalEnable = h.TotalEnable;
    r.TotalHold = h.TotalHold;
    r.AvgPrice = actions::PriceText(h.AvgPrice);
    // A zero hedge type falls back to the text 投机 instead of asking the toolkit; the lock-hold
    // hook does the same, so both name the same hedge kind.
    r.HedgeType = h.HedgeType ? TBusinessToolKit::HedgeText(h.HedgeType) : QStringLiteral("投机");
    r.ExchType = getField(h.ExchType);
    r.FutuAccount = getField(h.FutuAccount);
    return r;
}

}  // namespace

// session_ is built from the member trader_, which the header declares before it. Reordering those
// members would hand session_ a reference that is not yet initialised.
ActionWiring::ActionWiring(TfrmMain& main, data::TBasicInfo_Impl& store, login::LoginSessions& sessions,
                           OrderPanel& panel, TradeGrids& grids)
    : QObject(&main),
      main_(main),
      store_(store),
      sessions_(sessions),
      trader_(sessions.Trader()),
      panel_(panel),
      grids_(grids),
      entrust_(panel.Ticket().sender()),
      session_(trader_, false) {
    actions::ui::TfrmLockHold::Hooks lock;
    lock.positions = [this] {
        // One line per contract and hedge kind, long and short side by side.
        std::vector<actions::ui::LockHoldLine> lines;
        for (const data::THoldRecord& h : store_.GetHoldList()) {
            // Records with no holding are skipped, so closed positions offer no lock line.
            if (h.TotalHold == 0) continue;
            const QString code = getField(h.ContractCode);
            const QString hedge = h.HedgeType ? TBusinessToolKit::HedgeText(h.HedgeType) : QStringLiteral("投机");
            auto it = std::find_if(lines.begin(), lines.end(),
                                   [&](const auto& l) { return l.EntrustCode == code && l.Hedge == hedge; });
            // A new line starts with all four amounts at zero and is appended in the store's
            // order.
            if (it == lines.end()) it = lines.insert(lines.end(), actions::ui::LockHoldLine{code, 0, 0, hedge, 0, 0});
            // EntrustBS '1' adds to the long side and any other value adds to the short side. For
            // example, a long record (enable 5, today 2) and a short one (enable 3, today 0) on
            // the same contract and hedge give one line with BHold 5, TodayBuy 2, SHold 3 and
            // TodaySell 0.
            if (h.EntrustBS == '1') {
                it->BHoldAmount += h.TotalEnable;
                it->TodayBuyOpen += h.TodayOpen;
            } else {
                it->SHoldAmount += h.TotalEnable;
                it->TodaySellOpen += h.TodayOpen;
            }
        }
        return lines;
    };
    // Returns the price to lock at for the direction (the ask for '1', the bid otherwise) together
    // with the up and down limits. Returns nullopt when the market has no quote for the code.
    lock.quote = [this](const QString& code, char direction) -> std::optional<std::array<double, 3>> {
        const auto q = panel_.Market().quote(code);
        if (!q) return std::nullopt;
        return std::array<double, 3>{direction == '1' ? q->Ask : q->Bid, q->UpLimit, q->DownLimit};
    };
    lock.send = [this](const TEntrustOrderReq& order, int todayLong, int todayShort) {
        // The contract is looked up only for its exchange; an unknown contract sends an empty
        // exchange. actions_ is assigned after this hook is stored, so the hook must not run
        // during construction.
        const auto c = panel_.Market().contract(getField(order.ContractCode));
        actions_->SendLockOrder(c ? c->Exchange : QString(), order, todayLong, todayShort);
    };
    dialogs_ = std::make_unique<actions::ui::QtActionDialogs>(&main_, std::move(lock));
    // pending_ is created before actions_ because the actions' ports hold a reference to it.
    pending_ = std::make_unique<actions::TProcEntrustList>(entrust_, session_, panel_.Log(), panel_.Lines(), clock_);
    pending_->setRefillPanel(&panel_);
    actions_ = std::make_unique<actions::TOrderActions>(actions::TOrderActions::Ports{
        *pending_, entrust_, session_, panel_.Market(), panel_.Log(), panel_.Lines(), panel_.Prompts(), *dialogs_,
        clock_});
    // The site's switch for "反向开仓" and "市价反手"; a site change restarts the program.
    actions_->setReverseAllowed(sessions_.Site().Values().Options.ReverseAllowed);
    // Preferences are pushed once now and again before every action, so the actions work with the
    // settings current at the click.
    applyPreferences();
    // The timer is parented to this object and drives the pending list. The destructor stops it
    // before the unique_ptr members are destroyed.
    timer_ = new actions::ui::ProcEntrustTimer(*pending_, this);
    timer_->start();

    // A view that is absent is skipped inside the wire methods, which leaves its menu pointers
    // null.
    wireOrderGrid(grids_.View(kOrderPage));
    wireHoldGrid(grids_.View(kHoldPage));
    wireHoldGrid(grids_.ViewOf(kHoldFGrid));
    // The withdraw buttons are wired only when the grids have trade pages. Each click goes through
    // guarded, like the menu entries.
    if (TradePages* pages = grids_.Pages()) {
        connect(pages->btnWithDraw, &QPushButton::clicked, this,
                [this] { logsys::guarded(kClass, "btnWithDrawClick", [&] { btnWithDrawClick(); }); });
        connect(pages->btnWithdrawAll, &QPushButton::clicked, this,
                [this] { logsys::guarded(kClass, "btnWithdrawAllClick", [&] { btnWithdrawAllClick(); }); });
    }
    // Registering last means session pushes reach the pending list only after it and the actions
    // exist. The destructor unregisters first.
    sessions_.SetOrderFlow(this);
}

ActionWiring::~ActionWiring() {
    sessions_.SetOrderFlow(nullptr);
    timer_->stop();
    for (int page : {kOrderPage, kHoldPage})
        if (grid::TGridView* view = grids_.View(page)) view->removeEventFilter(this);
    // Menu items are deleted through QPointer, so items already destroyed with their grid view are
    // skipped as null.
    for (const QPointer<QAction>& item : menuItems_) delete item.data();
}

void ActionWiring::applyPreferences() {
    actions_->setPreferences(panel_.Ticket().preferences());
    // The statement flag of the login answer; right "-" exempts the account.
    const session::TradeSessionInfo info = trader_.Info();
    actions_->setStatementUnconfirmed(info.NeedConfirmBill == '1' && !info.HasRight(QLatin1Char('-')));
    // A missing check box counts as unchecked.
    actions_->setCheckHedge(main_.chkQryHoldByAction && main_.chkQryHoldByAction->isChecked());
}

// Creates a translated menu entry owned by the view. Its handler runs through guarded under the
// given method name, and the entry is recorded in menuItems_ so the destructor can delete it.
QAction* ActionWiring::addAction(grid::TGridView* view, const char* text, const char* method,
                                 std::function<void()> run) {
    auto* action = new QAction(GetTransInfo(QString::fromUtf8(text)), view);
    connect(action, &QAction::triggered, this,
            [method, run = std::move(run)] { logsys::guarded(kClass, method, run); });
    view->addAction(action);
    menuItems_.emplace_back(action);
    return action;
}

// ---- the order grid

void ActionWiring::wireOrderGrid(grid::TGridView* view) {
    // A null view leaves the order grid unwired and its menu pointers null.
    if (!view) return;
    // Ctrl-click adds orders to the selection; the set keeps the order chosen.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The filter turns Delete on this view into a withdraw; see eventFilter.
    view->installEventFilter(this);
    mniNWithDraw = addAction(view, "撤单", "NWithDrawClick", [this] { btnWithDrawClick(); });
    mniNWithDrawAll = addAction(view, "全部撤单", "mniNWithDrawAllClick", [this] { btnWithdrawAllClick(); });
    mniNModiEntrustPrice = addAction(view, "撤单改价", "NModiEntrustPriceClick", [this] { NModiEntrustPriceClick(); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        logsys::guarded(kClass, "AdvGridEntrustDblClickCell", [&] { AdvGridEntrustDblClickCell(index.row()); });
    });
    connect(view, &grid::TGridView::nextPageRequested, this,
            [this] { logsys::guarded(kClass, "AdvGridEntrustKeyDown", [&] { AdvGridEntrustPageKey(); }); });
    if (QItemSelectionModel* sm = view->selectionModel())
        connect(sm, &QItemSelectionModel::selectionChanged, this, [this] { syncSelection(); });
}

// Reconciles selection_ with the grid's selected rows. Rows without a positive entrust number are
// ignored. The selection is pruned against the current rows, and each row not yet contained is
// then toggled in, so entries already held are not added twice.
void ActionWiring::syncSelection() {
    grid::TGridView* view = grids_.View(kOrderPage);
    if (!view || !view->gridModel() || !view->selectionModel()) return;
    const grid::TGridModel& model = *view->gridModel();
    std::vector<int> selected;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        // A row index past the model's end gets key -1 and is dropped, like keys of zero or below.
        const qint64 key = index.row() < model.rowCount() ? model.row(index.row()).key : -1;
        if (key > 0) selected.push_back(int(key));
    }
    selection_.Prune(selected);
    for (int no : selected)
        if (!selection_.Contains(no)) selection_.Toggle(no);
}

bool ActionWiring::eventFilter(QObject* watched, QEvent* event) {
    // Only a Delete press on the order grid is consumed, and it withdraws the selection. Other
    // events and other views go to the base filter.
    if (event->type() == QEvent::KeyPress && watched == grids_.View(kOrderPage) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        logsys::guarded(kClass, "AdvGridEntrustKeyDown", [&] { btnWithDrawClick(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Rebuilds the order rows in grid order from the store by each row's key. Rows without a positive
// key, and orders the store no longer has, are left out, so the result can be shorter than the
// grid.
std::vector<actions::OrderRow> ActionWiring::GridOrders() const {
    std::vector<actions::OrderRow> rows;
    const grid::TGridView* view = grids_.View(kOrderPage);
    if (!view || !view->gridModel()) return rows;
    const grid::TGridModel& model = *view->gridModel();
    rows.reserve(std::size_t(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        const qint64 key = model.row(r).key;
        if (key <= 0) continue;
        if (const auto o = store_.GetOrderInfo(std::int32_t(key))) rows.push_back(orderRowFrom(*o));
    }
    return rows;
}

// Every store order, whether or not the grid shows it; cancel-all receives both this list and the
// grid list.
std::vector<actions::OrderRow> ActionWiring::StoreOrders() const {
    std::vector<actions::OrderRow> rows;
    const std::vector<data::TOrderRecord> orders = store_.Orders();
    rows.reserve(orders.size());
    for (const data::TOrderRecord& o : orders) rows.push_back(orderRowFrom(o));
    return rows;
}

// Each order action first refreshes the preferences and the selection, so it acts on what the grid
// shows now. It returns the actions' result.
int ActionWiring::btnWithDrawClick() {
    applyPreferences();
    syncSelection();
    return actions_->CancelSelected(selection_, GridOrders());
}

int ActionWiring::btnWithdrawAllClick() {
    applyPreferences();
    syncSelection();
    // showHold is false when the box is missing or unchecked.
    const bool showHold = main_.chkShowHold && main_.chkShowHold->isChecked();
    const int sent = actions_->CancelAll(selection_, GridOrders(), StoreOrders(), showHold);
    // Clearing the grid selection emits selectionChanged, so syncSelection then empties
    // selection_.
    if (grid::TGridView* view = grids_.View(kOrderPage)) view->clearSelection();
    return sent;
}

bool ActionWiring::NModiEntrustPriceClick() {
    applyPreferences();
    syncSelection();
    return actions_->ModiEntrustPrice(selection_, GridOrders());
}

// Returns 0 without acting when the row is out of range, the row has no positive key, or the store
// lacks the order. Preferences are applied only once the order is found.
int ActionWiring::AdvGridEntrustDblClickCell(int row) {
    const grid::TGridView* view = grids_.View(kOrderPage);
    if (!view || !view->gridModel() || row < 0 || row >= view->gridModel()->rowCount()) return 0;
    const qint64 key = view->gridModel()->row(row).key;
    if (key <= 0) return 0;
    const auto o = store_.GetOrderInfo(std::int32_t(key));
    if (!o) return 0;
    applyPreferences();
    return actions_->CancelByDoubleClick(selection_, orderRowFrom(*o));
}

void ActionWiring::AdvGridEntrustPageKey() {
    grid::TGridView* view = grids_.View(kOrderPage);
    if (!view || !view->gridModel()) return;
    const int last = view->gridModel()->rowCount();
    // The row count is passed as both positions, together with the current monotonic time. The
    // gate answers TooFast, NextPage or None.
    switch (pageKeys_.Press(true, last, last, clock_.monotonicMs())) {
    case actions::PageKeyGate::Result::TooFast:
        panel_.Prompts().warn(GetTransInfo(QStringLiteral("操作提示")),
                              GetTransInfo(QStringLiteral("您的查询频率太快了，请减慢按键速度！")));
        return;
    case actions::PageKeyGate::Result::NextPage:
        if (grid::TGridSet* set = grids_.Set()) {
            // The next page means one more page of rows in the renderer, shown at once. The order
            // query is then marked ready and sent again.
            ++set->renderer().pageCount;
            set->RefreshGrid(session::Grid::Orders);
        }
        trader_.Paging().SetOrderQueryReady();
        trader_.QryOrder();
        return;
    case actions::PageKeyGate::Result::None:
        return;
    }
}

// ---- the position grid

void ActionWiring::wireHoldGrid(grid::TGridView* view) {
    if (!view) return;
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    mniNQuickDrop = addAction(view, "快捷平仓", "btnQuickDropClick", [this] { btnQuickDropClick(); });
    mniNDropOpen = addAction(view, "反向开仓", "btnDropOpenClick", [this] { btnDropOpenClick(); });
    mniNQuickDropOpen = addAction(view, "市价反手", "btnQuickDropOpenClick", [this] { btnQuickDropOpenClick(); });
    mniNLockHold = addAction(view, "锁仓", "btnLockHoldClick", [this] { btnLockHoldClick(); });
    // Offered only where the broker allows them.
    mniNDropOpen->setVisible(actions_->ReverseAllowed());
    mniNQuickDropOpen->setVisible(actions_->ReverseAllowed());
    // The double click passes both the row and the logical column.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        logsys::guarded(kClass, "AdvGridQueryHoldDblClickCell",
                        [&] { AdvGridQueryHoldDblClickCell(index.row(), index.column()); });
    });
}

// The position grid of the page in front: the one under the working orders
// on the order page, else the position page's.
const grid::TGridView* ActionWiring::holdView() const {
    const bool orderPage = main_.pcTrade && main_.pcTrade->currentIndex() == kPageOrders;
    const grid::TGridView* below = grids_.ViewOf(kHoldFGrid);
    // When the named grid is absent, the position page's grid is used even while the order page is
    // in front.
    return orderPage && below ? below : grids_.View(kHoldPage);
}

// Resolves a grid row to the first store position record that matches on contract and direction
// code, and also on trading code and hedge code when the row has them. Out-of-range rows, pinned
// rows, blank contract cells and rows with no matching record give nullopt.
std::optional<actions::HoldRow> ActionWiring::HoldAt(int row) const {
    const grid::TGridView* view = holdView();
    if (!view || !view->gridModel() || row < 0 || row >= view->gridModel()->rowCount()) return std::nullopt;
    const grid::TGridModel& model = *view->gridModel();
    if (model.row(row).pinned) return std::nullopt;  // subtotal rows are never acted on
    const QString code = model.cellByName(row, QStringLiteral("ContractCode"));
    if (code.trimmed().isEmpty()) return std::nullopt;
    // The grid shows direction and hedge as text; the toolkit turns that text back into codes,
    // which are compared with the record's characters.
    const QString direction = TBusinessToolKit::DirectionCode(model.cellByName(row, QStringLiteral("EntrustBS")));
    const QString hedgeCell = model.cellByName(row, QStringLiteral("HedgeType"));
    const QString hedge = hedgeCell.isEmpty() ? QString() : TBusinessToolKit::HedgeCode(hedgeCell);
    const QString tradingCode = model.cellByName(row, QStringLiteral("FutuAccount"));
    // The store's record behind the row: contract, side, hedge kind and trading code.
    for (const data::THoldRecord& h : store_.GetHoldList()) {
        if (getField(h.ContractCode) != code || direction != QString(QLatin1Char(h.EntrustBS))) continue;
        if (!tradingCode.isEmpty() && getField(h.FutuAccount) != tradingCode) continue;
        // An empty hedge cell, or a record with hedge 0, matches any hedge kind.
        if (!hedge.isEmpty() && h.HedgeType && hedge != QString(QLatin1Char(h.HedgeType))) continue;
        return holdRowFrom(h);
    }
    return std::nullopt;
}

std::optional<actions::HoldRow> ActionWiring::currentHold() const {
    const grid::TGridView* view = holdView();
    if (!view) return std::nullopt;
    // Prefers the view's selected row and falls back to the current index. With neither, row -1
    // makes HoldAt return nullopt.
    const int row = view->selectedRow() >= 0 ? view->selectedRow() : view->currentIndex().row();
    return HoldAt(row);
}

void ActionWiring::btnQuickDropClick() {
    applyPreferences();
    // Each position action works on the current row only and does nothing when the row resolves to
    // no record.
    if (const auto row = currentHold()) actions_->QuickDrop(*row);
}

void ActionWiring::btnDropOpenClick() {
    applyPreferences();
    // The second argument separates this entry from 市价反手, which passes true.
    if (const auto row = currentHold()) actions_->ReverseHold(*row, false);
}

void ActionWiring::btnQuickDropOpenClick() {
    applyPreferences();
    if (const auto row = currentHold()) actions_->ReverseHold(*row, true);
}

void ActionWiring::btnLockHoldClick() {
    applyPreferences();
    if (const auto row = currentHold()) actions_->LockHold(*row);
}

// Order of handling: the hook is told first and unresolved rows stop after it. The boards then
// show the contract. Next comes the fast close when that preference is set, then the plug-in
// offer, and only then is the ticket filled from the position.
void ActionWiring::AdvGridQueryHoldDblClickCell(int row, int column) {
    if (OnHoldDoubleClick) OnHoldDoubleClick(row, column);
    const std::optional<actions::HoldRow> hold = HoldAt(row);
    if (!hold) return;
    // Whatever takes the click next, the boards show the contract.
    panel_.Ticket().ShowOnBoards(hold->ContractCode);
    applyPreferences();
    const orders::TradePreferences& prefs = panel_.Ticket().preferences();
    if (prefs.DbFastClose) {
        actions_->FastCloseHold(*hold, StoreOrders());
        return;
    }
    // holdView() is not null here, because HoldAt found the row through the same view.
    const grid::TGridModel& model = *holdView()->gridModel();
    // An out-of-range column gives an empty name, which selects HoldColumn::Other.
    const QString name = column >= 0 && column < model.layout().columnCount() ? model.layout().column(column).Name
                                                                               : QString();
    // The plug-in receives the position text built from this row's cells and the clicked column
    // name. A true answer ends the click here.
    if (CommonOrderFirst &&
        CommonOrderFirst(orders::parked::CommonOrderPositionText(
            [&model, row](const QString& c) { return model.cellByName(row, c); }, name)))
        return;
    // Only the TodayOpen and HisOpen columns pick a specific quantity for the ticket; every other
    // column maps to Other.
    const orders::HoldColumn clicked = name == QLatin1String("TodayOpen") ? orders::HoldColumn::TodayOpen
                                       : name == QLatin1String("HisOpen") ? orders::HoldColumn::HisOpen
                                                                          : orders::HoldColumn::Other;
    // The hedge passes as '1' for a hedged position and '0' otherwise, together with all three
    // quantities.
    panel_.Ticket().FillFromPosition(hold->ContractCode, hold->ExchType, hold->FutuAccount, hold->EntrustBS,
                                     hold->IsHedge() ? '1' : '0', clicked, hold->TotalEnable, hold->TodayOpen,
                                     hold->HisOpen);
}

// ---- session::IOrderFlow

void ActionWiring::InsertAnswered(const COrderinsertRspField& answer) {
    // Each session callback converts the wire structure to the actions' type and runs under
    // guarded, so an exception is logged under the given method name.
    logsys::guarded(kClass, "UpdateProcDropOpen", [&] { pending_->OnInsertAnswer(actions::ToInsertAnswer(answer)); });
}

void ActionWiring::OrderPushed(const CQhEntrustPushField& push) {
    logsys::guarded(kClass, "UpdateProceEntrustByRB",
                    [&] { pending_->UpdateProceEntrustByRB(actions::ToOrderReport(push)); });
}

void ActionWiring::TradePushed(const CQhRealPushField& push) {
    logsys::guarded(kClass, "UpdateProceEntrustByRB2",
                    [&] { pending_->UpdateProceEntrustByRB2(actions::ToTradeReport(push)); });
}

void ActionWiring::OrderQueryComplete() {
    logsys::guarded(kClass, "UpdateProcEntrust", [&] {
        // Skips the conversion when nothing is pending. Otherwise the whole store order table is
        // converted and handed to the pending list.
        if (pending_->Empty()) return;
        std::vector<actions::OrderReport> table;
        const std::vector<data::TOrderRecord> orders = store_.Orders();
        table.reserve(orders.size());
        for (const data::TOrderRecord& o : orders) table.push_back(actions::ToOrderReport(o));
        pending_->UpdateProcEntrust(table);
    });
}

}  // namespace pravex::app
