#pragma once
// The main window's business grids as models, the renderer that fills them,
// and the hand-over from the refresh queue: the session's refresh handlers
// call RefreshGrid / Notify (GUI thread), a pushed order changes its row in
// place and full refills come through the throttled refresh requests.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "grid/CellColorRules.h"
#include "grid/GridModel.h"
#include "grid/MarginGrids.h"
#include "grid/GridStyleFile.h"
#include "grid/OtherGrids.h"
#include "grid/RCCommnGrid.h"
#include "session/SessionPorts.h"

namespace pravex::grid {

class TGridSet : public session::IGridView {
public:
    TGridSet(data::TBasicInfo_Impl& store, QString userDir);

    TRCCommnGrid& renderer() { return renderer_; }
    TGridModel& Entrust() { return *entrust_; }          // "AdvGridEntrust"
    TGridModel& QueryEntrust() { return *query_; }       // "AdvGridQueryEntrust"
    TGridModel& QueryBusin() { return *busin_; }         // "AdvGridQueryBusin"
    TGridModel& QueryHold() { return *hold_; }           // "AdvGridQueryHold"
    TGridModel& QueryHoldF() { return *holdF_; }         // "AdvGridQueryHoldF"
    TGridModel& QueryFund() { return *fund_; }           // "AdvGridQueryFund"
    TGridModel& QueryCurrent() { return *journal_; }     // "AdvGridQueryCurrent"
    TGridModel& BankReq() { return *bank_; }             // "AdvGridBankReq"
    TGridModel& CombHold() { return *combHold_; }        // "AdvGridCombHold"
    TGridModel& CombEntrust() { return *combEntrust_; }  // "AdvGridCombEntrust"
    TGridModel& EmergencyHold() { return *emergency_; }  // "AdvGridEmergencyHold"
    TGridModel& QueryArbitHold() { return *arbitHold_; } // "AdvGridQueryArbitHold"
    TGridModel& Option() { return *option_; }            // "AdvGridOption"
    TGridModel& OptionExcuFlows() { return *excuFlows_; } // "AdvGridOption_ExcuFlows"
    // Grids of the secondary windows (history, option hedge, appointments, swaps).
    TGridModel& QueryHisEntrust() { return *hisEntrust_; }    // "AdvGridQueryHisEntrust"
    TGridModel& QueryHisBusin() { return *hisBusin_; }        // "AdvGridQueryHisBusin"
    TGridModel& QueryHisBank() { return *hisBank_; }          // "AdvGridQueryHisBank"
    TGridModel& OptSetResults() { return *optSetResults_; }   // "AdvColumn_OptSetResults"
    TGridModel& OptSetFlows() { return *optSetFlows_; }       // "AdvColumn_OptSetFlows"
    TGridModel& PreService() { return *preService_; }         // "AdvGridPreService"
    TGridModel& SwapInsert() { return *swap_; }               // "AdvGrid_SwapInsert"
    // The margin detail grids ("AdvGridMargin_F1" ... "AdvGridMargin_F5Team"), null for another name.
    TGridModel* Margin(const QString& gridName) const;
    // The exchange whose SPMM answers (kinds 51, 52) are being asked for:
    // "F3" (default) or "F5"; the margin window sets it before its query.
    void SetMarginExchange(const QString& exchange) { marginExchange_ = exchange; }
    // The exchange code the application flow shows (empty: all); refills it
    // from the store at once.
    void SetExerciseFlowExchange(const QString& exchange);
    // "显示优惠前保证金": the combination positions show their margin before
    // the preference; refills them from the store at once.
    void SetArbitHoldBeforeDiscount(bool on);
    bool ArbitHoldBeforeDiscount() const { return arbitBeforeDiscount_; }
    // The grid a margin detail answer of refresh kind 49–54 fills, empty for other kinds.
    static QString MarginGridOfKind(int kind, const QString& spmmExchange);
    // A model by grid name, null when not part of the set.
    TGridModel* model(const QString& gridName) const;

    // Styles every main-window grid from its layout file (created when
    // missing); with a translation active the headers take its texts.
    void ApplyStyles(const StyleOptions& options);
    // Writes every grid's layout file; false when one could not be written.
    bool SaveStyles() const;
    // Reads one grid's layout file again (after the style window's OK); the
    // grid keeps its sort column. False for a grid outside the set or a file
    // that cannot be used.
    bool ReapplyStyle(const QString& gridName);
    void SetColors(const ColorContext& colors);
    // ---- session::IGridView
    void RefreshGrid(session::Grid grid) override;
    void Notify(session::WindowEvent event, const QByteArray& data) override;

    // In-place update of both order grids from the store's copy of the order.
    void RefreshOrderRow(std::int32_t entrustNo);
    // Both position grids show the profit calculator's new profits of `code`.
    void UpdateHoldProfits(const QString& code);

private:
    data::TBasicInfo_Impl& store_;
    TRCCommnGrid renderer_;
    OtherGridOptions otherOptions() const;
    std::vector<TGridModel*> all() const;
    std::vector<TGridModel*> styled() const;

    std::unique_ptr<TGridModel> entrust_, query_, busin_, hold_, holdF_, fund_;
    std::unique_ptr<TGridModel> journal_, bank_, combHold_, combEntrust_, emergency_, arbitHold_;
    std::unique_ptr<TGridModel> option_, excuFlows_;
    std::unique_ptr<TGridModel> hisEntrust_, hisBusin_, hisBank_, optSetResults_, optSetFlows_, preService_, swap_;
    struct MarginGrid {
        std::unique_ptr<TGridModel> model;
        TMarginFiller filler;
    };
    std::vector<MarginGrid> margins_;
    QString marginExchange_ = QStringLiteral("F3");
    QString flowExchange_;
    bool arbitBeforeDiscount_ = false;
    bool english_ = false;
};

}  // namespace pravex::grid
