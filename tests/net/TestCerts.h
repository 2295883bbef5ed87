#pragma once
// A throw-away CA and a server certificate for 127.0.0.1/localhost, made with
// the OpenSSL library in a temporary folder (once per test executable).
#include <QString>

namespace pravex::net::test {

struct TestCerts {
    QString caFile;       // the CA that signed the server certificate
    QString otherCaFile;  // an unrelated CA
    QString serverCert;   // SAN: IP 127.0.0.1, DNS localhost
    QString serverKey;
    QString error;        // set when generation failed
    bool ok() const { return error.isEmpty(); }
};

const TestCerts& testCerts();

}  // namespace pravex::net::test
