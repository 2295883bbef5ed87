// Bank-futures transfers at the counter: the refusals a bank gives, funds,
// bank balances and the transfer log moving together, the fund password, the
// stock-option transfer, persistence, and the requests over the wire.
#include "EngineFixture.h"
#include "TraderClient.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "vendor/PasswordEncoding.h"

#include <memory>

namespace pravex::counter::test {

namespace {

// Returns the wire encoding of a clear password as a Latin-1 QString. An empty input gives a null
// QString, which the tests use to mean no password.
QString enc(const char* clear) {
    if (!*clear) return QString();
    const EncodedPassword e = encodePassword(QByteArray(clear));
    return QString::fromLatin1(e.data(), qsizetype(e.size()));
}

// Currency '0' gets one bank name and every other currency the other. The bank account is "6222"
// followed by the id, so id "1" gives "62221".
BankBinding bankOf(const QString& account, char currency, const char* id, double balance) {
    BankBinding b;
    b.account = account;
    b.currency = currency;
    b.bankId = QString::fromLatin1(id);
    b.bankName = currency == '0' ? QStringLiteral("工商银行") : QStringLiteral("中国银行");
    b.bankAccount = QStringLiteral("6222") + QString::fromLatin1(id);
    b.bankBalance = balance;
    return b;
}

// The tests use type '1' for bank into futures, '2' for futures out to the bank, and '4' for a
// balance query. The remark holds a semicolon and Chinese text so that storage and the wire are
// checked to keep it unchanged.
BankTransferAsk ask(char type, const char* amount, const char* fund, const char* bank, const char* bankId = "1",
                    char currency = '0') {
    BankTransferAsk a;
    a.bankId = QString::fromLatin1(bankId);
    a.type = type;
    a.currency = currency;
    a.fundPassword = enc(fund);
    a.bankPassword = enc(bank);
    a.amount = QString::fromLatin1(amount);
    a.remark = QStringLiteral("备注;含分号");
    return a;
}

// Returns the balance of the binding with that currency and bank id, or -1 if no binding matches.
double bankBalanceOf(CounterEngine& e, const QString& account, char currency, const char* id) {
    for (const auto& b : e.bankAccounts(account))
        if (b.currency == currency && b.bankId == QLatin1String(id)) return b.bankBalance;
    return -1;
}

}  // namespace

class BankEngine : public EngineTest {
protected:
    explicit BankEngine(CounterStore* store = nullptr) : EngineTest(store) { bindDefaults(); }
    void bindDefaults() {
        // kAccount gets bank "1" in currency '0' with 100000 and password "bankpw", bank "3" in
        // currency '1' with 5000 and password "usdpw", and fund password "fundpw".
        engine->bindBank(bankOf(kAccount, '0', "1", 100'000), enc("bankpw"));
        engine->bindBank(bankOf(kAccount, '1', "3", 5'000), enc("usdpw"));
        engine->setFundPassword(kAccount, enc("fundpw"));
    }
    double bank(char currency = '0', const char* id = "1") { return bankBalanceOf(*engine, kAccount, currency, id); }
};

// Every refusal leaves funds and bank balance as they were; a refusal at a
// bound bank is logged with its text, one at an unknown bank is not.
TEST_F(BankEngine, RefusalsLeaveFundsAndBankAsTheyWere) {
    // Each case holds a description, a request, the expected error code, and whether the refusal
    // is logged.
    struct Case {
        const char* what;
        BankTransferAsk ask;
        int error;
        bool logged;
    } cases[] = {
        {"bank not bound", ask('1', "100", "", "bankpw", "9"), err::BankNotBound, false},
        {"bank bound for the other currency", ask('1', "100", "", "bankpw", "1", '1'), err::BankNotBound, false},
        {"wrong bank password into futures", ask('1', "100", "", "nope"), err::BankPasswordWrong, true},
        {"no bank password into futures", ask('1', "100", "", ""), err::BankPasswordWrong, true},
        {"wrong fund password given into futures", ask('1', "100", "nope", "bankpw"), err::FundPasswordWrong, true},
        {"no fund password out of futures", ask('2', "100", "", ""), err::FundPasswordWrong, true},
        {"wrong fund password out of futures", ask('2', "100", "nope", ""), err::FundPasswordWrong, true},
        {"wrong bank password given out of futures", ask('2', "100", "fundpw", "nope"), err::BankPasswordWrong, true},
        {"more than the bank holds", ask('1', "100000.01", "", "bankpw"), err::BankBalanceShort, true},
        {"more than is withdrawable", ask('2', "1000000.01", "fundpw", ""), err::NotWithdrawable, true},
        {"zero", ask('1', "0", "", "bankpw"), err::BadTransferAmount, true},
        {"not a number", ask('1', "abc", "", "bankpw"), err::BadTransferAmount, true},
        {"above the largest amount", ask('1', "2100000001", "", "bankpw"), err::BadTransferAmount, true},
    };
    // The funds snapshot is compared after every case to catch any change to deposit or withdraw.
    const Funds before = engine->funds(kAccount);
    int logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BankAnswer a = engine->bankTransfer(kAccount, c.ask);
        EXPECT_EQ(a.error, c.error);
        EXPECT_EQ(a.text, err::text(c.error));
        // The bool adds 0 or 1, so logged is the number of entries the log should hold so far.
        logged += c.logged;
        const auto log = engine->bankTransfers(kAccount);
        // The log grows by one for each logged refusal and not at all for refusals at an unbound
        // bank.
        ASSERT_EQ(log.size(), logged);
        if (c.logged) {
            // A logged refusal has status '3' and carries the error text.
            EXPECT_EQ(log.back().status, '3');
            EXPECT_EQ(log.back().statusText, err::text(c.error));
        }
        EXPECT_EQ(engine->funds(kAccount).deposit, before.deposit);
        EXPECT_EQ(engine->funds(kAccount).withdraw, before.withdraw);
        // The bank balance stays at its 100000 start through every case.
        EXPECT_EQ(bank(), 100'000);
    }
}

TEST_F(BankEngine, TransfersMoveFundsBankAndLogByTheAmount) {
    // Withdrawable is taken before any transfer so the net change can be checked.
    const double free = engine->funds(kAccount).withdrawable();
    BankAnswer in = engine->bankTransfer(kAccount, ask('1', "30000.5", "", "bankpw"));
    ASSERT_EQ(in.error, 0) << in.text.toStdString();
    BankAnswer out = engine->bankTransfer(kAccount, ask('2', "12345.67", "fundpw", ""));
    ASSERT_EQ(out.error, 0) << out.text.toStdString();

    const Funds f = engine->funds(kAccount);
    EXPECT_DOUBLE_EQ(f.deposit, 30000.5);
    EXPECT_DOUBLE_EQ(f.withdraw, 12345.67);
    // 30000.5 in and 12345.67 out raise withdrawable by their difference, 17654.83.
    EXPECT_DOUBLE_EQ(f.withdrawable(), free + 30000.5 - 12345.67);
    EXPECT_DOUBLE_EQ(out.withdrawable, f.withdrawable());
    // The bank moves the opposite way: 100000 - 30000.5 + 12345.67 = 82345.17.
    EXPECT_DOUBLE_EQ(bank(), 100'000 - 30000.5 + 12345.67);
    EXPECT_DOUBLE_EQ(out.bankBalance, bank());

    const auto log = engine->bankTransfers(kAccount);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].type, '1');
    EXPECT_EQ(log[1].type, '2');
    // Serial numbers rise in transfer order.
    EXPECT_LT(log[0].serialNo, log[1].serialNo);
    for (const auto& t : log) {
        EXPECT_EQ(t.status, '2');
        EXPECT_EQ(t.tradeDate, kTradeDate);
        // Every entry records the fixture's trade date and 93000 as its time.
        EXPECT_EQ(t.time, 93000);
        EXPECT_EQ(t.bankName, QStringLiteral("工商银行"));
        EXPECT_EQ(t.remark, QStringLiteral("备注;含分号"));
    }
    EXPECT_DOUBLE_EQ(log[0].amount, 30000.5);
    EXPECT_DOUBLE_EQ(log[1].amount, 12345.67);

    // The balance query needs the bank password only and moves nothing.
    EXPECT_EQ(engine->bankBalance(kAccount, ask('4', "", "", "nope")).error, err::BankPasswordWrong);
    const BankAnswer balance = engine->bankBalance(kAccount, ask('4', "", "", "bankpw"));
    EXPECT_EQ(balance.error, 0);
    EXPECT_DOUBLE_EQ(balance.bankBalance, bank());
    // Balance queries, even refused ones, add nothing to the transfer log.
    EXPECT_EQ(engine->bankTransfers(kAccount).size(), 2);
}

TEST_F(BankEngine, WithdrawalsStopAtTheDailyLimitsUntilTheNextDay) {
    BankRules rules;
    // At most two withdrawals per day, and at most 1000 in total.
    rules.dailyWithdrawCount = 2;
    rules.dailyWithdrawAmount = 1'000;
    engine->setBankRules(rules);
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('2', "400", "fundpw", "")).error, 0);
    // 400 + 700 = 1100 would pass the 1000 total, so it is refused.
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('2', "700", "fundpw", "")).error, err::DailyLimit);  // sum
    // 400 + 600 reaches exactly 1000 and is allowed, so the amount limit is inclusive.
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('2', "600", "fundpw", "")).error, 0);
    // Even 1 is refused because two withdrawals have already been made.
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('2', "1", "fundpw", "")).error, err::DailyLimit);    // count
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('1', "1", "", "bankpw")).error, 0);  // deposits are not limited
    // rollDay resets the daily withdrawal count and total.
    engine->rollDay();
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('2', "1", "fundpw", "")).error, 0);
}

