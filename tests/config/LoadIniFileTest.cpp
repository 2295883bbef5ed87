// Loading Client.ini and UserInfo.ini: first start, defaults of every key
// group, values read from the files, and the save after login.
#include <QCryptographicHash>
#include <QFileInfo>

#include "ConfigFixture.h"
#include "support/Unpacked.h"

namespace pravex::test {
namespace {

// Reuses ConfigFixture unchanged.
class LoadIniFileTest : public ConfigFixture {};

// The home starts empty, so loading creates an empty UserInfo.ini and a Client.ini that holds only
// [other] LocalMd5, and every field keeps its built-in default.
TEST_F(LoadIniFileTest, FirstStartCreatesEmptyFilesAndAppliesEveryDefault) {
    auto cfg = load();
    ASSERT_TRUE(QFileInfo::exists(home.file("UserInfo.ini")));
    EXPECT_TRUE(home.read("UserInfo.ini").isEmpty());
    // Client.ini is empty apart from the MD5 of its empty self.
    EXPECT_EQ(cfg->LocalMd5, QString::fromLatin1(QCryptographicHash::hash({}, QCryptographicHash::Md5).toHex()));
    // This is the MD5 of zero bytes, which is what Client.ini held when it was hashed.
    EXPECT_EQ(cfg->LocalMd5, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(client().readString("other", "LocalMd5"), cfg->LocalMd5);
    // Param stays empty because the defaults are kept in memory and are not written out.
    EXPECT_EQ(client().keys("Param"), QStringList{});

    // Client.ini groups
    EXPECT_FALSE(cfg->Debug);
    EXPECT_EQ(cfg->LogLevel, 0);
    EXPECT_EQ(cfg->LastLoginType, "1");
    EXPECT_EQ(cfg->Caption, QString::fromUtf8("宸澜期货网上交易"));
    EXPECT_TRUE(cfg->UseConfirmCode);
    EXPECT_EQ(cfg->ConfirmCodeType, "0");
    EXPECT_TRUE(cfg->MoveHint.isEmpty());
    EXPECT_EQ(cfg->bShowBankOptTransfer, "0");
    EXPECT_EQ(cfg->bIsShowBailAndFree, "0");
    EXPECT_FALSE(cfg->bCheckCode);
    EXPECT_FALSE(cfg->bHideBuyBailRatio);
    EXPECT_TRUE(cfg->ConditionAdress.isEmpty());
    EXPECT_EQ(cfg->bAdministratorPrompt, "0");
    EXPECT_EQ(cfg->bIsHindChanPrice, "1");
    EXPECT_EQ(cfg->bShowPreService, "0");
    EXPECT_TRUE(cfg->UpgradeAddress.isEmpty());
    EXPECT_FALSE(cfg->AutoLogin);
    EXPECT_EQ(cfg->QueryType, "1");
    EXPECT_EQ(cfg->DownloadType, "3");
    EXPECT_TRUE(cfg->URL.isEmpty());
    EXPECT_FALSE(cfg->AutoFast);
    EXPECT_EQ(cfg->Count, 0);
    EXPECT_TRUE(cfg->LoginServers.empty());
    EXPECT_TRUE(cfg->ProprietyAddress.isEmpty());
    EXPECT_EQ(cfg->ProprietyIsShowed, 1);
    EXPECT_EQ(cfg->ProprietyAppName, QString::fromUtf8("澜汐通"));
    // UserInfo.ini
    EXPECT_FALSE(cfg->SaveId);
    EXPECT_TRUE(cfg->LastId.isEmpty());
    EXPECT_EQ(cfg->MyOperator, 4);
    EXPECT_EQ(cfg->UserLType, 0);
    EXPECT_EQ(cfg->ClientLType, 2052);
    EXPECT_EQ(cfg->iLimitShow, "0");
    EXPECT_TRUE(cfg->ClientLastId.isEmpty());
    // proxy group (read with the site menu)
    cfg->GetLoginServerList();
    EXPECT_FALSE(cfg->Proxy.UseProxy);
    EXPECT_EQ(unpacked(cfg->Proxy.ProxyType), 0);
    EXPECT_EQ(cfg->Proxy.ip, "127.0.0.1");
    EXPECT_EQ(cfg->Proxy.port, 1080);
    EXPECT_FALSE(cfg->Proxy.UserCheck);
    EXPECT_TRUE(cfg->Proxy.user_name.isEmpty());
    EXPECT_TRUE(cfg->Proxy.password.isEmpty());
    // A load with all defaults must log no exception.
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(LoadIniFileTest, ReadsEveryGroupFromGbkFiles) {
    // The section is written as [param] and is still found, so section names match without regard
    // to case.
    writeGbk("Client.ini", QString::fromUtf8(R"([param]
debug=1
LogLevel=5
LastLoginType=6
Caption=某某期货#Some Futures
UseConfirmCode=0
ConfirmCodeType=2
MoveHint=欢迎使用
bShowBankOptTransfer=1
bIsShowBailAndFree=2
bCheckCode=1
bHideBuyBailRatio=1
ConditionAdress=10.0.0.1:9000
bAdministratorPrompt=1
bIsHindChanPrice=0
bShowPreService=1
UpgradeAddress=127.0.0.1:7000;127.0.0.2:7000
[CFMMC]
AutoLogin=1
[MonthBill]
QueryType=0
[在线升级]
DownloadType=1
URL=http://upgrade/x
[LoginServer]
AutoFast=1
Count=1
Server1=主站#Main;10.1.1.1;8008;Vorn;TRUE
[Propriety]
ProprietyAddress=p.example
ProprietyIsShowed=0
ProprietyLinkUrl=http://link
ProprietyAppName=  
[other]
LocalMd5=abc
[Language]
LType=1033
iLimitShow=1
)"));
    // UserInfo.ini has its own [Language] LType: its 2052 becomes UserLType, while the 1033 from
    // Client.ini becomes ClientLType.
    writeGbk("UserInfo.ini", "[Param]\nSaveId=1\nLastId=880001\nMyOperator=2\n[Language]\nLType=2052\n");
    ConfigOptions opts;
    // Keeps the part before '#', so Caption gets the first name and CaptionRaw keeps the whole
    // value.
    opts.selectCaption = [](const QString& c) { return c.section('#', 0, 0); };
    auto cfg = load(opts);
    EXPECT_TRUE(cfg->Debug);
    EXPECT_EQ(cfg->LogLevel, 5);
    EXPECT_EQ(cfg->LastLoginType, "6");
    EXPECT_EQ(cfg->CaptionRaw, QString::fromUtf8("某某期货#Some Futures"));
    EXPECT_EQ(cfg->Caption, QString::fromUtf8("某某期货"));
    EXPECT_FALSE(cfg->UseConfirmCode);
    EXPECT_EQ(cfg->ConfirmCodeType, "2");
    EXPECT_EQ(cfg->MoveHint, QString::fromUtf8("欢迎使用"));
    EXPECT_EQ(cfg->bShowBankOptTransfer, "1");
    EXPECT_EQ(cfg->bIsShowBailAndFree, "2");
    EXPECT_TRUE(cfg->bCheckCode);
    EXPECT_TRUE(cfg->bHideBuyBailRatio);
    EXPECT_EQ(cfg->ConditionAdress, "10.0.0.1:9000");
    EXPECT_EQ(cfg->bAdministratorPrompt, "1");
    EXPECT_EQ(cfg->bIsHindChanPrice, "0");
    EXPECT_EQ(cfg->bShowPreService, "1");
    EXPECT_EQ(cfg->UpgradeAddress, "127.0.0.1:7000;127.0.0.2:7000");
    EXPECT_TRUE(cfg->AutoLogin);
    EXPECT_EQ(cfg->QueryType, "0");
    EXPECT_EQ(cfg->DownloadType, "1");
    EXPECT_EQ(cfg->URL, "http://upgrade/x");
    EXPECT_TRUE(cfg->AutoFast);
    ASSERT_EQ(cfg->LoginServers.size(), 1u);
    // The site name keeps its whole first field, '#' included, because selectCaption applies only
    // to the caption.
    EXPECT_EQ(siteName(cfg->LoginServers[0]), QString::fromUtf8("主站#Main"));
    EXPECT_EQ(siteSecureChannel(cfg->LoginServers[0]), "gergmssl");
    EXPECT_EQ(cfg->ProprietyAddress, "p.example");
    EXPECT_EQ(cfg->ProprietyIsShowed, 0);
    EXPECT_EQ(cfg->ProprietyLinkUrl, "http://link");
    // A value of blanks counts as missing, so the default app name is used.
    EXPECT_EQ(cfg->ProprietyAppName, QString::fromUtf8("澜汐通"));  // blank value
    // A LocalMd5 present in the file is taken as it stands.
    EXPECT_EQ(cfg->LocalMd5, "abc");                                 // kept, not recomputed
    EXPECT_TRUE(cfg->SaveId);
    EXPECT_EQ(cfg->LastId, "880001");
    EXPECT_EQ(cfg->MyOperator, 2);
    EXPECT_EQ(cfg->UserLType, 2052);
    EXPECT_EQ(cfg->ClientLType, 1033);
    EXPECT_EQ(cfg->iLimitShow, "1");
}

TEST_F(LoadIniFileTest, UnknownLoginTypeIsTreatedAsFundAccount) {
    writeGbk("Client.ini", "[Param]\nLastLoginType=3\n");
    // Login type 3 is refused and becomes "1", while 6 is kept in the other tests.
    EXPECT_EQ(load()->LastLoginType, "1");
}

// With templateDir set and no files in the home, the shipped files are copied first, and
// UserInfo.ini must arrive byte for byte.
TEST_F(LoadIniFileTest, FirstStartCopiesShippedDefaults) {
    ConfigOptions opts;
    opts.templateDir = sourceDir() + "/res";
    auto cfg = load(opts);
    EXPECT_EQ(home.read("UserInfo.ini"), [] {
        QFile f(sourceDir() + "/res/UserInfo.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    EXPECT_EQ(cfg->Caption, QString::fromUtf8("宸澜期货网上交易"));
    // The shipped site list holds the local simulation site and the login
    // server of a stand-alone simulated counter on this machine.
    ASSERT_EQ(cfg->LoginServers.size(), 2u);
    const TSiteEntry& local = cfg->LoginServers[0];
    EXPECT_TRUE(isEmbeddedSite(local));
    EXPECT_TRUE(hasUsableEndpoint(local));
    EXPECT_EQ(siteName(local), QString::fromUtf8("本地模拟#Local simulation"));
    EXPECT_EQ(siteKind(local), "LoginSvr");
    // The embedded local site has port 0 and still counts as usable.
    EXPECT_EQ(unpacked(local.Port), 0);
    const TSiteEntry& standalone = cfg->LoginServers[1];
    EXPECT_EQ(siteName(standalone), QString::fromUtf8("模拟柜台#Simulated counter"));
    EXPECT_EQ(siteKind(standalone), "LoginSvr");
    EXPECT_EQ(siteAddress(standalone), "127.0.0.1");
    EXPECT_EQ(unpacked(standalone.Port), 17004) << "LoginPort of the sample counter.ini";
    // The MD5 is that of the copied file as found, before LocalMd5 was added.
    QFile shipped(sourceDir() + "/res/Client.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The hash is taken from the copied file before the loader adds the key to it, so it matches
    // the shipped file.
    EXPECT_EQ(cfg->LocalMd5,
              QString::fromLatin1(QCryptographicHash::hash(shipped.readAll(), QCryptographicHash::Md5).toHex()));
}

// An existing Client.ini blocks the copy, so its caption survives even when a template folder is
// given.
TEST_F(LoadIniFileTest, ExistingFilesAreNotReplacedByDefaults) {
    writeGbk("Client.ini", "[Param]\nCaption=Mine\n");
    ConfigOptions opts;
    opts.templateDir = sourceDir() + "/res";
    EXPECT_EQ(load(opts)->Caption, "Mine");
}

TEST_F(LoadIniFileTest, SaveWithRememberedAccountStoresAccountAndLoginKind) {
    writeGbk("Client.ini", "[Param]\nCaption=keep me\n");
    auto cfg = load();
    cfg->SaveId = true;
    cfg->LastId = "880001";
    cfg->LastLoginType = "6";
    cfg->UseConfirmCode = false;
    cfg->ConfirmCodeType = "1";
    cfg->CommFiled = "ABCD";
    cfg->MoveHint = QString::fromUtf8("提示");
    cfg->AutoLogin = true;
    cfg->QueryType = "0";
    cfg->DownloadType = "2";
    cfg->URL = "u";
    // One site is added, and the save writes the site count 1 under [proxy].
    cfg->LoginServers.push_back(parseSiteEntry("a;127.0.0.1;1;LoginSvr;"));
    cfg->SaveIniFile();

    EXPECT_TRUE(user().readBool("Param", "SaveId", false));
    EXPECT_EQ(user().readString("Param", "LastId"), "880001");
    const IniFile c = client();
    EXPECT_EQ(c.readString("Param", "LastLoginType"), "6");
    EXPECT_EQ(c.readString("Param", "UseConfirmCode"), "0");
    EXPECT_EQ(c.readString("Param", "ConfirmCodeType"), "1");
    EXPECT_EQ(c.readString("Param", "CommFiled"), "ABCD");
    EXPECT_EQ(c.readString("Param", "MoveHint"), QString::fromUtf8("提示"));
    EXPECT_EQ(c.readString("CFMMC", "AutoLogin"), "1");
    EXPECT_EQ(c.readString("MonthBill", "QueryType"), "0");
    EXPECT_EQ(c.readString(QString::fromUtf8("在线升级"), "DownloadType"), "2");
    EXPECT_EQ(c.readString(QString::fromUtf8("在线升级"), "URL"), "u");
    EXPECT_EQ(c.readInteger("proxy", "Count", -1), 1);
    // A key that SaveIniFile does not set keeps its loaded value.
    EXPECT_EQ(c.readString("Param", "Caption"), "keep me");
}

// Without a remembered account, the save writes SaveId=0 and an empty LastId, and stores
// LastLoginType as "1" even though 6 was chosen.
TEST_F(LoadIniFileTest, SaveWithoutRememberedAccountClearsIt) {
    writeGbk("UserInfo.ini", "[Param]\nSaveId=1\nLastId=880001\n");
    writeGbk("Client.ini", "[Param]\nLastLoginType=6\n");
    auto cfg = load();
    cfg->SaveId = false;
    cfg->LastLoginType = "6";
    cfg->SaveIniFile();
    EXPECT_EQ(user().readString("Param", "SaveId"), "0");
    EXPECT_TRUE(user().valueExists("Param", "LastId"));
    // LastId stays as a key with an empty value; the default "x" would show up if the key had been
    // removed.
    EXPECT_EQ(user().readString("Param", "LastId", "x"), "");
    EXPECT_EQ(client().readString("Param", "LastLoginType"), "1");
}

TEST_F(LoadIniFileTest, SmallWritersReachTheirFiles) {
    auto cfg = load();
    cfg->WriteClientBool("other", "bNoHintBeforOut", true);
    cfg->WriteClientInteger("LoginServer", "index", 3);
    cfg->WriteClientString("Param", "LastId", "x1");
    cfg->WriteUserInteger("Language", "LType", 1033);
    EXPECT_EQ(cfg->ReadClientString("other", "bNoHintBeforOut", ""), "1");
    // The readers match section and key without regard to case, as the lower-case and upper-case
    // names show.
    EXPECT_EQ(cfg->ReadClientInteger("loginserver", "INDEX", 0), 3);
    EXPECT_EQ(cfg->ReadClientString("param", "lastid", ""), "x1");
    // WriteUserInteger reaches UserInfo.ini, which is read back through a fresh IniFile.
    EXPECT_EQ(user().readInteger("Language", "LType", 0), 1033);
}

TEST_F(LoadIniFileTest, UnusableProgramFolderIsLoggedAndDefaultsStay) {
    home.write("plainfile", "x");
    ConfigOptions opts;
    // No folder can be created below a plain file, so every file operation fails.
    opts.programDir = home.file("plainfile/sub");  // cannot become a folder
    opts.secrets = secrets;
    QStringList logged;
    opts.logException = [&](const QString& c, const QString& m, const QString&) { logged << c + "." + m; };
    TLoadIniFile_Impl cfg(opts);
    // The constructor logs the load failure once and does not throw, and all fields keep their
    // defaults.
    EXPECT_EQ(logged, QStringList{"TLoadIniFile_Impl.LoadIniFile"});
    EXPECT_EQ(cfg.Caption, QString::fromUtf8("宸澜期货网上交易"));
    EXPECT_EQ(cfg.MyOperator, 4);

    // Both saves log under their own class and method and return normally.
    cfg.SaveIniFile();
    cfg.SaveLoginServerList();
    EXPECT_EQ(logged, (QStringList{"TLoadIniFile_Impl.LoadIniFile", "TLoadIniFile_Impl.SaveIniFile",
                                   "TClientIni.SaveLoginServerList"}));
    // The small writers report the failure to their caller.
    EXPECT_THROW(cfg.WriteClientString("Param", "LastId", "x"), std::runtime_error);
    EXPECT_THROW(cfg.WriteUserInteger("Language", "LType", 1033), std::runtime_error);
    // The site menu still leads to the communication settings.
    EXPECT_EQ(cfg.GetLoginServerList().size(), 3u);
}

}  // namespace
}  // namespace pravex::test
