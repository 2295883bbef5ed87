// Service records (code lists, download chunks) and settings built from Init records.
#include <gtest/gtest.h>

#include <cstring>

#include "net/ServiceWire.h"
#include "net/VendorSettings.h"

using namespace pravex;
using namespace pravex::net;

TEST(ServiceWire, CodeListRoundTripSkipsEmptyEntries) {
    const QByteArray rec = encodeCodeList({"a2405", "", "SP a2405&a2409"});
    // Encoding drops the empty entry and ends every entry with a comma, so three inputs give two
    // entries and a trailing comma.
    EXPECT_EQ(rec, QByteArray("a2405,SP a2405&a2409,"));
    EXPECT_EQ(decodeCodeList(rec), (std::vector<std::string>{"a2405", "SP a2405&a2409"}));
    // Decoding also skips the empty field between two commas, and an empty record gives an empty
    // list.
    EXPECT_EQ(decodeCodeList(QByteArray("x,,y")), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(decodeCodeList(QByteArray()).empty());
}

TEST(ServiceWire, ChunksOutsideTheFileAreRejected) {
    std::uint64_t off = 0, total = 0;
    QByteArray data;
    // Offset 10 plus 5 bytes ends exactly at total 15, the largest chunk at that offset that still
    // fits.
    EXPECT_TRUE(decodeChunk(encodeChunk(10, 15, "12345", 5), off, total, data));
    EXPECT_EQ(off, 10u);
    EXPECT_EQ(total, 15u);
    EXPECT_EQ(data, QByteArray("12345"));
    // 12 + 5 = 17, which is past the total of 15.
    EXPECT_FALSE(decodeChunk(encodeChunk(12, 15, "12345", 5), off, total, data));  // past the end
    EXPECT_FALSE(decodeChunk(encodeChunk(20, 15, "", 0), off, total, data));       // offset past total
    EXPECT_FALSE(decodeChunk(QByteArray(15, '\0'), off, total, data));             // shorter than the head
    // An offset of ~0-2 plus 5 bytes wraps around in 64-bit arithmetic, and the chunk must still
    // be rejected rather than appear to fit.
    EXPECT_FALSE(decodeChunk(encodeChunk(~0ull - 2, ~0ull, "12345", 5), off, total, data));  // no overflow
}

TEST(ServiceWire, OnlyPlainFileNamesAreAccepted) {
    // Names with a space or several dots count as plain as long as there is no separator or double
    // dot.
    for (const char* ok : {"Upgrade.exe", "ZEZAvo1033.dll", "alarm.wav", "ca.pem", "a b.ini"})
        EXPECT_TRUE(isPlainFileName(ok)) << ok;
    // Rejected: the empty name, dot names, either slash, a drive colon, a double dot inside the
    // name and control characters.
    for (const char* bad : {"", ".", "..", "../x.dll", "a/b.dll", "a\\b.dll", "C:x.dll", "x..dll", "tab\t.dll"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

TEST(VendorSettings, ProxyRecordBecomesProxySettings) {
    TProxyInfo p;
    p.UseProxy = true;
    p.ProxyType = TProxyInfo::Socks5;
    // The surrounding spaces check that the host is trimmed.
    std::strcpy(p.Host, " 127.0.0.1 ");
    p.Port = 1080;
    p.UserCheck = true;
    std::strcpy(p.UserName, "u");
    std::strcpy(p.Password, "p");
    ClientSettings s;
    int reason = 0;
    std::string text;
    ASSERT_TRUE(makeClientSettings("127.0.0.1:9000", &p, nullptr, s, reason, text)) << text;
    EXPECT_EQ(s.proxy.kind, ProxyKind::Socks5);
    EXPECT_EQ(s.proxy.host, "127.0.0.1");
    EXPECT_EQ(s.proxy.port, 1080);
    EXPECT_TRUE(s.proxy.authenticate);
    // No TLS context is set when none is passed.
    EXPECT_FALSE(s.tls);

    p.UseProxy = false;
    ASSERT_TRUE(makeClientSettings("127.0.0.1:9000", &p, nullptr, s, reason, text));
    // Clearing UseProxy gives disabled proxy settings even though the other fields are still
    // filled in.
    EXPECT_FALSE(s.proxy.enabled());

    struct Bad {
        int type;
        int port;
    } cases[] = {{7, 1080}, {TProxyInfo::Http, 0}, {TProxyInfo::Http, 70000}};
    for (const Bad& b : cases) {
        p.UseProxy = true;
        p.ProxyType = b.type;
        p.Port = b.port;
        EXPECT_FALSE(makeClientSettings("127.0.0.1:9000", &p, nullptr, s, reason, text)) << b.type << " " << b.port;
        EXPECT_EQ(reason, ReasonProxyFailed);
    }
}
