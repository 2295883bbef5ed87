#pragma once
// "修改密码" from the main menu: the trade password, the fund password or,
// where the configuration offers it, the authorization code of the logged-in
// account. The change waits for the counter off the GUI thread behind a
// modal wait; the window closes with OK once the counter accepted it.
#include <functional>

#include "security/ui/SecurityDialog.h"

class QRadioButton;

namespace pravex::security::ui {

class PasswordBoxes;

class TfrmChangePass : public SecurityDialog {
    Q_OBJECT
public:
    TfrmChangePass(QString fundAccount, bool offerAuthorizationCode, ChangePassPorts ports, QWidget* parent = nullptr);
    ~TfrmChangePass() override;

    PasswordKind Kind() const { return kind_; }
    bool Succeeded() const { return succeeded_; }
    void SelectKind(PasswordKind kind);  // rbTradeClick
    void btnOKClick();

    QRadioButton* rbTrade = nullptr;
    QRadioButton* rbFund = nullptr;
    QRadioButton* rbAuthorization = nullptr;
    PasswordBoxes* boxes = nullptr;

private:
    void refuse(const PassRefusal& r);
    bool send();

    QString account_;
    ChangePassPorts ports_;
    PasswordKind kind_ = PasswordKind::Trade;
    bool succeeded_ = false;
};

}  // namespace pravex::security::ui
