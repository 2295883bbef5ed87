#pragma once
// The counter's business core: accounts and login checks, order validation,
// matching against the simulated book, positions, funds and the day roll.
// One mutex guards everything; every public operation is safe from any thread.
// Changes come back as ordered events for the fronts to push.
#include "counter/BankDesk.h"
#include "counter/CounterStore.h"
#include "counter/DayArchive.h"
#include "counter/Instruments.h"
#include "counter/OptionRecords.h"
#include "counter/Quotes.h"
#include "counter/Records.h"
#include "counter/Statements.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pravex {
class IClock;
}

namespace pravex::counter {

struct OrderRequest {
    QString code;
    char direction = dir::Buy;
    char offsetFlag = offset::Open;
    char hedge = '0';
    int volume = 0;
    double price = 0;
    bool market = false;
    int sessionId = 0;
    int requestNo = 0;
    int source = 0;  // order source the client gave (1 parked)
};

// An order on a combination contract: `direction` is that of the first leg,
// the second leg goes the other way; `price` is the spread leg1 − leg2.
struct CombinationOrderRequest {
    QString code;  // "SP a&b"
    char direction = dir::Buy;
    char offsetFlag = offset::Open;
    char hedge = '0';
    int volume = 0;
    double price = 0;
    int sessionId = 0;
    int requestNo = 0;
    int source = 0;
};

struct Outcome {
    int error = 0;
    QString text;
    int orderNo = 0;
    Events events;
    // The events happened before the answer (a fill that beat a cancel).
    bool eventsBeforeAnswer = false;
};

// A transfer or balance query as the client asks it. Passwords are in their
// encoded form; empty when the client gave none.
struct BankTransferAsk {
    QString bankId;
    char type = '1';       // '1' bank to futures, '2' futures to bank
    char currency = '0';
    QString fundPassword;
    QString bankPassword;
    QString amount;        // as typed
    QString remark;
};

struct BankAnswer {
    int error = 0;
    QString text;
    BankTransfer transfer;    // the log line (transfers)
    double bankBalance = 0;   // afterwards
    double withdrawable = 0;  // of the futures account afterwards
};

struct LoginResult {
    int error = 0;
    QString text;
    AccountInfo account;
    LastLogin previous;  // the account's login before this one
};

class CounterEngine {
public:
    // `store` may be null (nothing persisted). The engine takes the table.
    CounterEngine(InstrumentTable table, int tradeDate, CounterStore* store, const IClock& clock,
                  std::uint64_t seed = 20260105);

    // Loads accounts, funds, orders, trades, positions, settlement prices and
    // the trade date from the store (after a restart).
    void loadFromStore();

    // Group commit. While a group is open every change, from any thread,
    // joins one database transaction, which commitGroup commits. The trading
    // front opens a group for the requests of one network wake-up and holds
    // their answers and pushes until the commit, so whatever a client was
    // told is in the database when it hears it, and a burst of orders costs
    // one commit instead of one each. Any thread.
    void beginGroup();
    void commitGroup();  // throws when the commit fails (the group is rolled back)
    void abandonGroup();  // rolls the group back

    // Creates the account when it does not exist yet; a known account keeps
    // its state (its password hash is replaced only when `resetPassword`).
    void ensureAccount(const AccountInfo& info, const QString& password, bool resetPassword = false);
    void setMaxLoginFailures(int n) { maxFailures_ = n; }
    LoginResult login(const QString& account, const QString& password, const QString& peer = QString());
    // Checks an account's trading password (encoded) as a login does, without
    // logging in: a wrong one counts towards the same lock. 0 or the refusal.
    int checkLoginPassword(const QString& account, const QString& password);
    // Runs `work` on the store under the engine's lock (nothing without a store).
    void withStore(const std::function<void(CounterStore&)>& work);
    void logout(const QString& account, const QString& peer = QString());
    // Appends to the login log (kinds "L" login accepted, "F" refused, "O" logout, "P" password changed, or
    // the terminal's own: "I" its login record).
    void loginLog(const QString& account, const QString& kind, const QString& text, const QString& peer);
    bool unlock(const QString& account);
    // Password changes (CounterEnginePasswords.cpp). `kind` '2' changes the
    // trading password, '1' the fund password; both in encoded form. The old
    // password is checked as a login checks it, and a wrong one counts
    // towards the same lock. A new trading password ends the weak-password
    // state. The error is 0 on success.
    LoginResult changePassword(const QString& account, char kind, const QString& oldEncoded,
                               const QString& newEncoded, const QString& peer = QString());
    // The authorization code of a logged-in account; 0 or an error.
    int setAuthorizationCode(const QString& account, std::int32_t code);
    std::optional<std::int32_t> authorizationCode(const QString& account) const;
    bool hasAccount(const QString& account) const;
    std::optional<AccountInfo> accountInfo(const QString& account) const;
    QString tradingCode(const QString& account, const QString& exchange) const;