TEST_F(BankEngine, BankHoursAreScriptable) {
    BankRules rules;
    // Times are HHMMSS integers, so 90000 is 09:00:00 and 150000 is 15:00:00.
    rules.openTime = 90000;
    rules.closeTime = 150000;
    engine->setBankRules(rules);
    struct Case {
        QTime at;
        int error;
    } cases[] = {{QTime(8, 59, 59), err::BankClosed}, {QTime(9, 0, 0), 0}, {QTime(15, 0, 0), 0},
                 {QTime(15, 0, 1), err::BankClosed}, {QTime(21, 30, 0), err::BankClosed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.toString().toStdString());
        // Both bounds are inclusive: 09:00:00 and 15:00:00 are open, and one second outside either
        // bound is closed. Transfers and balance queries follow the same hours.
        clock.setNow(QDateTime(QDate(2026, 1, 5), c.at));
        EXPECT_EQ(engine->bankTransfer(kAccount, ask('1', "1", "", "bankpw")).error, c.error);
        EXPECT_EQ(engine->bankBalance(kAccount, ask('4', "", "", "bankpw")).error, c.error);
    }
}

TEST_F(BankEngine, FundPasswordCheckAndTheLoginPasswordFallback) {
    EXPECT_EQ(engine->checkFundPassword(kAccount, enc("fundpw")), 0);
    // Any password other than the account's fund password is refused.
    EXPECT_EQ(engine->checkFundPassword(kAccount, enc("test-pass")), err::FundPasswordWrong);
    // An empty password is refused.
    EXPECT_EQ(engine->checkFundPassword(kAccount, QString()), err::FundPasswordWrong);
    // An unknown account reports NoSuchAccount rather than a wrong password.
    EXPECT_EQ(engine->checkFundPassword(QStringLiteral("nobody"), enc("fundpw")), err::NoSuchAccount);

    // An account without a fund password of its own answers to its login password.
    AccountInfo other;
    other.account = QStringLiteral("10002");
    other.initialBalance = 1000;
    // ensureAccount creates 10002 with a login password and no fund password of its own.
    engine->ensureAccount(other, enc("login-pw"));
    EXPECT_EQ(engine->checkFundPassword(other.account, enc("login-pw")), 0);
    EXPECT_EQ(engine->checkFundPassword(other.account, enc("fundpw")), err::FundPasswordWrong);
}

