#pragma once
// One entry of the site list ("LoginServer"/"ServerN" of Client.ini).
//
// In the file an entry is one line: name;address;port;kind;secure channel.
// In memory it is a fixed block whose layout the site selection and the speed
// test rely on (offsets below).
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pravex {

#pragma pack(push, 1)
struct TSiteEntry {
    char Kind[16];           // "LoginSvr", "Vorn"; other kinds are passed on as read
    char Name[51];           // display name: Chinese text, "#", English text
    char Address[128];       // host name or IP address
    std::uint16_t Port;      // 0 = no usable port (missing, not a number or out of range)
    double SpeedStart;       // owned by the site test, never stored
    double SpeedResult;      // owned by the site test, never stored
    char SecureChannel[16];  // "gergmssl", "xasjgmssl" or empty
};
#pragma pack(pop)

static_assert(offsetof(TSiteEntry, Kind) == 0);
static_assert(offsetof(TSiteEntry, Name) == 16);
static_assert(offsetof(TSiteEntry, Address) == 67);
static_assert(offsetof(TSiteEntry, Port) == 195);
static_assert(offsetof(TSiteEntry, SpeedStart) == 197);
static_assert(offsetof(TSiteEntry, SpeedResult) == 205);
static_assert(offsetof(TSiteEntry, SecureChannel) == 213);
static_assert(sizeof(TSiteEntry) == 229);

inline constexpr const char* kSiteKindLoginServer = "LoginSvr";
inline constexpr const char* kSiteKindNameServer = "Vorn";
inline constexpr const char* kSecureChannelGer = "gergmssl";
inline constexpr const char* kSecureChannelXasj = "xasjgmssl";

// Address of the site the terminal serves itself: "start the embedded
// simulated counter on loopback and connect to it". Its port is 0.
inline constexpr const char* kEmbeddedSiteAddress = "embedded";

// A TCP port: a decimal number 1..65535 (blanks around it are ignored).
std::optional<std::uint16_t> parsePort(QStringView text);

// "TRUE" (any case) means the first certificate kind, "FALSE" none; other texts stay.
QString normaliseSecureChannel(const QString& text);

// Builds a zeroed entry from one "ServerN" value. Missing fields are empty;
// texts longer than their field are cut without splitting a character.
TSiteEntry parseSiteEntry(const QString& line);
// The "ServerN" value of an entry.
QString formatSiteEntry(const TSiteEntry& entry);

QString siteKind(const TSiteEntry& entry);
QString siteName(const TSiteEntry& entry);
QString siteAddress(const TSiteEntry& entry);
QString siteSecureChannel(const TSiteEntry& entry);

bool isEmbeddedSite(const TSiteEntry& entry);
// An entry the site selection can connect to: a real port, or the embedded site.
bool hasUsableEndpoint(const TSiteEntry& entry);

}  // namespace pravex
