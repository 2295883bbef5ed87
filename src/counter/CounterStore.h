#pragma once
// SQLite persistence of the counter: accounts, funds, orders, trades,
// positions, settlement prices, statements, the trading day, the
// messages to the clients with their read flags, and the option books
// (exercise applications, hedge settings, combinations). Every change is written
// through, so a restart loses nothing. Not thread-safe: the engine serialises.
#include "counter/OptionRecords.h"
#include "counter/Records.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

namespace pravex::counter {

struct StoredStatement {
    QString account;
    int tradeDate = 0;
    QString text;
};

// A message to the clients as kept in the database (see MessageBoard).
struct StoredMessage {
    int number = 0;
    QString account;  // empty = every account
    int date = 0, time = 0;
    char kind = '0';
    QString title, content;
};

// The previous successful login of an account (invalid `at`: none).
struct LastLogin {
    QDateTime at;
    QString peer;
};

class CounterStore {
public:
    // Opens or creates the database; throws std::runtime_error on failure.
    explicit CounterStore(const QString& path);
    ~CounterStore();
    CounterStore(const CounterStore&) = delete;
    CounterStore& operator=(const CounterStore&) = delete;

    void begin();
    void commit();
    void rollback();

    int metaInt(const QString& key, int def) const;
    void setMetaInt(const QString& key, int value);

    void saveAccount(const AccountInfo& a);
    QVector<AccountInfo> loadAccounts() const;
    void saveFunds(const Funds& f);
    QVector<Funds> loadFunds() const;
    void saveOrder(const Order& o);
    QVector<Order> loadOrders() const;
    void saveTrade(const Trade& t);
    QVector<Trade> loadTrades() const;
    void savePosition(const Position& p);
    QVector<Position> loadPositions() const;
    void saveSettle(const QString& code, double preSettle);
    QHash<QString, double> loadSettles() const;
    // Daily statement texts and the trading day of each account's last confirmation.
    void saveStatement(const QString& account, int tradeDate, const QString& text);
    QVector<StoredStatement> loadStatements() const;
    void saveStatementConfirm(const QString& account, int tradeDate);
    QHash<QString, int> loadStatementConfirms() const;
    // Bank side: bound bank accounts, fund passwords, the stock-option cash
    // and the transfer log (table `bank_transfers`, one row per transfer, see
    // docs/counter.md). Funds of the second currency use saveFunds.
    void saveBankBinding(const BankBinding& b);
    QVector<BankBinding> loadBankBindings() const;
    void saveFundPassword(const QString& account, const QString& salt, const QString& hash);
    QHash<QString, std::pair<QString, QString>> loadFundPasswords() const;
    void saveOptionCash(const QString& account, double amount);
    QHash<QString, double> loadOptionCash() const;
    void saveTransfer(const BankTransfer& t);
    QVector<BankTransfer> loadTransfers() const;
    void appendLoginLog(const QString& account, const QString& kind, const QString& text, const QString& peer);
    int loginLogCount(const QString& account) const;
    LastLogin lastLogin(const QString& account) const;
    // The messages to the clients and which account has read which.
    void saveMessage(const StoredMessage& m);
    QVector<StoredMessage> loadMessages() const;
    void saveMessageRead(const QString& account, int number);
    QVector<std::pair<QString, int>> loadMessageReads() const;
    // The option books: exercise and give-up applications (a row per
    // application, dropped once it is finished and its day rolled), hedge
    // settings (a setting that replaces another goes to the end, as in the
    // engine's list) and their flow, registered combinations (in the order
    // they were first registered; none left, no row) and the combine and
    // split requests.
    void saveApplication(const ExecApplication& a);
    void deleteApplication(int serialNo);
    QVector<ExecApplication> loadApplications() const;
    void saveHedgeSetting(const HedgeSettingRec& s);
    void deleteHedgeSetting(const HedgeSettingRec& s);
    QVector<HedgeSettingRec> loadHedgeSettings() const;
    void saveHedgeFlow(const HedgeFlowRec& f);
    QVector<HedgeFlowRec> loadHedgeFlows() const;
    void saveCombination(const CombinationRec& c);
    QVector<CombinationRec> loadCombinations() const;
    void saveCombOrder(const CombOrderRec& o);
    QVector<CombOrderRec> loadCombOrders() const;

private:
    void exec(const char* sql) const;
    void addOrderColumns();
    sqlite3_stmt* prepare(const char* sql) const;
    void step(sqlite3_stmt* st) const;
    sqlite3* db_ = nullptr;
    mutable QHash<const char*, sqlite3_stmt*> cache_;
};

}  // namespace pravex::counter
