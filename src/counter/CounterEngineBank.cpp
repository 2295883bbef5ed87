// Bank-futures transfers, the bank balance, the fund password and the
// stock-option fund transfer of the counter engine.
#include "counter/CounterEngine.h"

#include "counter/Errors.h"
#include "counter/PasswordHash.h"

#include <cmath>

namespace pravex::counter {

namespace {
// The largest amount one transfer may carry.
constexpr double kMaxTransferAmount = 2'100'000'000.0;

// Parses the trimmed text and rejects anything that is not a number, not finite, zero or negative,
// or above kMaxTransferAmount. Otherwise it rounds to hundredths, so "12.346" becomes
// round(1234.6)/100 = 12.35.
bool validAmount(const QString& text, double* out) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || v > kMaxTransferAmount)
        return false;
    *out = std::round(v * 100) / 100;
    // Rounding can bring a tiny amount down to zero, so it is checked again. For example, "0.004"
    // passes the range check but rounds to 0 and is refused.
    return *out > 0;
}
}  // namespace

void CounterEngine::bindBank(const BankBinding& binding, const QString& encodedBankPassword) {
    std::lock_guard g(mu_);
    transaction([&] {
        bank_.bind(binding, encodedBankPassword);
        return 0;
    });
}

void CounterEngine::seedBankSide(const QString& account, const QString& encodedFundPassword,
                                 const QVector<std::pair<BankBinding, QString>>& banks, double optionCash,
                                 double usdBalance) {
    std::lock_guard g(mu_);
    transaction([&] {
        // A given fund password is stored only if the account has none yet, so an existing one is
        // never overwritten. This step runs even when the bank seeding below is skipped.
        if (!encodedFundPassword.isEmpty() && !bank_.hasFundPassword(account))
            bank_.setFundPassword(account, encodedFundPassword);
        // Banks, option cash and the currency '1' balance are seeded only once. The seeding is
        // skipped if the account already has bindings or no banks were passed.
        if (!bank_.bindings(account).isEmpty() || banks.isEmpty())
            return 0;
        for (const auto& [binding, password] : banks)
            bank_.bind(binding, password);
        bank_.setOptionCash(account, optionCash);
        Funds& usd = bank_.foreignFunds(account, '1');
        // The seeded amount becomes preBalance of the currency '1' funds, which are then saved
        // through bank_.
        usd.preBalance = usdBalance;
        bank_.saveFunds(usd);
        return 0;
    });
}

void CounterEngine::setFundPassword(const QString& account, const QString& encodedPassword) {
    std::lock_guard g(mu_);
    bank_.setFundPassword(account, encodedPassword);
}

void CounterEngine::setBankRules(const BankRules& rules) {
    std::lock_guard g(mu_);
    bank_.setRules(rules);
}

BankRules CounterEngine::bankRules() const {
    std::lock_guard g(mu_);
    return bank_.rules();
}

// An account without a fund password of its own uses its login password.
bool CounterEngine::fundPasswordOk(const QString& account, const QString& encodedPassword) const {
    // An empty password always fails, even for an account that falls back to its login password.
    // This function takes no lock; both callers shown hold mu_ already.
    if (encodedPassword.isEmpty())
        return false;
    // A dedicated fund password wins, and the login password is then never tried.
    if (bank_.hasFundPassword(account))
        return bank_.fundPasswordMatches(account, encodedPassword);
    const auto a = accounts_.constFind(account);
    // An unknown account fails here instead of raising an error.
    return a != accounts_.cend() && PasswordHash::verify(encodedPassword, a->salt, a->passwordHash);
}

int CounterEngine::checkFundPassword(const QString& account, const QString& encodedPassword) const {
    std::lock_guard g(mu_);
    // An unknown account is reported as such, not as a wrong password.
    if (!accounts_.contains(account))
        return err::NoSuchAccount;
    return fundPasswordOk(account, encodedPassword) ? 0 : err::FundPasswordWrong;
}

