/*
 * Fills the session fields of trader requests that arrive as raw bytes. RequestStartsWithHead
 * expands the vendor's request list into one switch case per function id, each telling whether
 * that record type has a Head member at offset 0. CompleteRequestHead works on a copy and
 * overwrites only a whole head whose fund account is empty. SendWithHead takes the login
 * parameters from the API instance, sends the completed copy and zeroes it afterwards.
 */
#include "session/RequestHead.h"

#include <cstddef>
#include <cstring>

#include "session/SecureZero.h"
#include "vendor/TraderSlots.h"

namespace pravex::session {

namespace {

template <class Record>
constexpr bool headFirst() {
    // A type without a Head member, or with it anywhere but the start, answers false, so its bytes
    // are never overwritten.
    if constexpr (requires(Record r) { r.Head; }) return offsetof(Record, Head) == 0;
    return false;
}

}  // namespace

bool RequestStartsWithHead(int functionId) {
    switch (functionId) {
#define PRAVEX_HEAD_CASE(Name, Record, id, slot) \
    case id:                                     \
        return headFirst<Record>();
        KESTRIN_TRADER_REQUESTS(PRAVEX_HEAD_CASE)
#undef PRAVEX_HEAD_CASE
    default:
        return false;
    }
}

QByteArray CompleteRequestHead(int functionId, const void* data, int length, const CKestrinLoginParams& params) {
    if (!data || length <= 0) return {};
    QByteArray out(static_cast<const char*>(data), length);
    // A record shorter than a whole head is sent as given, since writing the head would run past
    // the copy.
    if (std::size_t(length) < sizeof(CKestrinReqHead) || !RequestStartsWithHead(functionId)) return out;
    auto* head = reinterpret_cast<CKestrinReqHead*>(out.data());
    if (head->FundAccount[0] != 0) return out;  // the sender chose the account
    std::memcpy(head->FundAccount, params.FundAccount, sizeof head->FundAccount);
    std::memcpy(head->Password, params.Password, sizeof head->Password);
    head->EntrustWay = params.EntrustWay;
    head->SessionNo = params.SessionNo;
    std::memcpy(head->ClientInfo, params.ClientInfo, sizeof head->ClientInfo);
    return out;
}

int SendWithHead(IKestrinTraderApi& api, int functionId, const void* data, int length, int requestId) {
    const CKestrinLoginParams* params = api.GetLoginParams();
    // Without login parameters the bytes go out unchanged instead of the request being refused.
    if (!params || !data || length <= 0) return api.SendFuncRequest(functionId, data, requestId, length);
    QByteArray record = CompleteRequestHead(functionId, data, length, *params);
    const int rc = api.SendFuncRequest(functionId, record.constData(), requestId, int(record.size()));
    secureZero(record.data(), std::size_t(record.size()));  // it may hold the encoded password
    return rc;
}

}  // namespace pravex::session
