// Exercise and give-up applications, quote requests, option hedge settings
// and combinations of the counter engine.
#include "counter/CounterEngine.h"
#include "counter/Errors.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace pravex::counter {

namespace {

// Slack for the funds check in applyForExecution. Available funds that fall short of the frozen
// margin plus fee by less than this still pass, so floating-point rounding in the sums does not
// reject an exactly funded exercise.
constexpr double kEps = 1e-9;
// Lots a market maker shows on each side when answering a quote request.
constexpr int kMarketMakerLots = 10;

// Returns Sell for Buy and Buy for any other value. A combination's second leg is always looked up
// in the direction opposite to its firstBS.
char opposite(char direction) { return direction == dir::Buy ? dir::Sell : dir::Buy; }

// Compares ex exactly against each listed code. If nothing matches, it returns false.
bool isExchange(const QString& ex, std::initializer_list<const char*> list) {
    for (const char* e : list)
        if (ex == QLatin1String(e))
            return true;
    return false;
}

// Margin of one lot of a position at its holding price.
double lotMargin(const Position& p, const Instrument& inst) {
    // Average hold amount per lot, scaled by the multiplier and the margin rate. Hold amounts are
    // price times lots without the multiplier, as settleApplications adds strike * lots. So 2 lots
    // held for 3000 + 3200 give 6200 / 2 = 3100 per lot, and with multiplier 10 and rate 0.1 the
    // lot margin is 3100. An empty position returns 0 instead of dividing by zero.
    const int n = p.total();
    return n > 0 ? (p.holdAmountToday + p.holdAmountHistory) / n * inst.multiplier * inst.marginRate : 0;
}

// Takes `volume` lots out of one side of a position with their share of the amounts.
void takeLots(Position& p, int volume, bool fromToday) {
    int& lots = fromToday ? p.today : p.history;
    double& hold = fromToday ? p.holdAmountToday : p.holdAmountHistory;
    // Asking for more lots than the side holds takes only what is there. When that side holds no
    // lots the function returns at once, which also keeps hold / lots from dividing by zero.
    const int n = std::min(volume, lots);
    if (n <= 0)
        return;
    // total is read before lots is lowered because the open amount covers both sides, so its share
    // is taken over the position as it stood. With 1 today and 3 history lots and an open amount
    // of 400, taking 2 history lots removes 400 / 4 * 2 = 200.
    const int total = p.total();
    // The side's hold amount shrinks in proportion: 900 held over 3 lots, taking 2, leaves 300.
    hold -= hold / lots * n;
    p.openAmount -= total ? p.openAmount / total * n : 0;
    lots -= n;
}

// The entries of one account, in book order.
template <class Book>
auto ofAccount(const Book& book, const QString& account) {
    // The element type comes from the book's iterator, so the same helper copies out of the
    // applications book and the hedge and combination-order lists. Entries keep the book's
    // iteration order.
    QVector<std::decay_t<decltype(*book.begin())>> out;
    for (const auto& r : book)
        if (r.account == account)
            out.push_back(r);
    return out;
}

// Copies the setting's identifying fields into a flow entry. Action '0' gets the "set succeeded"
// remark and any other action the "cancel succeeded" one.
HedgeFlowRec flowOf(const HedgeSettingRec& s, int serialNo, char action, int date, int time) {
    HedgeFlowRec flow;
    flow.serialNo = serialNo;
    flow.account = s.account;
    flow.tradingCode = s.tradingCode;
    flow.exchange = s.exchange;
    flow.code = s.code;
    flow.type = s.type;
    flow.flag = s.flag;
    flow.action = action;
    flow.amount = s.amount;
    flow.date = date;
    flow.time = time;
    flow.remark = action == '0' ? QStringLiteral("设置成功") : QStringLiteral("取消成功");
    return flow;
}

}  // namespace

// Counts closable long (Buy) lots of the option not yet tied up by a working application of the
// same account, code and hedge. For an instrument that splits close-today, only the side named by
// position counts, and only applications for that same position are subtracted. Unsplit, 2
// closable today plus 5 history less working applications for 3 gives 4. The result never drops
// below 0. No lock is taken here; the callers in this file hold mu_.
int CounterEngine::availableForExercise(const QString& account, const Instrument& inst, char hedge,
                                        char position) const {
    const Position p = positions_.value(Key{account, inst.code, dir::Buy, hedge});
    int lots = p.closableToday() + p.closableHistory();
    if (inst.splitsCloseToday())
        lots = position == offset::CloseToday ? p.closableToday() : p.closableHistory();
    for (const ExecApplication& a : applications_)
        if (a.account == account && a.code == inst.code && a.hedge == hedge && a.working() &&
            (!inst.splitsCloseToday() || a.position == position))
            lots -= a.volume;
    return std::max(0, lots);
}