TEST_F(BankEngine, DollarTransfersTouchOnlyTheDollarFunds) {
    const Funds rmb = engine->funds(kAccount);
    // Dollar transfers use bank "3", currency '1' and that bank's password "usdpw".
    ASSERT_EQ(engine->bankTransfer(kAccount, ask('1', "2000", "", "usdpw", "3", '1')).error, 0);
    ASSERT_EQ(engine->bankTransfer(kAccount, ask('2', "500", "fundpw", "", "3", '1')).error, 0);
    // 2000 in and 500 out leave 1500, so 1500.01 is more than can be withdrawn.
    EXPECT_EQ(engine->bankTransfer(kAccount, ask('2', "1500.01", "fundpw", "", "3", '1')).error, err::NotWithdrawable);
    const Funds usd = engine->funds(kAccount, '1');
    EXPECT_EQ(usd.currency, '1');
    EXPECT_DOUBLE_EQ(usd.balance(), 1500);
    // Bank "3" started at 5000: 5000 - 2000 + 500 = 3500.
    EXPECT_DOUBLE_EQ(bank('1', "3"), 3500);
    EXPECT_EQ(engine->funds(kAccount).deposit, rmb.deposit);
    EXPECT_EQ(engine->funds(kAccount).withdraw, rmb.withdraw);
    // The day roll carries the dollar balance into the next day.
    engine->rollDay();
    // After the roll, preBalance holds the previous day's 1500 and deposit starts again at 0.
    EXPECT_DOUBLE_EQ(engine->funds(kAccount, '1').preBalance, 1500);
    EXPECT_DOUBLE_EQ(engine->funds(kAccount, '1').deposit, 0);
}

