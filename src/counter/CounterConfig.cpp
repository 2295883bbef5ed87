/*
 * Reads the counter's ini file into a CounterConfig, checking each value as it goes and returning
 * false with a message at the first bad one. All parsing happens into a local copy that is
 * assigned to `out` only at the very end, so a failed load leaves the caller's config untouched.
 * The [Counter] keys come first, then every section whose name starts with "Message." or
 * "Account." (case-insensitive), then [Bank] and [Faults]. readPort, readBank and readBankRules
 * are file-local helpers that follow the same false-plus-`error` rule.
 */
#include "counter/CounterConfig.h"

#include <algorithm>

#include "base/Home.h"
#include "base/IniFile.h"

#include <QFileInfo>

namespace pravex::counter {

namespace {

// A missing key reads as 0, which the config treats as "any free port". Only the 0..65535 range is
// checked, so for example TradePort=70000 fails with "[Counter] TradePort=70000 is not a port".
bool readPort(const IniFile& ini, const char* key, std::uint16_t& out, QString* error) {
    int v = ini.readInteger(QStringLiteral("Counter"), QString::fromLatin1(key), 0);
    if (v < 0 || v > 65535) {
        if (error)
            *error = QStringLiteral("[Counter] %1=%2 is not a port").arg(QString::fromLatin1(key)).arg(v);
        return false;
    }
    out = std::uint16_t(v);
    return true;
}

// "<bank id>;<bank name>;<bank account>;<bank password>;<bank balance>"
bool readBank(const QString& section, char currency, const QString& value, AccountConfig& a, QString* error) {
    // The balance is parsed before the field count is checked, because p.value(4) is safe on a
    // short list. A value such as "7;Demo bank;0001;secret;500.5" passes. A list with four fields,
    // an empty id, an empty password, an unparsable balance or a negative balance does not.
    const QStringList p = value.split(QLatin1Char(';'));
    bool ok = false;
    const double balance = p.value(4).trimmed().toDouble(&ok);
    if (p.size() != 5 || p[0].trimmed().isEmpty() || p[3].isEmpty() || !ok || balance < 0) {
        if (error)
            *error = QStringLiteral("[%1] Bank.%2: not <bank id>;<bank name>;<bank account>;<bank password>;<balance>")
                         .arg(section)
                         .arg(QChar::fromLatin1(currency));
        return false;
    }
    // The binding carries the owning account and the currency digit ('0' or '1') from the key
    // name, so each configured bank knows which account and currency it belongs to.
    AccountConfig::Bank b;
    b.binding.account = a.info.account;
    b.binding.currency = currency;
    b.binding.bankId = p[0].trimmed();
    b.binding.bankName = p[1].trimmed();
    b.binding.bankAccount = p[2].trimmed();
    b.binding.bankBalance = balance;
    // The bank password is stored exactly as written, not trimmed, so any leading or trailing
    // spaces are part of it.
    b.password = p[3];
    a.banks.push_back(b);
    return true;
}

// Defaults for the hours and limits come from the BankRules that is passed in, so a [Bank] section
// with missing keys keeps those values.
bool readBankRules(const IniFile& ini, BankRules& r, QString* error) {
    const QString B = QStringLiteral("Bank");
    const QString hours = ini.readString(B, QStringLiteral("Hours")).trimmed();
    if (!hours.isEmpty()) {
        const QStringList p = hours.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        const int open = p.value(0).toInt(&ok1), close = p.value(1).toInt(&ok2);
        // Both times are plain integers in hhmmss form, for example "093000-150000" gives 93000
        // and 150000. A window whose open time is later than its close time is rejected, so it
        // cannot wrap past midnight. Only close is checked against 235959, and open is bounded by
        // it because open must not exceed close.
        if (p.size() != 2 || !ok1 || !ok2 || open < 0 || close > 235959 || open > close) {
            if (error)
                *error = QStringLiteral("[Bank] Hours=%1 is not <hhmmss>-<hhmmss>").arg(hours);
            return false;
        }
        r.openTime = open;
        r.closeTime = close;
    }
    r.dailyWithdrawCount = ini.readInteger(B, QStringLiteral("DailyWithdrawCount"), r.dailyWithdrawCount);
    r.dailyWithdrawAmount = ini.readFloat(B, QStringLiteral("DailyWithdrawAmount"), r.dailyWithdrawAmount);
    return true;
}

}  // namespace

// The existence check runs first so that a missing file gets its own message instead of being read
// as an empty ini.
bool CounterConfig::load(const QString& path, CounterConfig& out, QString* error) {
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("configuration %1 not found").arg(path);
        return false;
    }
    IniFile ini(path, false);
    const QString C = QStringLiteral("Counter");
    CounterConfig c;
    c.counterVersion = ini.readString(C, QStringLiteral("Version"), c.counterVersion);
    c.tradeDate = ini.readInteger(C, QStringLiteral("TradeDate"), 0);
    c.database = ini.readString(C, QStringLiteral("Database"), c.database);
    c.listenHost = ini.readString(C, QStringLiteral("Listen"), c.listenHost);
    // The ports are read in a fixed order and the chain stops at the first bad one, so `error`
    // names only that port.
    if (!readPort(ini, "TradePort", c.tradePort, error) || !readPort(ini, "MdPort", c.mdPort, error) ||
        !readPort(ini, "AdminPort", c.adminPort, error) || !readPort(ini, "LoginPort", c.loginPort, error) ||
        !readPort(ini, "NamePort", c.namePort, error) || !readPort(ini, "UpdatePort", c.updatePort, error))
        return false;
    c.updateDir = ini.readString(C, QStringLiteral("UpdateDir"));
    c.upgradeMode = ini.readString(C, QStringLiteral("UpgradeMode"));
    c.siteVersionInfo = ini.readString(C, QStringLiteral("VersionInfo"));
    c.requiredFiles = ini.readString(C, QStringLiteral("RequiredFiles"));
    // Every key of [UpdateFault] becomes a (file name, fault) pair in the order the ini lists
    // them.
    for (const QString& name : ini.keys(QStringLiteral("UpdateFault")))
        c.updateFaults.push_back({name, ini.readString(QStringLiteral("UpdateFault"), name)});
    c.adminToken = ini.readString(C, QStringLiteral("AdminToken"));
    c.quoteIntervalMs = ini.readInteger(C, QStringLiteral("QuoteIntervalMs"), c.quoteIntervalMs);
    if (c.quoteIntervalMs < 0)
        c.quoteIntervalMs = 0;
    c.replayFile = ini.readString(C, QStringLiteral("ReplayFile"));
    // Seed is read as a string so that it can hold the full 64-bit range. A value that does not
    // parse as an unsigned number becomes 0.
    c.seed = ini.readString(C, QStringLiteral("Seed"), QString::number(c.seed)).toULongLong();
    c.maxLoginFailures = ini.readInteger(C, QStringLiteral("MaxLoginFailures"), c.maxLoginFailures);
    c.notice = ini.readString(C, QStringLiteral("Notice"));
    c.passwordKey = ini.readString(C, QStringLiteral("PasswordKey")).toUtf8();
    // Zero means "pick the day at start"; any other value must lie between 19900101 and 29991231.
    // This check runs only after all the other [Counter] keys have been read.
    if (c.tradeDate != 0 && (c.tradeDate < 19900101 || c.tradeDate > 29991231)) {
        if (error)
            *error = QStringLiteral("[Counter] TradeDate=%1 is not a date").arg(c.tradeDate);
        return false;
    }

