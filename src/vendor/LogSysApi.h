#pragma once
// The logging library: one ILogSys instance writes one log (the application log,
// the per-user order log). Created by CreateLogSys, exported with C linkage from
// the shared library pravex_logsys.
//
// Reference counting: a new instance holds one reference; Release() of the last
// reference flushes and closes the file. Every operation may be called from any
// thread at any time; each call writes whole lines that never interleave with
// lines of other threads.
//
// Texts are UTF-8. The file name given at creation may end in "YYYYMMDD.log";
// the instance then keeps one file per calendar day and moves to the next
// day's file when the date changes.
//
// Levels and modes:
//  - WriteLog levels used by the program: 1 events, 2 progress, 3 failures of
//    optional components, 5 accepted and 6 refused order operations.
//  - Mode 1 (normal): every line is written; the level is recorded only.
//  - Mode 0 (debug): lines whose level is below the level set with SetLevel are
//    dropped (level 0 writes everything); each line also names its thread.
//  - WriteException lines are always written.
// Known secrets (see AddSecret) and values of "password=", "pwd:", "密码=" and
// similar key/value pairs are masked before a line reaches the file.
#include <exception>
#include <utility>

namespace pravex {

class ILogSys {
public:
    // Reference counting.
    virtual long QueryInterface(const char* name, void** out) = 0;  // "ILogSys" only
    virtual long AddRef() = 0;
    virtual long Release() = 0;

    virtual void SetLevel(int level) = 0;
    virtual void SetMode(int mode) = 0;
    // toFile: 1 writes to the file; toConsole: 1 also echoes to stderr; reserved: 0.
    // The program passes 1, 0, 0.
    virtual void WriteLog(const char* text, int level, int toFile = 1, int toConsole = 0, int reserved = 0) = 0;
    virtual void WriteException(const std::exception& error, const char* className, const char* methodName) = 0;

    // Extensions after the slots above.
    // Registers a secret (password, key) that must never appear in any line of
    // any log of this process; every occurrence is masked. Empty texts are ignored.
    virtual void AddSecret(const char* secret) = 0;
    virtual void RemoveSecret(const char* secret) = 0;
    // Writes buffered lines to disk now.
    virtual void Flush() = 0;

protected:
    virtual ~ILogSys() = default;  // only Release() destroys
};

// Owning reference: releases on destruction.
class LogSysPtr {
public:
    LogSysPtr() = default;
    explicit LogSysPtr(ILogSys* adopted) : p_(adopted) {}  // takes over one reference
    LogSysPtr(const LogSysPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    LogSysPtr(LogSysPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    LogSysPtr& operator=(LogSysPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    ~LogSysPtr() { if (p_) p_->Release(); }
    ILogSys* get() const { return p_; }
    ILogSys* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { LogSysPtr().swap(*this); }
    void swap(LogSysPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    ILogSys* p_ = nullptr;
};

}  // namespace pravex

extern "C" {
// Creates a log writing to filePath (folders are created). reserved must be 0.
// Returns 0 and stores the new instance (one reference) in *out, or a negative
// number and null in *out when the path is empty or the file cannot be opened.
__attribute__((visibility("default"))) int CreateLogSys(const char* filePath, int reserved, pravex::ILogSys** out);
}
