/*
 * Converts the proxy and security-level records into ClientSettings, builds the client TLS context
 * when the mode asks for it, and formats disconnect texts. Validation stops at the first problem
 * and sets a reason code and text. The record overload only picks the CA source and passes the
 * fields to the string overload.
 */
#include "net/VendorSettings.h"

#include "vendor/ErrorCodes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace pravex::net {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Only spaces and tabs are trimmed; an all-blank string becomes empty.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool isDir(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool makeClientSettings(const std::string& frontAddress, const TProxyInfo* proxy, const std::string& safeMode,
                        const std::string& certKind, const std::string& caSource, ClientSettings& out, int& reason,
                        std::string& text) {
    // Resetting first means nothing from an earlier call survives; a plain connection returns with
    // tls still null.
    out = ClientSettings{};
    out.address = trimmed(frontAddress);
    if (proxy && proxy->UseProxy) {
        out.proxy.kind = proxyKindFromType(proxy->ProxyType);
        if (out.proxy.kind == ProxyKind::None) {
            reason = ReasonProxyFailed;
            text = "unknown proxy type " + std::to_string(proxy->ProxyType);
            return false;
        }
        out.proxy.host = trimmed(fieldString(proxy->Host));
        // The port is checked against 1..65535 before the narrowing cast, so 70000 is rejected
        // rather than wrapping.
        if (proxy->Port <= 0 || proxy->Port > 65535 || out.proxy.host.empty()) {
            reason = ReasonProxyFailed;
            text = "proxy address or port missing";
            return false;
        }
        out.proxy.port = std::uint16_t(proxy->Port);
        out.proxy.authenticate = proxy->UserCheck;
        out.proxy.user = fieldString(proxy->UserName);
        out.proxy.password = fieldString(proxy->Password);
    }
    // " SSL " normalises to "ssl"; an empty mode means a plain connection.
    const std::string mode = lower(trimmed(safeMode));
    if (mode.empty()) return true;
    if (mode != "ssl") {
        reason = ReasonTlsFailed;
        text = "unknown security mode \"" + mode + "\"";
        return false;
    }
    if (isNationalCipherKind(trimmed(certKind))) {
        reason = ReasonUnsupportedCipher;
        text = "national-cipher certificate kind \"" + trimmed(certKind) +
               "\" is not supported by this client; choose a site without a national-cipher channel";
        return false;
    }
    TlsSettings tls;
    std::string ca = trimmed(caSource);
    // A folder such as /etc/pki becomes /etc/pki/ca.pem. An empty source stays empty, and
    // TlsContext::client then fails because no CA file is set.
    if (!ca.empty() && isDir(ca)) ca += "/ca.pem";
    tls.caFile = ca;
    std::string error;
    out.tls = TlsContext::client(tls, error);
    if (!out.tls) {
        reason = ReasonTlsFailed;
        text = error;
        return false;
    }
    return true;
}

// With known text "X" and detail "timeout", the result is "X: timeout". Without known text, the
// reason's result text is used only when the detail is empty too.
std::string disconnectText(int reason, const std::string& detail) {
    const std::string known = kestrinDisconnectText(reason);
    if (known.empty()) return detail.empty() ? std::string(kestrinResultText(reason)) : detail;
    return detail.empty() ? known : known + ": " + detail;
}

bool makeClientSettings(const std::string& frontAddress, const TProxyInfo* proxy, const CSafeLevelInfo* safe,
                        ClientSettings& out, int& reason, std::string& text) {
    if (!safe) return makeClientSettings(frontAddress, proxy, "", "", "", out, reason, text);
    std::string ca = fieldString(safe->CertStore);
    // A CertStore holding only blanks also falls back to SafeString2.
    if (trimmed(ca).empty()) ca = fieldString(safe->SafeString2);
    return makeClientSettings(frontAddress, proxy, fieldString(safe->SafeMode), fieldString(safe->CertKind), ca, out,
                              reason, text);
}

}  // namespace pravex::net