// True when no trading day lies between today and expiry: today is on or before expireDate and the
// next trading date is after it. When expiry falls on a non-trading day, the last trading day
// before it qualifies. An expireDate of 0 or less never qualifies.
bool CounterEngine::lastTradingDay(const Instrument& inst) const {
    return inst.expireDate > 0 && tradeDate_ <= inst.expireDate && nextTradeDate(tradeDate_) > inst.expireDate;
}

ExecOutcome CounterEngine::insertExecApplication(const QString& account, const ExecAsk& ask) {
    std::lock_guard g(mu_);
    return transaction([&] { return applyForExecution(account, ask); });
}

// Checks run in a fixed order, and each failure returns before anything is changed: instrument,
// exercise style, flags, volume, then funds. Only an ask that passes them all freezes funds, takes
// a serial number and enters the book.
ExecOutcome CounterEngine::applyForExecution(const QString& account, const ExecAsk& ask) {
    ExecOutcome out;
    const Instrument* inst = table_.find(ask.code);
    // The exchange is compared only when the ask names one; an empty exchange accepts the
    // instrument's own.
    if (!inst || inst->kind != InstrumentKind::Option || (!ask.exchange.isEmpty() && ask.exchange != inst->exchange)) {
        out.error = err::NotAnOption;
        return out;
    }
    // A European option is exercised (or given up) on its last trading day
    // only; an American one may be applied for on any day before it.
    if (inst->exerciseStyle == '1' && !lastTradingDay(*inst)) {
        out.error = err::ExecNotExpiryDay;
        return out;
    }
    // Instruments that don't split close-today always use position '2', whatever the ask says. For
    // splitting ones the ask's position must be '2' or CloseToday; anything else is BadFlags.
    const char position = inst->splitsCloseToday() ? ask.position : '2';
    if ((ask.flag != '0' && ask.flag != '1') || (position != '2' && position != offset::CloseToday)) {
        out.error = err::BadFlags;
        return out;
    }
    // A zero hedge byte defaults to '0', so the availability lookup and the stored application use
    // the same key.
    const char hedge = ask.hedge ? ask.hedge : '0';
    const int available = availableForExercise(account, *inst, hedge, position);
    int volume = ask.volume;
    // A give-up without a volume gives up every lot not yet applied for.
    if (ask.flag == '0' && volume == 0 && isExchange(inst->exchange, {"F2", "F6"}))
        volume = available;
    // A zero or negative volume is ExecBadVolume while lots are available. With nothing available
    // it is reported as NotAnOption, which is also where a volume-less give-up with no lots left
    // ends up.
    if (volume <= 0) {
        out.error = available > 0 ? err::ExecBadVolume : err::NotAnOption;
        return out;
    }
    if (volume > available) {
        out.error = err::ExecOverAvailable;
        return out;
    }
    ExecApplication a;
    a.account = account;
    a.tradingCode = tradingCode(account, inst->exchange);
    a.code = inst->code;
    a.exchange = inst->exchange;
    a.flag = ask.flag;
    a.hedge = hedge;
    a.position = position;
    a.futuresHedge = ask.futuresHedge;
    a.volume = volume;
    a.multiplier = inst->multiplier;
    a.tradeDate = tradeDate_;
    a.time = nowTime();
    // Only exercises (flag '1') freeze money; a give-up carries zero frozen margin and fee. If the
    // underlying isn't in the table, the margin part is 0 and only the fee is frozen.
    if (a.flag == '1') {
        // The futures the exercise opens at the strike, and the exercise fee.
        const Instrument* under = table_.find(inst->underlying);
        a.frozenMargin = under ? marginPerLot(*under, inst->strike) * volume : 0;
        a.frozenFee = inst->feePerLot * volume;
        // The check comes before funds_ is touched, so a rejected exercise leaves funds as they
        // were.
        if (funds(account).available() + kEps < a.frozenMargin + a.frozenFee) {
            out.error = err::NoFunds;
            return out;
        }
        // funds_[account] creates an entry for an account that has none yet. Setting account names
        // that new entry before it is persisted.
        Funds& f = funds_[account];
        f.account = account;
        f.frozenMargin += a.frozenMargin;
        f.frozenFee += a.frozenFee;
        persistFunds(f);
    }
    // The serial is drawn only after every check has passed, so rejected asks leave no gaps. The
    // next serial is written to the store under exec_serial_no together with the application.
    a.serialNo = nextSerialNo_++;
    a.status = status::Reported;
    a.text = QStringLiteral("已报");
    applications_.insert(a.serialNo, a);
    if (store_) {
        store_->saveApplication(a);
        store_->setMetaInt(QStringLiteral("exec_serial_no"), nextSerialNo_);
    }
    out.application = a;
    return out;
}

