#pragma once
// The trade page "期权执行": the exchange box and the buttons above the
// expiring positions (AdvGridOption) and the application flow
// (AdvGridOption_ExcuFlows). Thin: its owner answers the buttons. GUI thread.
// The exercise profit column widens to every value it shows; the owner hears
// when either grid takes or loses the focus.
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::grid {
class TGridModel;
class TGridView;
}  // namespace pravex::grid

namespace pravex::options::ui {

class TExercisePage final : public QWidget {
public:
    TExercisePage(grid::TGridModel& holds, grid::TGridModel& flows, QWidget* parent = nullptr);

    QComboBox* cbbCbbExchType = nullptr;  // "全部", "郑州" … "广州"
    QPushButton* btnOptionExectAsk = nullptr;  // "申请递交"
    QPushButton* btnOptionDrop = nullptr;      // "取消申请"
    QPushButton* btnQueryHoldByHand = nullptr; // "查询"
    QLineEdit* edtunderlying_price = nullptr;
    QPushButton* btnQueryOption = nullptr;     // "查询" of the trial bar
    grid::TGridView* AdvGridOption = nullptr;
    grid::TGridView* AdvGridOption_ExcuFlows = nullptr;

    // The exchange code of the box; empty for "全部".
    QString ExchangeCode() const;

    std::function<void()> OnQuery;   // "查询", a change of the exchange box
    std::function<void()> OnApply;   // "申请递交", a double click on a position
    std::function<void()> OnCancel;  // "取消申请", a double click on the flow
    // True when one of the two grids took the focus, false when it went
    // elsewhere (moving between the two grids tells false, then true).
    std::function<void(bool)> OnGridFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pravex::options::ui
