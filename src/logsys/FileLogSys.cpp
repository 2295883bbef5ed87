/*
 * Implements ILogSys as a reference-counted log file opened for appending. open() creates the
 * object and opens its first file. Each write redacts the text and flattens it to one line, then
 * takes the mutex, moves a daily log to the clock's current day when the day changed, and writes
 * one timestamped line to the file, to stderr or to both. The mutex guards the descriptor, the
 * current day and the current path.
 */
#include "logsys/FileLogSys.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "logsys/Redactor.h"

namespace pravex::logsys {
namespace {

constexpr int kDebugMode = 0;

// Returns the readable type name, or the mangled one when demangling fails; the buffer returned by
// __cxa_demangle must be freed here.
std::string typeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return name;
}

// One record is one line: embedded line breaks become a visible "\n".
void flattenLines(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r') {
            // A "\r\n" pair becomes a single "\n" marker, not two.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += "\\n";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    s.swap(out);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    // write may write fewer bytes than asked or be interrupted; the loop retries until all bytes
    // are written or a real error occurs.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

FileLogSys* FileLogSys::open(const QString& path, const IClock& clock, QString* error) {
    if (path.trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("empty log path");
        return nullptr;
    }
    auto* log = new FileLogSys(path, clock);
    bool opened = false;
    {
        std::lock_guard lock(log->mutex_);
        // The file asked for first; a daily log moves to the current day's
        // file with its first line.
        opened = log->openDay(log->path_.initialDay(), error);
    }
    if (!opened) {
        // The object is deleted directly rather than through Release, since it was never handed
        // out.
        delete log;
        return nullptr;
    }
    return log;
}

FileLogSys::FileLogSys(const QString& path, const IClock& clock) : path_(path), clock_(clock) {}

FileLogSys::~FileLogSys() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileLogSys::openDay(const QDate& day, QString* error) {
    const QString file = path_.forDay(day);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create folder ") + folder;
        return false;
    }
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);  // owner only: logs name accounts
    if (fd < 0) {
        if (error) *error = QStringLiteral("cannot open ") + file + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The old descriptor is closed only after the new file opened, so a failed reopen keeps
    // writing to the old file.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    day_ = day;
    current_ = file;
    return true;
}

QString FileLogSys::currentPath() const {
    std::lock_guard lock(mutex_);
    return current_;
}

long FileLogSys::QueryInterface(const char* name, void** out) {
    if (!out) return -1;
    // Only the name "ILogSys" is answered; success adds a reference that the caller must release.
    if (name && std::strcmp(name, "ILogSys") == 0) {
        AddRef();
        *out = static_cast<ILogSys*>(this);
        return 0;
    }
    *out = nullptr;
    return -1;
}

long FileLogSys::AddRef() { return refs_.fetch_add(1) + 1; }

long FileLogSys::Release() {
    const long left = refs_.fetch_sub(1) - 1;
    // The object deletes itself when the last reference goes.
    if (left == 0) delete this;
    return left;
}

void FileLogSys::writeLine(const std::string& tag, std::string body, bool toFile, bool toConsole) {
    // Redaction and flattening run before the lock is taken, so concurrent writers wait for each
    // other only for the file work.
    redact(body);
    flattenLines(body);
    const bool debug = mode_.load() == kDebugMode;
    std::lock_guard lock(mutex_);
    const QDateTime now = clock_.now();
    if (path_.isDaily() && now.date() != day_) openDay(now.date(), nullptr);  // on failure keep the old file
    // The timestamp has milliseconds and is followed by the tag in brackets: the level number for
    // WriteLog, "E" for exceptions.
    std::string line = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
    line += " [";
    line += tag;
    line += "] ";
    // In debug mode each line also carries the id of the writing thread.
    if (debug) {
        std::ostringstream id;
        id << std::this_thread::get_id();
        line += "[T" + id.str() + "] ";
    }
    line += body;
    line += '\n';
    if (toFile && fd_ >= 0) writeAll(fd_, line.data(), line.size());
    if (toConsole) std::fwrite(line.data(), 1, line.size(), stderr);
}

void FileLogSys::WriteLog(const char* text, int level, int toFile, int toConsole, int) {
    // Level filtering applies only in debug mode, where lines below level_ are dropped; in any
    // other mode every level is written.
    if (mode_.load() == kDebugMode && level < level_.load()) return;
    writeLine(std::to_string(level), text ? std::string(text) : std::string("(null)"), toFile != 0, toConsole != 0);
}

void FileLogSys::WriteException(const std::exception& error, const char* className, const char* methodName) {
    std::string body = className ? className : "?";
    body += '.';
    body += methodName ? methodName : "?";
    body += ": ";
    body += typeName(error);
    body += ": ";
    body += error.what();
    // Exceptions go to the file and never to the console.
    writeLine("E", std::move(body), true, false);
}

void FileLogSys::AddSecret(const char* secret) {
    if (secret) addSecret(secret);
}

void FileLogSys::RemoveSecret(const char* secret) {
    if (secret) removeSecret(secret);
}

void FileLogSys::Flush() {
    std::lock_guard lock(mutex_);
    // fdatasync pushes the written data to the disk; without an open file nothing happens.
    if (fd_ >= 0) ::fdatasync(fd_);
}

}  // namespace pravex::logsys
