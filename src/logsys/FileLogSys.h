#pragma once
// The file-backed ILogSys: one line per call, appended with one write() under
// a lock, so lines of concurrent writers never interleave and nothing waits in
// a user-space buffer (a crash loses no written line).
#include <QDate>
#include <QString>
#include <atomic>
#include <mutex>
#include <string>

#include "base/Clock.h"
#include "logsys/DailyPath.h"
#include "vendor/LogSysApi.h"

namespace pravex::logsys {

class FileLogSys final : public ILogSys {
public:
    // Opens (creating folders and file) or returns null with a reason in *error.
    // The clock must outlive the instance.
    static FileLogSys* open(const QString& path, const IClock& clock, QString* error = nullptr);

    long QueryInterface(const char* name, void** out) override;
    long AddRef() override;
    long Release() override;

    void SetLevel(int level) override { level_.store(level); }
    void SetMode(int mode) override { mode_.store(mode); }
    void WriteLog(const char* text, int level, int toFile = 1, int toConsole = 0, int reserved = 0) override;
    void WriteException(const std::exception& error, const char* className, const char* methodName) override;
    void AddSecret(const char* secret) override;
    void RemoveSecret(const char* secret) override;
    void Flush() override;

    int level() const { return level_.load(); }
    int mode() const { return mode_.load(); }
    // The file written to now.
    QString currentPath() const;

private:
    FileLogSys(const QString& path, const IClock& clock);
    ~FileLogSys() override;
    bool openDay(const QDate& day, QString* error);  // caller holds mutex_
    void writeLine(const std::string& tag, std::string body, bool toFile, bool toConsole);

    DailyPath path_;
    const IClock& clock_;
    std::atomic<long> refs_{1};
    std::atomic<int> level_{0};
    std::atomic<int> mode_{1};
    mutable std::mutex mutex_;
    int fd_ = -1;
    QDate day_;
    QString current_;
};

}  // namespace pravex::logsys
