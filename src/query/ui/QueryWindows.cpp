/*
 * Opens the three query windows from the main window's menu and passes grid-refresh notices to
 * whichever of them is open. The history and fee windows are stack dialogs run modally for each
 * opening, so their QPointers clear when the dialog is destroyed at the end of the handler. The
 * margin window is heap-made on first use, reused and shown non-modally. GridRefreshed tells the
 * history window that a tab's answer ended, and refills the margin or fee window only while it is
 * visible.
 */
#include "query/ui/QueryWindows.h"

#include "logsys/AppLog.h"
#include "query/ui/ufrmQueryBail.h"
#include "query/ui/ufrmQueryFare.h"

namespace pravex::query::ui {

namespace {
// The class name handed to logsys::guarded with each handler's name.
constexpr const char* kClass = "TfrmMain";
}

QueryWindows::QueryWindows(QWidget* main, RatePorts ports, HistoryPorts history, bool english,
                           QueryColumnSettings columns)
    : QObject(main),
      main_(main),
      ports_(std::move(ports)),
      history_(std::move(history)),
      english_(english),
      columns_(columns) {}

void QueryWindows::OpenHisdata() {
    logsys::guarded(kClass, "mniHisDataClick", [&] {
        // Nothing opens while the main window is hidden.
        if (!main_->isVisible()) return;
        TfrmQueryHisdata dialog(history_.logic, history_.grids, history_.tradeDate ? history_.tradeDate() : 0,
                                QDate::currentDate(), columns_, main_);
        // Set before exec so that GridRefreshed, arriving during the modal loop, reaches this
        // dialog.
        his_ = &dialog;
        if (OnHisdataOpen) OnHisdataOpen(dialog);
        dialog.exec();
    });
}

// data() is null if the window was already destroyed, and deleting null does nothing.
QueryWindows::~QueryWindows() { delete bail_.data(); }

void QueryWindows::OpenBail() {
    logsys::guarded(kClass, "mniQueryBailClick", [&] {
        // Made only when the QPointer is null: on first opening, or after the window was
        // destroyed.
        if (!bail_) bail_ = new TfrmQueryBail(ports_, english_, columns_, main_);
        bail_->show();
        bail_->raise();
        bail_->activateWindow();
    });
}

void QueryWindows::OpenFare() {
    logsys::guarded(kClass, "mniQueryFareClick", [&] {
        TfrmQueryFare dialog(ports_, main_);
        fare_ = &dialog;
        if (OnFareOpen) OnFareOpen(dialog);
        dialog.exec();
    });
}

void QueryWindows::GridRefreshed(session::Grid grid) {
    const auto answered = [this](HisTab tab) {
        // Without a lastPosition provider the window is told an empty continuation.
        if (his_) his_->Answered(tab, history_.lastPosition ? history_.lastPosition(tab) : QByteArray());
    };
    if (grid == session::Grid::HisOrders) answered(HisTab::Orders);
    if (grid == session::Grid::HisTrades) answered(HisTab::Trades);
    if (grid == session::Grid::HisTransfer) answered(HisTab::Transfers);
    const bool contracts = grid == session::Grid::ContractBoards;
    // A margin answer or a contract-board refresh refills the margin window, but only while it
    // shows.
    if ((grid == session::Grid::Margin || contracts) && bail_ && bail_->isVisible()) bail_->Fill();
    if (grid == session::Grid::Fee && fare_ && fare_->isVisible()) fare_->Fill();
}

}  // namespace pravex::query::ui