ExecOutcome CounterEngine::cancelExecApplication(const QString& account, int serialNo, const QString& exchange) {
    std::lock_guard g(mu_);
    return transaction([&] { return cancelApplication(account, serialNo, exchange); });
}

// An application of another account, or one on a different exchange when an exchange is given, is
// reported as missing, the same as an unknown serial. A finished one returns ApplicationFinished
// with a copy of its final state.
ExecOutcome CounterEngine::cancelApplication(const QString& account, int serialNo, const QString& exchange) {
    ExecOutcome out;
    auto it = applications_.find(serialNo);
    if (it == applications_.end() || it->account != account || (!exchange.isEmpty() && exchange != it->exchange)) {
        out.error = err::NoSuchApplication;
        return out;
    }
    if (!it->working()) {
        out.error = err::ApplicationFinished;
        out.application = *it;
        return out;
    }
    Funds& f = funds_[account];
    // Releases are clamped at zero, so rounding in repeated adds and subtracts never leaves a
    // negative frozen total.
    f.frozenMargin = std::max(0.0, f.frozenMargin - it->frozenMargin);
    f.frozenFee = std::max(0.0, f.frozenFee - it->frozenFee);
    persistFunds(f);
    // The application's own frozen amounts are zeroed before it is saved, so the stored row
    // carries none either.
    it->frozenMargin = it->frozenFee = 0;
    it->status = status::Cancelled;
    it->text = QStringLiteral("已撤");
    if (store_)
        store_->saveApplication(*it);
    out.application = *it;
    return out;
}

QVector<ExecApplication> CounterEngine::execApplications(const QString& account) const {
    std::lock_guard g(mu_);
    return ofAccount(applications_, account);
}

// Builds one entry per long option position of the account that holds lots, optionally limited to
// one exchange. Working applications of the same code and hedge are summed into applied whatever
// their position, and those that exercise (flag '1') also into exercising.
QVector<ExpiringPosition> CounterEngine::expiringPositions(const QString& account, const QString& exchange) const {
    std::lock_guard g(mu_);
    QVector<ExpiringPosition> out;
    for (const Key& k : accountPositions_.value(account)) {
        const Position& p = positions_[k];
        const Instrument* inst = table_.find(p.code);
        if (!inst || inst->kind != InstrumentKind::Option || p.direction != dir::Buy || p.total() == 0 ||
            (!exchange.isEmpty() && inst->exchange != exchange))
            continue;
        ExpiringPosition e;
        e.code = inst->code;
        e.exchange = inst->exchange;
        e.tradingCode = tradingCode(account, inst->exchange);
        e.underlying = inst->underlying;
        e.hedge = p.hedge;
        e.optionType = inst->optionType;
        e.total = p.total();
        for (const ExecApplication& a : applications_)
            if (a.account == account && a.code == inst->code && a.hedge == p.hedge && a.working()) {
                e.applied += a.volume;
                if (a.flag == '1')
                    e.exercising += a.volume;
            }
        // Floored at 0, so more lots applied for than closable reports none available.
        e.available = std::max(0, p.closableToday() + p.closableHistory() - e.applied);
        // For split instruments this repeats the per-position calculation for CloseToday.
        // Otherwise today's closable lots are capped by the overall available count.
        e.todayAvailable = inst->splitsCloseToday() ? availableForExercise(account, *inst, p.hedge, offset::CloseToday)
                                                    : std::min(e.available, p.closableToday());
        e.expireDate = inst->expireDate;
        e.strike = inst->strike;
        const Quote* uq = quotes_.find(inst->underlying);
        const Instrument* under = table_.find(inst->underlying);
        // Uses the last trade price when positive, else the underlying's previous settlement, else
        // 0 when the underlying is unknown.
        e.underlyingPrice = uq && uq->last > 0 ? uq->last : under ? under->preSettle : 0;
        e.exerciseStyle = inst->exerciseStyle;
        // optionType '1' is valued as underlying minus strike and any other type as strike minus
        // underlying. The gain isn't floored, so an out-of-the-money exercise shows a loss. A
        // strike of 3000 against an underlying of 3100, with multiplier 10 and 2 lots exercising,
        // gives 100 * 10 * 2 = 2000.
        const double gain = inst->optionType == '1' ? e.underlyingPrice - e.strike : e.strike - e.underlyingPrice;
        e.execProfit = gain * inst->multiplier * e.exercising;
        e.execExchFee = inst->exchangeExerciseFee * e.exercising;
        e.execClientFee = inst->feePerLot * e.exercising;
        out.push_back(e);
    }
    return out;
}