// t is taken by value and marked status '3' with the error text, then logged. This way refused
// attempts show up in transfer history, and the answer carries the logged record.
BankAnswer CounterEngine::refuseTransfer(BankTransfer t, int error) {
    t.status = '3';
    t.statusText = err::text(error);
    BankAnswer a;
    a.error = error;
    a.text = t.statusText;
    a.transfer = bank_.log(t);
    return a;
}

BankAnswer CounterEngine::bankTransfer(const QString& account, const BankTransferAsk& ask) {
    std::lock_guard g(mu_);
    return transaction([&]() -> BankAnswer {
        BankBinding* bank = bank_.binding(account, ask.currency, ask.bankId.trimmed());
        // An unbound bank or a type other than '1' (in) or '2' (out) returns without logging
        // anything, unlike the refusals further down.
        if (!bank || (ask.type != '1' && ask.type != '2'))
            return BankAnswer{err::BankNotBound, err::text(err::BankNotBound), {}, 0, 0};
        BankTransfer t;
        t.account = account;
        t.tradeDate = tradeDate_;
        t.time = nowTime();
        t.bankId = bank->bankId;
        t.bankName = bank->bankName;
        t.bankAccount = bank->bankAccount;
        t.currency = ask.currency;
        t.type = ask.type;
        t.remark = ask.remark;
        // The raw parsed amount is recorded first, so a refused record shows what was asked for.
        // An unparsable text gives 0.
        t.amount = ask.amount.trimmed().toDouble();
        double amount = 0;
        if (!validAmount(ask.amount, &amount))
            return refuseTransfer(t, err::BadTransferAmount);
        t.amount = amount;
        if (!bank_.bankOpen(t.time))
            return refuseTransfer(t, err::BankClosed);
        // Into the futures account the bank's password decides; out of it the
        // fund password. A password given where none is needed must still be right.
        const bool in = ask.type == '1';
        // Moving money in, the bank password is always checked and the fund password only if one
        // is given. Moving out, it is the other way round. The fund password is checked first, so
        // when both are wrong, FundPasswordWrong is reported.
        const bool bankNeeded = in || !ask.bankPassword.isEmpty();
        const bool fundNeeded = !in || !ask.fundPassword.isEmpty();
        if (fundNeeded && !fundPasswordOk(account, ask.fundPassword))
            return refuseTransfer(t, err::FundPasswordWrong);
        if (bankNeeded && !BankDesk::bankPasswordMatches(*bank, ask.bankPassword))
            return refuseTransfer(t, err::BankPasswordWrong);

        Funds* futures = nullptr;
        // Currency '0' uses the engine's own funds, creating the entry on demand. Other currencies
        // use the foreign funds kept by bank_.
        if (ask.currency == '0') {
            futures = &funds_[account];
            futures->account = account;
        } else {
            futures = &bank_.foreignFunds(account, ask.currency);
        }
        if (in) {
            // The 1e-9 slack lets an amount equal to the balance pass despite floating error: a
            // balance of 100 covers an amount of 100.
            if (bank->bankBalance + 1e-9 < amount)
                return refuseTransfer(t, err::BankBalanceShort);
            bank->bankBalance -= amount;
            futures->deposit += amount;
        } else {
            const double free = ask.currency == '0' ? funds(account).withdrawable() : futures->balance();
            if (free + 1e-9 < amount)
                return refuseTransfer(t, err::NotWithdrawable);
            // The count and sum come from transfers already logged for this trade date; refused
            // ones are logged as well. With dailyWithdrawCount 3 and three withdrawals already
            // made, 3 + 1 > 3, so the request is refused.
            const auto [count, sum] = bank_.withdrawnOn(account, tradeDate_);
            const BankRules& r = bank_.rules();
            if (count + 1 > r.dailyWithdrawCount || sum + amount > r.dailyWithdrawAmount + 1e-9)
                return refuseTransfer(t, err::DailyLimit);
            bank->bankBalance += amount;
            futures->withdraw += amount;
        }
        // The funds and the binding's new bank balance are both saved before the transfer is
        // logged with status '2'.
        if (ask.currency == '0')
            persistFunds(*futures);
        else
            bank_.saveFunds(*futures);
        bank_.saveBinding(*bank);
        t.status = '2';
        BankAnswer a;
        a.transfer = bank_.log(t);
        a.bankBalance = bank->bankBalance;
        // Reported after the change, using the same measure as the check above.
        a.withdrawable = ask.currency == '0' ? funds(account).withdrawable() : futures->balance();
        return a;
    });
}

