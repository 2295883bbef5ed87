#pragma once
// "系统锁定": the lock window. It asks for the trading password and compares
// it, encoded, with the session's; the right one closes it with OK, the third
// wrong one or the user's choice to leave closes it with Cancel (the program
// then ends).
#include <QByteArray>
#include <functional>
#include <memory>

#include "security/LockAttempts.h"
#include "security/ui/SecurityDialog.h"

class QPushButton;

namespace pravex::login {
class TPasswordEdit;
class TfrmKeyBoard;
}  // namespace pravex::login

namespace pravex::security::ui {

class TfrmLock : public SecurityDialog {
    Q_OBJECT
public:
    explicit TfrmLock(QByteArray encodedCurrent, QWidget* parent = nullptr);
    ~TfrmLock() override;

    // The leave question; tests replace it.
    std::function<bool(const QString& text, const QString& caption)> AskYesNo;

    void btnOKClick();
    void btnKeyboardClick();
    int Failures() const { return attempts_.Failures(); }

    login::TPasswordEdit* edtPassword = nullptr;
    QPushButton* btnKeyboard = nullptr;
    login::TfrmKeyBoard* frmKeyBoard = nullptr;

    // "取消", Esc and the close command ask before leaving.
    void reject() override;

private:
    void leave();
    LockAttempts attempts_;
    bool leaving_ = false;
};

}  // namespace pravex::security::ui
