#pragma once
// Which push id and push kind the plug-ins see for each source of a push.
// The order and trade reports reach the plug-ins after the store took them;
// the other trading pushes and the raw depth record as they arrive.
#include <cstdint>
#include <optional>

namespace pravex::plugin {

enum class PushSource {
    RawDepth,      // market-data callback, the depth record as received
    Quote,         // the converted quote after the store took it
    OrderReport,   // order push, after the store
    TradeReport,   // trade push, after the store
    Push33111,     // trading pushes passed on as they arrive
    Push33125,
    Push33124,
};

struct PushTarget {
    std::int32_t pushId;
    std::uint8_t pushKind;
    bool operator==(const PushTarget&) const = default;
};

PushTarget pushFor(PushSource source);

// The source of a push a session forwards from its callback thread, by the
// function id it carries; nothing for pushes the plug-ins get elsewhere
// (order and trade reports come after the store) or not at all.
std::optional<PushSource> callbackPushSource(std::int32_t functionId);

}  // namespace pravex::plugin
