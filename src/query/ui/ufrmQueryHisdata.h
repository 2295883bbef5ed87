#pragma once
// "历史查询": orders, trades and bank transfers of past days on three tabs,
// each with its dates, "查询", and paging with Down or Page Down on the last
// row while the counter has more. The grids are the main window's history
// grids (coloured as they are); "数据导出" exports the one under the popup.
// Opened modally by the main window. Thin over TQueryHisdataLogic. GUI thread.
#include <QDialog>
#include <array>
#include <functional>

#include "grid/GridModel.h"
#include "query/ColumnRules.h"
#include "query/HisdataLogic.h"
#include "query/ui/QueryGrid.h"

class QDateEdit;
class QPushButton;
class QTabWidget;

namespace pravex::query::ui {

class TfrmQueryHisdata final : public QDialog {
public:
    // `grids`: the orders, trades and transfers grid models; `tradeDate`
    // yyyymmdd (0 or less when unknown); `today` the calendar date;
    // `columns` the main window's settings that hide columns.
    TfrmQueryHisdata(HisdataPorts ports, std::array<grid::TGridModel*, 3> grids, int tradeDate, QDate today,
                     QueryColumnSettings columns = {}, QWidget* parent = nullptr);

    void FormShow();
    void btnQueryClick(HisTab tab);
    // Down or Page Down on a grid's last row.
    void NextPage(HisTab tab);
    // An answer of the tab ended (its last row's continuation, empty at the end).
    void Answered(HisTab tab, const QByteArray& position) { logic_.Answered(tab, position); }
    const TQueryHisdataLogic& Logic() const { return logic_; }
    // Refusals are shown in a message box unless replaced (tests).
    std::function<void(const QString& text)> ShowRefusal;

    QTabWidget* pcHis = nullptr;
    std::array<QDateEdit*, 3> dtpBegin{};
    std::array<QDateEdit*, 3> dtpEnd{};
    std::array<QPushButton*, 3> btnQuery{};
    std::array<grid::TGridView*, 3> grids{};
    ExportSettings Export;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& text);
    TQueryHisdataLogic logic_;
    std::array<grid::TGridModel*, 3> models_;
    int tradeDate_;
    QDate today_;
};

}  // namespace pravex::query::ui
