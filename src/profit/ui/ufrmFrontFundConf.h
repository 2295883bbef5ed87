#pragma once
// TfrmFrontFundConf "资金栏自定义": which figures the profit bar shows, their
// order and colours, the slot width and the bar height. Works on a copy of the
// bar's layout; "确定" checks the sizes and hands the new layout out. Modal, GUI thread.
#include <QDialog>
#include <functional>

#include "profit/ProfitLayout.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QLabel;

namespace pravex::profit::ui {

class TfrmFrontFundConf final : public QDialog {
public:
    explicit TfrmFrontFundConf(const BarLayout& layout, QWidget* parent = nullptr);

    // A refusal of "确定" (text, caption "操作提示"); tests replace the message box.
    std::function<void(const QString& text)> Warn;
    // Picks a colour for a colour box; tests replace the colour dialog.
    std::function<bool(QColor& colour)> PickColour;

    // The accepted layout (valid after "确定").
    const BarLayout& Result() const { return result_; }

    QListWidget* lstAll = nullptr;    // "所有信息": hidden figures
    QListWidget* lstShown = nullptr;  // "显示信息": shown figures in slot order
    QPushButton* btnAdd = nullptr;    // ">>"
    QPushButton* btnRemove = nullptr; // "<<"
    QPushButton* btnUp = nullptr;     // "上移"
    QPushButton* btnDown = nullptr;   // "下移"
    QPushButton* btnColour[3] = {};
    QLabel* lblColour[3] = {};
    QLineEdit* edtWidth = nullptr;    // "显示宽度"
    QLineEdit* edtHeight = nullptr;   // "显示高度"
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void MoveToShown();
    void MoveToAll();
    void MoveShown(int step);
    void btnOkClick();
    // The tags of "显示信息" in their order.
    std::vector<int> ShownTags() const;

private:
    void fill();
    void showColours(int tag);
    void chooseColour(int index);

    BarLayout copy_;
    BarLayout result_;
    int colourTag_ = -1;
};

}  // namespace pravex::profit::ui
