#pragma once
// The transfer page "F9银期转账" (`tsBankReq`): the transfer fields on the
// left, the transfer log grid and the notice on the right, and the
// fund-password gate that covers the page until the fund password is
// checked. Thin: the rules are in account/BankTransferRules, the sending and
// the answers in the main window's wiring. GUI thread only.
#include <QWidget>

#include "account/BankTransferRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pravex::login {
class TPasswordEdit;
class TfrmKeyBoard;
}  // namespace pravex::login

namespace pravex::account::ui {

class BankTransferPage : public QWidget {
public:
    // `logGrid` is the view of "AdvGridBankReq" (the page takes it over).
    BankTransferPage(QWidget* logGrid, QWidget* parent = nullptr);

    // The type box's items; the stock-option types only when `showOptionTransfers`.
    void SetBusinessItems(bool showOptionTransfers);
    // The notice memo; empty keeps the default notice.
    void SetNotice(const QString& text);
    // `ArrangeBankPasswords` applied to the boxes.
    void Arrange(const PasswordArrangement& a);
    // The amount boxes enabled (window colour) or disabled and cleared.
    void SetAmountEnabled(bool on);
    // `ShowFundCheckPanel`: the gate covers the transfer fields, or goes.
    void ShowFundCheckPanel(bool show);
    bool FundCheckShown() const;
    // What "确定" sends; the boxes as they are.
    BankPageInput Input() const;
    // After a successful check: amounts, note, amount in words and both passwords cleared.
    void ClearAfterSend();
    // Focuses the box a failed check names.
    void Focus(BankField field);
    // Toggles the soft keyboard on a password box (shown without being modal).
    void ToggleKeyboard(login::TPasswordEdit* box, QWidget* button);

    QComboBox* cbbBankID = nullptr;          // "转帐银行："
    QComboBox* cbbBankBusiFlag = nullptr;    // "转帐类型："
    QLineEdit* edtZzBalance = nullptr;       // "转帐金额："
    QLineEdit* edtZzConfirmBalance = nullptr;// "金额确认："
    QLineEdit* edtZzBalancCN = nullptr;      // "金额大写："
    login::TPasswordEdit* edtFundPass = nullptr;  // "资金密码："
    login::TPasswordEdit* edtBankPass = nullptr;  // "银行密码："
    QPushButton* btnKBFund = nullptr;
    QPushButton* btnKBBank = nullptr;
    QComboBox* cbbMoneyType = nullptr;       // "币  种："
    QLineEdit* edtCanDrawMoney = nullptr;    // "可转资金："
    QLineEdit* edtEntrustOccasion = nullptr; // "转账备注："
    QPushButton* btnBankReq = nullptr;       // "确定"
    QPlainTextEdit* mmoZzRemark = nullptr;   // the notice
    QWidget* AdvGridBankReq = nullptr;
    // The gate.
    QWidget* pnlBankReqCheckFundPass = nullptr;
    login::TPasswordEdit* edtCheckFundPass = nullptr;
    QPushButton* btnKBCheck = nullptr;
    QPushButton* btnCheckFundPass = nullptr;  // "校验"
    login::TfrmKeyBoard* frmKeyBoard = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pnlBankMain_ = nullptr;
    QList<QWidget*> gateHides_;  // hidden while the gate shows
};

}  // namespace pravex::account::ui
