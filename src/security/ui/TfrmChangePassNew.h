#pragma once
// "修改密码" before login, from the login window's "改  密": changes the trade
// password of the account typed there. It connects to the chosen site with
// the old password only to send the change; once the trading link is up
// (OnTradeConnected) the change waits for the counter off the GUI thread and
// the window closes when the counter accepted it.
#include <QString>
#include <functional>

#include "security/ui/SecurityDialog.h"

class QLabel;

namespace pravex::login {
class TPasswordEdit;
}

namespace pravex::security::ui {

class PasswordBoxes;

struct ChangePassNewPorts {
    // Connects the site with the account and the old password; the trading
    // link, once up, calls OnTradeConnected.
    std::function<void(int siteIndex, const QString& account, const QString& oldPassword)> ConnectSite;
    ChangePassPorts change;  // SendChange and ShowResult
};

class TfrmChangePassNew : public SecurityDialog {
    Q_OBJECT
public:
    TfrmChangePassNew(QString account, int siteIndex, bool pinAsked, ChangePassNewPorts ports, QWidget* parent = nullptr);
    ~TfrmChangePassNew() override;

    void btnOKClick();
    // The trading link is up: the change goes out (GUI thread).
    void OnTradeConnected();
    // The site could not be reached: the text is shown and the window waits for another try.
    void OnConnectFailed(const QString& text);
    bool Waiting() const { return waiting_; }

    QLabel* lblAccount = nullptr;
    PasswordBoxes* boxes = nullptr;
    QLabel* LabelPin = nullptr;
    login::TPasswordEdit* edtPin = nullptr;

private:
    QString account_;
    int siteIndex_;
    ChangePassNewPorts ports_;
    bool waiting_ = false;  // connecting for the change
};

}  // namespace pravex::security::ui
