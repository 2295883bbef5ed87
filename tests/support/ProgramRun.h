#pragma once
// Runs one of the program's executables as a separate process, the way a
// user or a service manager starts it, and watches what it prints.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pravex::test {

class TempHome;

// The caller's environment for a run on the offscreen platform, with the
// user's home folder `home` and none of the variables that choose the
// program's home or its data folders.
QProcessEnvironment programEnvironment(const QString& home);

// An owner-only file for PRAVEX_TEST_LOGIN_FILE; returns its path.
QString writeLoginFile(const TempHome& dir, const QString& account, const QString& password);

class ProgramRun {
public:
    ProgramRun(const QString& executable, const QStringList& arguments, const QProcessEnvironment& environment);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits until standard output contains `text`; false when the program
    // ends first or the time runs out.
    bool waitForOutput(const QString& text, int timeoutMs);
    // Asks the program to stop (SIGTERM) and returns its exit code, or -1
    // when it crashed or did not stop in time.
    int terminate(int timeoutMs = 20000);
    // Waits for the program to end by itself; its exit code or -1.
    int finish(int timeoutMs = 20000);

    QString output();  // standard output so far
    QString errors();  // standard error so far

private:
    void collect();
    QProcess process_;
    QByteArray out_, err_;
};

}  // namespace pravex::test