TEST_F(BankEngine, StockOptionTransferMovesCashBothWays) {
    const double free = engine->funds(kAccount).withdrawable();
    // Direction '1' moves 2500 from futures funds into option cash.
    ASSERT_EQ(engine->optionTransfer(kAccount, '1', 2500).error, 0);
    EXPECT_DOUBLE_EQ(engine->optionCash(kAccount), 2500);
    EXPECT_DOUBLE_EQ(engine->funds(kAccount).withdrawable(), free - 2500);
    // Direction '2' moves cash back and cannot take more than the 2500 of option cash.
    EXPECT_EQ(engine->optionTransfer(kAccount, '2', 2500.01).error, err::NotWithdrawable);
    // After 2500 has moved out, less than free remains withdrawable, so moving free again is
    // refused.
    EXPECT_EQ(engine->optionTransfer(kAccount, '1', free).error, err::NotWithdrawable);
    // Direction '3' is refused with BadTransferAmount.
    EXPECT_EQ(engine->optionTransfer(kAccount, '3', 1).error, err::BadTransferAmount);
    ASSERT_EQ(engine->optionTransfer(kAccount, '2', 1000).error, 0);
    EXPECT_DOUBLE_EQ(engine->optionCash(kAccount), 1500);
    // 2500 moved out and 1000 moved back leave 1500 out of futures.
    EXPECT_DOUBLE_EQ(engine->funds(kAccount).withdrawable(), free - 1500);
}

// --- Persistence -----------------------------------------------------------------------

// The database opens before the engine fixture that uses it.
struct BankStoreHolder {
    // Opens a new CounterStore on the same counter.db under home, replacing and destroying any
    // earlier one. store keeps ownership of the returned pointer.
    CounterStore* openStore() {
        store = std::make_unique<CounterStore>(home.file(QStringLiteral("counter.db")));
        return store.get();
    }
    pravex::test::TempHome home;
    std::unique_ptr<CounterStore> store;
};

// BankStoreHolder is listed first, so home and store are built before BankEngine's constructor
// receives the store.
class BankPersistence : public BankStoreHolder, public BankEngine {
protected:
    BankPersistence() : BankEngine(openStore()) {}
    void restart() {
        // The engine is destroyed first so nothing still uses the old store when openStore
        // replaces it. The new engine reloads its state with loadFromStore.
        engine.reset();
        openStore();
        engine = std::make_unique<CounterEngine>(InstrumentTable::buildDefault(kTradeDate), kTradeDate, store.get(), clock);
        // bindDefaults is not called again, so bank bindings, passwords and balances must come
        // back from the store.
        engine->loadFromStore();
    }
};

