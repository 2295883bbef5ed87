#pragma once
// The configured proxy in the two forms the connections take. Both results
// hold the proxy password; callers wipe them after use.
#include "config/ProxySettings.h"
#include "net/Proxy.h"
#include "vendor/KestrinCommon.h"

namespace pravex::sites {

// Kind None when the proxy is off.
net::ProxySettings toNetProxy(const ProxySettings& proxy);
TProxyInfo toProxyInfo(const ProxySettings& proxy);
void wipe(TProxyInfo& info);
void wipe(net::ProxySettings& proxy);

}  // namespace pravex::sites
