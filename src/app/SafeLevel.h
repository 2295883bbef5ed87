#pragma once
// The security-level records of the three connections (trading, market data,
// condition channel), filled when a site has been chosen.
#include <QString>

#include "vendor/KestrinCommon.h"

namespace pravex::app {

// What a chosen site says about its connection security.
struct SiteSecurity {
    QString SafeMode;  // first security string, e.g. "ssl"
    QString SafeString2;
    QString SafeString3;
    QString SafeString4;
    QString CertKind;  // fifth security string, e.g. "gergmssl"
    QString CertStore;
    char SiteOption = 0;  // one-character option of a trading site
};

struct SafeLevelSet {
    CSafeLevelInfo Trade;
    CSafeLevelInfo Md;
    CSafeLevelInfo Condition;
};

// Fills the three records from the login account and password (16 characters
// each) and the chosen sites. Certificate PINs set by the login window stay.
// With "ssl" and a national-cipher certificate kind on the trading record the
// condition channel connects without it (its mode is cleared).
void InitSafeLevelInfo(SafeLevelSet& records, const QString& account, const QString& password,
                       const SiteSecurity& tradeSite, const SiteSecurity& mdSite);

// True for the certificate kinds that need the national-cipher certificate.
bool IsNationalCipherKind(const QString& certKind);

}  // namespace pravex::app
