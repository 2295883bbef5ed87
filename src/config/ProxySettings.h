#pragma once
// The proxy choice of Client.ini section "proxy". The password is not part
// of the file: it lives in the secret store (see TLoadIniFile_Impl).
#include <QString>

namespace pravex {

enum class ProxyType { Socks4 = 0, Socks5 = 1, Http = 2 };

struct ProxySettings {
    bool UseProxy = false;
    int ProxyType = 0;  // 0 SOCKS4, 1 SOCKS5, 2 HTTP
    QString ip = QStringLiteral("127.0.0.1");
    int port = 1080;    // 0 when the stored port is not 1..65535
    bool UserCheck = false;
    QString user_name;
    QString password;

    bool portValid() const { return port >= 1 && port <= 65535; }
};

// "socks4", "socks5" or "http" (the "proxy_type" key); unknown types give "socks4".
QString proxyTypeText(int type);

}  // namespace pravex
