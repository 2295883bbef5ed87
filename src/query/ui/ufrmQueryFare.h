#pragma once
// "查询手续费": open, close, close-today and exercise fees of the contracts,
// filtered by exchange, product type and code. Opened modally by the main
// window; asks the session for the rates when it is created and refills
// when they arrive. Thin over TQueryFareLogic. GUI thread.
#include <QDialog>
#include <memory>

#include "query/RateWindows.h"
#include "query/ui/QueryGrid.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::query::ui {

class TfrmQueryFare final : public QDialog {
public:
    explicit TfrmQueryFare(RatePorts ports, QWidget* parent = nullptr);
    ~TfrmQueryFare() override;

    void FormShow();
    void btnQueryClick();
    void btnRefreshClick();
    void Fill();
    std::function<void(const QString& text)> ShowRefusal;

    QComboBox* cbbExchange = nullptr;
    QComboBox* cbbProductType = nullptr;  // "全部", "期货", "期权"
    QLineEdit* edtCode = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnOK = nullptr;
    grid::TGridView* AdvGridQueryFare = nullptr;
    grid::TGridModel& Model() { return *model_; }
    ExportSettings Export;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(Refusal r);
    TQueryFareLogic logic_;
    std::unique_ptr<grid::TGridModel> model_;
};

}  // namespace pravex::query::ui
