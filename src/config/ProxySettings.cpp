/*
 * Gives the "proxy_type" text for a type number; unknown numbers give socks4.
 */
#include "config/ProxySettings.h"

namespace pravex {

QString proxyTypeText(int type) {
    switch (type) {
    case 1: return QStringLiteral("socks5");
    case 2: return QStringLiteral("http");
    default: return QStringLiteral("socks4");
    }
}

}  // namespace pravex