// Finishes every working application whose option expires before nextDate, or whose option is no
// longer in the table. Frozen margin and fee are released, an exercise turns option lots into
// futures lots at the strike, and the application becomes Filled. Give-ups, and exercises with no
// lots left, only release and finish.
void CounterEngine::settleApplications(int nextDate) {
    for (ExecApplication& a : applications_) {
        if (!a.working())
            continue;
        // Until its option expires an application waits, its margin and fee held.
        if (const Instrument* option = table_.find(a.code); option && option->expireDate >= nextDate)
            continue;
        Funds& f = funds_[a.account];
        f.account = a.account;
        f.frozenMargin = std::max(0.0, f.frozenMargin - a.frozenMargin);
        f.frozenFee = std::max(0.0, f.frozenFee - a.frozenFee);
        const Instrument* inst = table_.find(a.code);
        const Instrument* under = inst ? table_.find(inst->underlying) : nullptr;
        if (a.flag == '1' && inst && under) {
            auto pit = positions_.find(Key{a.account, a.code, dir::Buy, a.hedge});
            // Lots exercised are capped by what the position still holds, so lots closed after the
            // application was made are not exercised.
            int lots = pit == positions_.end() ? 0 : std::min(a.volume, pit->total());
            if (lots > 0) {
                // Old lots go first unless the application named today's.
                const bool todayFirst = inst->splitsCloseToday() && a.position == offset::CloseToday;
                // The preferred side gives what it can and the other side the rest. With 2 history
                // and 3 today lots and 4 to exercise, 2 come from history and 2 from today.
                const int first = std::min(lots, todayFirst ? pit->today : pit->history);
                takeLots(*pit, first, todayFirst);
                takeLots(*pit, lots - first, !todayFirst);
                persistPosition(*pit);
                // A call opens a long futures position at the strike, a put a short one.
                Position& fut = position(a.account, *under, inst->optionType == '1' ? dir::Buy : dir::Sell, a.hedge);
                fut.today += lots;
                fut.holdAmountToday += inst->strike * lots;
                fut.openAmount += inst->strike * lots;
                persistPosition(fut);
                // Commission is charged only on lots actually exercised, while the full frozen fee
                // was released above.
                f.commission += inst->feePerLot * lots;
            }
        }
        persistFunds(f);
        a.frozenMargin = a.frozenFee = 0;
        a.status = status::Filled;
        a.text = QStringLiteral("已成");
        if (store_)
            store_->saveApplication(a);
    }
}

// Funds rows in the store have no frozen margin or fee columns, so after loading, the amounts held
// by working applications are added back here. Each call adds again: running it twice without
// resetting funds counts every application twice. std::as_const keeps the loop from detaching the
// implicitly shared container.
void CounterEngine::holdForApplications() {
    for (const ExecApplication& a : std::as_const(applications_)) {
        if (!a.working())
            continue;
        Funds& f = funds_[a.account];
        f.account = a.account;
        f.frozenMargin += a.frozenMargin;
        f.frozenFee += a.frozenFee;
    }
}

// Removes every finished application from memory and from the store. erase returns the next
// iterator, so the loop advances by itself only past entries it keeps.
void CounterEngine::dropFinishedApplications() {
    for (auto it = applications_.begin(); it != applications_.end();) {
        if (it->working()) {
            ++it;
            continue;
        }
        if (store_)
            store_->deleteApplication(it.key());
        it = applications_.erase(it);
    }
}

