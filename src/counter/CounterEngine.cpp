/*
 * Runs a simulated futures counter in memory: accounts and logins, order checks, freezing of funds
 * and positions, matching against a simulated five-level book, fills and profit, and the
 * end-of-day roll with settlement and statements. Public methods take mu_ and most run their work
 * through transaction(), in which nowTime() reads the clock once and persistOrder, persistPosition
 * and persistFunds collect their rows in pending maps that flushPending writes in one go. An order
 * flows from insertOrder through validate, which sets the frozen amounts, and exchangeCheck, then
 * into match and fill. Orders still working are indexed in workingByCode_, and matchCode retries
 * them whenever a quote moves. loadFromStore rebuilds all of this state from the store after a
 * restart.
 */
#include "counter/CounterEngine.h"

#include "base/Clock.h"
#include "counter/Errors.h"
#include "counter/PasswordHash.h"

#include <algorithm>
#include <cmath>

namespace pravex::counter {

namespace {
// This is the tolerance used when comparing prices and money, so that rounding noise does not
// refuse an order that exactly fits.
constexpr double kEps = 1e-9;

// Anything that is not a buy counts as a sell. A close order of one direction works on the
// position of the other direction.
char opposite(char direction) { return direction == dir::Buy ? dir::Sell : dir::Buy; }
// This is +1 for a long position and -1 for a short one, and it turns the price difference into
// the holder's profit.
double sign(char positionDirection) { return positionDirection == dir::Buy ? 1.0 : -1.0; }
}  // namespace

// quotes_ is seeded from `seed`, so the same seed gives the same simulated quote path.
CounterEngine::CounterEngine(InstrumentTable table, int tradeDate, CounterStore* store, const IClock& clock,
                             std::uint64_t seed)
    : table_(std::move(table)), quotes_(seed), store_(store), clock_(clock), tradeDate_(tradeDate), bank_(store) {
    // The book starts from the instruments' preSettle values. loadFromStore resets it again once
    // the stored settlement prices are known.
    quotes_.reset(table_, tradeDate_);
}

// The time is encoded as hhmmss, so 9:30:05 becomes 93005. Outside a change every call reads the
// clock. Inside one the first reading is cached in changeTime_ until dropPending sets it back to
// -1.
int CounterEngine::nowTime() const {
    // One reading per change: an order, its fills and its pushes share it.
    if (changeDepth_ > 0 && changeTime_ >= 0)
        return changeTime_;
    QTime t = clock_.now().time();
    const int now = t.hour() * 10000 + t.minute() * 100 + t.second();
    if (changeDepth_ > 0)
        changeTime_ = now;
    return now;
}

// This is meant for start-up. It rebuilds the indexes that insertOrder, fill and rollDay keep up
// at run time: accountPositions_, accountOrders_, workingByCode_, accountTrades_ and
// orderTradedAt_.
void CounterEngine::loadFromStore() {
    std::lock_guard g(mu_);
    if (!store_)
        return;
    // The trading day belongs to the database from its first start on.
    tradeDate_ = store_->metaInt(QStringLiteral("trade_date"), tradeDate_);
    // The date read back is written again at once, so a fresh database takes the configured date
    // as its own.
    store_->setMetaInt(QStringLiteral("trade_date"), tradeDate_);
    // Stored settlement prices replace the table's preSettle before the quote book is reset, so
    // the day's quotes start from them.
    const auto settles = store_->loadSettles();
    for (auto it = settles.begin(); it != settles.end(); ++it)
        if (Instrument* inst = table_.findMutable(it.key()))
            inst->preSettle = it.value();
    quotes_.reset(table_, tradeDate_);
    for (const auto& a : store_->loadAccounts())
        accounts_.insert(a.account, a);
    // Only funds in currency '0' are loaded into funds_.
    for (const auto& f : store_->loadFunds())
        if (f.currency == '0')
            funds_.insert(f.account, f);
    bank_.load();
    // Each position is indexed under its account so that funds(), positions() and rollDay can walk
    // one account's positions without scanning them all.
    for (const auto& p : store_->loadPositions()) {
        Key k{p.account, p.code, p.direction, p.hedge};
        positions_.insert(k, p);
        accountPositions_[p.account].push_back(k);
    }
    for (const auto& st : store_->loadStatements())
        statements_[st.account].insert(st.tradeDate, st.text);
    statementConfirmed_ = store_->loadStatementConfirms();
    // Order numbers are tracked across every stored day, not just today, so a new number never
    // repeats an archived one.
    int maxOrder = 0;
    for (const auto& o : store_->loadOrders()) {
        maxOrder = std::max(maxOrder, o.orderNo);
        // Earlier days go to the archive for the history queries. Rows dated after the current
        // trade date are skipped altogether.
        if (o.tradeDate != tradeDate_) {
            if (o.tradeDate < tradeDate_)
                archive_.addOrder(o);
            continue;
        }
        orders_.insert(o.orderNo, o);
        accountOrders_[o.account].push_back(o.orderNo);
        if (o.working())
            workingByCode_[o.code].push_back(o.orderNo);
    }
    int maxTrade = 0;
    // This rebuilds the cumulative traded volume per order at each trade. Two trades of 2 and 3
    // lots for one order record 2 and then 5, which is what tradesAfter returns next to each
    // trade.
    QHash<int, int> tradedSoFar;
    for (const auto& t : store_->loadTrades()) {
        maxTrade = std::max(maxTrade, t.tradeId);
        if (t.tradeDate != tradeDate_) {
            if (t.tradeDate < tradeDate_)
                archive_.addTrade(t);
            continue;
        }
        accountTrades_[t.account].push_back(int(trades_.size()));
        trades_.push_back(t);
        orderTradedAt_.push_back(tradedSoFar[t.orderNo] += t.volume);
    }
    // Taking the max keeps any number already handed out if this runs after orders were placed.
    nextOrderNo_ = std::max(nextOrderNo_, maxOrder + 1);
    nextTradeId_ = std::max(nextTradeId_, maxTrade + 1);
    // Frozen amounts of working orders are part of the funds again.
    for (auto& f : funds_) {
        // The stored frozen totals are discarded and rebuilt from the orders that are still
        // working, so funds and orders cannot disagree after a restart.
        f.frozenMargin = 0;
        f.frozenFee = 0;
    }
    for (const auto& o : std::as_const(orders_)) {
        if (!o.working())
            continue;
        Funds& f = funds_[o.account];
        f.frozenMargin += o.frozenMargin;
        f.frozenFee += o.frozenFee;
    }
    // The option books.
    for (const ExecApplication& a : store_->loadApplications()) {
        applications_.insert(a.serialNo, a);
        nextSerialNo_ = std::max(nextSerialNo_, a.serialNo + 1);
    }
    // The stored serial-number counter and the applications found are combined, and the larger one
    // wins.
    nextSerialNo_ = std::max(nextSerialNo_, store_->metaInt(QStringLiteral("exec_serial_no"), 1));
    holdForApplications();
    nextQuoteRequestNo_ = std::max(nextQuoteRequestNo_, store_->metaInt(QStringLiteral("quote_request_no"), 1));
    hedgeSettings_ = store_->loadHedgeSettings();
    hedgeFlows_ = store_->loadHedgeFlows();
    combinations_ = store_->loadCombinations();
    combOrders_ = store_->loadCombOrders();
    for (const CombOrderRec& o : std::as_const(combOrders_))
        nextCombOrderNo_ = std::max(nextCombOrderNo_, o.orderNo + 1);
}

// This is the entry point for configured accounts. A new account is created with its funds and an
// opening statement. An existing account only takes the configured name, rights, status, statement
// flag and login kind, and keeps its balances, positions and lock state.
void CounterEngine::ensureAccount(const AccountInfo& info, const QString& password, bool resetPassword) {
    std::lock_guard g(mu_);
    transaction([&] {
        auto it = accounts_.find(info.account);
        if (it == accounts_.end()) {
            AccountInfo a = info;
            // A configured hash is used only when both salt and hash are present. Otherwise the
            // clear password is hashed with a fresh salt.
            if (a.passwordHash.isEmpty() || a.salt.isEmpty()) {
                a.salt = PasswordHash::newSalt();
                a.passwordHash = PasswordHash::hash(password, a.salt);
            }
            accounts_.insert(a.account, a);
            persistAccount(a);
            Funds f;
            f.account = a.account;
            f.preBalance = a.initialBalance;
            funds_.insert(a.account, f);
            persistFunds(f);
            recordOpeningStatement(a, f.preBalance);
        } else {
            // Configuration may change names and rights; the state stays.
            it->name = info.name;
            // Login kind '2' drops to '0' when the configured password no longer verifies against
            // the stored hash. The password check runs on the stored salt and hash before any
            // reset below replaces them.
            it->rights = info.rights;
            it->status = info.status;
            it->statementFlag = info.statementFlag;
            it->loginKind = info.loginKind;
            // A weak password the client has since changed is weak no longer.
            if (info.loginKind == '2' && !resetPassword && !password.isEmpty() &&
                !PasswordHash::verify(password, it->salt, it->passwordHash))
                it->loginKind = '0';
            // Databases from before statements were kept get one to start from.
            if (!statements_.contains(it->account))
                recordOpeningStatement(*it, funds_.value(it->account).preBalance);
            // With resetPassword the configured credential always replaces the stored one. A
            // configured hash is taken as is, and a clear password is hashed anew.
            if (resetPassword) {
                if (!info.passwordHash.isEmpty() && !info.salt.isEmpty()) {
                    it->salt = info.salt;
                    it->passwordHash = info.passwordHash;
                } else {
                    it->salt = PasswordHash::newSalt();
                    it->passwordHash = PasswordHash::hash(password, it->salt);
                }
            }
            persistAccount(*it);
        }
        return 0;
    });
}

// The failure counter and lock flag that checkCredential changes are saved even when the login
// fails, and every attempt is logged as "F" or "L" together with its peer.
LoginResult CounterEngine::login(const QString& account, const QString& password, const QString& peer) {
    std::lock_guard g(mu_);
    LoginResult r;
    auto it = accounts_.find(account);
    r.error = checkCredential(it, password, [&](const AccountInfo& a) {
        return PasswordHash::verify(password, a.salt, a.passwordHash);
    });
    if (!r.error) {
        r.account = *it;
        // The previous login is read before this attempt's log line is appended.
        if (store_)
            r.previous = store_->lastLogin(account);
    }
    r.text = err::text(r.error);
    transaction([&] {
        if (it != accounts_.end())
            persistAccount(*it);
        if (store_)
            store_->appendLoginLog(account, r.error ? QStringLiteral("F") : QStringLiteral("L"), r.text, peer);
        return 0;
    });
    return r;
}

// This does the same credential check as login, with the same failure counting and locking, but
// writes no login log.
int CounterEngine::checkLoginPassword(const QString& account, const QString& password) {
    std::lock_guard g(mu_);
    auto it = accounts_.find(account);
    const int error = checkCredential(it, password, [&](const AccountInfo& a) {
        return PasswordHash::verify(password, a.salt, a.passwordHash);
    });
    if (it != accounts_.end())
        transaction([&] {
            persistAccount(*it);
            return 0;
        });
    return error;
}

// The order of checks decides what a caller learns. A locked account answers AccountLocked before
// the password is tried, so its failures no longer grow. An abnormal status is revealed only to a
// correct password. An empty password counts as a wrong one.
int CounterEngine::checkCredential(QHash<QString, AccountInfo>::iterator it, const QString& password,
                                   const std::function<bool(const AccountInfo&)>& passwordOk) {
    if (it == accounts_.end())
        return err::NoSuchAccount;
    if (it->locked)
        return err::AccountLocked;
    if (password.isEmpty() || !passwordOk(*it)) {
        ++it->failures;
        // With maxFailures_ at 5, the fifth wrong password in a row locks the account. A limit of
        // 0 or less never locks.
        if (maxFailures_ > 0 && it->failures >= maxFailures_)
            it->locked = true;
        return err::WrongPassword;
    }
    if (it->status != '0')
        return err::AccountAbnormal;
    // Only a full success clears the counter. A correct password on an abnormal account keeps its
    // earlier failures.
    it->failures = 0;
    return 0;
}

// This gives a caller the store under mu_, so its work cannot interleave with the engine's own
// writes. It does nothing when the engine runs without a store.
void CounterEngine::withStore(const std::function<void(CounterStore&)>& work) {
    std::lock_guard g(mu_);
    if (store_)
        work(*store_);
}

// A logout is only a log line of kind "O". No account state changes.
void CounterEngine::logout(const QString& account, const QString& peer) {
    loginLog(account, QStringLiteral("O"), QString(), peer);
}

void CounterEngine::loginLog(const QString& account, const QString& kind, const QString& text, const QString& peer) {
    std::lock_guard g(mu_);
    if (store_)
        store_->appendLoginLog(account, kind, text, peer);
}

// This clears both the lock and the failure count and writes the account straight through.
bool CounterEngine::unlock(const QString& account) {
    std::lock_guard g(mu_);
    auto it = accounts_.find(account);
    if (it == accounts_.end())
        return false;
    it->locked = false;
    it->failures = 0;
    persistAccount(*it);
    return true;
}

bool CounterEngine::hasAccount(const QString& account) const {
    std::lock_guard g(mu_);
    return accounts_.contains(account);
}

std::optional<AccountInfo> CounterEngine::accountInfo(const QString& account) const {
    std::lock_guard g(mu_);
    auto it = accounts_.find(account);
    if (it == accounts_.end())
        return std::nullopt;
    return *it;
}

QString CounterEngine::tradingCode(const QString& account, const QString& exchange) const {
    // One exchange trading code per account and exchange, derived from the account.
    int n = exchange.size() > 1 ? exchange.at(1).digitValue() : 0;
    // The code is two digits from the exchange id's second character, followed by the last eight
    // characters of the account, left-padded with '0'. An exchange whose second character is '2'
    // and the account 12345 give "0200012345".
    return QStringLiteral("%1%2").arg(n, 2, 10, QChar('0')).arg(account.right(8), 8, QChar('0'));
}

// This returns the position, creating it empty and indexing it under its account if it does not
// exist yet. Lookups through this path therefore leave an entry behind even when no lots ever
// arrive.
Position& CounterEngine::position(const QString& account, const Instrument& inst, char direction, char hedge) {
    Key k{account, inst.code, direction, hedge};
    auto it = positions_.find(k);
    if (it == positions_.end()) {
        Position p;
        p.account = account;
        p.code = inst.code;
        p.exchange = inst.exchange;
        p.direction = direction;
        p.hedge = hedge;
        it = positions_.insert(k, p);
        accountPositions_[account].push_back(k);
    }
    return *it;
}

// For example a price of 4000, multiplier 10 and margin rate 0.1 give 4000 per lot.
double CounterEngine::marginPerLot(const Instrument& inst, double price) const {
    return price * inst.multiplier * inst.marginRate;
}

// The fee is a fixed part per lot plus a rate on the traded value. A close-today part is scaled by
// closeTodayFeeFactor.
double CounterEngine::feeFor(const Instrument& inst, double price, int volume, bool closeToday) const {
    double fee = inst.feePerLot * volume + inst.feeRate * price * volume * inst.multiplier;
    return closeToday ? fee * inst.closeTodayFeeFactor : fee;
}

// This checks the request for `account` and fills in o's frozen margin and fee, or its
// closeHistory and closeToday split, which insertOrder then freezes. It returns 0 or the first
// error code that applies.
int CounterEngine::validate(const QString& account, const Instrument* inst, const OrderRequest& req, Order& o) {
    if (!inst)
        return err::NoSuchContract;
    if (inst->kind == InstrumentKind::Combination)
        return err::NotTradable;
    // The hedge flag must be a character from '0' to '3'.
    if ((req.direction != dir::Buy && req.direction != dir::Sell) ||
        (req.offsetFlag != offset::Open && req.offsetFlag != offset::Close && req.offsetFlag != offset::CloseToday) ||
        (req.hedge < '0' || req.hedge > '3'))
        return err::BadFlags;
    if (req.volume <= 0)
        return err::BadVolume;
    if (req.volume > inst->maxOrderVolume)
        return err::OverMaxVolume;
    // Market orders skip the price checks because no price is given. The NaN case is caught by the
    // !(price > 0) test.
    if (!req.market) {
        if (!(req.price > 0) || !std::isfinite(req.price))
            return err::BadPrice;
        if (!inst->onTick(req.price))
            return err::OffTick;
    }
    if (req.offsetFlag == offset::Open) {
        // A market order freezes at the limit price it could reach at worst: the upper limit for a
        // buy and the lower limit for a sell. For example 2 lots at 4000 with margin 4000 per lot
        // and a fee of 3 per lot freeze 8000 plus 6, and need at least 8006 available.
        double freezePrice = req.market ? (req.direction == dir::Buy ? inst->upLimit() : inst->downLimit()) : req.price;
        o.frozenMargin = marginPerLot(*inst, freezePrice) * req.volume;
        o.frozenFee = feeFor(*inst, freezePrice, req.volume, false);
        Funds f = funds(account);
        if (f.available() + kEps < o.frozenMargin + o.frozenFee)
            return err::NoFunds;
        return 0;
    }
    // Closing: the position on the other side, minus what working close orders hold.
    Position& p = position(account, *inst, opposite(req.direction), req.hedge);
    // On instruments that split close-today, each close flag draws only from its own bucket. The
    // error tells which bucket would have sufficed if the total covers the volume.
    if (inst->splitsCloseToday()) {
        if (req.offsetFlag == offset::CloseToday) {
            if (p.closableToday() < req.volume)
                return p.closableToday() + p.closableHistory() >= req.volume ? err::NotEnoughToday : err::NotEnoughClosable;
            o.closeToday = req.volume;
        } else {
            if (p.closableHistory() < req.volume)
                return p.closableToday() + p.closableHistory() >= req.volume ? err::NotEnoughHistory : err::NotEnoughClosable;
            o.closeHistory = req.volume;
        }
    } else {
        // Elsewhere one close flag covers both; history goes first. Lots
        // registered in a combination are not closed until it is split.
        if (p.closableToday() + p.closableHistory() - combinedVolume(account, inst->code, p.direction, req.hedge) < req.volume)
            return err::NotEnoughClosable;
        // History lots go first. With 3 closable history lots and 5 today lots, a close of 4 gives
        // closeHistory 3 and closeToday 1.
        o.closeHistory = std::min(req.volume, p.closableHistory());
        o.closeToday = req.volume - o.closeHistory;
    }
    return 0;
}

// These are the checks an exchange would make. They run after the counter has accepted and frozen
// the order, so a failure here ends as a refused order and not as an error answer.
int CounterEngine::exchangeCheck(const Instrument& inst, const OrderRequest& req) const {
    if (req.market && !inst.marketOrders)
        return err::NoMarketOrders;
    if (!req.market && (req.price > inst.upLimit() + kEps || req.price < inst.downLimit() - kEps))
        return err::OutsideLimits;
    return 0;
}

// Only an unknown account or a failed validate answers with an error and uses no order number. An
// exchange refusal still gets a number, a stored order with status Refused and an event.
Outcome CounterEngine::insertOrder(const QString& account, const OrderRequest& req) {
    std::lock_guard g(mu_);
    return transaction([&] {
        Outcome out;
        Instrument inst;
        // The instrument is copied, so the order keeps its code and exchange even though inst
        // stays default for an unknown code, which validate then refuses.
        const Instrument* ip = table_.find(req.code);
        if (ip)
            inst = *ip;
        Order o;
        if (!accounts_.contains(account))
            out.error = err::NotLoggedIn;
        else
            out.error = validate(account, ip, req, o);
        if (out.error) {
            out.text = err::text(out.error);
            return out;
        }
        // The number is taken only once validation has passed, so refusals by the counter leave no
        // gaps.
        o.orderNo = nextOrderNo_++;
        o.account = account;
        o.code = inst.code;
        o.exchange = inst.exchange;
        o.tradingCode = tradingCode(account, inst.exchange);
        o.direction = req.direction;
        o.offsetFlag = req.offsetFlag;
        o.hedge = req.hedge;
        o.volume = req.volume;
        o.price = req.market ? 0 : req.price;
        o.market = req.market;
        o.tradeDate = tradeDate_;
        o.insertTime = nowTime();
        o.sessionId = req.sessionId;
        o.requestNo = req.requestNo;
        o.source = req.source;
        o.status = status::Reported;
        out.orderNo = o.orderNo;

        // Freeze what the order holds while it works.
        Funds& f = funds_[account];
        // The frozen amounts are added to the account totals first, so the refusal path below can
        // give them back through releaseFrozen in the same way a cancel does.
        f.account = account;
        f.frozenMargin += o.frozenMargin;
        f.frozenFee += o.frozenFee;
        // Close orders hold their lots on the opposite position until they fill or end.
        if (o.offsetFlag != offset::Open) {
            Position& p = position(account, inst, opposite(o.direction), o.hedge);
            p.frozenHistory += o.closeHistory;
            p.frozenToday += o.closeToday;
            persistPosition(p);
        }

        // refuseAtExchange_ is a one-shot flag. It is cleared after every order that reaches this
        // point, whether it was used or not.
        int refusal = exchangeCheck(inst, req);
        if (!refusal && refuseAtExchange_)
            refusal = err::ExchangeRefused;
        refuseAtExchange_ = false;
        if (refusal) {
            // Accepted by the counter, refused by the exchange: "9".
            o.text = err::text(refusal);
            // The whole volume is released and counted as cancelled, so the refused order is
            // finished.
            o.status = status::Refused;
            releaseFrozen(o, o.volume);
            o.cancelled = o.volume;
            orders_.insert(o.orderNo, o);
            accountOrders_[account].push_back(o.orderNo);
            persistOrder(o);
            out.events.push_back(o);
            return out;
        }
        orders_.insert(o.orderNo, o);
        accountOrders_[account].push_back(o.orderNo);
        // `stored` refers to the order held in orders_, so match and fill update the kept record
        // and not the local copy.
        Order& stored = orders_[o.orderNo];
        out.events.push_back(stored);
        // The accepted order's own event comes first, then one order event and one trade event for
        // each fill.
        match(stored, out.events);
        // Only orders left working after the first match are indexed by code for later quote
        // moves.
        if (stored.working())
            workingByCode_[stored.code].push_back(stored.orderNo);
        persistOrder(stored);
        persistFunds(funds_[account]);
        return out;
    });
}

// This gives back the frozen share of `volume` unfilled lots. It must run before cancelled or
// traded grows, since the share is volume divided by the remaining lots. For example releasing 1
// of 2 remaining lots of an order freezing 8000 frees 4000.
void CounterEngine::releaseFrozen(Order& o, int volume) {
    int rest = o.remaining();
    if (rest <= 0 || volume <= 0)
        return;
    // The share is capped at 1, so asking for more than remains releases only what is left.
    double share = std::min(1.0, double(volume) / rest);
    double m = o.frozenMargin * share, fee = o.frozenFee * share;
    o.frozenMargin -= m;
    o.frozenFee -= fee;
    Funds& f = funds_[o.account];
    f.frozenMargin = std::max(0.0, f.frozenMargin - m);
    f.frozenFee = std::max(0.0, f.frozenFee - fee);
    if (o.offsetFlag != offset::Open) {
        const Instrument* inst = table_.find(o.code);
        if (!inst)
            return;
        Position& p = position(o.account, *inst, opposite(o.direction), o.hedge);
        // Unfilled closing volume gives back its hold on the position: today first, then history.
        int left = volume;
        // The hold is given back today first and then history, while fill consumes history first.
        int t = std::min(left, o.closeToday);
        o.closeToday -= t;
        p.frozenToday -= t;
        left -= t;
        int h = std::min(left, o.closeHistory);
        o.closeHistory -= h;
        p.frozenHistory -= h;
        persistPosition(p);
    }
}

// The order is matched against up to five levels of the simulated book on the other side. For
// example a buy of 6 at 4001 against asks of 3 at 4000, 2 at 4001 and 5 at 4002 fills 3 and then
// 2, and stops at 4002 with 1 lot left working.
void CounterEngine::match(Order& o, Events& ev) {
    const Quote* q = quotes_.find(o.code);
    if (!q)
        return;
    const bool buy = o.direction == dir::Buy;
    for (int level = 0; level < 5 && o.remaining() > 0; ++level) {
        // The book is looked up again on each level because consume has just changed it.
        q = quotes_.find(o.code);
        double px = buy ? q->ask[level] : q->bid[level];
        int vol = buy ? q->askVol[level] : q->bidVol[level];
        // An empty level is skipped rather than ending the walk.
        if (vol <= 0)
            continue;
        // A market order crosses every level. A limit order stops at the first level worse than
        // its price, since later levels are worse still.
        bool crosses = o.market || (buy ? px <= o.price + kEps : px >= o.price - kEps);
        if (!crosses)
            break;
        // The fill takes the smaller of the level's volume and the remaining lots, and consume
        // takes that volume out of the book so that other orders cannot fill against it again.
        int n = std::min(vol, o.remaining());
        quotes_.consume(o.code, buy, level, n);
        fill(o, px, n, ev);
    }
    // Whatever a market order could not fill within the five levels is cancelled at once.
    if (o.market && o.remaining() > 0)
        cancelRest(o, ev);  // market orders do not rest
}

// This books one fill of `volume` lots at `price`. It releases the frozen share, builds the trade,
// moves the position, charges the fee and profit to the funds, and pushes the order and then the
// trade. The instrument must exist, since matching only reaches orders whose code is in the table.
void CounterEngine::fill(Order& o, double price, int volume, Events& ev) {
    const Instrument& inst = *table_.find(o.code);
    Funds& f = funds_[o.account];
    // The frozen share of the filled lots is released; the real amounts are charged below.
    {
        // The share is volume divided by the lots remaining before this fill. Filling 2 of 3
        // remaining lots releases two thirds of what the order still freezes.
        int rest = o.remaining();
        double share = double(volume) / rest;
        double m = o.frozenMargin * share, fee = o.frozenFee * share;
        o.frozenMargin -= m;
        o.frozenFee -= fee;
        f.frozenMargin = std::max(0.0, f.frozenMargin - m);
        f.frozenFee = std::max(0.0, f.frozenFee - fee);
    }
    Trade t;
    t.tradeId = nextTradeId_++;
    t.orderNo = o.orderNo;
    t.account = o.account;
    t.tradingCode = o.tradingCode;
    t.code = o.code;
    t.exchange = o.exchange;
    t.direction = o.direction;
    t.offsetFlag = o.offsetFlag;
    t.hedge = o.hedge;
    t.price = price;
    t.volume = volume;
    t.tradeDate = tradeDate_;
    t.tradeTime = nowTime();

    // An opening fill adds to today's lots. The hold amount and the open amount both grow by price
    // times lots.
    if (o.offsetFlag == offset::Open) {
        Position& p = position(o.account, inst, o.direction, o.hedge);
        p.today += volume;
        p.holdAmountToday += price * volume;
        p.openAmount += price * volume;
        t.fee = feeFor(inst, price, volume, false);
        persistPosition(p);
    } else {
        // A closing fill works on the opposite position and takes history lots first, the same
        // split validate made.
        Position& p = position(o.account, inst, opposite(o.direction), o.hedge);
        const double s = sign(p.direction);
        int fromHistory = std::min(volume, o.closeHistory);
        int fromToday = volume - fromHistory;
        // The average open price is read before the lots change, so openAmount shrinks by that
        // price times the closed lots.
        double avgOpen = p.openPrice();
        if (fromHistory > 0) {
            double hold = p.holdAmountHistory / p.history;
            // For example a short position (sign -1) held at 4000 and closed at 3990 for 2 lots
            // with multiplier 10 gains (3990 - 4000) * 2 * 10 * -1 = 200.
            t.closeProfit += (price - hold) * fromHistory * inst.multiplier * s;
            p.holdAmountHistory -= hold * fromHistory;
            p.history -= fromHistory;
            p.frozenHistory -= fromHistory;
            o.closeHistory -= fromHistory;
        }
        if (fromToday > 0) {
            double hold = p.holdAmountToday / p.today;
            t.closeProfit += (price - hold) * fromToday * inst.multiplier * s;
            p.holdAmountToday -= hold * fromToday;
            p.today -= fromToday;
            p.frozenToday -= fromToday;
            o.closeToday -= fromToday;
        }
        // Once the position is flat, the open and hold amounts are zeroed so that leftover
        // rounding cannot carry over.
        p.openAmount = p.total() ? std::max(0.0, p.openAmount - avgOpen * volume) : 0;
        if (p.history == 0)
            p.holdAmountHistory = 0;
        if (p.today == 0)
            p.holdAmountToday = 0;
        // The history part is charged the normal fee and the today part the close-today fee.
        t.fee = feeFor(inst, price, fromHistory, false) + feeFor(inst, price, fromToday, true);
        persistPosition(p);
    }
    f.commission += t.fee;
    f.closeProfit += t.closeProfit;
    o.traded += volume;
    o.tradedAmount += price * volume;
    // The status is decided after traded has grown, so the last lot of an order turns it to
    // Filled.
    o.status = o.remaining() == 0 ? status::Filled : status::PartFilled;
    // The trade feeds the simulated market through addTrade, which is told whether it opened.
    quotes_.addTrade(o.code, price, volume, inst.multiplier, o.offsetFlag == offset::Open);
    trades_.push_back(t);
    // This records the order's cumulative traded volume next to each trade, at the same index in
    // trades_.
    orderTradedAt_.push_back(o.traded);
    accountTrades_[o.account].push_back(int(trades_.size()) - 1);
    persistTrade(t);
    persistOrder(o);
    persistFunds(f);
    // The order push precedes its trade push, as the terminal expects.
    ev.push_back(o);
    ev.push_back(t);
}

// This ends an order's remaining lots. It gives back their frozen amounts and holds, and marks the
// order PartCancelled if any lot had traded, otherwise Cancelled. The order stays in
// workingByCode_ until matchCode skips it.
void CounterEngine::cancelRest(Order& o, Events& ev) {
    int rest = o.remaining();
    if (rest <= 0)
        return;
    releaseFrozen(o, rest);
    o.cancelled += rest;
    o.cancelTime = nowTime();
    o.status = o.traded > 0 ? status::PartCancelled : status::Cancelled;
    persistOrder(o);
    persistFunds(funds_[o.account]);
    ev.push_back(o);
}

// Only the owner can cancel; another account's order answers NoSuchOrder. The raceCancel_ and
// refuseCancel_ flags each affect the next cancel that reaches them and then clear.
Outcome CounterEngine::cancelOrder(const QString& account, int orderNo) {
    std::lock_guard g(mu_);
    return transaction([&] {
        Outcome out;
        out.orderNo = orderNo;
        auto it = orders_.find(orderNo);
        if (it == orders_.end() || it->account != account) {
            out.error = err::NoSuchOrder;
        } else if (it->finished()) {
            out.error = err::OrderFinished;
        } else if (raceCancel_) {
            // The whole rest is filled instead of cancelled. The answer is CancelTooLate, and its
            // fill events are marked to go out before the answer.
            raceCancel_ = false;
            // The rest fills at the order's price before the cancel arrives.
            Order& o = *it;
            const Quote* q = quotes_.find(o.code);
            // A market order fills at the quote's limit on its side, a limit order at its own
            // price.
            double px = o.market && q ? (o.direction == dir::Buy ? q->upLimit : q->downLimit) : o.price;
            fill(o, px, o.remaining(), out.events);
            out.error = err::CancelTooLate;
            out.eventsBeforeAnswer = true;
        } else if (refuseCancel_) {
            refuseCancel_ = false;
            // The order's volumes and frozen amounts are left as they were. Only its status and
            // text change.
            it->status = status::CancelRefused;
            it->text = err::text(err::CancelRefusedByExchange);
            persistOrder(*it);
            out.events.push_back(*it);
        } else {
            cancelRest(*it, out.events);
        }
        if (out.error)
            out.text = err::text(out.error);
        return out;
    });
}

// This answers how many lots an order could have right now, with 0 and *error set when the request
// is invalid. A price of 0 means "at the limit price".
int CounterEngine::maxOrderVolume(const QString& account, const QString& code, char direction, char offsetFlag,
                                  double price, char hedge, int* error) {
    std::lock_guard g(mu_);
    const Instrument* inst = table_.find(code);
    int e = 0;
    int n = 0;
    if (!inst)
        e = err::NoSuchContract;
    else if (inst->kind == InstrumentKind::Combination)
        e = err::NotTradable;
    else if (direction != dir::Buy && direction != dir::Sell)
        e = err::BadFlags;
    else if (price != 0 && !(price > 0 && std::isfinite(price)))
        e = err::BadPrice;  // zero asks at the limit price; any other price is checked as an order's
    else if (price > 0 && !inst->onTick(price))
        e = err::OffTick;
    else if (offsetFlag == offset::Open) {
        // For example available funds of 10000 against 4000 margin and 3 fee per lot give
        // floor(10000 / 4003) = 2 lots.
        double px = price > 0 ? price : (direction == dir::Buy ? inst->upLimit() : inst->downLimit());
        double perLot = marginPerLot(*inst, px) + feeFor(*inst, px, 1, false);
        double avail = funds(account).available();
        // Clamped as a double: a tiny price makes the quotient too large for an int.
        const double lots = perLot > 0 ? std::floor((avail + kEps) / perLot) : double(inst->maxOrderVolume);
        // The result is capped at the instrument's maximum order volume and floored at 0.
        n = lots >= inst->maxOrderVolume ? inst->maxOrderVolume : lots > 0 ? int(lots) : 0;
    } else if (offsetFlag == offset::Close || offsetFlag == offset::CloseToday) {
        auto it = positions_.find(Key{account, code, opposite(direction), hedge});
        if (it != positions_.end()) {
            // Without a close-today split, either close flag can use all the closable lots.
            if (!inst->splitsCloseToday())
                n = it->closableToday() + it->closableHistory();
            else
                n = offsetFlag == offset::CloseToday ? it->closableToday() : it->closableHistory();
        }
        // A missing position gives 0 lots.
        n = std::min(n, inst->maxOrderVolume);
    } else {
        e = err::BadFlags;
    }
    if (error)
        *error = e;
    return e ? 0 : n;
}

// This retries every working order on one code after its book has moved. The caller must hold mu_.
Events CounterEngine::matchCode(const QString& code) {
    Events ev;
    auto it = workingByCode_.find(code);
    if (it == workingByCode_.end())
        return ev;
    QVector<int> still;
    // The loop runs over a copy, and the index is rebuilt from the orders still working
    // afterwards. Orders already finished by cancels are dropped here, and the order of the list
    // is kept.
    const QVector<int> nos = *it;
    for (int no : nos) {
        auto oi = orders_.find(no);
        if (oi == orders_.end() || !oi->working())
            continue;
        match(*oi, ev);
        if (oi->working())
            still.push_back(no);
    }
    // The entry is removed once no order is left, so the hash holds only codes that have working
    // orders.
    if (still.isEmpty())
        workingByCode_.erase(workingByCode_.find(code));
    else
        workingByCode_[code] = still;
    return ev;
}

// This advances every tradable contract one simulated step under one clock reading, matches its
// working orders, and returns all fill events. When `changed` is given, it gets every stepped
// code, not only those that filled.
Events CounterEngine::stepMarket(QStringList* changed) {
    std::lock_guard g(mu_);
    return transaction([&] {
        Events ev;
        // The book's clock is set once, before any contract steps, so every contract steps at the
        // same time.
        quotes_.setClockTime(nowTime(), 0);
        for (const auto& inst : table_.all()) {
            if (inst.kind == InstrumentKind::Combination)
                continue;
            quotes_.step(inst);
            ev += matchCode(inst.code);
            if (changed)
                changed->push_back(inst.code);
        }
        return ev;
    });
}

// Unknown codes and combinations return no events, before any change is opened.
Events CounterEngine::stepContract(const QString& code) {
    std::lock_guard g(mu_);
    const Instrument* inst = table_.find(code);
    if (!inst || inst->kind == InstrumentKind::Combination)
        return {};
    return transaction([&] {
        quotes_.setClockTime(nowTime(), 0);
        quotes_.step(*inst);
        return matchCode(code);
    });
}

// This moves one contract's book to `price` and then matches the orders waiting on it.
Events CounterEngine::movePrice(const QString& code, double price) {
    std::lock_guard g(mu_);
    const Instrument* inst = table_.find(code);
    if (!inst || inst->kind == InstrumentKind::Combination)
        return {};
    return transaction([&] {
        quotes_.setClockTime(nowTime(), 0);
        quotes_.moveTo(*inst, price);
        return matchCode(code);
    });
}

Events CounterEngine::setQuote(const Quote& q) {
    std::lock_guard g(mu_);
    // Any code in the table is accepted, so a quote can be set for a combination too.
    if (!table_.find(q.code))
        return {};
    return transaction([&] {
        quotes_.set(q);
        return matchCode(q.code);
    });
}

std::optional<Quote> CounterEngine::quote(const QString& code) const {
    std::lock_guard g(mu_);
    const Instrument* inst = table_.find(code);
    if (!inst)
        return std::nullopt;
    // A combination's quote comes from quotes_.combination and not from a stored book.
    if (inst->kind == InstrumentKind::Combination)
        return quotes_.combination(*inst);
    const Quote* q = quotes_.find(code);
    if (!q)
        return std::nullopt;
    return *q;
}

QStringList CounterEngine::quoteCodes() const {
    std::lock_guard g(mu_);
    QStringList out;
    for (const auto& i : table_.all())
        out << i.code;
    return out;
}

// An unknown code gives a default-constructed Instrument and not an error.
Instrument CounterEngine::instrument(const QString& code) const {
    std::lock_guard g(mu_);
    const Instrument* i = table_.find(code);
    return i ? *i : Instrument{};
}

int CounterEngine::tradeDate() const {
    std::lock_guard g(mu_);
    return tradeDate_;
}

// This ends the trading day. In order, it settles expiring exercise applications, cancels working
// orders, records each account's closing statement, moves the day's result into preBalance, rolls
// positions and settlement prices, advances the date, archives the day's orders and trades, and
// drops flat positions. It returns the cancel events.
Events CounterEngine::rollDay(int newTradeDate) {
    std::lock_guard g(mu_);
    return transaction([&] {
        Events ev;
        // A date not later than the current one is ignored, and the next trade date is computed
        // from the current one.
        const int nextDate = newTradeDate > tradeDate_ ? newTradeDate : nextTradeDate(tradeDate_);
        // The exercise applications of options that expire with this day are
        // carried out first: their futures positions join the day's settlement.
        settleApplications(nextDate);
        // Working orders end with the day.
        for (auto& o : orders_)
            if (o.working())
                cancelRest(o, ev);
        workingByCode_.clear();
        // Settlement prices: the day's last price (it starts at the previous settlement).
        QHash<QString, double> settle;
        for (const auto& inst : table_.all()) {
            const Quote* q = quotes_.find(inst.code);
            // A contract that never traded, with no quote or a zero last price, settles at its
            // previous settlement.
            double s = q && q->last > 0 ? q->last : inst.preSettle;
            settle.insert(inst.code, s);
        }
        // Mark to settlement: the day's result moves into the static balance.
        for (auto fit = funds_.begin(); fit != funds_.end(); ++fit) {
            Funds& f = *fit;
            // The statement is taken before the funds below are changed, so it shows the day as it
            // closed.
            recordStatement(closingStatement(f, settle));
            double profit = 0;
            for (const Key& k : accountPositions_.value(f.account)) {
                Position& p = positions_[k];
                const Instrument* inst = table_.find(p.code);
                if (!inst || p.total() == 0)
                    continue;
                double s = settle.value(p.code, inst->preSettle);
                // The floating profit is measured from the hold amount to the settlement value.
                // For example 3 long lots held at 12000 in total, settling at 4010 with multiplier
                // 10, gain (12030 - 12000) * 10 = 300.
                profit += (s * p.total() - (p.holdAmountToday + p.holdAmountHistory)) * inst->multiplier * sign(p.direction);
            }
            // For example 1,000,000 + 0 deposit - 0 withdrawal + 200 close profit + 300 floating -
            // 6 commission gives 1,000,494. The day's counters then start again from 0.
            f.preBalance = f.preBalance + f.deposit - f.withdraw + f.closeProfit + profit - f.commission;
            f.deposit = f.withdraw = f.closeProfit = f.commission = 0;
            f.frozenMargin = f.frozenFee = 0;
            persistFunds(f);
        }
        // This runs after every account's frozen amounts have been zeroed.
        holdForApplications();
        bank_.rollDay();
        for (auto& p : positions_) {
            const Instrument* inst = table_.find(p.code);
            double s = inst ? settle.value(p.code, inst->preSettle) : 0;
            // Today's lots become history, and the hold amount is re-based to settlement. Three
            // lots settling at 4010 hold 12030, so the next day's profit counts from settlement.
            p.history += p.today;
            p.today = 0;
            p.frozenToday = p.frozenHistory = 0;
            p.holdAmountToday = 0;
            p.holdAmountHistory = s * p.history;
            persistPosition(p);
        }
        // Only codes in the table are updated and saved.
        for (auto it = settle.begin(); it != settle.end(); ++it) {
            if (Instrument* inst = table_.findMutable(it.key())) {
                inst->preSettle = it.value();
                if (store_)
                    store_->saveSettle(it.key(), it.value());
            }
        }
        // Combination settlement follows its legs.
        for (const auto& inst : table_.all()) {
            if (inst.kind != InstrumentKind::Combination)
                continue;
            Instrument* c = table_.findMutable(inst.code);
            // A combination settles at its first leg's settlement minus its second leg's.
            c->preSettle = table_.find(c->leg1)->preSettle - table_.find(c->leg2)->preSettle;
        }
        tradeDate_ = nextDate;
        if (store_)
            store_->setMetaInt(QStringLiteral("trade_date"), tradeDate_);
        // The book is reset after the new preSettle and date are in place, so the new day's quotes
        // open at this day's settlement.
        quotes_.reset(table_, tradeDate_);
        // The day's records stay for the history queries.
        for (const auto& o : std::as_const(orders_))
            archive_.addOrder(o);
        for (const auto& t : std::as_const(trades_))
            archive_.addTrade(t);
        // Before the lists are cleared, every order and trade was copied to the archive, so
        // historyOrders and historyTrades still find them.
        orders_.clear();
        accountOrders_.clear();
        trades_.clear();
        orderTradedAt_.clear();
        accountTrades_.clear();
        // Emptied positions are dropped.
        for (auto it = positions_.begin(); it != positions_.end();) {
            if (it->total() == 0)
                it = positions_.erase(it);
            else
                ++it;
        }
        // The account index is rebuilt from what remains, since flat positions were erased and
        // their keys would otherwise dangle.
        accountPositions_.clear();
        for (auto it = positions_.begin(); it != positions_.end(); ++it)
            accountPositions_[it.key().account].push_back(it.key());
        // The flow of applications is a day's list: what still waits for its
        // option's last day stays.
        dropFinishedApplications();
        return ev;
    });
}

// Only the current day's orders are returned, in the order they were accepted.
QVector<Order> CounterEngine::orders(const QString& account) const {
    std::lock_guard g(mu_);
    QVector<Order> out;
    for (int no : accountOrders_.value(account))
        out.push_back(orders_.value(no));
    return out;
}

// Only the current day's trades are returned, in the order they filled.
QVector<Trade> CounterEngine::trades(const QString& account) const {
    std::lock_guard g(mu_);
    QVector<Trade> out;
    for (int i : accountTrades_.value(account))
        out.push_back(trades_[i]);
    return out;
}

// Order numbers and trade ids are handed out in ascending order and the
// account lists keep that order, so a page starts with a binary search.
QVector<Order> CounterEngine::ordersAfter(const QString& account, int afterOrderNo, int maxRows) const {
    std::lock_guard g(mu_);
    QVector<Order> out;
    const auto list = accountOrders_.constFind(account);
    if (list == accountOrders_.cend() || maxRows <= 0) return out;
    // upper_bound finds the first order number above afterOrderNo. A paging caller passes the last
    // number it received, and gets at most maxRows orders.
    auto it = std::upper_bound(list->cbegin(), list->cend(), afterOrderNo);
    for (; it != list->cend() && out.size() < maxRows; ++it) out.push_back(orders_.value(*it));
    return out;
}

QVector<CounterEngine::TradeRow> CounterEngine::tradesAfter(const QString& account, int afterTradeId,
                                                            int maxRows) const {
    std::lock_guard g(mu_);
    QVector<TradeRow> out;
    const auto list = accountTrades_.constFind(account);
    if (list == accountTrades_.cend() || maxRows <= 0) return out;
    // The list holds indexes into trades_, so the comparison looks up each index's tradeId.
    auto it = std::upper_bound(list->cbegin(), list->cend(), afterTradeId,
                               [this](int id, int index) { return id < trades_[index].tradeId; });
    // Each row carries the order's cumulative traded volume at that trade, as recorded in
    // orderTradedAt_.
    for (; it != list->cend() && out.size() < maxRows; ++it) out.push_back({trades_[*it], orderTradedAt_[*it]});
    return out;
}

QVector<Order> CounterEngine::historyOrders(const QString& account, int begin, int end) const {
    std::lock_guard g(mu_);
    return archive_.orders(account, begin, end);
}

QVector<Trade> CounterEngine::historyTrades(const QString& account, int begin, int end) const {
    std::lock_guard g(mu_);
    return archive_.trades(account, begin, end);
}

// includeFlat also returns positions whose lots are all closed but are still kept for the day.
QVector<Position> CounterEngine::positions(const QString& account, bool includeFlat) const {
    std::lock_guard g(mu_);
    QVector<Position> out;
    for (const Key& k : accountPositions_.value(account)) {
        const Position& p = positions_[k];
        if (includeFlat || p.total() > 0)
            out.push_back(p);
    }
    return out;
}

std::optional<Order> CounterEngine::order(int orderNo) const {
    std::lock_guard g(mu_);
    auto it = orders_.find(orderNo);
    if (it == orders_.end())
        return std::nullopt;
    return *it;
}

// This returns the stored funds with margin and floating profit computed fresh from the positions,
// priced at the last price or, when there is none, at the previous settlement.
Funds CounterEngine::funds(const QString& account) const {
    std::lock_guard g(mu_);
    Funds f = funds_.value(account);
    f.account = account;
    f.margin = 0;
    f.positionProfit = 0;
    for (const Key& k : accountPositions_.value(account)) {
        const Position& p = positions_[k];
        const Instrument* inst = table_.find(p.code);
        if (!inst || p.total() == 0)
            continue;
        const Quote* q = quotes_.find(p.code);
        double last = q && q->last > 0 ? q->last : inst->preSettle;
        double hold = p.holdAmountToday + p.holdAmountHistory;
        // Margin here is charged on the hold amount, while the closing statement charges it on the
        // settlement value.
        f.margin += hold * inst->multiplier * inst->marginRate;
        f.positionProfit += (last * p.total() - hold) * inst->multiplier * sign(p.direction);
    }
    // The combination discount lowers the margin, but never below 0.
    f.margin = std::max(0.0, f.margin - combinationDiscount(account));
    return f;
}

// A negative amount is a withdrawal: -500 adds 500 to withdraw. This runs outside a change, so the
// funds are written straight through when no change is open.
void CounterEngine::deposit(const QString& account, double amount) {
    std::lock_guard g(mu_);
    Funds& f = funds_[account];
    f.account = account;
    if (amount >= 0)
        f.deposit += amount;
    else
        f.withdraw -= amount;
    persistFunds(f);
}

// The account's day as it closes, before the day roll moves anything.
DayStatement CounterEngine::closingStatement(const Funds& f, const QHash<QString, double>& settle) const {
    // This builds the statement for the day that is ending, from today's trades and the positions
    // still held, priced at `settle`. It reads mu_-guarded state and relies on the caller holding
    // the lock.
    DayStatement d;
    d.account = f.account;
    d.clientName = accounts_.value(f.account).name;
    d.tradeDate = tradeDate_;
    d.preBalance = f.preBalance;
    d.deposit = f.deposit;
    d.withdraw = f.withdraw;
    d.closeProfit = f.closeProfit;
    d.commission = f.commission;
    for (int i : accountTrades_.value(f.account))
        d.trades.push_back(trades_[i]);
    for (const Key& k : accountPositions_.value(f.account)) {
        const Position& p = positions_[k];
        const Instrument* inst = table_.find(p.code);
        if (!inst || p.total() == 0)
            continue;
        StatementPosition sp;
        sp.code = p.code;
        sp.exchange = p.exchange;
        sp.direction = p.direction;
        sp.hedge = p.hedge;
        sp.volume = p.total();
        sp.holdPrice = p.holdPrice();
        sp.settle = settle.value(p.code, inst->preSettle);
        sp.profit = (sp.settle * p.total() - (p.holdAmountToday + p.holdAmountHistory)) * inst->multiplier * sign(p.direction);
        // The statement margin uses the settlement value.
        sp.margin = sp.settle * p.total() * inst->multiplier * inst->marginRate;
        d.positionProfit += sp.profit;
        d.margin += sp.margin;
        d.positions.push_back(sp);
    }
    return d;
}

// An account starts as if the day before had been settled with its opening balance.
void CounterEngine::recordOpeningStatement(const AccountInfo& a, double balance) {
    // The statement has only the opening balance and no trades or positions. It is dated the trade
    // day before the current one, so a later closing statement follows it.
    DayStatement day;
    day.account = a.account;
    day.clientName = a.name;
    day.tradeDate = previousTradeDate(tradeDate_);
    day.preBalance = balance;
    recordStatement(day);
}

// The statement is rendered once, kept in memory by account and date, and saved under the same
// date. A second statement for the same date replaces the first.
void CounterEngine::recordStatement(const DayStatement& day) {
    const QString text = renderDailyStatement(day);
    statements_[day.account].insert(day.tradeDate, text);
    if (store_)
        store_->saveStatement(day.account, day.tradeDate, text);
}

QString CounterEngine::statementText(const QString& account, int date, char kind, int* error) const {
    std::lock_guard g(mu_);
    const QMap<int, QString> days = statements_.value(account);
    // Date 0 means the latest statement kept.
    if (date == 0 && !days.isEmpty())
        date = days.lastKey();
    QString text;
    if (kind == '2') {
        // Kind '2' asks for the month. A yyyymmdd date gives yyyymm, and the walk collects every
        // kept day from yyyymm00 for as long as the key's month still matches.
        const int month = date / 100;
        QVector<QString> inMonth;
        for (auto it = days.lowerBound(month * 100); it != days.end() && it.key() / 100 == month; ++it)
            inMonth.push_back(it.value());
        if (!inMonth.isEmpty())
            text = renderMonthlyStatement(account, month, inMonth);
    } else {
        text = days.value(date);
    }
    // An empty text is reported as NoStatement, including a month that has no days.
    if (error)
        *error = text.isEmpty() ? err::NoStatement : 0;
    return text;
}

int CounterEngine::lastStatementDate(const QString& account) const {
    std::lock_guard g(mu_);
    const auto it = statements_.constFind(account);
    return it == statements_.cend() || it->isEmpty() ? 0 : it->lastKey();
}

// A statement is pending when the account asks for confirmation, has any statement, and has not
// been confirmed on the current trade date.
bool CounterEngine::statementPending(const QString& account) const {
    std::lock_guard g(mu_);
    const auto a = accounts_.constFind(account);
    return a != accounts_.cend() && a->statementFlag && statements_.contains(account) &&
           statementConfirmed_.value(account) != tradeDate_;
}

bool CounterEngine::confirmStatement(const QString& account) {
    std::lock_guard g(mu_);
    if (!statements_.contains(account))
        return false;
    // The confirmation is stamped with the current trade date, so the next roll makes the
    // statement pending again.
    statementConfirmed_.insert(account, tradeDate_);
    if (store_)
        store_->saveStatementConfirm(account, tradeDate_);
    return true;
}

// Inside a change, orders, positions and funds are written once at its end,
// as they stand then (an order is saved when it is accepted and again when it
// fills; the funds move with both).
void CounterEngine::persistOrder(const Order& o) {
    // Keyed by order number, a later save in the same change replaces an earlier one, so only the
    // final state is written.
    if (!store_) return;
    if (changeDepth_ > 0) pendingOrders_.insert(o.orderNo, o);
    else store_->saveOrder(o);
}
// Trades are written at once, even inside a change.
void CounterEngine::persistTrade(const Trade& t) { if (store_) store_->saveTrade(t); }
void CounterEngine::persistPosition(const Position& p) {
    if (!store_) return;
    // Positions are keyed by account, code, direction and hedge, the same key positions_ uses.
    if (changeDepth_ > 0) pendingPositions_.insert(Key{p.account, p.code, p.direction, p.hedge}, p);
    else store_->savePosition(p);
}
void CounterEngine::persistFunds(const Funds& f) {
    if (!store_) return;
    // Funds are keyed by account plus currency character.
    if (changeDepth_ > 0) pendingFunds_.insert(f.account + QLatin1Char(f.currency), f);
    else store_->saveFunds(f);
}

// This writes the collected rows and then empties the collections. It assumes a store exists,
// since the persist methods queue nothing without one.
void CounterEngine::flushPending() {
    for (const Order& o : std::as_const(pendingOrders_)) store_->saveOrder(o);
    for (const Position& p : std::as_const(pendingPositions_)) store_->savePosition(p);
    for (const Funds& f : std::as_const(pendingFunds_)) store_->saveFunds(f);
    dropPending();
}

void CounterEngine::dropPending() {
    // Resetting changeTime_ makes the next change read the clock afresh.
    changeTime_ = -1;
    pendingOrders_.clear();
    pendingPositions_.clear();
    pendingFunds_.clear();
}

// This opens one store transaction that spans several engine calls. A second call while a group is
// open does nothing.
void CounterEngine::beginGroup() {
    std::lock_guard g(mu_);
    if (!store_ || groupOpen_) return;
    store_->begin();
    groupOpen_ = true;
}

void CounterEngine::commitGroup() {
    std::lock_guard g(mu_);
    if (!groupOpen_) return;
    // The flag is cleared before committing, so a throwing commit does not leave the group marked
    // open. The store is rolled back and the exception passes on to the caller.
    groupOpen_ = false;
    try {
        store_->commit();
    } catch (...) {
        store_->rollback();
        throw;
    }
}

// This rolls the open group back. It does nothing when no group is open.
void CounterEngine::abandonGroup() {
    std::lock_guard g(mu_);
    if (!groupOpen_) return;
    groupOpen_ = false;
    store_->rollback();
}

// Account rows are always written at once. They do not go through the pending maps.
void CounterEngine::persistAccount(const AccountInfo& a) { if (store_) store_->saveAccount(a); }

}  // namespace pravex::counter
