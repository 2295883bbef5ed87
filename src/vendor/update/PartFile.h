#pragma once
// The file a download is written to before it takes its final name.
//
// The part file is created afresh, exclusively and without following links,
// relative to the target folder held open for the whole download, so a link
// planted under the part name or a folder swapped in mid-download cannot send
// the bytes anywhere else. A stale part file (or a link under its name) is
// unlinked first; unlinking removes the link, never its target. commit()
// renames the part file over the final name in the same folder; rename
// replaces a link there rather than writing through it.
//
// Network thread of the update library only; not shared.
#include <cstddef>
#include <string>

namespace pravex::update {

class PartFile {
public:
    PartFile() = default;
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Opens <folder>/<name>.part for a download of <name>. name must be a
    // plain file name (no folder part); false with `error` set otherwise.
    bool open(const std::string& folder, const std::string& name, std::string& error);
    bool write(const char* data, std::size_t size);
    // Flushes and closes the part file, which stays under its part name (at
    // partPath()) to be checked before commit().
    bool finish(std::string& error);
    std::string partPath() const { return folder_ + "/" + partName_; }
    // Finishes when needed and renames the part file to its final name.
    bool commit(std::string& error);
    // Closes and removes the part file; harmless when nothing is open.
    void discard();
    bool isOpen() const { return fd_ >= 0; }
    bool hasPart() const { return dirFd_ >= 0; }

private:
    void closeAll();

    int dirFd_ = -1;
    int fd_ = -1;
    std::string folder_;
    std::string name_;
    std::string partName_;
};

}  // namespace pravex::update
