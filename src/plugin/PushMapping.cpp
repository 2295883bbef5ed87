/*
 * Maps each push source to a function id and push kind, and maps a callback's function id back to
 * its source.
 */
#include "plugin/PushMapping.h"

namespace pravex::plugin {

PushTarget pushFor(PushSource source) {
    switch (source) {
    case PushSource::RawDepth: return {33100, 0};
    case PushSource::Quote: return {33102, 0};
    // Order and trade reports share 33101 and differ only by kind, 48 against 66.
    // callbackPushSource gives no source for 33101 or 33102.
    case PushSource::OrderReport: return {33101, 48};
    case PushSource::TradeReport: return {33101, 66};
    case PushSource::Push33111: return {33111, 49};
    case PushSource::Push33125: return {33125, 7};
    case PushSource::Push33124: return {33124, 8};
    }
    return {0, 0};
}

std::optional<PushSource> callbackPushSource(std::int32_t functionId) {
    switch (functionId) {
    case 33100: return PushSource::RawDepth;
    case 33111: return PushSource::Push33111;
    case 33125: return PushSource::Push33125;
    case 33124: return PushSource::Push33124;
    default: return std::nullopt;
    }
}

}  // namespace pravex::plugin
