/*
 * Helpers shared by the password and lock windows: they encode a typed password into the session's
 * form, show modal message boxes by icon kind, report a refused change and focus the box at fault,
 * and run blocking work off the GUI thread behind a modal wait window.
 */
#include "security/ui/WindowCommon.h"

#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "security/OffThreadCall.h"
#include "security/ui/PasswordBoxes.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/TfrmWaitting.h"
#include "vendor/PasswordEncoding.h"

#include <QLabel>
#include <QMessageBox>
#include <openssl/crypto.h>

namespace pravex::security::ui {

QString tr(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

QByteArray EncodedOf(const QString& password) {
    // Surrounding spaces are trimmed before the GBK conversion, so " abc " and "abc" encode alike.
    QByteArray clear = toGbk(password.trimmed());
    const EncodedPassword e = encodePassword(clear);
    // The clear GBK bytes are wiped once encoded, so the typed password does not stay in this
    // buffer.
    OPENSSL_cleanse(clear.data(), std::size_t(clear.size()));
    return QByteArray(e.data(), qsizetype(e.size()));
}

void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information: QMessageBox::information(parent, caption, text); break;
    case BoxIcon::Warning: QMessageBox::warning(parent, caption, text); break;
    case BoxIcon::Error: QMessageBox::critical(parent, caption, text); break;
    case BoxIcon::Question: QMessageBox::question(parent, caption, text); break;
    }
}

void ShowRefusal(const std::function<void(const QString&, const QString&, BoxIcon)>& box, const PassRefusal& r,
                 PasswordBoxes& boxes, QWidget* pin) {
    box(tr(r.message), tr("操作提示"), BoxIcon::Warning);
    // Any other box value falls back to pin; a null pin leaves focus where it is.
    QWidget* focus = r.focus == PassBox::Old       ? static_cast<QWidget*>(boxes.edtOldPass)
                     : r.focus == PassBox::New     ? static_cast<QWidget*>(boxes.edtNewPass)
                     : r.focus == PassBox::Confirm ? static_cast<QWidget*>(boxes.edtConfirmPass)
                                                   : pin;
    if (focus) focus->setFocus();
}

int RunBehindWait(QWidget* parent, const std::function<int()>& work) {
    // The wait window is a local, so it goes away when the work's result comes back.
    login::TfrmWaitting wait(parent);
    wait.lblText->setText(tr("正在修改密码，请稍候..."));
    wait.setWindowModality(Qt::ApplicationModal);
    wait.show();
    return RunOffGuiThread(work);
}

}  // namespace pravex::security::ui
