#pragma once
// Result codes of the client-library operations (requests, synchronous form,
// factories). Counter refusals are not here: they arrive as TRspInfo.ErrorID.
#include <cstdint>

namespace pravex {

struct KestrinResult {
    static constexpr int Ok = 0;
    static constexpr int NotConnected = -1;       // no connection to the front
    static constexpr int InvalidArgument = -2;    // null record, bad length, unknown function id
    static constexpr int Timeout = -3;            // synchronous answer did not arrive in time
    static constexpr int Busy = -4;               // a synchronous request is already pending
    static constexpr int TooLarge = -5;           // record longer than the protocol allows
    static constexpr int Released = -6;           // the instance is being released
    static constexpr int NoAnswer = -7;           // RecvSync without an answer held
    static constexpr int NotLoggedIn = -1000;     // SendFuncRequest before a successful login
};

// Reason numbers given to OnFrontDisconnected by our client libraries.
struct KestrinDisconnectReason {
    static constexpr int Requested = 0;           // Disconnect/Release by the owner
    static constexpr int ReadFailed = 0x1001;     // network read failed
    static constexpr int WriteFailed = 0x1002;    // network write failed
    static constexpr int HeartbeatTimeout = 0x2001;
    static constexpr int BadFrame = 0x2002;       // the peer sent a malformed frame
    static constexpr int ConnectFailed = 0x3001;  // front not reachable
    static constexpr int ProxyFailed = 0x3002;    // proxy refused or failed the handshake
    static constexpr int TlsFailed = 0x3003;      // TLS handshake or peer verification failed
    static constexpr int UnsupportedCertKind = 0x3004;  // national-cipher certificate kinds are not available
    static constexpr int ClosedByPeer = 0x3005;   // the counter closed the connection
};

// Default text of a result or reason number (UTF-8); "" when unknown.
const char* kestrinResultText(int code);
const char* kestrinDisconnectText(int reason);

}  // namespace pravex
