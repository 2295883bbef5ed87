#pragma once
// Helpers shared by the record headers: packing and layout checks.
#include <cstddef>
#include <cstdint>

#include "vendor/KestrinCommon.h"

// Checks one field offset of a packed record at compile time.
#define KESTRIN_OFFSET(Type, field, offset) static_assert(offsetof(Type, field) == (offset), #Type "::" #field)
#define KESTRIN_SIZE(Type, size) static_assert(sizeof(Type) == (size), "size of " #Type)

namespace pravex {

#pragma pack(push, 1)

// Head of every trading request record (517 bytes). The terminal leaves it
// zero; the client library fills it from the instance's login parameters
// before sending, so the counter can check the request against the session.
struct CKestrinReqHead {
    char FundAccount[19];
    char Password[16];      // encoded password
    char EntrustWay;        // order channel code
    std::int32_t SessionNo;
    char ClientInfo[256];
    char Reserved[221];
};
KESTRIN_OFFSET(CKestrinReqHead, Password, 19);
KESTRIN_OFFSET(CKestrinReqHead, EntrustWay, 35);
KESTRIN_OFFSET(CKestrinReqHead, SessionNo, 36);
KESTRIN_OFFSET(CKestrinReqHead, ClientInfo, 40);
KESTRIN_SIZE(CKestrinReqHead, 517);

// Requests whose body is empty: only the head.
struct CKestrinEmptyReqField {
    CKestrinReqHead Head;
};
KESTRIN_SIZE(CKestrinEmptyReqField, 517);

#pragma pack(pop)

}  // namespace pravex
