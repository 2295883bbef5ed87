#pragma once
// "修改": edits direction, offset, price and volume of one parked order.
// Contract and trading code are shown read-only; the hedge box only shows
// the order's hedge flag. "确定" checks price and volume first.
#include <QDialog>

#include "orders/parked/ParkedOrder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::orders::parked::ui {

class TfrmPreMody : public QDialog {
    Q_OBJECT
public:
    // `exchange` chooses the offsets ("平今仓" on F3/F5); `closeTodayThenClose`
    // adds "平今+平仓" where the order panel offers it.
    TfrmPreMody(const ParkedOrder& order, const QString& exchange, bool closeTodayThenClose, QWidget* parent = nullptr);

    // What the dialog holds (valid after "确定").
    ParkedEdit Edit() const;
    // "确定": false (with the message box) when the price or the volume is not valid.
    bool btnOKClick();

    // Shows the input message; replaced by tests.
    std::function<void(const QString& text)> Warn;

    QLineEdit* edtContractCode = nullptr;
    QLineEdit* edtFutuAccount = nullptr;
    QComboBox* cbbEntrustBS = nullptr;
    QComboBox* cbbEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QCheckBox* chkHedge = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void colourDirection();
};

}  // namespace pravex::orders::parked::ui