// The account is not checked. A request is answered with a one-level market around a mid price,
// which is the last price when positive, else the previous settlement; deeper levels are copied
// unchanged from the current quote. The request number is drawn first. The stored number, the new
// quote and matchCode for that code then run in one transaction, and its events go back through
// events when given.
int CounterEngine::requestQuote(const QString& account, const QString& code, int* error, Events* events) {
    std::lock_guard g(mu_);
    Q_UNUSED(account);
    const Instrument* inst = table_.find(code);
    const Quote* now = quotes_.find(code);
    if (!inst || inst->kind != InstrumentKind::Option || !now) {
        if (error)
            *error = err::NotAnOption;
        return 0;
    }
    Quote q = *now;
    const double mid = q.last > 0 ? q.last : inst->preSettle;
    // The bid is one tick under mid and never below one tick; the ask is one tick above the larger
    // of mid and bid. With mid 10 and tick 0.5 the market is 9.5 / 10.5, and a mid near zero still
    // gets a one-tick bid with an ask above it.
    q.bid[0] = std::max(inst->tick, inst->roundToTick(mid - inst->tick));
    q.ask[0] = inst->roundToTick(std::max(mid, q.bid[0]) + inst->tick);
    q.bidVol[0] = kMarketMakerLots;
    q.askVol[0] = kMarketMakerLots;
    q.updateTime = nowTime();
    const int no = nextQuoteRequestNo_++;
    Events ev = transaction([&] {
        if (store_)
            store_->setMetaInt(QStringLiteral("quote_request_no"), nextQuoteRequestNo_);
        quotes_.set(q);
        return matchCode(code);
    });
    if (events)
        *events = ev;
    if (error)
        *error = 0;
    return no;
}

// Exchanges F1 and F4 are refused with HedgeNotOnExchange, and every exchange outside F2, F3, F5
// and F6 with HedgeBadType. The type must be 0, 1, 2, 6 or 7, with 7 only on F2. The flag must be
// 0 or 1 and the code non-empty. Returns 0 on success.
int CounterEngine::setHedge(const HedgeSettingRec& s) {
    std::lock_guard g(mu_);
    if (isExchange(s.exchange, {"F1", "F4"}))
        return err::HedgeNotOnExchange;
    if (!isExchange(s.exchange, {"F2", "F3", "F5", "F6"}))
        return err::HedgeBadType;
    const bool futures = s.type == '7';
    if (!QByteArrayView("01267").contains(s.type) || (futures && s.exchange != QLatin1String("F2")) ||
        (s.flag != '0' && s.flag != '1') || s.code.isEmpty())
        return err::HedgeBadType;
    HedgeSettingRec r = s;
    r.tradingCode = tradingCode(s.account, s.exchange);
    auto same = [&](const HedgeSettingRec& o) {
        return o.account == r.account && o.exchange == r.exchange && o.code == r.code && o.type == r.type &&
               o.product == r.product && o.series == r.series;
    };
    // A setting with the same key is removed and the new one appended, so a replaced setting moves
    // to the end. The store's REPLACE gives its row a new rowid, so a reload keeps this order.
    hedgeSettings_.erase(std::remove_if(hedgeSettings_.begin(), hedgeSettings_.end(), same), hedgeSettings_.end());
    hedgeSettings_.push_back(r);
    // A flow serial is the list length plus one, counted over every account, so serials stay
    // unique as long as flows are only appended.
    hedgeFlows_.push_back(flowOf(r, int(hedgeFlows_.size()) + 1, '0', tradeDate_, nowTime()));
    transaction([&] {
        if (!store_)
            return 0;
        store_->saveHedgeSetting(r);
        store_->saveHedgeFlow(hedgeFlows_.last());
        return 0;
    });
    return 0;
}

// Matches account, exchange, code and type. An empty series matches any series and product isn't
// compared, so the first matching setting in list order is the one cancelled.
int CounterEngine::cancelHedge(const QString& account, const QString& exchange, const QString& code, char type,
                               const QString& series) {
    std::lock_guard g(mu_);
    auto it = std::find_if(hedgeSettings_.begin(), hedgeSettings_.end(), [&](const HedgeSettingRec& o) {
        return o.account == account && o.exchange == exchange && o.code == code && o.type == type &&
               (series.isEmpty() || o.series == series);
    });
    if (it == hedgeSettings_.end())
        return err::NoSuchHedgeSetting;
    // The flow and the store delete both read *it, so the erase has to wait until after them.
    hedgeFlows_.push_back(flowOf(*it, int(hedgeFlows_.size()) + 1, '1', tradeDate_, nowTime()));
    transaction([&] {
        if (!store_)
            return 0;
        store_->deleteHedgeSetting(*it);
        store_->saveHedgeFlow(hedgeFlows_.last());
        return 0;
    });
    hedgeSettings_.erase(it);
    return 0;
}

