#pragma once
// "预约转账" (`TfrmOrderFund`): the scheduled transfers of the account in a
// grid with "查询", "全选" and "删除", and the registration group. Modal; the
// checks are account/ScheduledTransferForm, the list and its file belong to
// the caller through the hooks. GUI thread.
#include <QDialog>
#include <functional>
#include <vector>

#include "account/ScheduledTransferForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace pravex::login {
class TPasswordEdit;
}

namespace pravex::account::ui {

class TfrmOrderFund : public QDialog {
public:
    struct Hooks {
        std::function<std::vector<TScheduledTransfer>()> records;  // not deleted ones
        std::function<bool()> connected;
        std::function<void(const TScheduledTransfer&)> add;
        std::function<void(const QString& serialNo)> remove;
        std::function<int()> tradeDate;
        // Yes/No question; tests answer it.
        std::function<bool(const QString& text, const QString& caption)> ask;
        std::function<void(const QString& text, const QString& caption)> warn;
    };
    TfrmOrderFund(Hooks hooks, const QStringList& banks, QWidget* parent = nullptr);

    void Reload();        // "查询"
    void SelectAll();     // "全选"
    void DeleteTicked();  // "删除"
    void Confirm();       // "确认"
    void Reset();         // "重置"

    QTableWidget* AdvGridPreService = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QComboBox* cbbFundPretype = nullptr;
    QComboBox* cbbFundPreBankList = nullptr;
    QLineEdit* edtAmount = nullptr;
    QLineEdit* edtAmountCN = nullptr;
    QComboBox* cbbMoneyType = nullptr;
    QTimeEdit* dtpTrigger = nullptr;
    QLineEdit* edtNote = nullptr;
    login::TPasswordEdit* edtFundPass = nullptr;
    login::TPasswordEdit* edtBankPass = nullptr;
    QPushButton* btnConfirm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Hooks hooks_;
};

}  // namespace pravex::account::ui
