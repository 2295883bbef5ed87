/*
 * Adds "止损/盈" and "条件单" beside the export buttons of the two position pages and as right-click
 * actions on the two position grids. Their visibility follows which of two plug-ins is active, and
 * it is recomputed on construction and on each trade tab change. A click reads the selected row of
 * the position grid that matches the front page, and orders::parked turns it into a HandOff.
 * deliver then warns, sends the text through PluginWiring, or does nothing. The destructor deletes
 * whichever created widgets and actions still exist.
 */
#include "app/ui/StopHandOffWiring.h"

#include <QAction>
#include <QBoxLayout>
#include <algorithm>
#include <iterator>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include "app/ui/PluginWiring.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/TradePages.h"
#include "app/ui/ufrmMain.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::app {

namespace {

constexpr const char* kClass = "TfrmMain";
constexpr const char* kCondition = "c_condition";
constexpr const char* kStpServer = "c_stpServer";

// The box layout below `root` that holds `w`.
QBoxLayout* layoutOf(QLayout* root, QWidget* w) {
    // Searches depth-first through nested layouts. The layout that directly holds w is returned
    // only if it is a box layout; otherwise the result is null.
    if (!root) return nullptr;
    if (root->indexOf(w) >= 0) return qobject_cast<QBoxLayout*>(root);
    for (int i = 0; i < root->count(); ++i)
        if (QBoxLayout* found = layoutOf(root->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

}  // namespace

StopHandOffWiring::StopHandOffWiring(Context ctx) : QObject(&ctx.main), ctx_(std::move(ctx)) {
    Warn = [this](const QString& title, const QString& text) { QMessageBox::warning(&ctx_.main, title, text); };
    TradePages* pages = ctx_.grids.Pages();
    if (!pages) return;
    // Slot i of the button arrays belongs to anchor i, so a page without an anchor leaves its
    // slots null.
    const std::array<QPushButton*, 2> anchors{pages->btnExportAllHoldInfo, pages->btnExptAllHoldF};
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        QPushButton* anchor = anchors[i];
        // When no box layout holds the anchor, that page gets no buttons.
        QBoxLayout* bar = anchor ? layoutOf(anchor->parentWidget()->layout(), anchor) : nullptr;
        if (!bar) continue;
        auto* stop = new QPushButton(GetTransInfo(QStringLiteral("止损/盈")), anchor->parentWidget());
        stop->setObjectName(QStringLiteral("btnStopHold"));
        auto* condition = new QPushButton(GetTransInfo(QStringLiteral("条件单")), anchor->parentWidget());
        condition->setObjectName(QStringLiteral("btnConditionServer"));
        const int at = bar->indexOf(anchor);
        // Both are inserted at the anchor's index, so they end up in the order stop, condition,
        // anchor. For example, with the anchor at 2: condition goes to 2 and the anchor to 3; then
        // stop goes to 2, condition to 3 and the anchor to 4.
        bar->insertWidget(at, condition);
        bar->insertWidget(at, stop);
        connect(stop, &QPushButton::clicked, this,
                [this] { logsys::guarded(kClass, "btnStopHoldClick", [&] { btnStopHoldClick(); }); });
        connect(condition, &QPushButton::clicked, this,
                [this] { logsys::guarded(kClass, "btnConditionServerClick", [&] { btnConditionServerClick(); }); });
        btnStopHold[i] = stop;
        btnConditionServer[i] = condition;
    }
    const QString grids[] = {QStringLiteral("AdvGridQueryHold"), QStringLiteral("AdvGridQueryHoldF")};
    for (std::size_t i = 0; i < std::size(grids); ++i) {
        grid::TGridView* view = ctx_.grids.ViewOf(grids[i]);
        if (!view) continue;
        // With ActionsContextMenu, the view's added actions become its right-click menu.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* stop = new QAction(GetTransInfo(QStringLiteral("止损/盈")), view);
        stop->setObjectName(QStringLiteral("mniStopHold"));
        auto* condition = new QAction(GetTransInfo(QStringLiteral("条件单")), view);
        condition->setObjectName(QStringLiteral("mniConditionServer"));
        view->addAction(stop);
        view->addAction(condition);
        connect(stop, &QAction::triggered, this,
                [this] { logsys::guarded(kClass, "btnStopHoldClick", [&] { btnStopHoldClick(); }); });
        connect(condition, &QAction::triggered, this,
                [this] { logsys::guarded(kClass, "btnConditionServerClick", [&] { btnConditionServerClick(); }); });
        mniStopHold[i] = stop;
        mniConditionServer[i] = condition;
    }
    connect(ctx_.main.pcTrade, &QTabWidget::currentChanged, this, [this] { RefreshButtons(); });
    RefreshButtons();
}

StopHandOffWiring::~StopHandOffWiring() {
    // Only items still alive are deleted; the QPointers are null for any already destroyed with
    // their parent.
    for (auto& b : btnStopHold) delete b.data();
    for (auto& b : btnConditionServer) delete b.data();
    for (auto& a : mniStopHold) delete a.data();
    for (auto& a : mniConditionServer) delete a.data();
}

bool StopHandOffWiring::active(const char* library) const {
    PluginWiring* plugins = ctx_.plugins ? ctx_.plugins() : nullptr;
    // False when no plug-in wiring is available or the host reports the library inactive.
    return plugins && plugins->Host().IsDllActivate(QString::fromLatin1(library));
}

void StopHandOffWiring::RefreshButtons() {
    // The stop items follow c_condition and the condition items follow c_stpServer.
    const bool stop = active(kCondition), condition = active(kStpServer);
    for (auto& b : btnStopHold)
        if (b) b->setVisible(stop);
    for (auto& b : btnConditionServer)
        if (b) b->setVisible(condition);
    for (auto& a : mniStopHold)
        if (a) a->setVisible(stop);
    for (auto& a : mniConditionServer)
        if (a) a->setVisible(condition);
}

// The order page's positions when that page is in front, else the position page's.
grid::TGridView* StopHandOffWiring::holdView() const {
    // With the orders tab in front, the AdvGridQueryHoldF grid is used; otherwise AdvGridQueryHold
    // is used, including when pcTrade is null.
    const bool ordersPage = ctx_.main.pcTrade && ctx_.main.pcTrade->currentIndex() == kPageOrders;
    return ctx_.grids.ViewOf(ordersPage ? QStringLiteral("AdvGridQueryHoldF") : QStringLiteral("AdvGridQueryHold"));
}

orders::parked::HoldRow StopHandOffWiring::rowOf(grid::TGridView* view, int row, bool pluginLoaded) const {
    orders::parked::HoldRow r;
    r.pluginLoaded = pluginLoaded;
    TradePages* pages = ctx_.grids.Pages();
    r.showTotals = pages && pages->chkShowTotalHolds && pages->chkShowTotalHolds->isChecked();
    grid::TGridModel* model = view ? view->gridModel() : nullptr;
    // A row at or past the row count becomes -1. The cell lookup captures the model and that row,
    // and returns an empty string when there is no model.
    r.row = model && row < model->rowCount() ? row : -1;
    r.cell = [model, row = r.row](const QString& column) { return model ? model->cellByName(row, column) : QString(); };
    return r;
}

orders::parked::HoldRow StopHandOffWiring::currentRow(bool pluginLoaded) const {
    grid::TGridView* view = holdView();
    // With no view or no model, the row is -1.
    return rowOf(view, view && view->gridModel() ? view->selectedRow() : -1, pluginLoaded);
}

void StopHandOffWiring::HoldDoubleClicked(int row, int column) {
    // Only while "条件单" shows, that is while the server stop plug-in is active.
    const bool shown = std::any_of(btnConditionServer.begin(), btnConditionServer.end(),
                                   [](const QPointer<QPushButton>& b) { return b && !b->isHidden(); });
    if (!shown) return;
    grid::TGridView* view = holdView();
    grid::TGridModel* model = view ? view->gridModel() : nullptr;
    if (!model) return;
    // A column outside the layout gives an empty column name.
    const QString clicked =
        column >= 0 && column < model->layout().columnCount() ? model->layout().column(column).Name : QString();
    // The plug-in flag comes from c_stpServer, the same plug-in that governs "条件单".
    deliver(orders::parked::PositionDoubleClickHandOff(rowOf(view, row, active(kStpServer)), clicked));
}

orders::parked::HandOff StopHandOffWiring::StopHold() const {
    return orders::parked::StopHoldHandOff(currentRow(active(kCondition)));
}

orders::parked::HandOff StopHandOffWiring::ConditionServer() const {
    return orders::parked::ConditionHandOff(currentRow(active(kStpServer)));
}

void StopHandOffWiring::deliver(const orders::parked::HandOff& h) {
    using orders::parked::HandOffKind;
    // NoEnable warns that the position has no available quantity, and Send forwards the message
    // and text to the plug-ins. Any other kind is dropped silently.
    if (h.kind == HandOffKind::NoEnable) {
        Warn(GetTransInfo(QStringLiteral("提示")), GetTransInfo(QStringLiteral("该笔持仓可用数量为零,无法进行止损(盈)!")));
        return;
    }
    if (h.kind != HandOffKind::Send) return;
    if (PluginWiring* plugins = ctx_.plugins ? ctx_.plugins() : nullptr) plugins->SendStopText(h.message, h.text);
}

void StopHandOffWiring::btnStopHoldClick() { deliver(StopHold()); }
void StopHandOffWiring::btnConditionServerClick() { deliver(ConditionServer()); }

}  // namespace pravex::app
