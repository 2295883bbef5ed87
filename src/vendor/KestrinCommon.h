#pragma once
// Types shared by the trader, market-data and update client libraries: the
// answer information, the proxy and security-level records handed to Init, the
// login parameters of a trader instance, and the reference-counting base.
//
// Every record is packed and fixed-size; text fields are fixed-width GBK
// arrays, zero-terminated when shorter than the field (see base/Gbk.h
// setField/getField for access).
#include <cstddef>
#include <cstdint>

#define KESTRIN_EXPORT __attribute__((visibility("default")))

namespace pravex {

#pragma pack(push, 1)

// Answer information carried with every counter answer (260 bytes).
struct TRspInfo {
    std::int32_t ErrorID;   // 0 = success
    char ErrorMsg[256];     // counter's text, GBK
};
static_assert(offsetof(TRspInfo, ErrorID) == 0);
static_assert(offsetof(TRspInfo, ErrorMsg) == 4);
static_assert(sizeof(TRspInfo) == 260);

#pragma pack(pop)

// Proxy the client libraries connect through. Not a wire record; a plain
// value handed to Init (the instance copies it).
struct TProxyInfo {
    enum Kind : std::int32_t { Socks4 = 0, Socks5 = 1, Http = 2 };

    bool UseProxy = false;
    std::int32_t ProxyType = Socks4;
    char Host[256] = {};     // host name or dotted address
    std::int32_t Port = 0;
    bool UserCheck = false;  // send UserName/Password (SOCKS5, HTTP basic)
    char UserName[64] = {};
    char Password[64] = {};  // never logged
};

// Security level of one connection (trading, market data, condition channel).
// A plain value handed to Init; the instance copies it.
struct CSafeLevelInfo {
    char Account[17] = {};         // 16 characters + terminator
    char Password[17] = {};        // trading password (encoded form), never logged
    char SafeMode[64] = {};        // first security string: "" plain TCP, "ssl" TLS
    char SafeString2[256] = {};    // second security string (site dependent; e.g. CA file)
    char SafeString3[256] = {};
    char SafeString4[256] = {};
    char CertKind[64] = {};        // fifth string: certificate kind, e.g. "gergmssl", "xasjgmssl"
    char CertStore[256] = {};      // certificate store (path of the client certificate/CA)
    char CertPin[64] = {};         // certificate PIN, never logged
    std::uint8_t Enabled = 0;      // the "enabled" flag
    char SiteOption = 0;           // one-character site option
};

#pragma pack(push, 1)

// Login parameters of a trader-API instance (GetLoginParams). The caller
// fills them before ReqFuncClientLogin; the logout record copies its first
// field and the client-information text from here.
struct CKestrinLoginParams {
    std::int32_t Reserved;     // 0
    char ClientInfo[256];      // client-information text, two parts separated by ";"
    char EntrustWay;           // order channel code, "7" by default
    char Pad1[3];
    std::int32_t SessionNo;    // session number of the login answer
    char FundAccount[19];      // account (first place)
    char LoginAccount[19];     // account (second place)
    char Password[16];         // encoded password (PasswordEncoding.h), 16 bytes, no terminator needed
    char Pad2[6];
};
static_assert(offsetof(CKestrinLoginParams, ClientInfo) == 4);
static_assert(offsetof(CKestrinLoginParams, EntrustWay) == 260);
static_assert(offsetof(CKestrinLoginParams, SessionNo) == 264);
static_assert(offsetof(CKestrinLoginParams, FundAccount) == 268);
static_assert(offsetof(CKestrinLoginParams, LoginAccount) == 287);
static_assert(offsetof(CKestrinLoginParams, Password) == 306);
static_assert(sizeof(CKestrinLoginParams) == 328);

#pragma pack(pop)

// Reference counting shared by every API and callback interface.
//
// API instances: a new instance holds one reference. Release() of the last
// reference disconnects the instance, stops its network thread and frees it.
// Release() is safe from any thread, including from inside one of the
// instance's own callbacks: the instance then finishes the callback, stops
// delivering further callbacks and frees itself on its own thread, never
// joining the thread it runs on.
//
// Callback interfaces (Spi): the API does not take references on the Spi it
// is given; the owner keeps the Spi alive until the API instance is released
// or RegisterSpi(nullptr) returned. The default reference-counting slots of
// the Spi interfaces therefore do nothing.
class IKestrinUnknown {
public:
    virtual long QueryInterface(const char* name, void** out) = 0;
    virtual long AddRef() = 0;
    virtual long Release() = 0;

protected:
    ~IKestrinUnknown() = default;
};

}  // namespace pravex
