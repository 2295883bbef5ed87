#pragma once
// TfrmAddAlarm "预警编辑": name, type, condition and value of one alarm; the
// value box takes digits, "-" and one "."; "确定" checks the entries in
// order and closes with OK. Modal, GUI thread.
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::alarms::ui {

class TfrmAddAlarm final : public QDialog {
public:
    // `namesInGrid`: the names the settings grid holds (a new name must differ).
    TfrmAddAlarm(const QString& title, QStringList namesInGrid, int language, QWidget* parent = nullptr);

    // Filled for "预警修改": name, type and condition are then fixed.
    void SetForModify(const QString& name, const QString& typeText, const QString& conditionText, const QString& value);
    std::function<void(const QString& text)> Warn;  // caption "操作提示"

    QLineEdit* edtName = nullptr;
    QComboBox* cbbType = nullptr;
    QComboBox* cbbCondition = nullptr;
    QLineEdit* edtValue = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QStringList names_;
};

}  // namespace pravex::alarms::ui