QVector<HedgeSettingRec> CounterEngine::hedgeSettings(const QString& account) const {
    std::lock_guard g(mu_);
    return ofAccount(hedgeSettings_, account);
}

QVector<HedgeFlowRec> CounterEngine::hedgeFlows(const QString& account) const {
    std::lock_guard g(mu_);
    return ofAccount(hedgeFlows_, account);
}

// Counts the lots of one position already pledged to combinations. A record counts when the code
// is its first leg in direction firstBS, or its second leg in the opposite direction. No lock is
// taken here; its caller holds mu_.
int CounterEngine::combinedVolume(const QString& account, const QString& code, char direction, char hedge) const {
    int n = 0;
    for (const CombinationRec& c : combinations_) {
        if (c.account != account)
            continue;
        if (c.leg1 == code && c.firstBS == direction && c.hedge1 == hedge)
            n += c.volume;
        if (c.leg2 == code && opposite(c.firstBS) == direction && c.hedge2 == hedge)
            n += c.volume;
    }
    return n;
}

// Action '0' registers volume lots of a two-leg combination and action '1' takes them off; each
// writes a combination order. Records are keyed by account, exchange, both legs in order, firstBS
// and both hedges, which is the store table's primary key.
CombOutcome CounterEngine::combAction(const QString& account, const CombAsk& ask) {
    std::lock_guard g(mu_);
    CombOutcome out;
    if (!isExchange(ask.exchange, {"F2", "F4", "F6"})) {
        out.error = err::CombNotOnExchange;
        return out;
    }
    if (ask.volume < 1) {
        out.error = err::CombBadVolume;
        return out;
    }
    if ((ask.action != '0' && ask.action != '1') || (ask.firstBS != dir::Buy && ask.firstBS != dir::Sell)) {
        out.error = err::BadFlags;
        return out;
    }
    auto same = [&](const CombinationRec& c) {
        return c.account == account && c.exchange == ask.exchange && c.leg1 == ask.leg1 && c.leg2 == ask.leg2 &&
               c.firstBS == ask.firstBS && c.hedge1 == ask.hedge1 && c.hedge2 == ask.hedge2;
    };
    auto it = std::find_if(combinations_.begin(), combinations_.end(), same);
    char type = '7';
    if (ask.action == '0') {
        const Instrument* combo = nullptr;
        // The loop does not stop at the first hit, so it keeps the last combination instrument
        // naming these two legs in this order on this exchange.
        for (const Instrument& i : table_.all())
            if (i.kind == InstrumentKind::Combination && i.exchange == ask.exchange && i.leg1 == ask.leg1 &&
                i.leg2 == ask.leg2)
                combo = &i;
        if (!combo) {
            out.error = err::CombNotCombinable;
            return out;
        }
        // The type is '7' by default and '8' when the two legs belong to different products.
        if (table_.find(ask.leg1)->product != table_.find(ask.leg2)->product)
            type = '8';
        const Position p1 = positions_.value(Key{account, ask.leg1, ask.firstBS, ask.hedge1});
        const Position p2 = positions_.value(Key{account, ask.leg2, opposite(ask.firstBS), ask.hedge2});
        // Free lots are closable lots less those already combined. With 5 closable and 3 combined,
        // 2 are free, so asking for 3 is CombOverAvailable. Both legs must cover the volume.
        const int free1 = p1.closableToday() + p1.closableHistory() - combinedVolume(account, ask.leg1, ask.firstBS, ask.hedge1);
        const int free2 = p2.closableToday() + p2.closableHistory() -
                          combinedVolume(account, ask.leg2, opposite(ask.firstBS), ask.hedge2);
        if (ask.volume > free1 || ask.volume > free2) {
            out.error = err::CombOverAvailable;
            return out;
        }
        if (it == combinations_.end()) {
            CombinationRec c;
            c.account = account;
            c.tradingCode = tradingCode(account, ask.exchange);
            c.exchange = ask.exchange;
            c.leg1 = ask.leg1;
            c.leg2 = ask.leg2;
            c.firstBS = ask.firstBS;
            c.hedge1 = ask.hedge1;
            c.hedge2 = ask.hedge2;
            c.type = type;
            combinations_.push_back(c);
            it = combinations_.end() - 1;
        }
        // Registering a key that already exists adds to its volume instead of creating a second
        // record.
        it->volume += ask.volume;
    } else {
        // Taking off more than is registered, or a key never registered, fails with
        // CombOverRegistered. The order then takes the record's type.
        if (it == combinations_.end() || ask.volume > it->volume) {
            out.error = err::CombOverRegistered;
            return out;
        }
        type = it->type;
        it->volume -= ask.volume;
    }
    // The record is copied before erase invalidates it. A copy with volume 0 makes saveCombination
    // delete the stored row.
    const CombinationRec registered = *it;
    if (it->volume == 0)
        combinations_.erase(it);
    CombOrderRec o;
    o.orderNo = nextCombOrderNo_++;
    o.account = account;
    o.tradingCode = tradingCode(account, ask.exchange);
    o.exchange = ask.exchange;
    o.leg1 = ask.leg1;
    o.leg2 = ask.leg2;
    o.action = ask.action;
    o.firstBS = ask.firstBS;
    // The order carries only the first leg's hedge.
    o.hedge = ask.hedge1;
    o.type = type;
    o.volume = ask.volume;
    o.time = nowTime();
    combOrders_.push_back(o);
    transaction([&] {
        if (!store_)
            return 0;
        store_->saveCombination(registered);
        store_->saveCombOrder(o);
        return 0;
    });
    out.order = o;
    return out;
}

