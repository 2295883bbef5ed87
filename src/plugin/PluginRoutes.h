#pragma once
// The plug-ins' request numbers and the routes that bring answers back.
//
// Request numbers count down from -1000000, apart from the numbers the
// terminal gives its own requests (>= 0), and never return to a used one in
// a session. A route names the library that asked; it lives until the last
// record of its answer, or until the request turns out not to be sent, or
// its library is unloaded, so no route outlives what it waits for.
//
// Not locked: the plug-in host holds its send lock around every call.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "plugin/PluginAbi.h"

namespace pravex::plugin {

class PluginRoutes {
public:
    // The next request number: -1000000, -1000001, ...
    std::int32_t NextRequest() { return --counter_; }
    void Add(const QString& library, std::int32_t requestId) { routes_.push_back({library, requestId}); }
    // The library waiting for `requestId`, if any.
    std::optional<QString> Find(std::int32_t requestId) const;
    void Remove(std::int32_t requestId);
    void RemoveLibrary(const QString& library);
    std::size_t Count() const { return routes_.size(); }

private:
    struct Route {
        QString library;
        std::int32_t requestId;
    };
    std::int32_t counter_ = PRAVEX_FIRST_PLUGIN_REQUEST + 1;
    std::vector<Route> routes_;
};

}  // namespace pravex::plugin