    Outcome insertOrder(const QString& account, const OrderRequest& req);
    // Both legs as two orders tagged with the combination code; they fill
    // together at the best prices of their books when the spread reaches the
    // price (at most what the thinner book holds), and what does not fill at
    // once is cancelled on both legs (CounterEngineCombination.cpp). The
    // outcome's order number is the first leg's.
    Outcome insertCombinationOrder(const QString& account, const CombinationOrderRequest& req);
    Outcome cancelOrder(const QString& account, int orderNo);
    // Largest volume the account may send now; error set when the request itself is invalid.
    int maxOrderVolume(const QString& account, const QString& code, char direction, char offsetFlag, double price,
                       char hedge, int* error = nullptr);

    // Market
    Events stepMarket(QStringList* changed = nullptr);  // one random step of every contract
    Events stepContract(const QString& code);
    Events movePrice(const QString& code, double price);
    Events setQuote(const Quote& q);
    std::optional<Quote> quote(const QString& code) const;  // single or combination code
    QStringList quoteCodes() const;

    // End of day: working orders end, positions are marked to the settlement
    // price, today's positions become history, the trade date moves on.
    Events rollDay(int newTradeDate = 0);
    int tradeDate() const;

    // Queries (snapshots)
    QVector<Order> orders(const QString& account) const;      // of the current trade date, by number
    QVector<Trade> trades(const QString& account) const;      // of the current trade date, by id
    // One page of a paged query, resumed after the last row sent: the
    // account's orders numbered above `afterOrderNo` (trades with an id above
    // `afterTradeId`), at most `maxRows`; the rest of the list is not copied.
    struct TradeRow {
        Trade trade;
        int orderTraded = 0;  // the order's traded volume up to and including this trade
    };
    QVector<Order> ordersAfter(const QString& account, int afterOrderNo, int maxRows) const;
    QVector<TradeRow> tradesAfter(const QString& account, int afterTradeId, int maxRows) const;
    // Records of past trading days `begin` … `end` (yyyymmdd), by day, then by number.
    QVector<Order> historyOrders(const QString& account, int begin, int end) const;
    QVector<Trade> historyTrades(const QString& account, int begin, int end) const;
    // Gives a new account `days` finished trading days before the current
    // one (CounterEngineHistorySeed.cpp): round trips that leave no position,
    // a cancelled order, a deposit and a withdrawal at its renminbi bank, and
    // each day's statement, chained so that the last day closes at the
    // account's present static balance. Today's state is not touched.
    void seedHistory(const QString& account, int days);
    // Open positions; with `includeFlat` also those closed to zero during the
    // day, which a position answer reports with zero volume so that a client
    // replaces its earlier copy.
    QVector<Position> positions(const QString& account, bool includeFlat = false) const;
    std::optional<Order> order(int orderNo) const;
    Funds funds(const QString& account) const;
    const InstrumentTable& instruments() const { return table_; }  // codes and contract terms do not change
    Instrument instrument(const QString& code) const;           // with the current settlement price

    // Settlement statements. `date` 0 asks for the last statement; kind '2'
    // asks for the month of `date` (its days in order), any other kind for the
    // day. Empty with `error` set when there is none.
    QString statementText(const QString& account, int date, char kind, int* error) const;
    int lastStatementDate(const QString& account) const;  // 0: none yet
    // The broker wants this account's confirmation and it has not been given
    // on the current trading day.
    bool statementPending(const QString& account) const;
    // Records the confirmation for the current trading day; false without a statement.
    bool confirmStatement(const QString& account);