// The margin before combining is both legs' lot margins times volume; the margin after is only the
// larger one times volume. Lot margins of 4000 and 3000 with 2 lots give 14000 before and 8000
// after.
QVector<CombinationHold> CounterEngine::combinations(const QString& account) const {
    std::lock_guard g(mu_);
    QVector<CombinationHold> out;
    for (const auto& c : combinations_) {
        if (c.account != account)
            continue;
        CombinationHold h;
        h.rec = c;
        const Instrument* i1 = table_.find(c.leg1);
        const Instrument* i2 = table_.find(c.leg2);
        if (i1 && i2) {
            const double m1 = lotMargin(positions_.value(Key{account, c.leg1, c.firstBS, c.hedge1}), *i1);
            const double m2 = lotMargin(positions_.value(Key{account, c.leg2, opposite(c.firstBS), c.hedge2}), *i2);
            h.marginBefore = (m1 + m2) * c.volume;
            h.marginAfter = std::max(m1, m2) * c.volume;
        }
        const Quote* q1 = quotes_.find(c.leg1);
        const Quote* q2 = quotes_.find(c.leg2);
        // A leg without a quote shows price 0.
        h.firstPrice = q1 ? q1->last : 0;
        h.secondPrice = q2 ? q2->last : 0;
        out.push_back(h);
    }
    return out;
}

QVector<CombOrderRec> CounterEngine::combOrders(const QString& account) const {
    std::lock_guard g(mu_);
    return ofAccount(combOrders_, account);
}

// The saving is the smaller leg's lot margin times the lots each combination still covers. Volume
// 3, with one leg down to 2 lots and lot margins of 4000 and 3000, saves 3000 * 2 = 6000. A
// combination with a leg missing from the table saves nothing.
double CounterEngine::combinationDiscount(const QString& account) const {
    double saved = 0;
    for (const CombinationRec& c : combinations_) {
        if (c.account != account)
            continue;
        const Position p1 = positions_.value(Key{account, c.leg1, c.firstBS, c.hedge1});
        const Position p2 = positions_.value(Key{account, c.leg2, opposite(c.firstBS), c.hedge2});
        const Instrument* i1 = table_.find(c.leg1);
        const Instrument* i2 = table_.find(c.leg2);
        if (!i1 || !i2)
            continue;
        // A leg closed since the combination was registered holds fewer lots.
        const int lots = std::min({c.volume, p1.total(), p2.total()});
        if (lots > 0)
            saved += std::min(lotMargin(p1, *i1), lotMargin(p2, *i2)) * lots;
    }
    return saved;
}

}  // namespace pravex::counter
