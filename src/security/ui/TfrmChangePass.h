#pragma once
// "修改密码" from the main menu: the trade password, the fund password or,
// where the configuration offers it, the authorization code of the logged-in
// account. The change waits for the counter off the GUI thread behind a
// modal wait; the window closes with OK once the counter accepted it. The
// authorization code goes out without waiting: the window stays open until
// the session hands over the counter's answer (AnswerArrived).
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
    // The counter's answer to a change sent without waiting: accepted marks
    // the window done and closes it with OK; refused leaves it open (the
    // session shows why). GUI thread.
    void AnswerArrived(bool accepted);

    QRadioButton* rbTrade = nullptr;
    QRadioButton* rbFund = nullptr;
    QRadioButton* rbAuthorization = nullptr;
    PasswordBoxes* boxes = nullptr;

private:
    void refuse(const PassRefusal& r);
    bool send();
    void finish();

    QString account_;
    ChangePassPorts ports_;
    PasswordKind kind_ = PasswordKind::Trade;
    bool succeeded_ = false;
};

}  // namespace pravex::security::ui
