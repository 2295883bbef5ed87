/*
 * Writes a download into <name>.part inside a target folder kept open as a descriptor, so every
 * create, remove and rename is made relative to that same folder. open must come first; write
 * appends, finish flushes and closes the part, and commit renames it over the final name. discard
 * removes the part file, and the destructor discards whatever was not committed.
 */
#include "vendor/update/PartFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/ServiceWire.h"

namespace pravex::update {

namespace {
// Must be called right after the failing call, before anything else can change errno.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

PartFile::~PartFile() { discard(); }

bool PartFile::open(const std::string& folder, const std::string& name, std::string& error) {
    // A part file left by an earlier open on this object is removed before a new one starts.
    discard();
    if (!net::isPlainFileName(name)) {
        error = "invalid file name: " + name;
        return false;
    }
    dirFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) {
        error = errnoText("cannot open folder " + folder);
        return false;
    }
    folder_ = folder;
    name_ = name;
    partName_ = name + ".part";
    // ENOENT is the usual case of no leftover; any other failure closes the folder and fails.
    if (::unlinkat(dirFd_, partName_.c_str(), 0) != 0 && errno != ENOENT) {
        error = errnoText("cannot remove stale " + partName_);
        closeAll();
        return false;
    }
    // O_EXCL makes the create fail if anything has reappeared under the part name since the
    // unlink.
    fd_ = ::openat(dirFd_, partName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = errnoText("cannot create " + partName_);
        closeAll();
        return false;
    }
    return true;
}

// Retries after EINTR and continues after short writes until all size bytes are written; a
// zero-byte write counts as failure, so the loop cannot spin. With no open file the descriptor is
// -1, and the write fails.
bool PartFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool PartFile::finish(std::string& error) {
    if (fd_ < 0) {
        error = "no file open";
        return false;
    }
    // Both calls are attempted even when fsync fails, and fd_ is cleared either way, so the
    // descriptor is never closed twice.
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        error = errnoText("cannot write " + partName_);
        return false;
    }
    return true;
}

bool PartFile::commit(std::string& error) {
    if (dirFd_ < 0) {
        error = "no file open";
        return false;
    }
    // A failed finish removes the part file, so commit never renames a file that was not flushed.
    if (fd_ >= 0 && !finish(error)) {
        discard();
        return false;
    }
    if (::renameat(dirFd_, partName_.c_str(), dirFd_, name_.c_str()) != 0) {
        error = errnoText("cannot replace " + name_);
        discard();
        return false;
    }
    // closeAll rather than discard, since after the rename the part name is gone and there is
    // nothing left to remove.
    closeAll();
    return true;
}

void PartFile::discard() {
    // The unlink result is ignored; once closeAll sets dirFd_ to -1, a second discard does
    // nothing.
    if (dirFd_ >= 0) ::unlinkat(dirFd_, partName_.c_str(), 0);
    closeAll();
}

void PartFile::closeAll() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (dirFd_ >= 0) ::close(dirFd_);
    dirFd_ = -1;
}

}  // namespace pravex::update
