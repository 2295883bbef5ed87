#pragma once
// Drives the login window from a ScriptedLogin: once the window is open, the
// account, the password and the picture code are typed in and login is
// clicked; when the after-login chain has finished, "pravex: logged in as
// <account>" goes to standard output for the program that started us, and
// every refusal on the answer line to standard error.
// GUI thread.
#include <QString>

#include "app/ScriptedLogin.h"

namespace pravex::login {
class TfrmLogin;
}

namespace pravex::app {

class LoginWiring;

// Types the account, the password and the shown picture code into an open
// login window and clicks login.
void SubmitLoginDialog(login::TfrmLogin& dialog, const QString& account, const QString& password);

void DriveScriptedLogin(LoginWiring& wiring, const ScriptedLogin& script);

}  // namespace pravex::app
