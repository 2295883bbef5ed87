/*
 * Asks for the trading password to unlock and counts the tries through LockAttempts. Accepting
 * unlocks, and leave() rejects for good. reject() is overridden so that Escape or a close asks
 * before quitting, and leaving_ lets the final reject through without asking again. An on-screen
 * keyboard can type into the password box.
 */
#include "security/ui/TfrmLock.h"

#include "logsys/AppLog.h"
#include "security/ui/WindowCommon.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/TfrmKeyBoard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pravex::security::ui {

// The title and customize hints without a close-button hint leave only a title bar, and the window
// stays on top.
TfrmLock::TfrmLock(QByteArray encodedCurrent, QWidget* parent)
    : SecurityDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      attempts_(std::move(encodedCurrent)) {
    setObjectName(QStringLiteral("frmLock"));
    setWindowTitle(tr("系统锁定"));
    AskYesNo = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    auto* v = new QVBoxLayout(this);
    auto* lblHint = new QLabel(tr("系统已锁定，请输入交易密码解锁："), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    v->addWidget(lblHint);
    edtPassword = new login::TPasswordEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    v->addWidget(edtPassword);
    btnKeyboard = new QPushButton(tr("软键盘"), this);
    btnKeyboard->setObjectName(QStringLiteral("btnKeyboard"));
    btnKeyboard->setAutoDefault(false);
    addButtonRow(v, btnKeyboard);
    frmKeyBoard = new login::TfrmKeyBoard(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmLock", "btnOKClick", [&] { btnOKClick(); }); });
    connect(btnKeyboard, &QPushButton::clicked, this,
            [this] { logsys::guarded("TfrmLock", "btnKeyboardClick", [&] { btnKeyboardClick(); }); });
    setFixedWidth(320);
    edtPassword->setFocus();
}

TfrmLock::~TfrmLock() = default;

void TfrmLock::btnOKClick() {
    if (frmKeyBoard->isVisible()) frmKeyBoard->hide();
    const LockAttempts::Outcome outcome = attempts_.Try(edtPassword->Password());
    // The box is wiped after every try, whatever the outcome, so a typed password never stays in
    // it.
    edtPassword->Wipe();
    switch (outcome) {
    case LockAttempts::Outcome::Empty:
        ShowBox(tr("请输入密码！"), tr("操作提示"), BoxIcon::Warning);
        edtPassword->setFocus();
        return;
    case LockAttempts::Outcome::Unlocked: accept(); return;
    case LockAttempts::Outcome::Wrong:
        ShowBox(tr("密码错误！"), tr("操作提示"), BoxIcon::Warning);
        edtPassword->setFocus();
        return;
    case LockAttempts::Outcome::Exit:
        // The message is shown before the window rejects; ScreenLock then calls its exit callback.
        ShowBox(tr("尝试次数超过3次,系统即将退出！"), tr("操作提示"), BoxIcon::Warning);
        leave();
        return;
    }
}

void TfrmLock::btnKeyboardClick() {
    edtPassword->setFocus();
    if (frmKeyBoard->isVisible()) {
        frmKeyBoard->hide();
        return;
    }
    frmKeyBoard->Attach(edtPassword);
    // Places the keyboard 27 pixels below the bottom edge of the password box, in screen
    // coordinates.
    const QPoint below = edtPassword->mapToGlobal(QPoint(0, edtPassword->height() + 27));
    frmKeyBoard->move(below);
    frmKeyBoard->show();
}

void TfrmLock::reject() {
    if (leaving_) {
        QDialog::reject();
        return;
    }
    // Escape and the close request land here; only Yes leaves, and any other answer keeps the lock
    // up.
    if (AskYesNo(tr("即将退出本系统，是否继续？"), tr("操作提示"))) leave();
}

void TfrmLock::leave() {
    leaving_ = true;
    QDialog::reject();
}


}  // namespace pravex::security::ui
