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
    logsys::guarded(kClass, "~TradeGrids", [&] { SaveLayouts(); });
    // The views may outlive the models (they belong to the main window).
    for (auto& view : views_)
        if (view) view->setGridModel(nullptr);
}

void TradeGrids::Attach(const QString& userDir, QTabWidget* pcTrade, bool english) {
    if (set_) return;
    set_ = std::make_unique<grid::TGridSet>(store_, userDir);
    grid::StyleOptions options;
    options.english = english;
    set_->ApplyStyles(options);
    if (pcTrade) {
        grid::TGridModel* models[] = {&set_->Entrust(), &set_->QueryBusin(), &set_->QueryHold(), &set_->QueryFund()};
        for (int page = 0; page < 4 && page < pcTrade->count(); ++page) {
            auto* view = new grid::TGridView(pcTrade);
            view->setObjectName(models[page]->layout().gridName());
            view->setGridModel(models[page]);
            const QString title = pcTrade->tabText(page);
            QWidget* old = pcTrade->widget(page);
            pcTrade->removeTab(page);
            pcTrade->insertTab(page, view, title);
            if (old) old->deleteLater();
            views_.emplace_back(view);
        }
        pcTrade->setCurrentIndex(0);
    }
    // Whatever the store already holds.
    for (auto g : {session::Grid::Orders, session::Grid::Trades, session::Grid::Positions, session::Grid::Funds})
        set_->RefreshGrid(g);
}

grid::TGridView* TradeGrids::View(int page) const {
    return page >= 0 && page < static_cast<int>(views_.size()) ? views_[page].data() : nullptr;
}

bool TradeGrids::SaveLayouts() { return set_ ? set_->SaveStyles() : true; }

void TradeGrids::RefreshGrid(session::Grid grid) {
    if (set_) set_->RefreshGrid(grid);
    for (const auto& listener : gridListeners_)
        logsys::guarded(kClass, "RefreshGrid", [&] { listener(grid); });
}

void TradeGrids::Notify(session::WindowEvent event, const QByteArray& data) {
    if (set_) set_->Notify(event, data);
    for (const auto& listener : eventListeners_)
        logsys::guarded(kClass, "Notify", [&] { listener(event, data); });
}

}  // namespace pravex::app