    // A HistoryPageRows value outside the range is clamped rather than rejected, for example 0
    // becomes 1 and 900 becomes 500.
    c.historyPageRows = std::clamp(ini.readInteger(C, QStringLiteral("HistoryPageRows"), c.historyPageRows), 1, 500);
    for (const QString& section : ini.sections()) {
        if (!section.startsWith(QLatin1String("Message."), Qt::CaseInsensitive))
            continue;
        MessageConfig m;
        m.account = ini.readString(section, QStringLiteral("Account")).trimmed();
        const QString kind = ini.readString(section, QStringLiteral("Kind"), QStringLiteral("0"));
        // Only the first character of Kind is kept. A key that is present but empty still yields
        // '0'.
        m.kind = kind.isEmpty() ? '0' : kind.at(0).toLatin1();
        m.title = ini.readString(section, QStringLiteral("Title"));
        m.content = ini.readString(section, QStringLiteral("Content"));
        c.messages.push_back(m);
    }
    // Accounts are read in a second pass over the sections, so every message is already collected
    // before the first account error can stop the load.
    for (const QString& section : ini.sections()) {
        if (!section.startsWith(QLatin1String("Account."), Qt::CaseInsensitive))
            continue;
        AccountConfig a;
        // mid(8) strips the eight characters of "Account.", so the section [Account. 123] gives
        // the account "123" once trimmed.
        a.info.account = section.mid(8).trimmed();
        if (!Home::isValidAccount(a.info.account)) {
            if (error)
                *error = QStringLiteral("[%1]: not a valid fund account").arg(section);
            return false;
        }
        a.info.name = ini.readString(section, QStringLiteral("Name"), a.info.account);
        a.info.rights = ini.readString(section, QStringLiteral("Rights"));
        // An account that sets no Balance opens with 1,000,000.
        a.info.initialBalance = ini.readFloat(section, QStringLiteral("Balance"), 1'000'000);
        const QString status = ini.readString(section, QStringLiteral("Status"), QStringLiteral("0"));
        a.info.status = status.isEmpty() ? '0' : status.at(0).toLatin1();
        a.info.statementFlag = ini.readBool(section, QStringLiteral("StatementFlag"), false);
        const QString kind = ini.readString(section, QStringLiteral("LoginKind"), QStringLiteral("0"));
        a.info.loginKind = kind.isEmpty() ? '0' : kind.at(0).toLatin1();
        const QString risk = ini.readString(section, QStringLiteral("PasswordRisk")).trimmed();
        // Any PasswordRisk value other than exactly "1" or "2" is stored as 0.
        a.notes.passwordRisk = risk == QLatin1String("1") || risk == QLatin1String("2") ? risk.at(0).toLatin1() : 0;
        a.notes.riskNotice = ini.readString(section, QStringLiteral("RiskNotice"));
        // UnifiedAuth "01;12" gives the records "01" and "12". Empty pieces such as those from a
        // trailing ";" are skipped, and a record like "1" or "1a" fails the whole load.
        for (const QString& r : ini.readString(section, QStringLiteral("UnifiedAuth")).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString record = r.trimmed();
            if (record.size() != 2 || !record.at(0).isDigit() || !record.at(1).isDigit()) {
                if (error) *error = QStringLiteral("[%1]: UnifiedAuth takes two-digit records separated by \";\"").arg(section);
                return false;
            }
            a.notes.unifiedAuth << record;
        }
        a.password = ini.readString(section, QStringLiteral("Password"));
        a.passwordHash = ini.readString(section, QStringLiteral("PasswordHash"));
        // At least one of Password and PasswordHash is required. When both are given, both are
        // kept.
        if (a.password.isEmpty() && a.passwordHash.isEmpty()) {
            if (error)
                *error = QStringLiteral("[%1]: Password or PasswordHash is required").arg(section);
            return false;
        }
        // Exactly one ':' is required. The salt and hash themselves are not checked here.
        if (!a.passwordHash.isEmpty() && a.passwordHash.count(QLatin1Char(':')) != 1) {
            if (error)
                *error = QStringLiteral("[%1]: PasswordHash must be <salt>:<hash>").arg(section);
            return false;
        }
        a.fundPassword = ini.readString(section, QStringLiteral("FundPassword"));
        // Bank.0 is read before Bank.1, which fixes their order in a.banks.
        for (char currency : {'0', '1'}) {
            const QString bank = ini.readString(section, QStringLiteral("Bank.") + QChar::fromLatin1(currency));
            if (!bank.isEmpty() && !readBank(section, currency, bank, a, error))
                return false;
        }
        a.optionBalance = ini.readFloat(section, QStringLiteral("OptionBalance"), 0);
        a.usdBalance = ini.readFloat(section, QStringLiteral("UsdBalance"), 0);
        // HistoryDays is clamped into 0..20, so 30 becomes 20.
        a.historyDays = std::clamp(ini.readInteger(section, QStringLiteral("HistoryDays"), 0), 0, 20);
        for (const QString& key : ini.keys(section)) {
            if (!key.startsWith(QLatin1String("Proxy."), Qt::CaseInsensitive)) continue;
            AccountConfig::ProxyGroup g;
            bool ok = false;
            // The group number comes from the key after the six characters of "Proxy.". For
            // example Proxy.3=Desk;1001;1002 gives number 3, name "Desk" and clients 1001 and
            // 1002.
            g.no = key.mid(6).toInt(&ok);
            QStringList parts = ini.readString(section, key).split(QLatin1Char(';'));
            g.name = parts.isEmpty() ? QString() : parts.takeFirst().trimmed();
            for (const QString& c : parts)
                if (!c.trimmed().isEmpty()) g.clients << c.trimmed();
            // Empty client entries were already dropped, so a group listing no clients still
            // passes. Every listed client must be a valid account.
            bool clientsOk = std::all_of(g.clients.begin(), g.clients.end(), [](const QString& c) { return Home::isValidAccount(c); });
            if (!ok || g.no <= 0 || g.name.isEmpty() || !clientsOk) {
                if (error)
                    *error = QStringLiteral("[%1]: %2 must be <group name>;<client account>;... under a group number above 0")
                                 .arg(section, key);
                return false;
            }
            a.proxyGroups.push_back(g);
        }
        c.accounts.push_back(a);
    }
    // The bank rules are read after all accounts, so an account error is reported before any
    // [Bank] error.
    if (!readBankRules(ini, c.bank, error))
        return false;

    const QString F = QStringLiteral("Faults");
    for (const QString& item : ini.readString(F, QStringLiteral("Refuse")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = item.trimmed().split(QLatin1Char(':'));
        bool ok1 = false, ok2 = false;
        int fid = p.value(0).toInt(&ok1), e = p.value(1).toInt(&ok2);
        // For example "100:-5" refuses function 100 with error -5. An error of 0 is rejected.
        if (p.size() != 2 || !ok1 || !ok2 || e == 0) {
            if (error)
                *error = QStringLiteral("[Faults] Refuse: \"%1\" is not <function id>:<error>").arg(item);
            return false;
        }
        c.refusals.push_back({fid, e});
    }
    // A negative AnswerDelayMs becomes 0.
    c.answerDelayMs = std::max(0, ini.readInteger(F, QStringLiteral("AnswerDelayMs"), 0));
    out = c;
    return true;
}

}  // namespace pravex::counter
