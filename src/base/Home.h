#pragma once
// The program's home folder: every file the program writes lives below it.
//
// Resolution order: `--home DIR` on the command line, the PRAVEX_HOME
// environment variable, the executable's folder when writable and not an
// installed program's (see ProgramLayout), otherwise the per-user data folder
// (~/.local/share/pravex).
#include <QString>
#include <QStringList>
#include <optional>

namespace pravex {

class Home {
public:
    // Resolves the home from the command line (argv without the program name is fine too).
    static QString resolve(const QStringList& arguments, const QString& executableDir);

    // The process-wide home; set once at start-up (tests set a temporary one).
    static void set(const QString& dir);
    static QString dir();  // absolute, without trailing slash
    static QString path(const QString& relative);  // dir() + "/" + relative

    // A fund account may name a folder only if it has 1..16 letters, digits, '_' or '-'.
    static bool isValidAccount(const QString& account);
    // home/<account>, created if missing; empty when the account is refused.
    static std::optional<QString> userDir(const QString& account);
};

}  // namespace pravex
