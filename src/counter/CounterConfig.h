#pragma once
// The counter's configuration file (Windows-style ini, GBK).
//
//   [Counter]   Version, TradeDate, Database, Listen, TradePort, MdPort,
//               AdminPort, LoginPort, NamePort, AdminToken, QuoteIntervalMs, ReplayFile, Seed,
//               MaxLoginFailures, Notice, PasswordKey, HistoryPageRows,
//               UpdateDir, UpdatePort, UpgradeMode, VersionInfo, RequiredFiles
//   [Message.<n>]  Account (empty = every account), Kind (0 system, 1 risk
//               control, 2 other), Title, Content: posted when the counter starts
//   [Account.<fund account>]  Name, Rights, Balance, Status, StatementFlag,
//               LoginKind, PasswordRisk (1 not changed for long, 2 initial),
//               RiskNotice (<risk type>;<first notice>;<second notice>),
//               UnifiedAuth (records "<union flag><access mode>" separated by ";"),
//               and Password (demo only) or PasswordHash;
//               FundPassword (demo only; none: the login password),
//               Bank.0 / Bank.1 = <bank id>;<bank name>;<bank account>;<bank password>;<bank balance>
//               (renminbi / US dollar), OptionBalance, UsdBalance,
//               HistoryDays (past trading days a new account starts with),
//               Proxy.<group no> = <group name>;<client account>;... (an agent's
//               proxy clients; the account needs right "1")
//   [Bank]      Hours=<hhmmss>-<hhmmss>, DailyWithdrawCount, DailyWithdrawAmount
//   [Faults]    Refuse=<function id>:<error>[,...], AnswerDelayMs
#include "counter/BankDesk.h"
#include "counter/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <utility>

namespace pravex::counter {

struct MessageConfig {
    QString account;  // empty = every account
    char kind = '0';
    QString title, content;
};

struct AccountConfig {
    AccountInfo info;
    LoginNotes notes;
    QString password;      // clear text (sample accounts); never logged
    QString passwordHash;  // "<salt>:<hash>" of the encoded password
    QString fundPassword;  // clear text (sample accounts); empty: the login password serves
    struct Bank {
        BankBinding binding;   // without password hash
        QString password;      // clear text (sample accounts)
    };
    QVector<Bank> banks;
    double optionBalance = 0;  // stock-option account
    double usdBalance = 0;     // opening US-dollar balance
    int historyDays = 0;       // finished trading days a new account starts with
    // An agent's proxy-client groups: number, name and the client accounts.
    struct ProxyGroup {
        int no = 0;
        QString name;
        QStringList clients;
    };
    QVector<ProxyGroup> proxyGroups;
};

// The admin token the shipped sample publishes, and the shortest token an
// admin front starts with.
inline constexpr const char* kSampleAdminToken = "change-me-admin-token";
inline constexpr int kMinAdminTokenLength = 16;

struct CounterConfig {
    QString counterVersion = QStringLiteral("2.0");
    int tradeDate = 0;  // 0 = today, or the next weekday
    QString database = QStringLiteral("counter.db");  // relative to the home folder
    QString listenHost = QStringLiteral("127.0.0.1");
    std::uint16_t tradePort = 0, mdPort = 0, adminPort = 0;
    // The login server and name server of the stand-alone counter, which
    // give terminals the two fronts (0 = any free port).
    std::uint16_t loginPort = 0, namePort = 0;
    // The update service: the folder of the files it offers (relative to the
    // home folder; empty = no update service), its port and scripted faults
    // by file name (section "UpdateFault": name=wrong-size, ...).
    QString updateDir;
    std::uint16_t updatePort = 0;
    QVector<std::pair<QString, QString>> updateFaults;
    // What the site tells terminals about upgrades: the upgrade mode for
    // offered files ("1" notice, "2" question, "3" forced), the version field
    // ("<mode>;...;...;<site version>") and the required files
    // ("<name>&<version>|..."). Keys UpgradeMode, VersionInfo, RequiredFiles.
    QString upgradeMode;
    QString siteVersionInfo;
    QString requiredFiles;
    QString adminToken;  // empty = no admin port
    int quoteIntervalMs = 500;  // two snapshots a second per contract
    QString replayFile;
    std::uint64_t seed = 20260105;
    int maxLoginFailures = 5;
    QString notice;
    QByteArray passwordKey;  // empty = the built-in default of the installation
    QVector<AccountConfig> accounts;
    QVector<MessageConfig> messages;
    int historyPageRows = 100;  // rows per history answer when a request names none
    BankRules bank;
    QVector<std::pair<int, int>> refusals;  // function id, error
    int answerDelayMs = 0;

    // Reads the file; false with `error` when it is missing or invalid.
    static bool load(const QString& path, CounterConfig& out, QString* error);

    // For a counter inside the terminal: loopback only, free ports, no admin port.
    void useInProcessFronts() {
        listenHost = QStringLiteral("127.0.0.1");
        tradePort = mdPort = adminPort = loginPort = namePort = updatePort = 0;
        adminToken.clear();
    }
};

}  // namespace pravex::counter
