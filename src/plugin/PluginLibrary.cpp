/*
 * Turns a plug-in library name into a real file inside one folder, then maps that file with dlopen
 * and looks up its six exports by name. resolveInFolder accepts only plain names of letters,
 * digits, "_" and "-", and resolves both the folder and the file to canonical paths. open returns
 * null and fills `why` on any failure, and the destructor unmaps the handle.
 */
#include "plugin/PluginLibrary.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pravex::plugin {

namespace {
constexpr char kSuffix[] = ".so";
}

std::optional<QString> resolveInFolder(const QString& folder, const QString& name) {
    // Letters, digits, "_" and "-" only: no separator, no dot, so no "..".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    if (folder.isEmpty() || !plain.match(name).hasMatch()) return std::nullopt;
    // Empty when the folder does not exist, and every later check compares against this resolved
    // path.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return std::nullopt;
    const QFileInfo file(root + QLatin1Char('/') + name + QLatin1String(kSuffix));
    const QString real = file.canonicalFilePath();  // follows links; empty when missing
    if (real.isEmpty() || !QFileInfo(real).isFile()) return std::nullopt;
    // The parent of the resolved file must equal the folder exactly, so a link into a subfolder or
    // out of the folder is refused.
    if (QFileInfo(real).absolutePath() != root) return std::nullopt;  // a link that leads out
    return real;
}

std::unique_ptr<PluginLibrary> PluginLibrary::open(const QString& absolutePath, QString* why) {
    auto fail = [&](const QString& text) {
        if (why) *why = text;
        return std::unique_ptr<PluginLibrary>();
    };
    if (!QDir::isAbsolutePath(absolutePath)) return fail(QStringLiteral("not an absolute path"));
    // RTLD_NOW resolves every symbol now, so a library with unresolved symbols fails here rather
    // than on a later call.
    void* handle = dlopen(absolutePath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        return fail(QString::fromLocal8Bit(error ? error : "dlopen failed"));
    }
    PluginExports e;
    QStringList missing;
// Expands once per export name, so `why` lists every missing one, e.g. "missing export FuncInit,
// FuncDestory".
#define X(name)                                                                       \
    e.name = reinterpret_cast<decltype(e.name)>(dlsym(handle, #name));               \
    if (!e.name) missing << QStringLiteral(#name);
    PRAVEX_PLUGIN_EXPORTS
#undef X
    if (!missing.isEmpty()) {
        dlclose(handle);
        return fail(QStringLiteral("missing export ") + missing.join(QStringLiteral(", ")));
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, absolutePath, e));
}

PluginLibrary::~PluginLibrary() {
    if (handle_) dlclose(handle_);
}

}  // namespace pravex::plugin
