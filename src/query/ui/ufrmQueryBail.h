#pragma once
// "查询合约保证金": the contracts with their sizes and margin rates, filtered
// by exchange and criterion ("*" lists every contract). Created once by the
// main window and shown non-modally; refilled whenever the margin answers
// end while it is showing. Thin over TQueryBailLogic. GUI thread.
#include <QDialog>
#include <memory>

#include "query/ColumnRules.h"
#include "query/RateWindows.h"
#include "query/ui/QueryGrid.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::query::ui {

class TfrmQueryBail final : public QDialog {
public:
    // `columns`: the main window's settings that hide columns.
    TfrmQueryBail(RatePorts ports, bool english, QueryColumnSettings columns = {}, QWidget* parent = nullptr);
    ~TfrmQueryBail() override;

    void FormShow();          // reset the refresh time, then "查询"
    void btnQueryClick();     // "查询"
    void btnRefreshClick();   // "刷新"
    void Fill();              // rows from the store as the boxes say
    // Refusals are shown in a message box unless replaced (tests).
    std::function<void(const QString& text)> ShowRefusal;

    QComboBox* cbbExchange = nullptr;
    QComboBox* cbbCondition = nullptr;  // "筛选条件"
    QLineEdit* edtValue = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnOK = nullptr;
    grid::TGridView* AdvGridQueryBail = nullptr;
    grid::TGridModel& Model() { return *model_; }
    ExportSettings Export;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TQueryBailLogic logic_;
    bool english_;
    QueryColumnSettings columns_;
    std::unique_ptr<grid::TGridModel> model_;
};

}  // namespace pravex::query::ui
