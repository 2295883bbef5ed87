#pragma once
// Turns the records the client libraries receive in Init (proxy record,
// security-level record) into transport settings.
#include <string>

#include "net/ClientConnection.h"
#include "vendor/KestrinCommon.h"

namespace pravex::net {

// Fills `out` for connecting to `frontAddress`. `safeMode` "ssl" (any case)
// asks for TLS; the CA file comes from `caSource` (a PEM file, or a folder
// holding "ca.pem"). A national-cipher `certKind` fails with
// ReasonUnsupportedCipher. On failure returns false with reason and text.
bool makeClientSettings(const std::string& frontAddress, const TProxyInfo* proxy, const std::string& safeMode,
                        const std::string& certKind, const std::string& caSource, ClientSettings& out, int& reason,
                        std::string& text);

// The same from a security-level record: mode SafeMode, kind CertKind, CA
// from CertStore or, when that is empty, SafeString2.
bool makeClientSettings(const std::string& frontAddress, const TProxyInfo* proxy, const CSafeLevelInfo* safe,
                        ClientSettings& out, int& reason, std::string& text);

// Text handed to OnFrontDisconnected: the library's text for the reason and
// the detail after ": ", or the detail alone for a reason the library does
// not know (one the counter announced).
std::string disconnectText(int reason, const std::string& detail);

// Text of a fixed-width record field up to its terminator.
template <std::size_t N>
std::string fieldString(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::string(field, n);
}

}  // namespace pravex::net
