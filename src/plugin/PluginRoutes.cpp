/*
 * Lookups and removals scan the whole list. Find returns the first match, while Remove and
 * RemoveLibrary erase every matching route.
 */
#include "plugin/PluginRoutes.h"

#include <algorithm>

namespace pravex::plugin {

std::optional<QString> PluginRoutes::Find(std::int32_t requestId) const {
    for (const Route& r : routes_)
        if (r.requestId == requestId) return r.library;
    return std::nullopt;
}

void PluginRoutes::Remove(std::int32_t requestId) {
    std::erase_if(routes_, [&](const Route& r) { return r.requestId == requestId; });
}

void PluginRoutes::RemoveLibrary(const QString& library) {
    std::erase_if(routes_, [&](const Route& r) { return r.library == library; });
}

}  // namespace pravex::plugin