    // Bank-futures transfers (CounterEngineBank.cpp). Every transfer to or
    // from a bound bank is logged, refused ones with their text; a done one
    // moves the funds and the bank balance in the same transaction.
    void bindBank(const BankBinding& binding, const QString& encodedBankPassword);
    // Seeds the bank side of a configured account once: the fund password
    // when it has none, and the bank accounts (with encoded passwords), the
    // stock-option cash and the US-dollar opening balance when it has no
    // bank account yet.
    void seedBankSide(const QString& account, const QString& encodedFundPassword,
                      const QVector<std::pair<BankBinding, QString>>& banks, double optionCash, double usdBalance);
    void setFundPassword(const QString& account, const QString& encodedPassword);
    void setBankRules(const BankRules& rules);
    BankRules bankRules() const;
    BankAnswer bankTransfer(const QString& account, const BankTransferAsk& ask);
    // The bank balance; only the bank password is asked for.
    BankAnswer bankBalance(const QString& account, const BankTransferAsk& ask);
    // 0 when the encoded password is the account's fund password.
    int checkFundPassword(const QString& account, const QString& encodedPassword) const;
    // Futures to stock options ('1') or back ('2'), renminbi only.
    BankAnswer optionTransfer(const QString& account, char direction, double amount);
    QVector<BankBinding> bankAccounts(const QString& account) const;
    // The transfer log between two trading days; 0 for both = the current day.
    QVector<BankTransfer> bankTransfers(const QString& account, int beginDate = 0, int endDate = 0) const;
    // Funds of one currency ('0' = funds(account)).
    Funds funds(const QString& account, char currency) const;
    double optionCash(const QString& account) const;
    void setOptionCash(const QString& account, double amount);

    // Options and combinations (CounterEngineOptions.cpp). An exercise
    // freezes the margin of the futures it opens and its fee until the roll
    // of the option's last trading day carries it out; a give-up freezes
    // nothing and ends then too. A European option (exercise style '1') is
    // applied for on its last trading day only. Only working applications
    // may be cancelled. Applications, hedge settings and combinations are
    // kept in the store.
    ExecOutcome insertExecApplication(const QString& account, const ExecAsk& ask);
    // An exchange given must be the application's.
    ExecOutcome cancelExecApplication(const QString& account, int serialNo, const QString& exchange = {});
    QVector<ExecApplication> execApplications(const QString& account) const;
    // Long option positions, `exchange` empty for every exchange.
    QVector<ExpiringPosition> expiringPositions(const QString& account, const QString& exchange) const;
    // A quote request: a market maker answers at once with a two-sided quote
    // around the option's last price. Returns the request number, 0 with
    // `error` set when the code is no option.
    int requestQuote(const QString& account, const QString& code, int* error, Events* events = nullptr);
    // Hedge settings: refused on F1 and F4; a setting replaces the one of the
    // same exchange, code, type, product and series.
    int setHedge(const HedgeSettingRec& s);
    int cancelHedge(const QString& account, const QString& exchange, const QString& code, char type,
                    const QString& series);
    QVector<HedgeSettingRec> hedgeSettings(const QString& account) const;
    QVector<HedgeFlowRec> hedgeFlows(const QString& account) const;
    // Combine or split two opposite positions on F2, F4 or F6.
    CombOutcome combAction(const QString& account, const CombAsk& ask);
    QVector<CombinationHold> combinations(const QString& account) const;
    QVector<CombOrderRec> combOrders(const QString& account) const;

    // Control
    void refuseNextOrderAtExchange() { std::lock_guard g(mu_); refuseAtExchange_ = true; }
    void raceNextCancel() { std::lock_guard g(mu_); raceCancel_ = true; }
    void refuseNextCancelAtExchange() { std::lock_guard g(mu_); refuseCancel_ = true; }
    void deposit(const QString& account, double amount);

private:
    struct Key {
        QString account, code;
        char direction, hedge;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) {
        return qHashMulti(seed, k.account, k.code, k.direction, k.hedge);
    }

