#pragma once
// Unattended login for automated runs of the real executable (package and
// relocation checks): when PRAVEX_TEST_LOGIN_FILE names a file, the login
// window is filled from it and submitted without a user.
//
// The file holds `account=<fund account>` and `password=<password>` lines.
// The password never travels on the command line or in the environment, and
// a file that the group or others may read, or that another user owns, is
// refused: it would expose the password.
//
// GUI thread at start-up; reads one file.
#include <QString>
#include <optional>

namespace pravex::app {

struct ScriptedLogin {
    static constexpr const char* kEnvironmentVariable = "PRAVEX_TEST_LOGIN_FILE";

    QString account;
    QString password;

    // Nothing when the variable is unset; nothing with `why` set when the file
    // is unsafe, unreadable or incomplete.
    static std::optional<ScriptedLogin> fromEnvironment(QString* why);
    static std::optional<ScriptedLogin> fromFile(const QString& path, QString* why);
};

}  // namespace pravex::app