TEST_F(BankPersistence, BankSideSurvivesARestart) {
    ASSERT_EQ(engine->bankTransfer(kAccount, ask('1', "100", "", "bankpw")).error, 0);
    // This refusal is logged, and it must survive the restart too.
    ASSERT_EQ(engine->bankTransfer(kAccount, ask('2', "1", "wrong", "")).error, err::FundPasswordWrong);
    ASSERT_EQ(engine->bankTransfer(kAccount, ask('1', "10", "", "usdpw", "3", '1')).error, 0);
    ASSERT_EQ(engine->optionTransfer(kAccount, '1', 50).error, 0);
    const Funds rmb = engine->funds(kAccount);
    const auto log = engine->bankTransfers(kAccount);

    restart();

    EXPECT_DOUBLE_EQ(engine->funds(kAccount).deposit, rmb.deposit);
    EXPECT_DOUBLE_EQ(engine->funds(kAccount).withdraw, rmb.withdraw);
    EXPECT_DOUBLE_EQ(engine->funds(kAccount, '1').deposit, 10);
    EXPECT_DOUBLE_EQ(engine->optionCash(kAccount), 50);
    // The bank "1" balance after the 100 deposit, 100000 - 100, must survive the restart.
    EXPECT_DOUBLE_EQ(bank(), 100'000 - 100);
    const auto again = engine->bankTransfers(kAccount);
    ASSERT_EQ(again.size(), log.size());
    for (int i = 0; i < log.size(); ++i) {
        EXPECT_EQ(again[i].serialNo, log[i].serialNo);
        EXPECT_EQ(again[i].status, log[i].status);
        EXPECT_EQ(again[i].remark, log[i].remark);
    }
    // Passwords are kept as hashes that still verify; serial numbers go on.
    EXPECT_EQ(engine->checkFundPassword(kAccount, enc("fundpw")), 0);
    const BankAnswer next = engine->bankTransfer(kAccount, ask('1', "1", "", "bankpw"));
    ASSERT_EQ(next.error, 0);
    // Serial numbers go on after the restart instead of starting over.
    EXPECT_GT(next.transfer.serialNo, log.back().serialNo);
}

// --- Over the wire -------------------------------------------------------------------------

class BankWire : public ::testing::Test {
protected:
    // Seeds account 30001 with 1000000, a login and a fund password, two banks sharing the
    // password "bk30001", 700 of option cash and 100 dollars. Then it starts the simulated
    // counter, connects and logs in.
    void SetUp() override {
        CounterConfig cfg;
        cfg.tradeDate = kTradeDate;
        cfg.quoteIntervalMs = 0;
        AccountConfig a;
        a.info.account = QStringLiteral("30001");
        a.info.rights = QStringLiteral("78");
        a.info.initialBalance = 1'000'000;
        a.password = QStringLiteral("pw-30001");
        a.fundPassword = QStringLiteral("fd30001");
        a.banks.push_back({bankOf(a.info.account, '0', "1", 200'000), QStringLiteral("bk30001")});
        a.banks.push_back({bankOf(a.info.account, '1', "3", 9'000), QStringLiteral("bk30001")});
        a.optionBalance = 700;
        a.usdBalance = 100;
        cfg.accounts.push_back(a);
        counter = std::make_unique<SimulatedCounter>(cfg, home.path(), nullptr, InstrumentTable::buildDefault(kTradeDate));
        QString error;
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
        ASSERT_TRUE(c.connect(counter->tradeAddress()));
        ASSERT_EQ(c.login(QStringLiteral("30001"), QStringLiteral("pw-30001")), 0);
    }

    // Sends with the given request id and expects a 0 return. It then waits for the named answer
    // with that id and returns every callback of that name and id; the last one carries the error.
    template <class Send>
    std::vector<Callback> call(const std::string& answer, int requestId, Send send) {
        EXPECT_EQ(send(requestId), 0);
        EXPECT_TRUE(c.spi.waitAnswer(answer, requestId));
        return c.spi.named(answer, requestId);
    }
    static CBankTransferReqField transfer(std::int32_t function, char type, const char* amount, const char* fund,
                                          const char* bank) {
        CBankTransferReqField r;
        // Zeroing leaves unused fields and string ends zero, and leaves a password empty when none
        // is given.
        std::memset(&r, 0, sizeof r);
        r.FunctionNo = function;
        setField(r.BankNo, QStringLiteral("1"));
        r.TransferType = type;
        r.MoneyType = '0';
        if (*fund) encodePasswordInto(r.FundPassword, QByteArray(fund));
        if (*bank) encodePasswordInto(r.BankPassword, QByteArray(bank));
        setField(r.Amount, QString::fromLatin1(amount));
        setField(r.Remark, QStringLiteral("工资"));
        return r;
    }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
    TraderClient c;
};

TEST_F(BankWire, SeededAccountsTransfersLogAndJournal) {
    const QString acct = QStringLiteral("30001");
    auto banks = call("OnRspFuncClientBankacctQry", 1, [&](int id) {
        CKestrinEmptyReqField r{};
        return c.api->ReqFuncClientBankacctQry(&r, id);
    });
    // Both seeded banks come back in seeding order: RMB first, then dollars.
    ASSERT_EQ(banks.size(), 2u);
    const auto rmbBank = banks[0].as<CClientBankacctField>();
    EXPECT_EQ(getField(rmbBank.BankNo), QStringLiteral("1"));
    EXPECT_EQ(getField(rmbBank.BankName), QStringLiteral("工商银行"));
    EXPECT_EQ(rmbBank.MoneyType[0], '0');
    EXPECT_EQ(banks[1].as<CClientBankacctField>().MoneyType[0], '1');

    auto check = [&](int id, const char* pw) {
        return call("OnRspFuncClientPwdChk", id, [&](int rid) {
                   CClientPwdChkReqField r{};
                   encodePasswordInto(r.Password, QByteArray(pw));
                   // Kind '1' checks the fund password, so the login password is refused.
                   r.Kind = '1';
                   return c.api->ReqFuncClientPwdChk(&r, rid);
               })
            .back()
            .error;
    };
    EXPECT_EQ(check(2, "fd30001"), 0);
    EXPECT_EQ(check(3, "pw-30001"), err::FundPasswordWrong);

    const double before = counter->engine().funds(acct).withdrawable();
    auto out = call("OnRspFuncBankTransfer", 4, [&](int id) {
        // Function 1011 with type '2' moves 2500.25 out of futures using only the fund password.
        auto r = transfer(1011, '2', "2500.25", "fd30001", "");
        return c.api->ReqFuncBankTransfer(&r, id);
    });
    ASSERT_EQ(out.back().error, 0) << out.back().message.toStdString();
    const auto answer = out.back().as<CBankTransferRspField>();
    EXPECT_DOUBLE_EQ(answer.Amount, 2500.25);
    // FetchBalance reports the withdrawable amount after the transfer.
    EXPECT_DOUBLE_EQ(answer.FetchBalance, before - 2500.25);
    EXPECT_DOUBLE_EQ(counter->engine().funds(acct).withdrawable(), before - 2500.25);

    auto refused = call("OnRspFuncBankTransfer", 5, [&](int id) {
        auto r = transfer(1011, '1', "10", "", "wrong");
        return c.api->ReqFuncBankTransfer(&r, id);
    });
    EXPECT_EQ(refused.back().error, err::BankPasswordWrong);
    EXPECT_EQ(refused.back().message, err::text(err::BankPasswordWrong));

    auto balance = call("OnRspFuncFundamtQry", 6, [&](int id) {
        // Function 1013 with type '4' queries the bank balance with only the bank password.
        auto r = transfer(1013, '4', "", "", "bk30001");
        return c.api->ReqFuncFundamtQry(&r, id);
    });
    ASSERT_EQ(balance.back().error, 0);
    // The bank started at 200000 and received the 2500.25 withdrawal.
    EXPECT_DOUBLE_EQ(balance.back().as<CBankTransferRspField>().Amount, 200'000 + 2500.25);

    auto log = call("OnRspFuncBanktransferQry", 7, [&](int id) {
        CFundjourQryReqField r{};
        return c.api->ReqFuncBanktransferQry(&r, id);
    });
    // Two log entries: the successful withdrawal first, then the refused deposit with status '3'.
    ASSERT_EQ(log.size(), 2u);
    const auto done = log[0].as<CBanktransferField>();
    EXPECT_EQ(done.TransferType, '2');
    EXPECT_EQ(done.TransferStatus, '2');
    EXPECT_DOUBLE_EQ(done.Amount, 2500.25);
    EXPECT_EQ(getField(done.Remark), QStringLiteral("工资"));
    EXPECT_EQ(log[1].as<CBanktransferField>().TransferStatus, '3');

    auto history = call("OnRspFuncSvrbankHisBktransferQry", 8, [&](int id) {
        CFundjourQryReqField r{};
        r.BeginDate = kTradeDate;
        r.EndDate = kTradeDate;
        return c.api->ReqFuncSvrbankHisBktransferQry(&r, id);
    });
    // The history query for the trade date returns the same two entries.
    EXPECT_EQ(history.size(), 2u);

    auto journal = call("OnRspFuncFundjourQry", 9, [&](int id) {
        CFundjourQryReqField r{};
        return c.api->ReqFuncFundjourQry(&r, id);
    });
    // Only the successful transfer reaches the fund journal; the refusal does not.
    ASSERT_EQ(journal.size(), 1u);
    const auto line = journal[0].as<CFundjourField>();
    EXPECT_DOUBLE_EQ(line.OccurBalance, -2500.25);
    // PostBalance is the seeded 1000000 less the 2500.25 withdrawal.
    EXPECT_DOUBLE_EQ(line.PostBalance, 1'000'000 - 2500.25);
    EXPECT_EQ(getField(line.BusinessName), QStringLiteral("银行转取"));

    auto funds = call("OnRspFuncTradingaccountQry", 10, [&](int id) {
        CKestrinEmptyReqField r{};
        return c.api->ReqFuncTradingaccountQry(&r, id);
    });
    // Two funds rows: RMB first, then dollars with the seeded 100.
    ASSERT_EQ(funds.size(), 2u);
    EXPECT_DOUBLE_EQ(funds[0].as<CTradingaccountField>().Withdraw, 2500.25);
    EXPECT_EQ(funds[1].as<CTradingaccountField>().MoneyType[0], '1');
    EXPECT_DOUBLE_EQ(funds[1].as<CTradingaccountField>().CurrentBalance, 100);

    auto option = call("OnRspFuncFundDrawer", 11, [&](int id) {
        CFundDrawerReqField r{};
        r.Direction = '2';
        r.MoneyType[0] = '0';
        // Direction '2' moves 300 of the seeded 700 option cash back, leaving an enable balance of
        // 400.
        r.Amount = 300;
        return c.api->ReqFuncFundDrawer(&r, id);
    });
    EXPECT_EQ(option.back().error, 0);
    auto optionFunds = call("OnRspFuncOptFundQry", 12, [&](int id) {
        CKestrinEmptyReqField r{};
        return c.api->ReqFuncOptFundQry(&r, id);
    });
    EXPECT_DOUBLE_EQ(optionFunds.back().as<COptFundField>().EnableBalance, 400);
}

TEST_F(BankWire, BankHoursCommand) {
    // bankhours takes the open and close times as HHMMSS, replies "OK" and stores them in the
    // engine's bank rules.
    EXPECT_EQ(counter->command(QStringLiteral("bankhours 090000 150000")), QStringLiteral("OK"));
    EXPECT_EQ(counter->engine().bankRules().openTime, 90000);
    EXPECT_EQ(counter->engine().bankRules().closeTime, 150000);
    // A time that is not a number gives a reply starting with "ERR".
    EXPECT_TRUE(counter->command(QStringLiteral("bankhours nine 150000")).startsWith(QLatin1String("ERR")));
}

}  // namespace pravex::counter::test
