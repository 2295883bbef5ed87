#pragma once
// The configuration object: every value of Client.ini and UserInfo.ini (program
// home) and the display values of the account's MyTrade.ini, loaded once and
// held for the rest of the program.
//
// GUI-free: operations that feed windows return plain values (site menu items,
// MainFormConfig, menu visibility) that the windows apply.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "config/LoadIniFile_Inf.h"
#include "config/MainFormConfig.h"
#include "config/ProxySettings.h"
#include "config/ScheduledTransfer.h"
#include "config/SecretStore.h"
#include "config/SiteEntry.h"
#include "config/StatusColors.h"
#include "config/TradeCalendar.h"

namespace pravex {

class IniFile;

// Logs a failure caught at one of the object's boundaries.
using ConfigExceptionLog = std::function<void(const QString& className, const QString& method, const QString& what)>;
using TextFilter = std::function<QString(const QString&)>;
// Writes an event line (level 1 events, 2 progress) to the application log.
using ConfigLogLine = std::function<void(const QString& text, int level)>;

struct ConfigOptions {
    QString programDir;   // the program home; Client.ini and UserInfo.ini live here
    QString templateDir;  // default Client.ini/UserInfo.ini copied on first start (optional)
    std::shared_ptr<ISecretStore> secrets;  // default: kept for this session only
    ConfigExceptionLog logException;        // default: qWarning
    ConfigLogLine logLine;                  // default: qInfo
    TextFilter selectCaption;               // reduces "中文#English" to the current language
    TextFilter translate;                   // translation lookup for menu texts
    TextFilter unscramble;                  // the toolkit's text descrambler ("CommFiled")
};

class TLoadIniFile_Impl : public TLoadIniFile_Inf {
public:
    static constexpr const char* kClientIni = "Client.ini";
    static constexpr const char* kUserInfoIni = "UserInfo.ini";
    static constexpr const char* kMyTradeIni = "MyTrade.ini";
    static constexpr const char* kBillFile = "bill.prn";
    static constexpr const char* kDefaultCaption = "宸澜期货网上交易";
    static constexpr const char* kDefaultAppName = "澜汐通";
    static constexpr const char* kDefaultServer = "test;127.0.0.1;8008;LoginSvr;IsGeer";
    static constexpr const char* kAdministratorWarning = "检测到无管理员权限，可能带来问题，建议右键以管理员权限运行！";
    // Key of the proxy password in the secret store.
    static constexpr const char* kProxyPasswordSecret = "Client.ini/proxy/password";

    explicit TLoadIniFile_Impl(ConfigOptions options);
    ~TLoadIniFile_Impl() override;
    TLoadIniFile_Impl(const TLoadIniFile_Impl&) = delete;
    TLoadIniFile_Impl& operator=(const TLoadIniFile_Impl&) = delete;

    QString clientIniPath() const;
    QString userInfoIniPath() const;
    const QString& programDir() const { return options_.programDir; }

    // --- TLoadIniFile_Inf (Client.ini) ---
    int ReadClientInteger(const QString& section, const QString& key, int def) override;
    QString ReadClientString(const QString& section, const QString& key, const QString& def) override;
    void WriteClientInteger(const QString& section, const QString& key, int value) override;
    void WriteClientString(const QString& section, const QString& key, const QString& value) override;
    void WriteClientBool(const QString& section, const QString& key, bool value);
    void WriteUserInteger(const QString& section, const QString& key, int value);

    // Creates missing files, then reads Client.ini and UserInfo.ini into the
    // members. Failures are logged; values read before them stay.
    void LoadIniFile();
    // Stores the login-related and site values after a successful login.
    void SaveIniFile();
    // Re-reads the site list of Client.ini into LoginServers.
    void ReloadLoginServers();
    // Items of the site menu; also reloads the proxy settings, AutoFast and AutoIndex.
    std::vector<SiteMenuItem> GetLoginServerList();
    // Rewrites the "LoginServer" entries from LoginServers.
    void SaveLoginServerList();
    // Reads the proxy section (password from the secret store). A password
    // still found in the file moves to the secret store and leaves the file.
    ProxySettings LoadProxySettings();
    // Writes the proxy section; the password goes to the secret store only.
    // Throws std::invalid_argument for a port outside 1..65535 and
    // std::runtime_error when Client.ini cannot be written.
    void SaveProxySettings(const ProxySettings& proxy);
    // False when the proxy password will be forgotten at exit (no desktop key store).
    bool ProxyPasswordPersistent() const { return options_.secrets->persistent(); }

    // Values for the main window after login. `programVersion` is the running
    // program's four-part version.
    MainFormConfig LoadMainFormConfig(const QString& programVersion);
    // The fee-query and margin-information menu items; the window also hides
    // the check boxes "组合持仓" and "显示优惠前保证金".
    BailAndFareMenus ApplyBailAndFareMenus() const { return bailAndFareMenus(bIsShowBailAndFree); }
    // True when kAdministratorWarning is to be shown (Yes/No, caption
    // "操作提示") at login-window creation; Yes closes the main window.
    bool NeedsAdministratorWarning() const;
    static bool IsAdministrator();

