/*
 * Turns the configured proxy settings into the two forms the connections take: the network layer's
 * proxy settings and the vendor TProxyInfo record. A matching wipe overload zeroes the password
 * that each form carries.
 */
#include "session/sites/ProxyConversion.h"

#include "base/Gbk.h"
#include "session/SecureZero.h"

namespace pravex::sites {

net::ProxySettings toNetProxy(const ProxySettings& proxy) {
    net::ProxySettings p;
    // A proxy that is switched off or has an invalid port yields default settings. The host,
    // credentials and port are then not copied at all.
    if (!proxy.UseProxy || !proxy.portValid()) return p;
    p.kind = net::proxyKindFromType(proxy.ProxyType);
    p.host = proxy.ip.trimmed().toStdString();
    p.port = std::uint16_t(proxy.port);
    p.authenticate = proxy.UserCheck;
    p.user = proxy.user_name.toStdString();
    p.password = proxy.password.toStdString();
    return p;
}

TProxyInfo toProxyInfo(const ProxySettings& proxy) {
    TProxyInfo info;
    // Unlike toNetProxy, every field is copied here even when the proxy is unusable. Only UseProxy
    // records whether the proxy applies.
    info.UseProxy = proxy.UseProxy && proxy.portValid();
    info.ProxyType = proxy.ProxyType;
    copyTextField(info.Host, sizeof info.Host - 1, proxy.ip.trimmed());
    info.Port = proxy.port;
    info.UserCheck = proxy.UserCheck;
    copyTextField(info.UserName, sizeof info.UserName - 1, proxy.user_name);
    copyTextField(info.Password, sizeof info.Password - 1, proxy.password);
    return info;
}

void wipe(TProxyInfo& info) { session::secureZero(info.Password, sizeof info.Password); }

void wipe(net::ProxySettings& proxy) {
    // The bytes are zeroed before clear(), because clear() only resets the length and would leave
    // the password text in the buffer.
    if (!proxy.password.empty()) session::secureZero(proxy.password.data(), proxy.password.size());
    proxy.password.clear();
}

}  // namespace pravex::sites
