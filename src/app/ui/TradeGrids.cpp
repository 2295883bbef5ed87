/*
 * Owns the grid set and the trade-page grid views, and passes each refresh on to the set, the
 * pages and outside listeners. Attach builds everything once. Before Attach, View and Pages return
 * null, and refreshes reach only the listeners. A refresh runs the store listeners, then the grid
 * set, then any holdings export pending on the pages, then the grid listeners, so grid listeners
 * see records the grids already show.
 */
#include "app/ui/TradeGrids.h"

#include <QTabWidget>

#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "logsys/AppLog.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TradeGrids";
}

TradeGrids::TradeGrids(data::TBasicInfo_Impl& store) : store_(store) {}

TradeGrids::~TradeGrids() {
    // Layouts are saved here, before the models are destroyed along with set_.
    logsys::guarded(kClass, "~TradeGrids", [&] { SaveLayouts(); });
    // The views may outlive the models (they belong to the main window).
    for (auto& view : views_)
        if (view) view->setGridModel(nullptr);
}

void TradeGrids::Attach(const QString& userDir, QTabWidget* pcTrade, bool english, QCheckBox* showHold) {
    // A second Attach is ignored; the first userDir and pcTrade stay in use.
    if (set_) return;
    set_ = std::make_unique<grid::TGridSet>(store_, userDir);
    set_->renderer().SetProfits(profits_);
    grid::StyleOptions options;
    options.english = english;
    set_->ApplyStyles(options);
    if (pcTrade) {
        // Kinds 0-3 first: View(kind) indexes this list.
        grid::TGridModel* models[] = {&set_->Entrust(),    &set_->QueryBusin(),   &set_->QueryHold(),
                                      &set_->QueryFund(),  &set_->QueryEntrust(), &set_->QueryHoldF(),
                                      &set_->QueryCurrent(), &set_->QueryArbitHold(), &set_->EmergencyHold()};
        for (grid::TGridModel* model : models) {
            // Parented to the tab widget, so the main window owns the views; views_ only watches
            // them through QPointer.
            auto* view = new grid::TGridView(pcTrade);
            view->setObjectName(model->layout().gridName());
            view->setGridModel(model);
            views_.emplace_back(view);
        }
        TradePageViews pageViews;
        pageViews.entrust = View(0);
        pageViews.busin = View(1);
        pageViews.hold = View(2);
        pageViews.fund = View(3);
        pageViews.queryEntrust = views_[4].data();
        pageViews.holdF = views_[5].data();
        pageViews.journal = views_[6].data();
        pageViews.arbitHold = views_[7].data();
        pageViews.emergencyHold = views_[8].data();
        pages_ = std::make_unique<TradePages>(pcTrade, pageViews, *set_, showHold);
        // Opens on the orders page once the pages have replaced the tabs.
        pcTrade->setCurrentIndex(kPageOrders);
    }
    // Whatever the store already holds.
    for (auto g : {session::Grid::Orders, session::Grid::Trades, session::Grid::Positions, session::Grid::Funds,
                   session::Grid::FundJour})
        set_->RefreshGrid(g);
}

grid::TGridView* TradeGrids::View(int kind) const {
    // Only kinds 0 to 3 are returned; the later views are reached through pageViews or ViewOf.
    // Example: View(4) is null even after Attach.
    return kind >= 0 && kind < 4 && kind < static_cast<int>(views_.size()) ? views_[kind].data() : nullptr;
}

grid::TGridView* TradeGrids::ViewOf(const QString& gridName) const {
    for (const auto& view : views_)
        if (view && view->objectName() == gridName) return view.data();
    return nullptr;
}

// With nothing attached there is nothing to write, which counts as success.
bool TradeGrids::SaveLayouts() { return set_ ? set_->SaveStyles() : true; }

void TradeGrids::SetProfits(const profit::ProfitCalculator* profits) {
    profits_ = profits;
    if (set_) set_->renderer().SetProfits(profits);
}

void TradeGrids::RefreshGrid(session::Grid grid) {
    for (const auto& listener : storeListeners_)
        logsys::guarded(kClass, "RefreshGrid", [&] { listener(grid); });
    if (set_) set_->RefreshGrid(grid);
    // Only a positions refresh can complete a pending export of all holdings.
    if (pages_ && grid == session::Grid::Positions)
        logsys::guarded(kClass, "ShowHold", [&] { pages_->HoldsRefreshed(); });
    for (const auto& listener : gridListeners_)
        logsys::guarded(kClass, "RefreshGrid", [&] { listener(grid); });
}

void TradeGrids::Notify(session::WindowEvent event, const QByteArray& data) {
    if (set_) set_->Notify(event, data);
    for (const auto& listener : eventListeners_)
        logsys::guarded(kClass, "Notify", [&] { listener(event, data); });
}

}  // namespace pravex::app
