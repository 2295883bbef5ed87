#pragma once
// Pinning of a site's trading-front security. The login server's answer names
// the trading front with its security mode and CA, and it travels over plain
// TCP with a reversible scramble: whoever sits on the path could point the
// terminal at a front of his own without TLS. So the first answer of a site
// that asks for TLS pins mode and CA for that site (kept in Client.ini,
// where an administrator may also set it beforehand), and any later answer
// that asks for less is refused. A site never seen with TLS has no pin.
#include <QString>
#include <optional>

#include "config/SiteEntry.h"
#include "sitewire/LoginSvrAnswer.h"

namespace pravex::sites {

struct FrontSecurity {
    QString mode;  // "ssl", or empty for plain TCP
    QString ca;    // CA file or folder, as the client library reads it
    bool operator==(const FrontSecurity&) const = default;
};

// Client.ini section of the pins; the key is frontPinKey(site).
inline constexpr const char* kFrontPinSection = "SitePins";
QString frontPinKey(const TSiteEntry& site);

// What a front asks for: mode lower-cased and trimmed; the CA from the
// certificate store, else from the second security string.
FrontSecurity frontSecurity(const SiteFront& front);

QString formatFrontPin(const FrontSecurity& pin);
std::optional<FrontSecurity> parseFrontPin(const QString& text);

// Empty when `offered` keeps the pinned security; otherwise why it is refused.
QString weakerThanPin(const FrontSecurity& pin, const FrontSecurity& offered);

}  // namespace pravex::sites
