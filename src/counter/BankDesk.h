#pragma once
// The bank side of the simulated counter: the bank accounts bound to each
// fund account (one per currency and bank), their balances and bank
// passwords, the fund passwords, the funds of the second currency and of the
// stock-option account, the transfer log, and the rules a bank applies
// (hours, daily withdrawal limits). Passwords are kept as salted PBKDF2
// hashes of their encoded form, like the login password.
//
// Not thread-safe: the engine calls it under its own mutex and inside its
// store transaction, so a transfer's funds, bank balance and log line are
// written together or not at all.
#include "counter/CounterStore.h"
#include "counter/Records.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace pravex::counter {

// Bank hours (hhmmss, both inclusive) and the limits of withdrawals to the
// bank per fund account and trading day.
struct BankRules {
    int openTime = 0;
    int closeTime = 235959;
    int dailyWithdrawCount = 3;
    double dailyWithdrawAmount = 5'000'000;
};

class BankDesk {
public:
    // `store` may be null (nothing persisted).
    explicit BankDesk(CounterStore* store) : store_(store) {}

    void load();
    void setRules(const BankRules& rules) { rules_ = rules; }
    const BankRules& rules() const { return rules_; }
    bool bankOpen(int hhmmss) const { return hhmmss >= rules_.openTime && hhmmss <= rules_.closeTime; }

    // Binds (or re-binds) a bank account; `encodedBankPassword` is hashed.
    void bind(BankBinding binding, const QString& encodedBankPassword);
    QVector<BankBinding> bindings(const QString& account) const;
    BankBinding* binding(const QString& account, char currency, const QString& bankId);

    // Fund passwords; an account without one checks against its login password.
    void setFundPassword(const QString& account, const QString& encodedPassword);
    bool hasFundPassword(const QString& account) const { return fundPasswords_.contains(account); }
    bool fundPasswordMatches(const QString& account, const QString& encodedPassword) const;
    static bool bankPasswordMatches(const BankBinding& b, const QString& encodedPassword);

    // Cash of the second currency (no trading in it) and of the stock-option account.
    Funds& foreignFunds(const QString& account, char currency);
    Funds foreignFundsCopy(const QString& account, char currency) const;
    double optionCash(const QString& account) const { return optionCash_.value(account); }
    void setOptionCash(const QString& account, double amount);
    void saveFunds(const Funds& f) { if (store_) store_->saveFunds(f); }
    // The day's deposits and withdrawals of the second currency move into its opening balance.
    void rollDay();

    // Appends a log line (serial number assigned) and persists it.
    BankTransfer log(BankTransfer t);
    // The log lines of an account between two trading days (inclusive), by serial number.
    QVector<BankTransfer> transfers(const QString& account, int beginDate, int endDate) const;
    // Successful withdrawals to the bank of the day: how many and their sum.
    std::pair<int, double> withdrawnOn(const QString& account, int tradeDate) const;
    void saveBinding(const BankBinding& b) { if (store_) store_->saveBankBinding(b); }

private:
    CounterStore* store_;
    BankRules rules_;
    QHash<QString, QVector<BankBinding>> bindings_;
    QHash<QString, std::pair<QString, QString>> fundPasswords_;  // account -> salt, hash
    QHash<QString, Funds> foreign_;                              // account + currency
    QHash<QString, double> optionCash_;
    QVector<BankTransfer> log_;
    int nextSerial_ = 1;
};

}  // namespace pravex::counter
