/*
 * Decides which incoming order status may replace a stored one, and which statuses release frozen
 * amounts.
 */
#include "data/OrderStatusRule.h"

#include <cstring>

namespace pravex::data {

namespace {
// NUL never matches; strchr would otherwise find the terminator.
bool oneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
}  // namespace

bool statusUpdateAllowed(char stored, char incoming) {
    if (oneOf(stored, "5689")) return false;
    if (stored == '2') return oneOf(incoming, "356789D");
    if (stored == '7') return oneOf(incoming, "458D");
    return true;
}

bool statusReleasesFrozen(char status) { return oneOf(status, "5689"); }

}  // namespace pravex::data
