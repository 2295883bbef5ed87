#pragma once
// A stand-alone pravex-counter started as its own process for one test: the
// sample configuration in a temporary home, every port free (the ports are
// read from the line the counter prints), an in-memory database unless a
// file is named, and no admin port. Stopped (SIGTERM, then killed) when the
// object goes.
//
// Started with fork() and exec, not QProcess: QProcess starts the child in
// this process's memory (vfork), and a child that runs ThreadSanitizer's
// interceptors there leaves this thread's state marked as ignoring locks,
// so every later lock of the test went unseen and was reported as a race.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pravex::test {

class CounterProcess {
public:
    CounterProcess() = default;
    ~CounterProcess();
    CounterProcess(const CounterProcess&) = delete;
    CounterProcess& operator=(const CounterProcess&) = delete;

    // `executable`: the pravex-counter binary; `home`: an empty folder.
    // `fileLimit` > 0 lowers the process's open-file limit to that number.
    bool start(const QString& executable, const QString& home, int fileLimit = 0, QString* error = nullptr);
    void stop();
    // Before start: the database file (absolute path) instead of memory.
    void setDatabase(const QString& path) { database_ = path; }
    // Ends the process at once (SIGKILL), as a crash would.
    void kill();

    std::uint16_t tradePort() const { return tradePort_; }
    std::uint16_t mdPort() const { return mdPort_; }
    std::uint16_t loginPort() const { return loginPort_; }
    std::uint16_t namePort() const { return namePort_; }

    // Everything the counter wrote to stderr so far.
    QByteArray errorOutput();
    // Waits (at most `ms`) until stderr holds `text`.
    bool waitForErrorOutput(const QByteArray& text, int ms);

private:
    // Reads what the pipe holds now, waiting at most `ms` for the first byte;
    // false at its end or on an error.
    static bool readSome(int fd, QByteArray* into, int ms);
    // Waits at most `ms` for the process to end and reaps it.
    bool waitForExit(int ms);
    void closePipes();

    pid_t pid_ = -1;
    int stdout_ = -1;
    int stderrPipe_ = -1;
    QByteArray stderr_;
    QString database_ = QStringLiteral(":memory:");
    std::uint16_t tradePort_ = 0, mdPort_ = 0, loginPort_ = 0, namePort_ = 0;
};

}  // namespace pravex::test
