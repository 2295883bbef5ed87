#pragma once
// The one path every typed request of the trading session takes: a counted
// reference to the instance (it may be released meanwhile), the call, the
// failure logged with the operation's name.
#include <cstring>

#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "vendor/ErrorCodes.h"

namespace pravex::session {

// A request record with every byte zero, as the counter expects unused fields.
template <class Record>
Record zeroed() {
    Record r;
    std::memset(&r, 0, sizeof r);
    return r;
}

template <class Record, class Op>
int CTraderMode::send(Op op, Record& record, int requestId, const char* name) {
    return logsys::guarded("CTraderMode", name, [&]() -> int {
        IKestrinTraderApi* api = nullptr;
        {
            std::lock_guard l(apiMutex_);
            api = api_;
            if (api) api->AddRef();  // the instance may be released meanwhile
        }
        if (!api) return KestrinResult::NotConnected;
        const int rc = (api->*op)(&record, requestId, 0);
        api->Release();
        ++requests_;
        return rc;
    });
}

}  // namespace pravex::session
