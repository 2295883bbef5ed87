#pragma once
// The trade pages' grids. The sessions get this object as their grid port
// from the start; the grid set itself needs the account's folder and so is
// made after the login. Until then refreshes have nowhere to go and are
// dropped (the first fill after Attach catches up with the store).
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/TradePages.h"
#include "session/SessionPorts.h"

class QCheckBox;
class QTabWidget;

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::profit {
class ProfitCalculator;
}
namespace pravex::grid {
class TGridSet;
class TGridView;
}  // namespace pravex::grid

namespace pravex::app {

class TradeGrids final : public session::IGridView {
public:
    explicit TradeGrids(data::TBasicInfo_Impl& store);
    // Saves the layouts and detaches the views from the models.
    ~TradeGrids() override;

    // Makes the grid set for the account folder and puts the grids into the
    // trade pages of `pcTrade` (see TradePages); `showHold` is "显示持仓".
    void Attach(const QString& userDir, QTabWidget* pcTrade, bool english, QCheckBox* showHold = nullptr);
    bool Attached() const { return set_ != nullptr; }
    grid::TGridSet* Set() const { return set_.get(); }
    // Grid view by kind (0 orders, 1 trades, 2 positions of "F7 持仓查询",
    // 3 funds), null before Attach.
    grid::TGridView* View(int kind) const;
    // Grid view by grid name ("AdvGridQueryHoldF", ...), null when not shown.
    grid::TGridView* ViewOf(const QString& gridName) const;
    // The pages' controls, null before Attach with a page control.
    TradePages* Pages() const { return pages_.get(); }
    // Writes every grid's layout file; false when one could not be written.
    bool SaveLayouts();

    // Other windows (quote boards, order panel, order actions) listening to
    // the refresh handlers; called in the order added, after the grids.
    using GridListener = std::function<void(session::Grid grid)>;
    using EventListener = std::function<void(session::WindowEvent event, const QByteArray& data)>;
    void AddGridListener(GridListener listener) { gridListeners_.push_back(std::move(listener)); }
    // Listeners that must see the store's new records before the grids show
    // them (the profit calculator, whose figures the position rows take).
    void AddStoreListener(GridListener listener) { storeListeners_.push_back(std::move(listener)); }
    // The profit calculator the position rows take their profits from; it
    // outlives this object. Kept for the grid set made at Attach.
    void SetProfits(const profit::ProfitCalculator* profits);
    void AddEventListener(EventListener listener) { eventListeners_.push_back(std::move(listener)); }

    // ---- session::IGridView (GUI thread)
    void RefreshGrid(session::Grid grid) override;
    void Notify(session::WindowEvent event, const QByteArray& data) override;

private:
    data::TBasicInfo_Impl& store_;
    std::unique_ptr<grid::TGridSet> set_;
    std::vector<QPointer<grid::TGridView>> views_;
    std::unique_ptr<TradePages> pages_;
    std::vector<GridListener> storeListeners_;
    std::vector<GridListener> gridListeners_;
    const profit::ProfitCalculator* profits_ = nullptr;
    std::vector<EventListener> eventListeners_;
};

}  // namespace pravex::app
