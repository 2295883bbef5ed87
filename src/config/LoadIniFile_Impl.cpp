/*
 * Backs the client's configuration object with three ini files. The file named by kClientIni holds
 * shared settings and the site list, the user-info ini holds the last login, and a per-account
 * MyTrade ini becomes usable once CreateUserDir has set UserDir. The constructor fills missing
 * options and loads everything at once. Later calls either read one key through a fresh IniFile,
 * so each sees the file's current bytes, or batch several writes with auto-save off and save once.
 * Failures become std::runtime_error, which most public methods catch and pass to logFailure,
 * leaving members as they were.
 */
#include "config/LoadIniFile_Impl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>
#include <stdexcept>
#include <unistd.h>

#include "base/Gbk.h"
#include "base/Home.h"
#include "base/IniFile.h"
#include "config/NameMask.h"
#include "config/VersionTip.h"

namespace pravex {
namespace {

const QString kParam = QStringLiteral("Param");
const QString kLoginServer = QStringLiteral("LoginServer");
const QString kProxy = QStringLiteral("proxy");
const QString kUpgrade = QStringLiteral("在线升级");

QString serverKey(qsizetype i) { return QStringLiteral("Server") + QString::number(i); }

// Throws when the file cannot be opened, so an unreadable client ini aborts LoadIniFile at that
// point; the digest is the lowercase hex of the whole file.
QString fileMd5(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
}

// Used when no caption selector is given: the caption from the file is shown unchanged.
QString defaultSelectCaption(const QString& caption) { return caption; }

}  // namespace

// Empty options are filled before loading: the home folder as program folder, an in-memory secret
// store and the identity caption selector, so later code calls them without checks. LoadIniFile
// swallows its own exceptions, so a load failure never aborts construction.
TLoadIniFile_Impl::TLoadIniFile_Impl(ConfigOptions options) : options_(std::move(options)) {
    if (options_.programDir.isEmpty()) options_.programDir = Home::dir();
    if (!options_.secrets) options_.secrets = std::make_shared<MemorySecretStore>();
    if (!options_.selectCaption) options_.selectCaption = defaultSelectCaption;
    LoadIniFile();
}

TLoadIniFile_Impl::~TLoadIniFile_Impl() = default;

QString TLoadIniFile_Impl::clientIniPath() const { return options_.programDir + "/" + kClientIni; }
QString TLoadIniFile_Impl::userInfoIniPath() const { return options_.programDir + "/" + kUserInfoIni; }

// Without a logException callback, the failure goes to qWarning as "Class.method: text".
void TLoadIniFile_Impl::logFailure(const char* className, const char* method, const QString& what) const {
    if (options_.logException)
        options_.logException(QString::fromLatin1(className), QString::fromLatin1(method), what);
    else
        qWarning("%s.%s: %s", className, method, qUtf8Printable(what));
}

void TLoadIniFile_Impl::logLine(const QString& text, int level) const {
    if (options_.logLine)
        options_.logLine(text, level);
    else
        qInfo("%s", qUtf8Printable(text));
}

// Turns a false result from an IniFile write or save into an exception naming the file, which the
// caller's catch then logs.
void TLoadIniFile_Impl::checkWrite(bool ok, const QString& path) {
    if (!ok) throw std::runtime_error(("cannot write " + path).toStdString());
}

// ---------------------------------------------------------------- Client.ini

int TLoadIniFile_Impl::ReadClientInteger(const QString& section, const QString& key, int def) {
    // Each helper opens its own IniFile, so it reads the file as it is now; the write helpers rely
    // on auto-save to put their one change on disk before returning.
    return IniFile(clientIniPath()).readInteger(section, key, def);
}

QString TLoadIniFile_Impl::ReadClientString(const QString& section, const QString& key, const QString& def) {
    return IniFile(clientIniPath()).readString(section, key, def);
}

void TLoadIniFile_Impl::WriteClientInteger(const QString& section, const QString& key, int value) {
    checkWrite(IniFile(clientIniPath()).writeInteger(section, key, value), clientIniPath());
}

void TLoadIniFile_Impl::WriteClientString(const QString& section, const QString& key, const QString& value) {
    checkWrite(IniFile(clientIniPath()).writeString(section, key, value), clientIniPath());
}

void TLoadIniFile_Impl::WriteClientBool(const QString& section, const QString& key, bool value) {
    checkWrite(IniFile(clientIniPath()).writeBool(section, key, value), clientIniPath());
}

void TLoadIniFile_Impl::WriteUserInteger(const QString& section, const QString& key, int value) {
    checkWrite(IniFile(userInfoIniPath()).writeInteger(section, key, value), userInfoIniPath());
}

// A missing file is copied from the template folder when a template exists there, and is otherwise
// created empty; an existing file is never touched.
void TLoadIniFile_Impl::createIfMissing(const QString& name) const {
    const QString path = options_.programDir + "/" + name;
    if (QFileInfo::exists(path)) return;
    QDir().mkpath(options_.programDir);
    const QString templ = options_.templateDir.isEmpty() ? QString() : options_.templateDir + "/" + name;
    if (!templ.isEmpty() && QFileInfo::exists(templ)) {
        if (!QFile::copy(templ, path)) throw std::runtime_error(("cannot create " + path).toStdString());
        // The copy keeps the template's permissions, which may be read-only, so the owner's write
        // bit is added for the writes that follow.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return;
    }
    // Opening for writing creates an empty file, which closes again when f leaves scope.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error(("cannot create " + path).toStdString());
}

// Reads Server1..ServerCount, so Count must be set before the call; a missing entry reaches
// parseSiteEntry as an empty string.
void TLoadIniFile_Impl::readSiteList(const IniFile& client) {
    LoginServers.clear();
    for (int i = 1; i <= Count; ++i) LoginServers.push_back(parseSiteEntry(client.readString(kLoginServer, serverKey(i))));
}

void TLoadIniFile_Impl::LoadIniFile() {
    try {
        createIfMissing(QString::fromLatin1(kClientIni));
        createIfMissing(QString::fromLatin1(kUserInfoIni));

        const IniFile client(clientIniPath());
        Debug = client.readBool(kParam, "Debug", false);
        LogLevel = client.readInteger(kParam, "LogLevel", 0);
        LastLoginType = client.readString(kParam, "LastLoginType", "1");
        // Only the login types "1" and "6" are kept; any other value, such as "3" or an empty one,
        // becomes "1".
        if (LastLoginType != QLatin1String("1") && LastLoginType != QLatin1String("6")) LastLoginType = "1";
        CaptionRaw = client.readString(kParam, "Caption", QString::fromUtf8(kDefaultCaption));
        Caption = options_.selectCaption(CaptionRaw);
        UseConfirmCode = client.readBool(kParam, "UseConfirmCode", true);
        ConfirmCodeType = client.readString(kParam, "ConfirmCodeType", "0");
        MoveHint = client.readString(kParam, "MoveHint");
        AutoLogin = client.readBool("CFMMC", "AutoLogin", false);
        QueryType = client.readString("MonthBill", "QueryType", "1");
        DownloadType = client.readString(kUpgrade, "DownloadType", "3");
        URL = client.readString(kUpgrade, "URL");
        UpgradeKeyFile = client.readString(kUpgrade, "PublicKeyFile");
        AutoFast = client.readBool(kLoginServer, "AutoFast", false);
        // A negative Count, such as -2, is clamped to 0, so readSiteList reads no entries.
        Count = std::max(0, client.readInteger(kLoginServer, "Count", 0));
        readSiteList(client);

        ProprietyAddress = client.readString("Propriety", "ProprietyAddress");
        ProprietyIsShowed = client.readInteger("Propriety", "ProprietyIsShowed", 1);
        ProprietyLinkUrl = client.readString("Propriety", "ProprietyLinkUrl");
        ProprietyAppName = client.readString("Propriety", "ProprietyAppName", QString::fromUtf8(kDefaultAppName));
        // A key that is present but blank gives an empty or space-only name, which readString does
        // not replace with the default, so it is replaced here.
        if (ProprietyAppName.trimmed().isEmpty()) ProprietyAppName = QString::fromUtf8(kDefaultAppName);

        bShowBankOptTransfer = client.readString(kParam, "bShowBankOptTransfer", "0");
        bIsShowBailAndFree = client.readString(kParam, "bIsShowBailAndFree", "0");
        bCheckCode = client.readBool(kParam, "bCheckCode", false);
        bHideBuyBailRatio = client.readBool(kParam, "bHideBuyBailRatio", false);

        // When no digest is stored yet, the file's digest is computed before LocalMd5 is written
        // into it, so the stored value describes the file as it was before that write. A read
        // failure throws and skips every field below.
        LocalMd5 = client.readString("other", "LocalMd5");
        if (LocalMd5.isEmpty()) {
            const QString md5 = fileMd5(clientIniPath());
            IniFile writable(clientIniPath());
            checkWrite(writable.writeString("other", "LocalMd5", md5), clientIniPath());
            LocalMd5 = md5;
        }

        const IniFile user(userInfoIniPath());
        SaveId = user.readBool(kParam, "SaveId", false);
        LastId = user.readString(kParam, "LastId");
        MyOperator = user.readInteger(kParam, "MyOperator", 4);

        ConditionAdress = client.readString(kParam, "ConditionAdress");
        bAdministratorPrompt = client.readString(kParam, "bAdministratorPrompt", "0");
        bIsHindChanPrice = client.readString(kParam, "bIsHindChanPrice", "1");
        bShowPreService = client.readString(kParam, "bShowPreService", "0");
        UpgradeAddress = client.readString(kParam, "UpgradeAddress");

        // Kept for the Parts that read them through this object.
        ClientLastId = client.readString(kParam, "LastId");
        ClientLType = client.readInteger("Language", "LType", 2052);
        iLimitShow = client.readString("Language", "iLimitShow", "0");
        UserLType = user.readInteger("Language", "LType", 0);
    } catch (const std::exception& e) {
        logFailure("TLoadIniFile_Impl", "LoadIniFile", QString::fromLocal8Bit(e.what()));
    }
}

// Both files are changed in memory with auto-save off and written once each, the user file first;
// if that save fails, the exception skips the client file's save.
void TLoadIniFile_Impl::SaveIniFile() {
    try {
        IniFile user(userInfoIniPath(), false);
        IniFile client(clientIniPath(), false);
        user.writeBool(kParam, "SaveId", SaveId);
        // With SaveId off, no login id is kept and the login type goes back to "1".
        if (SaveId) {
            user.writeString(kParam, "LastId", LastId);
            client.writeString(kParam, "LastLoginType", LastLoginType);
        } else {
            user.writeString(kParam, "LastId", QString());
            client.writeString(kParam, "LastLoginType", "1");
        }
        client.writeBool(kParam, "UseConfirmCode", UseConfirmCode);
        client.writeString(kParam, "ConfirmCodeType", ConfirmCodeType);
        client.writeString(kParam, "CommFiled", CommFiled);
        client.writeString(kParam, "MoveHint", MoveHint);
        client.writeBool("CFMMC", "AutoLogin", AutoLogin);
        client.writeString("MonthBill", "QueryType", QueryType);
        client.writeString(kUpgrade, "DownloadType", DownloadType);
        client.writeString(kUpgrade, "URL", URL);
        client.writeInteger(kProxy, "Count", int(LoginServers.size()));
        checkWrite(user.save(), userInfoIniPath());
        checkWrite(client.save(), clientIniPath());
    } catch (const std::exception& e) {
        logFailure("TLoadIniFile_Impl", "SaveIniFile", QString::fromLocal8Bit(e.what()));
    }
}

// ----------------------------------------------------------------- site list

void TLoadIniFile_Impl::ReloadLoginServers() {
    try {
        const IniFile client(clientIniPath());
        // Repeats the read done in LoadIniFile, for a site list changed on disk since then.
        Count = std::max(0, client.readInteger(kLoginServer, "Count", 0));
        readSiteList(client);
    } catch (const std::exception& e) {
        logFailure("TClientIni", "ReloadLoginServers", QString::fromLocal8Bit(e.what()));
    }
}

// Builds the site menu: one Site item per ServerN entry, numbered from 1 by its key, then a
// separator and the two fixed items; afterwards it refreshes the proxy settings and AutoIndex.
std::vector<SiteMenuItem> TLoadIniFile_Impl::GetLoginServerList() {
    using Action = SiteMenuItem::Action;
    std::vector<SiteMenuItem> items;
    try {
        IniFile client(clientIniPath());
        // Count is not clamped here: zero or a negative value yields no site items.
        const int count = client.readInteger(kLoginServer, "Count", 0);
        for (int b = 1; b <= count; ++b) {
            // A missing entry takes kDefaultServer and goes through the same check below.
            QString value = client.readString(kLoginServer, serverKey(b), QString::fromLatin1(kDefaultServer));
            if (value.count(QLatin1Char(';')) < 3) {
                // The entry names no kind: it is taken as a login server, and
                // the file says so from now on.
                value += QStringLiteral(";LoginSvr");
                checkWrite(client.writeString(kLoginServer, serverKey(b), value), clientIniPath());
                logLine(QStringLiteral("[站点列表]%1缺少站点类型，已改写为：%2").arg(serverKey(b), value), 1);
            }
            // The caption is the text before the first semicolon, "Site A" above, and fills both
            // text fields of the item.
            const QString caption = value.section(QLatin1Char(';'), 0, 0);
            items.push_back({Action::Site, caption, caption, b});
        }
    } catch (const std::exception& e) {
        // An exception here stops the site loop but keeps the items already built.
        logFailure("TClientIni", "GetLoginServerList", QString::fromLocal8Bit(e.what()));
    }
    // The way to the communication settings stays open whatever happened above.
    const auto tr = [this](const char* text) {
        const QString t = QString::fromUtf8(text);
        return options_.translate ? options_.translate(t) : t;
    };
    items.push_back({Action::Separator, QStringLiteral("-"), QString(), 0});
    items.push_back({Action::CommConfig, tr("通讯配置"), QString(), 0});
    items.push_back({Action::SpeedTest, tr("站点测试"), QString(), 0});
    try {
        Proxy = LoadProxySettings();
        IniFile client(clientIniPath());
        AutoFast = client.readBool(kLoginServer, "AutoFast", false);
        // The stored index is copied to AutoIndex both in memory and in the file.
        index = client.readInteger(kLoginServer, "index", 0);
        AutoIndex = index;
        checkWrite(client.writeInteger(kLoginServer, "AutoIndex", index), clientIniPath());
    } catch (const std::exception& e) {
        logFailure("TClientIni", "GetLoginServerList", QString::fromLocal8Bit(e.what()));
    }
    return items;
}

// All edits are made with auto-save off and saved once, so the file never holds a half-written
// list; Count changes only after the save has succeeded.
void TLoadIniFile_Impl::SaveLoginServerList() {
    try {
        IniFile client(clientIniPath(), false);
        const qsizetype n = qsizetype(LoginServers.size());
        // Entries of a longer previous list go too, so no stale site lingers.
        const qsizetype old = std::max(0, client.readInteger(kLoginServer, "Count", 0));
        for (qsizetype i = 1; i <= std::max(n, old); ++i)
            if (client.valueExists(kLoginServer, serverKey(i))) client.deleteKey(kLoginServer, serverKey(i));
        client.writeInteger(kLoginServer, "Count", int(n));
        for (qsizetype i = 0; i < n; ++i)
            client.writeString(kLoginServer, serverKey(i + 1), formatSiteEntry(LoginServers[std::size_t(i)]));
        checkWrite(client.save(), clientIniPath());
        Count = int(n);
    } catch (const std::exception& e) {
        logFailure("TClientIni", "SaveLoginServerList", QString::fromLocal8Bit(e.what()));
    }
}

// --------------------------------------------------------------------- proxy

ProxySettings TLoadIniFile_Impl::LoadProxySettings() {
    // Not wrapped in try: a failed delete while moving the password throws to the caller.
    IniFile client(clientIniPath());
    ProxySettings p;
    p.UseProxy = client.readBool(kProxy, "UseProxy", false);
    p.ProxyType = client.readInteger(kProxy, "ProxyType", 0);
    p.ip = client.readString(kProxy, "ip", QStringLiteral("127.0.0.1"));
    p.port = client.readInteger(kProxy, "port", 1080);
    // A port that portValid rejects is stored as 0 instead of being passed on.
    if (!p.portValid()) p.port = 0;
    p.UserCheck = client.readBool(kProxy, "UserCheck", false);
    p.user_name = client.readString(kProxy, "user_name");

    const QString secretKey = QString::fromLatin1(kProxyPasswordSecret);
    if (client.valueExists(kProxy, "password")) {
        // A password written in the clear by an older version moves to the
        // secret store; the file keeps none.
        const QString clear = client.readString(kProxy, "password");
        // When the secret store refuses the password, it stays in the member Proxy rather than in
        // the file, so the fallback below can still return it later in this session.
        if (!clear.isEmpty() && !secrets().writeSecret(secretKey, clear)) Proxy.password = clear;
        // The key is removed even when the password was empty, and a refused delete throws.
        checkWrite(client.deleteKey(kProxy, "password"), clientIniPath());
        if (!clear.isEmpty()) {
            p.password = clear;
            return p;
        }
    }
    // Without a stored secret, the password last held in Proxy is used, which is empty if none was
    // set.
    if (const auto stored = secrets().readSecret(secretKey))
        p.password = *stored;
    else
        p.password = Proxy.password;  // kept for this session only
    return p;
}

void TLoadIniFile_Impl::SaveProxySettings(const ProxySettings& proxy) {
    // An invalid port throws before anything is written, leaving the file, the secret store and
    // Proxy unchanged.
    if (!proxy.portValid()) throw std::invalid_argument("proxy port outside 1..65535");
    IniFile client(clientIniPath(), false);
    client.writeBool(kProxy, "UseProxy", proxy.UseProxy);
    client.writeInteger(kProxy, "ProxyType", proxy.ProxyType);
    // The type is stored twice, as the number and as the text from proxyTypeText.
    client.writeString(kProxy, "proxy_type", proxyTypeText(proxy.ProxyType));
    client.writeString(kProxy, "ip", proxy.ip);
    client.writeInteger(kProxy, "port", proxy.port);
    client.writeBool(kProxy, "UserCheck", proxy.UserCheck);
    client.writeString(kProxy, "user_name", proxy.user_name);
    // A clear-text password left in the file is dropped, so the secret store holds the only copy.
    if (client.valueExists(kProxy, "password")) client.deleteKey(kProxy, "password");
    checkWrite(client.save(), clientIniPath());

    const QString secretKey = QString::fromLatin1(kProxyPasswordSecret);
    // The file is saved before the secret is touched; an empty password removes the stored one,
    // and a refused write is only logged.
    if (proxy.password.isEmpty())
        secrets().removeSecret(secretKey);
    else if (!secrets().writeSecret(secretKey, proxy.password))
        logFailure("TLoadIniFile_Impl", "SaveProxySettings", "proxy password kept for this session only");
    // Proxy takes the new settings even when the secret write failed, which keeps the password for
    // this session.
    Proxy = proxy;
}

// --------------------------------------------------------------- main window

MainFormConfig TLoadIniFile_Impl::LoadMainFormConfig(const QString& programVersion) {
    MainFormConfig cfg;
    cfg.MoveHint = MoveHint;
    cfg.AutoLogin = AutoLogin;
    // QueryType "1" maps to mode 2; any other value maps to 0.
    cfg.StatementQueryMode = QueryType == QLatin1String("1") ? 2 : 0;
    try {
        // The member CommFiled only decides whether to look. The flags themselves are read from
        // the file again and unscrambled through the options callback, which must be set, or the
        // method logs and stops.
        if (!CommFiled.isEmpty()) {
            if (!options_.unscramble) throw std::runtime_error("no descrambler for CommFiled");
            const QString flags = options_.unscramble(ReadClientString(kParam, "CommFiled", QString()));
            cfg.CommFlagsSet = true;
            for (int k = 0; k < 4; ++k) {
                cfg.CommFlags[std::size_t(k)] = k < flags.size() && flags[k] == QLatin1Char('1');
                // Flag k sets bit 8k: for example "1010" turns on flags 0 and 2 and gives the word
                // 0x00010001, and a shorter text leaves the missing flags off.
                if (cfg.CommFlags[std::size_t(k)]) cfg.CommFlagWord |= std::uint32_t(1) << (8 * k);
            }
        }
        const QString hint = ReadClientString(kParam, QStringLiteral("转帐提示信息"), QString());
        if (!hint.trimmed().isEmpty()) {
            QString text = hint;
            // Each '^' stands for a line break: "a^b" becomes two lines.
            cfg.TransferHint = text.replace(QLatin1Char('^'), QLatin1Char('\n'));
        }
        const QString lastTip = ReadClientString(kParam, "LastTipVer", QString::fromLatin1(kDefaultLastTipVer));
        // When the tip is due, the current version is written as LastTipVer at once, so the next
        // call hands that value to upgradeTipDue.
        if (upgradeTipDue(lastTip, programVersion)) {
            cfg.ShowUpgradeTip = true;
            WriteClientString(kParam, "LastTipVer", programVersion);
        }
        cfg.PriceHeightNoLimit = ReadClientString("Common", "PriceHeightNoLimit", QString()) == QLatin1String("1");
        cfg.Complaints = ReadClientString(QStringLiteral("投诉与建议"), "Complaints&Suggestions", QString());
        cfg.ShowComplaints = !cfg.Complaints.isEmpty();
        cfg.NoHintBeforeOut = ReadClientInteger("other", "bNoHintBeforOut", 0) != 0;
    } catch (const std::exception& e) {
        logFailure("TLoadIniFile_Impl", "LoadMainFormConfig", QString::fromLocal8Bit(e.what()));
    }
    return cfg;
}

// Effective user id 0, the root user.
bool TLoadIniFile_Impl::IsAdministrator() { return ::geteuid() == 0; }

bool TLoadIniFile_Impl::NeedsAdministratorWarning() const {
    // Warns only when the prompt flag is "1" and the program is not running as root.
    return bAdministratorPrompt == QLatin1String("1") && !IsAdministrator();
}

// ---------------------------------------------------- account folder, MyTrade

QString TLoadIniFile_Impl::CreateUserDir(const QString& fundAccount) {
    // The account is trimmed first; an invalid one throws before any folder is made, with the
    // intended path as the message.
    const QString account = fundAccount.trimmed();
    const QString dir = options_.programDir + "/" + account;
    if (!Home::isValidAccount(account)) throw std::runtime_error(dir.toStdString());
    for (const QString& d : {dir, dir + "/Log", dir + "/style"})
        if (!QDir().mkpath(d)) throw std::runtime_error(d.toStdString());
    // UserDir is set only after the folder and its Log and style subfolders exist, so a failed
    // mkpath leaves the trade files unavailable.
    UserDir = dir;
    return dir;
}

QString TLoadIniFile_Impl::myTradeIniPath() const {
    // Stays empty until CreateUserDir succeeds. Every trade read and write below checks UserDir
    // first: writes then do nothing and reads return the default.
    return UserDir.isEmpty() ? QString() : UserDir + "/" + kMyTradeIni;
}

void TLoadIniFile_Impl::WriteTradeString(const QString& section, const QString& key, const QString& value) {
    if (UserDir.isEmpty()) return;
    checkWrite(IniFile(myTradeIniPath()).writeString(section, key, value), myTradeIniPath());
}

void TLoadIniFile_Impl::WriteTradeInteger(const QString& section, const QString& key, int value) {
    if (UserDir.isEmpty()) return;
    checkWrite(IniFile(myTradeIniPath()).writeInteger(section, key, value), myTradeIniPath());
}

void TLoadIniFile_Impl::WriteTradeBool(const QString& section, const QString& key, bool value) {
    if (UserDir.isEmpty()) return;
    checkWrite(IniFile(myTradeIniPath()).writeBool(section, key, value), myTradeIniPath());
}

int TLoadIniFile_Impl::ReadTradeInteger(const QString& section, const QString& key, int def) const {
    if (UserDir.isEmpty()) return def;
    return IniFile(myTradeIniPath()).readInteger(section, key, def);
}

void TLoadIniFile_Impl::LoadEntrustStatusColor() {
    // Without an account folder or a MyTrade file, the colors keep their previous values.
    if (UserDir.isEmpty() || !QFileInfo::exists(myTradeIniPath())) return;
    EntrustStatusColors = readStatusColors(IniFile(myTradeIniPath()));
}

void TLoadIniFile_Impl::LoadTradeDisplayValues() {
    if (UserDir.isEmpty() || !QFileInfo::exists(myTradeIniPath())) return;
    const IniFile trade(myTradeIniPath());
    HoldProfitColor = parseColor(trade.readString("HoldProfitLose", "Profit"), 255);
    HoldLoseColor = parseColor(trade.readString("HoldProfitLose", "Lose"), 32768);
    sPromptInfo = trade.readString(kParam, "sPromptInfo");
    sShowHintMsg = trade.readBool(kParam, "sShowHintMsg", true);
    CurrentTradeDate = trade.readString(kParam, "CurrentTradeDate");
    CheckHedge = trade.readBool(kParam, "CheckHedge", false);
    BankVisible = trade.readBool(kParam, "BankVisible", false);
    FundVisible = trade.readBool(kParam, "FundVisible", false);
}

void TLoadIniFile_Impl::SendStatusColorToBatchOrder(const PluginSend& send) const {
    // An empty send callback makes this a no-op.
    if (send) send(QStringLiteral("c_batchorder.dll"), 14, statusColorBlock(EntrustStatusColors));
}

std::optional<QString> TLoadIniFile_Impl::ShowBillReport(const QString& statementText, const TextFilter& translateBill) {
    if (UserDir.isEmpty()) return std::nullopt;
    const QString path = UserDir + "/" + kBillFile;
    // QSaveFile writes to a temporary file and replaces the bill only on commit, so a failure
    // keeps the previous bill intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(("cannot write " + path).toStdString());
    // The optional translateBill runs before the text is encoded as GBK.
    file.write(toGbk(translateBill ? translateBill(statementText) : statementText));
    if (!file.commit()) throw std::runtime_error(("cannot write " + path).toStdString());
    return path;
}

std::vector<TScheduledTransfer> TLoadIniFile_Impl::LoadScheduledTransfers() {
    if (UserDir.isEmpty()) return {};
    const QString path = UserDir + "/" + kScheduledTransferFile;
    ScheduledTransferFile file = readScheduledTransfers(path);
    // When the file held passwords, it is rewritten from the records read; a failed rewrite is
    // only logged, and the records are still returned.
    if (file.hadPasswords && !writeScheduledTransfers(path, file.records))
        logFailure("TLoadIniFile_Impl", "LoadScheduledTransfers", "cannot rewrite " + path);
    return std::move(file.records);
}

// ------------------------------------------------------------- pure helpers

int TLoadIniFile_Impl::GetLastTradeWarnDate(const ITradeCalendarSource& store, const QString& code, int n) const {
    return pravex::GetLastTradeWarnDate(store, code, n);
}

int TLoadIniFile_Impl::GetDeliveryMonthWarnDate(const ITradeCalendarSource& store, const QString& code, int n) const {
    return pravex::GetDeliveryMonthWarnDate(store, code, n);
}

QString TLoadIniFile_Impl::EncryptionName(const QString& text) const {
    try {
        return pravex::EncryptionName(text);
    } catch (const std::exception& e) {
        logFailure("TLoadIniFile_Impl", "EncryptionName", QString::fromLocal8Bit(e.what()));
        return QStringLiteral("*");
    }
}

int TLoadIniFile_Impl::GetShowCharCount(const QString& text) { return pravex::GetShowCharCount(text); }

}  // namespace pravex
