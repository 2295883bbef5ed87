/*
 * Scripts the login window for an unattended run. DriveScriptedLogin sets three hooks on the login
 * wiring: one submits the dialog shortly after it opens, one prints refusals to standard error,
 * and one prints the logged-in account to standard output. SubmitLoginDialog does the typing and
 * the click.
 */
#include "app/ui/ScriptedLoginDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "app/ui/LoginWiring.h"
#include "logsys/AppLog.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/ufrmLogin.h"

namespace pravex::app {

void SubmitLoginDialog(login::TfrmLogin& dialog, const QString& account, const QString& password) {
    dialog.edtFundAccount->setText(account);
    dialog.edtClientKey->setText(password);
    // The picture code is read from the dialog's own logic rather than typed by a person, so the
    // script needs no one to read the picture.
    dialog.edtPicPass->setText(dialog.Logic().CurrentCode());
    dialog.btnLogin->click();
}

void DriveScriptedLogin(LoginWiring& wiring, const ScriptedLogin& script) {
    // The script is captured by value, so the hook still has the account and password after the
    // caller's ScriptedLogin is gone.
    wiring.OnLoginDialog = [script](login::TfrmLogin& dialog) {
        // After the dialog's own event loop has started.
        QTimer::singleShot(50, &dialog, [script, &dialog] {
            logsys::guarded("ScriptedLogin", "SubmitLoginDialog",
                            [&] { SubmitLoginDialog(dialog, script.account, script.password); });
        });
    };
    // Refusals go to standard error, so that a failed run says why.
    wiring.OnAnswerLine = [](const QString& text, bool success) {
        // Successful answer lines print nothing; only refusals reach standard error.
        if (success) return;
        std::fprintf(stderr, "pravex: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
    };
    wiring.OnReady = [account = script.account] {
        std::printf("pravex: logged in as %s\n", account.toUtf8().constData());
        std::fflush(stdout);
    };
}

}  // namespace pravex::app