// Only queries: nothing is logged and no transaction is opened. The checks run in order, binding,
// then opening hours, then bank password, and the first failure decides the error.
BankAnswer CounterEngine::bankBalance(const QString& account, const BankTransferAsk& ask) {
    std::lock_guard g(mu_);
    BankAnswer a;
    const BankBinding* bank = bank_.binding(account, ask.currency, ask.bankId.trimmed());
    if (!bank)
        a.error = err::BankNotBound;
    else if (!bank_.bankOpen(nowTime()))
        a.error = err::BankClosed;
    else if (!BankDesk::bankPasswordMatches(*bank, ask.bankPassword))
        a.error = err::BankPasswordWrong;
    // The text is filled from a.error even when there is no error.
    a.text = err::text(a.error);
    if (!a.error) {
        a.bankBalance = bank->bankBalance;
        a.transfer.bankId = bank->bankId;
        a.transfer.currency = bank->currency;
        a.withdrawable = ask.currency == '0' ? funds(account).withdrawable() : funds(account, ask.currency).balance();
    }
    return a;
}

BankAnswer CounterEngine::optionTransfer(const QString& account, char direction, double amount) {
    std::lock_guard g(mu_);
    return transaction([&]() -> BankAnswer {
        BankAnswer a;
        // Cash is read before any check so that both directions can work from the same figure.
        const double cash = bank_.optionCash(account);
        const auto refuse = [&](int error) {
            a.error = error;
            a.text = err::text(error);
            return a;
        };
        // Unlike bank transfers, the amount is not rounded to hundredths, and refusals are not
        // logged.
        if (!std::isfinite(amount) || amount <= 0 || amount > kMaxTransferAmount || (direction != '1' && direction != '2'))
            return refuse(err::BadTransferAmount);
        Funds& f = funds_[account];
        f.account = account;
        // With direction '1', withdrawable futures money becomes option cash. With '2', option
        // cash returns to the futures funds as a deposit.
        if (direction == '1') {
            if (funds(account).withdrawable() + 1e-9 < amount)
                return refuse(err::NotWithdrawable);
            f.withdraw += amount;
            bank_.setOptionCash(account, cash + amount);
        } else {
            if (cash + 1e-9 < amount)
                return refuse(err::NotWithdrawable);
            f.deposit += amount;
            bank_.setOptionCash(account, cash - amount);
        }
        persistFunds(f);
        a.withdrawable = funds(account).withdrawable();
        return a;
    });
}

QVector<BankBinding> CounterEngine::bankAccounts(const QString& account) const {
    std::lock_guard g(mu_);
    return bank_.bindings(account);
}

QVector<BankTransfer> CounterEngine::bankTransfers(const QString& account, int beginDate, int endDate) const {
    std::lock_guard g(mu_);
    // With both dates zero, only the current trade date is returned.
    if (beginDate == 0 && endDate == 0)
        beginDate = endDate = tradeDate_;
    return bank_.transfers(account, beginDate, endDate);
}

Funds CounterEngine::funds(const QString& account, char currency) const {
    // Currency '0' goes to the engine's own funds; any other currency returns a copy of bank_'s
    // foreign funds.
    if (currency == '0')
        return funds(account);
    std::lock_guard g(mu_);
    return bank_.foreignFundsCopy(account, currency);
}

double CounterEngine::optionCash(const QString& account) const {
    std::lock_guard g(mu_);
    return bank_.optionCash(account);
}

void CounterEngine::setOptionCash(const QString& account, double amount) {
    std::lock_guard g(mu_);
    bank_.setOptionCash(account, amount);
}

}  // namespace pravex::counter