    int nowTime() const;
    // At the day roll, before positions turn into history: carries out the
    // applications whose option expires before `nextDate`; the others wait.
    void settleApplications(int nextDate);
    // Adds what the working applications hold to the funds (after a roll or a restart).
    void holdForApplications();
    void dropFinishedApplications();
    bool lastTradingDay(const Instrument& inst) const;
    ExecOutcome applyForExecution(const QString& account, const ExecAsk& ask);
    ExecOutcome cancelApplication(const QString& account, int serialNo, const QString& exchange);
    // Margin saved by the account's combinations: per lot, the smaller leg's margin.
    double combinationDiscount(const QString& account) const;
    int availableForExercise(const QString& account, const Instrument& inst, char hedge, char position) const;
    int combinedVolume(const QString& account, const QString& code, char direction, char hedge) const;
    Position& position(const QString& account, const Instrument& inst, char direction, char hedge);
    double marginPerLot(const Instrument& inst, double price) const;
    double feeFor(const Instrument& inst, double price, int volume, bool closeToday) const;
    int validate(const QString& account, const Instrument* inst, const OrderRequest& req, Order& o);
    int exchangeCheck(const Instrument& inst, const OrderRequest& req) const;
    void match(Order& o, Events& ev);
    void fill(Order& o, double price, int volume, Events& ev);
    void cancelRest(Order& o, Events& ev);
    void releaseFrozen(Order& o, int volume);
    Events matchCode(const QString& code);
    void persistOrder(const Order& o);
    void persistTrade(const Trade& t);
    void persistPosition(const Position& p);
    void persistFunds(const Funds& f);
    void persistAccount(const AccountInfo& a);
    // Writes what the change in progress marked (each order, position and
    // funds record once, as it stands at the end of the change).
    void flushPending();
    void dropPending();
    void recordStatement(const DayStatement& day);
    void recordOpeningStatement(const AccountInfo& a, double balance);
    DayStatement closingStatement(const Funds& f, const QHash<QString, double>& settle) const;
    template <class F> auto transaction(F&& f);
    BankAnswer refuseTransfer(BankTransfer t, int error);
    bool fundPasswordOk(const QString& account, const QString& encodedPassword) const;
    // The login checks of `it` with `password`: known, not locked, right
    // password (a wrong one counts towards the lock), normal state.
    int checkCredential(QHash<QString, AccountInfo>::iterator it, const QString& password,
                        const std::function<bool(const AccountInfo&)>& passwordOk);

    mutable std::recursive_mutex mu_;
    bool groupOpen_ = false;
    int changeDepth_ = 0;  // transaction() calls under way
    mutable int changeTime_ = -1;  // nowTime() of the change under way
    QHash<int, Order> pendingOrders_;
    QHash<Key, Position> pendingPositions_;
    QHash<QString, Funds> pendingFunds_;  // by account and currency
    InstrumentTable table_;
    QuoteGenerator quotes_;
    CounterStore* store_;
    const IClock& clock_;
    int tradeDate_;
    int maxFailures_ = 5;
    int nextOrderNo_ = 1;
    int nextTradeId_ = 1;

    QHash<QString, AccountInfo> accounts_;
    QHash<QString, Funds> funds_;
    QMap<int, Order> orders_;                 // by order number
    QHash<QString, QVector<int>> accountOrders_;
    QHash<QString, QVector<int>> workingByCode_;
    QVector<Trade> trades_;
    QHash<QString, QVector<int>> accountTrades_;  // indexes into trades_
    QVector<int> orderTradedAt_;  // per entry of trades_: its order's traded volume up to that trade
    QHash<Key, Position> positions_;
    QHash<QString, QVector<Key>> accountPositions_;
    QHash<QString, QMap<int, QString>> statements_;  // account -> trade date -> daily text
    QHash<QString, int> statementConfirmed_;          // account -> trading day of the confirmation
    DayArchive archive_;                              // past trading days' orders and trades
    BankDesk bank_;
    QHash<QString, std::int32_t> authorizationCodes_;  // kept for the running counter only

    QMap<int, ExecApplication> applications_;  // by flow number
    int nextSerialNo_ = 1;
    int nextQuoteRequestNo_ = 1;
    QVector<HedgeSettingRec> hedgeSettings_;
    QVector<HedgeFlowRec> hedgeFlows_;
    QVector<CombinationRec> combinations_;
    QVector<CombOrderRec> combOrders_;
    int nextCombOrderNo_ = 1;

    bool refuseAtExchange_ = false;
    bool raceCancel_ = false;
    bool refuseCancel_ = false;
};

// Runs `f` inside one store transaction (none without a store).
template <class F>
auto CounterEngine::transaction(F&& f) {
    if (!store_)
        return f();
    // A change made inside another one, or while a group is open, joins the
    // transaction that is already there.
    const bool own = changeDepth_ == 0 && !groupOpen_;
    const bool outermost = changeDepth_ == 0;
    if (own)
        store_->begin();
    ++changeDepth_;
    try {
        auto r = f();
        --changeDepth_;
        if (outermost)
            flushPending();
        if (own)
            store_->commit();
        return r;
    } catch (...) {
        --changeDepth_;
        if (outermost)
            dropPending();
        if (own)
            store_->rollback();
        throw;
    }
}

}  // namespace pravex::counter
