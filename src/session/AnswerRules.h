#pragma once
// What the trading session does with the answers that follow the common
// pattern: whether the handler runs only for the session's own request
// numbers, the refused and success texts and the line they go to, and
// whether the records go to the refresh queue. Slots with their own handling
// (login, paging, orders, clocks ...) have a rule too when they share parts
// of the pattern; `custom` marks them.
#include <optional>

#include "session/SessionPorts.h"

namespace pravex::session {

enum class SlotBehaviour { None, ForwardOnly, Handled };

struct AnswerRule {
    int slot;
    bool own;              // only for request numbers from -999998 up
    bool queue;            // records go to the refresh queue (kind from the function table)
    Line failLine;
    const char* failText;  // nullptr: nothing shown when refused
    Line okLine;
    const char* okText;    // shown once, on the last piece; nullptr: nothing
    bool bothLines;        // texts go to the order hint and the answer line
    bool custom;           // the slot has further handling of its own
};

// Every slot 0..186: no behaviour, forward only, or handled.
SlotBehaviour slotBehaviour(int slot);
// The rule of a handled slot (nullptr for custom slots without shared parts).
const AnswerRule* answerRule(int slot);

// Request numbers of -999999 and below belong to the plug-ins.
inline bool isPluginRequest(int requestId) { return requestId <= -999999; }

// Counter errors of a refused login that no automatic retry can cure.
bool isCredentialError(int errorId);

}  // namespace pravex::session
