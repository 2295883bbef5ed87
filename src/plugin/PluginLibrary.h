#pragma once
// One plug-in library mapped into the process, with its six exports.
//
// The file is found only inside the program's plug-in folder: a name that
// would leave it (a path, "..", a link pointing out) is refused before the
// file is touched, so a name from a setting or from the network cannot load
// code from elsewhere. A library that lacks any export is unmapped at once
// and never called.
//
// Any thread; an instance is owned by the plug-in host.
#include <QString>
#include <memory>
#include <optional>

#include "plugin/PluginAbi.h"

namespace pravex::plugin {

// The absolute path of library `name` (a plain name such as "c_condition")
// in `folder`, or nothing when the name is not a plain library name, the file
// does not exist or its real path lies outside the folder.
std::optional<QString> resolveInFolder(const QString& folder, const QString& name);

struct PluginExports {
    PravexFuncGetVersion FuncGetVersion = nullptr;
    PravexFuncInit FuncInit = nullptr;
    PravexFuncDestory FuncDestory = nullptr;
    PravexFuncLoadForm FuncLoadForm = nullptr;
    PravexFuncDllProcess FuncDllProcess = nullptr;
    PravexFuncExeProcess FuncExeProcess = nullptr;
};

class PluginLibrary {
public:
    // Maps `absolutePath` and looks up every export. Null when the file cannot
    // be mapped or an export is missing; `why` then says which.
    static std::unique_ptr<PluginLibrary> open(const QString& absolutePath, QString* why);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const PluginExports& exports() const { return exports_; }
    const QString& path() const { return path_; }

private:
    PluginLibrary(void* handle, QString path, PluginExports exports)
        : handle_(handle), path_(std::move(path)), exports_(exports) {}
    void* handle_;
    QString path_;
    PluginExports exports_;
};

}  // namespace pravex::plugin
