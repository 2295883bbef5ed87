// The proxy password never reaches Client.ini: it lives in the secret store
// (kept for the session only when no desktop key store is there).
#include "ConfigFixture.h"

namespace pravex::test {
namespace {

class ProxyPasswordTest : public ConfigFixture {
protected:
    static ProxySettings sample() {
        ProxySettings p;
        p.UseProxy = true;
        p.ProxyType = 1;
        p.ip = "127.0.0.9";
        p.port = 1081;
        p.UserCheck = true;
        p.user_name = QString::fromUtf8("代理用户");
        p.password = "s3cr3t-Proxy";
        return p;
    }
    // Looks for the password anywhere in the raw file bytes, not just under its own key.
    bool fileContainsSecret() const { return home.read("Client.ini").contains("s3cr3t-Proxy"); }
};

TEST_F(ProxyPasswordTest, SaveWritesEverythingButThePassword) {
    auto cfg = load();
    cfg->SaveProxySettings(sample());
    EXPECT_FALSE(fileContainsSecret());
    const IniFile c = client();
    EXPECT_FALSE(c.valueExists("proxy", "password"));
    EXPECT_EQ(c.readString("proxy", "UseProxy"), "1");
    EXPECT_EQ(c.readInteger("proxy", "ProxyType", -1), 1);
    // ProxyType 1 is also written as the text socks5 under proxy_type.
    EXPECT_EQ(c.readString("proxy", "proxy_type"), "socks5");
    EXPECT_EQ(c.readString("proxy", "ip"), "127.0.0.9");
    EXPECT_EQ(c.readInteger("proxy", "port", 0), 1081);
    EXPECT_EQ(c.readString("proxy", "UserCheck"), "1");
    EXPECT_EQ(c.readString("proxy", "user_name"), QString::fromUtf8("代理用户"));
    // The password is written to the secret store under kProxyPasswordSecret instead of the file.
    EXPECT_EQ(secrets->readSecret(TLoadIniFile_Impl::kProxyPasswordSecret).value_or(""), "s3cr3t-Proxy");

    // Another object of the same session (same store) gets the whole record back.
    auto again = load();
    // GetLoginServerList reads the proxy section back, joining the file values with the stored
    // secret.
    again->GetLoginServerList();
    EXPECT_EQ(again->Proxy.password, "s3cr3t-Proxy");
    EXPECT_EQ(again->Proxy.user_name, QString::fromUtf8("代理用户"));
    EXPECT_FALSE(fileContainsSecret());
}

TEST_F(ProxyPasswordTest, WithoutAPersistentStoreThePasswordLastsOneSession) {
    auto cfg = load();
    cfg->SaveProxySettings(sample());
    // Replacing the store with an empty in-memory one models a restart: the password is gone while
    // the values in the file remain.
    secrets = std::make_shared<MemorySecretStore>();  // the next start
    auto next = load();
    next->GetLoginServerList();
    EXPECT_TRUE(next->Proxy.password.isEmpty());
    EXPECT_EQ(next->Proxy.user_name, QString::fromUtf8("代理用户"));
}

TEST_F(ProxyPasswordTest, ClearTextPasswordOfAnOlderFileMovesToTheStore) {
    writeGbk("Client.ini", "[proxy]\nUseProxy=1\nport=1080\nuser_name=u\npassword=s3cr3t-Proxy\n");
    auto cfg = load();
    // A file that still holds the password in clear text has it moved to the store and the key
    // deleted from Client.ini; the other keys are left as they were.
    cfg->GetLoginServerList();
    EXPECT_EQ(cfg->Proxy.password, "s3cr3t-Proxy");
    EXPECT_FALSE(fileContainsSecret());
    EXPECT_FALSE(client().valueExists("proxy", "password"));
    EXPECT_EQ(client().readString("proxy", "user_name"), "u");
    EXPECT_EQ(secrets->readSecret(TLoadIniFile_Impl::kProxyPasswordSecret).value_or(""), "s3cr3t-Proxy");
}

TEST_F(ProxyPasswordTest, ClearingThePasswordRemovesItFromTheStore) {
    auto cfg = load();
    cfg->SaveProxySettings(sample());
    ProxySettings p = sample();
    p.password.clear();
    // Saving with an empty password removes the secret rather than storing an empty one.
    cfg->SaveProxySettings(p);
    EXPECT_FALSE(secrets->readSecret(TLoadIniFile_Impl::kProxyPasswordSecret).has_value());
    auto again = load();
    again->GetLoginServerList();
    EXPECT_TRUE(again->Proxy.password.isEmpty());
}

TEST_F(ProxyPasswordTest, PortsOutsideTheRangeAreInvalid) {
    auto cfg = load();
    for (int port : {0, -1, 65536, 100000}) {
        ProxySettings p = sample();
        p.port = port;
        // Only ports 1 to 65535 are accepted; any other value throws before a single key is
        // written.
        EXPECT_THROW(cfg->SaveProxySettings(p), std::invalid_argument) << port;
    }
    EXPECT_FALSE(client().valueExists("proxy", "port"));

    writeGbk("Client.ini", "[proxy]\nport=70000\n");
    auto stored = load();
    stored->GetLoginServerList();
    // A stored port out of range reads as 0, which portValid rejects.
    EXPECT_EQ(stored->Proxy.port, 0);
    EXPECT_FALSE(stored->Proxy.portValid());
}

}  // namespace
}  // namespace pravex::test
