#pragma once
// The client libraries' own log: one file per library and day in the log
// folder given to the factory ("<name>_YYYYMMDD.log"). Level 0 writes
// nothing; 1 errors; 2 also connection events; 3 and above also every frame.
// Thread-safe. Callers never pass passwords or keys.
#include <mutex>
#include <string>

namespace pravex::net {

class ApiLog {
public:
    enum Level { Error = 1, Event = 2, Detail = 3 };

    ApiLog(std::string folder, int level, std::string name);
    void write(int level, const std::string& line);
    bool enabled(int level) const { return level <= level_ && !folder_.empty(); }

private:
    std::string folder_;
    int level_;
    std::string name_;
    std::mutex mutex_;
};

}  // namespace pravex::net
