/*
 * Implements ILogSys in memory. WriteLog stores "level text" and WriteException stores "E
 * class.method: what", both under the mutex. SetLevel and SetMode are recorded, and Flush is
 * counted.
 */
#pragma once
// A log that records what it is told, for tests of the log's users.
#include <mutex>
#include <string>
#include <vector>

#include "vendor/LogSysApi.h"

namespace pravex::test {

class FakeLog final : public ILogSys {
public:
    long QueryInterface(const char*, void** out) override { if (out) *out = nullptr; return -1; }
    long AddRef() override { return ++refs; }
    // Release never deletes; tests read refs to check that every AddRef was matched.
    long Release() override { return --refs; }  // owned by the test
    void SetLevel(int l) override { level = l; }
    void SetMode(int m) override { mode = m; }
    void WriteLog(const char* text, int lvl, int, int, int) override {
        std::lock_guard lock(mutex);
        lines.push_back(std::to_string(lvl) + " " + text);
    }
    void WriteException(const std::exception& e, const char* cls, const char* method) override {
        std::lock_guard lock(mutex);
        lines.push_back(std::string("E ") + cls + "." + method + ": " + e.what());
    }
    // Secrets are ignored here, so the redaction tests call logsys::redact directly.
    void AddSecret(const char*) override {}
    void RemoveSecret(const char*) override {}
    void Flush() override { ++flushes; }

    long refs = 1;
    int level = -1;
    int mode = -1;
    int flushes = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace pravex::test