    // --- account folder and MyTrade.ini ---
    // Creates home/<account> with "Log" and "style" and makes it UserDir.
    // Throws std::runtime_error naming the folder when the account is not a
    // valid folder name or a folder cannot be created.
    QString CreateUserDir(const QString& fundAccount);
    void SetUserDir(const QString& dir) { UserDir = dir; }
    QString myTradeIniPath() const;  // empty before login
    void WriteTradeString(const QString& section, const QString& key, const QString& value);
    void WriteTradeInteger(const QString& section, const QString& key, int value);
    void WriteTradeBool(const QString& section, const QString& key, bool value);
    int ReadTradeInteger(const QString& section, const QString& key, int def) const;
    // Reads the seventeen status colours when MyTrade.ini exists.
    void LoadEntrustStatusColor();
    // Reads the other display values of MyTrade.ini kept here.
    void LoadTradeDisplayValues();
    // Hands the status colours to the batch-order plug-in (message code 14).
    using PluginSend = std::function<void(const QString& plugin, int code, const QByteArray& data)>;
    void SendStatusColorToBatchOrder(const PluginSend& send) const;

    // Writes the translated statement to UserDir/bill.prn (GBK) and returns
    // the file's path; nothing before login.
    std::optional<QString> ShowBillReport(const QString& statementText, const TextFilter& translateBill);
    // Loads SubFund.ini of UserDir. Password fields are not taken back, and a
    // file that still holds some is rewritten without them.
    std::vector<TScheduledTransfer> LoadScheduledTransfers();

    int GetLastTradeWarnDate(const ITradeCalendarSource& store, const QString& code, int n) const;
    int GetDeliveryMonthWarnDate(const ITradeCalendarSource& store, const QString& code, int n) const;
    QString EncryptionName(const QString& text) const;
    static int GetShowCharCount(const QString& text);

    // ---- Client.ini ----
    bool Debug = false;
    int LogLevel = 0;
    QString LastLoginType = QStringLiteral("1");
    QString CaptionRaw = QString::fromUtf8(kDefaultCaption);  // as stored, both languages
    QString Caption = QString::fromUtf8(kDefaultCaption);     // for the current language
    bool UseConfirmCode = true;
    QString ConfirmCodeType = QStringLiteral("0");
    QString CommFiled;  // scrambled, as the site sent it
    QString MoveHint;
    QString bShowBankOptTransfer = QStringLiteral("0");
    QString bIsShowBailAndFree = QStringLiteral("0");
    bool bCheckCode = false;
    // Hides the buy margin ratio column of the margin window.
    bool bHideBuyBailRatio = false;
    QString ConditionAdress;
    QString bAdministratorPrompt = QStringLiteral("0");
    QString bIsHindChanPrice = QStringLiteral("1");
    QString bShowPreService = QStringLiteral("0");
    QString UpgradeAddress;
    bool AutoLogin = false;                      // "CFMMC"
    QString QueryType = QStringLiteral("1");     // "MonthBill"
    QString DownloadType = QStringLiteral("3");  // "在线升级"
    QString URL;                                 // "在线升级"
    QString UpgradeKeyFile;                      // "在线升级"/"PublicKeyFile": the update key in res/
    bool AutoFast = false;                       // "LoginServer"
    int Count = 0;                               // "LoginServer"
    int index = 0;                               // "LoginServer"
    int AutoIndex = 0;                           // "LoginServer"
    ProxySettings Proxy;
    QString ProprietyAddress;
    int ProprietyIsShowed = 1;
    QString ProprietyLinkUrl;
    QString ProprietyAppName = QString::fromUtf8(kDefaultAppName);
    QString LocalMd5;
    QString ClientLastId;                        // "Param"/"LastId" of Client.ini
    int ClientLType = 2052;                      // "Language"/"LType": installation default
    QString iLimitShow = QStringLiteral("0");    // "Language"
    std::vector<TSiteEntry> LoginServers;
    char UpdateFlag = 0;

    // ---- UserInfo.ini ----
    bool SaveId = false;
    QString LastId;
    int MyOperator = 4;
    int UserLType = 0;  // "Language"/"LType": 0 = none chosen

    // ---- MyTrade.ini (account folder) ----
    QString UserDir;
    StatusColors EntrustStatusColors = defaultStatusColors();
    std::int32_t HoldProfitColor = 255;
    std::int32_t HoldLoseColor = 32768;
    QString sPromptInfo;
    bool sShowHintMsg = true;
    QString CurrentTradeDate;
    bool CheckHedge = false;
    bool BankVisible = false;
    bool FundVisible = false;

private:
    void createIfMissing(const QString& name) const;
    void readSiteList(const IniFile& client);
    void logFailure(const char* className, const char* method, const QString& what) const;
    void logLine(const QString& text, int level) const;
    static void checkWrite(bool ok, const QString& path);
    ISecretStore& secrets() const { return *options_.secrets; }

    ConfigOptions options_;
};

}  // namespace pravex
