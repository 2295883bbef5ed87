/*
 * Fills the three CSafeLevelInfo records (market data, trade, condition) from the login account
 * and the sites' security settings. Market data takes mdSite, while trade and condition both take
 * tradeSite; only trade gets the site option.
 */
#include "app/SafeLevel.h"

#include "base/Gbk.h"

namespace pravex::app {
namespace {

// At most `chars` bytes of GBK text, the rest of the field stays zero.
template <std::size_t N>
void setText(char (&field)[N], const QString& text, std::size_t limit = N - 1) {
    // Zeroing the whole field first leaves no stale bytes after a shorter text, and capping the
    // copy at N - 1 keeps a terminating zero.
    std::fill(std::begin(field), std::end(field), '\0');
    copyTextField(field, std::min(limit, N - 1), text);
}

void fill(CSafeLevelInfo& r, const QString& account, const QString& password, const SiteSecurity& site) {
    // Account and password are limited to 16 bytes whatever the field size.
    setText(r.Account, account, 16);
    setText(r.Password, password, 16);
    setText(r.SafeMode, site.SafeMode);
    setText(r.SafeString2, site.SafeString2);
    setText(r.SafeString3, site.SafeString3);
    setText(r.SafeString4, site.SafeString4);
    setText(r.CertKind, site.CertKind);
    setText(r.CertStore, site.CertStore);
    // Every record filled here is marked enabled.
    r.Enabled = 1;
}

}  // namespace

bool IsNationalCipherKind(const QString& certKind) {
    const QString k = certKind.trimmed();
    // Exact, case-sensitive names after trimming; "GERGMSSL" does not match.
    return k == QLatin1String("gergmssl") || k == QLatin1String("xasjgmssl");
}

void InitSafeLevelInfo(SafeLevelSet& records, const QString& account, const QString& password,
                       const SiteSecurity& tradeSite, const SiteSecurity& mdSite) {
    fill(records.Md, account, password, mdSite);
    fill(records.Trade, account, password, tradeSite);
    records.Trade.SiteOption = tradeSite.SiteOption;
    fill(records.Condition, account, password, tradeSite);
    // With trade on "ssl" and a national-cipher certificate kind, the condition record keeps its
    // other settings but has an empty SafeMode.
    if (getField(records.Trade.SafeMode) == QLatin1String("ssl") && IsNationalCipherKind(getField(records.Trade.CertKind)))
        std::fill(std::begin(records.Condition.SafeMode), std::end(records.Condition.SafeMode), '\0');
}

}  // namespace pravex::app
