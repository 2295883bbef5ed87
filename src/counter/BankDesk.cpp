/*
 * Keeps the simulated bank state in hashes keyed by fund account and mirrors changes to the
 * optional CounterStore. load() fills those hashes from the store and sets the next transfer
 * serial. After that, the setters, bind(), rollDay() and log() update memory and persist the same
 * record right away. foreignFunds(), by contrast, hands out a reference that the caller changes
 * and then passes to saveFunds().
 */
#include "counter/BankDesk.h"

#include "counter/PasswordHash.h"

#include <algorithm>

namespace pravex::counter {

namespace {
// Example: account "1001" and currency '1' give the key "1001/1".
QString fundsKey(const QString& account, char currency) { return account + QLatin1Char('/') + QChar::fromLatin1(currency); }
}  // namespace

void BankDesk::load() {
    if (!store_)
        return;
    for (const auto& b : store_->loadBankBindings())
        bindings_[b.account].push_back(b);
    fundPasswords_ = store_->loadFundPasswords();
    optionCash_ = store_->loadOptionCash();
    for (const auto& f : store_->loadFunds())
        if (f.currency != '0')
            foreign_.insert(fundsKey(f.account, f.currency), f);
    log_ = store_->loadTransfers();
    // The next serial ends one past the highest loaded one; serials 3 and 7 give 8.
    for (const auto& t : log_)
        nextSerial_ = std::max(nextSerial_, t.serialNo + 1);
}

void BankDesk::bind(BankBinding b, const QString& encodedBankPassword) {
    // A fresh salt on every bind means the same password gives a different hash each time.
    b.salt = PasswordHash::newSalt();
    b.hash = PasswordHash::hash(encodedBankPassword, b.salt);
    auto& list = bindings_[b.account];
    // Currency and bank identify a binding; a match is replaced as a whole, not merged.
    auto it = std::find_if(list.begin(), list.end(), [&](const BankBinding& x) {
        return x.currency == b.currency && x.bankId == b.bankId;
    });
    if (it != list.end())
        *it = b;
    else
        list.push_back(b);
    saveBinding(b);
}

QVector<BankBinding> BankDesk::bindings(const QString& account) const { return bindings_.value(account); }

// The pointer refers into the stored list, so a later bind() on the same account may move it; use
// it before changing the bindings.
BankBinding* BankDesk::binding(const QString& account, char currency, const QString& bankId) {
    auto it = bindings_.find(account);
    if (it == bindings_.end())
        return nullptr;
    for (auto& b : *it)
        if (b.currency == currency && b.bankId == bankId)
            return &b;
    return nullptr;
}

void BankDesk::setFundPassword(const QString& account, const QString& encodedPassword) {
    const QString salt = PasswordHash::newSalt();
    const QString hash = PasswordHash::hash(encodedPassword, salt);
    fundPasswords_.insert(account, {salt, hash});
    if (store_)
        store_->saveFundPassword(account, salt, hash);
}

bool BankDesk::fundPasswordMatches(const QString& account, const QString& encodedPassword) const {
    const auto it = fundPasswords_.constFind(account);
    // An account without a stored fund password never matches here; the fallback to the login
    // password is left to the caller.
    return it != fundPasswords_.cend() && PasswordHash::verify(encodedPassword, it->first, it->second);
}

bool BankDesk::bankPasswordMatches(const BankBinding& b, const QString& encodedPassword) {
    return PasswordHash::verify(encodedPassword, b.salt, b.hash);
}

Funds& BankDesk::foreignFunds(const QString& account, char currency) {
    // operator[] creates an empty record on first access and stamps account and currency on it; it
    // is persisted only when passed to saveFunds().
    Funds& f = foreign_[fundsKey(account, currency)];
    f.account = account;
    f.currency = currency;
    return f;
}

Funds BankDesk::foreignFundsCopy(const QString& account, char currency) const {
    // value() does not insert, so an unknown pair yields a zeroed copy with only account and
    // currency set.
    Funds f = foreign_.value(fundsKey(account, currency));
    f.account = account;
    f.currency = currency;
    return f;
}

void BankDesk::setOptionCash(const QString& account, double amount) {
    optionCash_.insert(account, amount);
    if (store_)
        store_->saveOptionCash(account, amount);
}

void BankDesk::rollDay() {
    for (auto& f : foreign_) {
        // Example: opening 100, deposit 30 and withdrawal 10 become opening 120, with both day
        // figures back at 0.
        f.preBalance += f.deposit - f.withdraw;
        f.deposit = f.withdraw = 0;
        saveFunds(f);
    }
}

BankTransfer BankDesk::log(BankTransfer t) {
    // Each call takes the current serial and advances it, so no two lines logged through this
    // object share a number.
    t.serialNo = nextSerial_++;
    log_.push_back(t);
    if (store_)
        store_->saveTransfer(t);
    return t;
}

QVector<BankTransfer> BankDesk::transfers(const QString& account, int beginDate, int endDate) const {
    QVector<BankTransfer> out;
    for (const auto& t : log_)
        if (t.account == account && t.tradeDate >= beginDate && t.tradeDate <= endDate)
            out.push_back(t);
    return out;
}

std::pair<int, double> BankDesk::withdrawnOn(const QString& account, int tradeDate) const {
    int count = 0;
    double sum = 0;
    // Only lines whose type and status are both '2' count; two such lines of 100 and 50 give {2,
    // 150}.
    for (const auto& t : log_)
        if (t.account == account && t.tradeDate == tradeDate && t.type == '2' && t.status == '2') {
            ++count;
            sum += t.amount;
        }
    return {count, sum};
}

}  // namespace pravex::counter
