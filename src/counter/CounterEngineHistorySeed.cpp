// Past trading days for a new account, so that history queries and
// statements of a fresh counter have something to show. The days are made
// of whole round trips: every position opened is closed the same day, so the
// present positions and funds stay as configured and only the earlier
// balances are worked out backwards from today's.
#include "counter/CounterEngine.h"

#include <algorithm>

namespace pravex::counter {

namespace {

// The `days` weekdays before `tradeDate`, oldest first.
QVector<int> pastTradeDates(int tradeDate, int days) {
    QVector<int> out;
    for (int d = tradeDate; out.size() < days;)
        out.prepend(d = previousTradeDate(d));
    return out;
}

// One future per exchange that trades well past today, by exchange.
QVector<const Instrument*> seedContracts(const InstrumentTable& table, int tradeDate) {
    QVector<const Instrument*> out;
    for (const Instrument* i : table.ofKind(InstrumentKind::Future)) {
        if (i->expireDate <= tradeDate + 100 || i->preSettle <= 0)
            continue;
        if (std::none_of(out.cbegin(), out.cend(), [&](const Instrument* o) { return o->exchange == i->exchange; }))
            out.push_back(i);
    }
    std::sort(out.begin(), out.end(), [](const Instrument* a, const Instrument* b) { return a->exchange < b->exchange; });
    return out;
}

}  // namespace

void CounterEngine::seedHistory(const QString& account, int days) {
    std::lock_guard g(mu_);
    const QVector<const Instrument*> contracts = seedContracts(table_, tradeDate_);
    if (days <= 0 || contracts.isEmpty() || !accounts_.contains(account))
        return;
    const QVector<int> dates = pastTradeDates(tradeDate_, days);
    const QString name = accounts_.value(account).name;
    const QVector<BankBinding> banks = bank_.bindings(account);
    const auto rmbBank = std::find_if(banks.cbegin(), banks.cend(), [](const BankBinding& b) { return b.currency == '0'; });

    transaction([&] {
        QVector<DayStatement> statements;
        for (int day = 0; day < dates.size(); ++day) {
            DayStatement st;
            st.account = account;
            st.clientName = name;
            st.tradeDate = dates[day];
            const auto order = [&](const Instrument& inst, char direction, char offsetFlag, int volume, double price,
                                   int time) {
                Order o;
                o.orderNo = nextOrderNo_++;
                o.account = account;
                o.code = inst.code;
                o.exchange = inst.exchange;
                o.tradingCode = tradingCode(account, inst.exchange);
                o.direction = direction;
                o.offsetFlag = offsetFlag;
                o.volume = volume;
                o.price = price;
                o.tradeDate = dates[day];
                o.insertTime = time;
                o.status = status::Reported;
                return o;
            };
            const auto fill = [&](Order& o, const Instrument& inst, int volume, int time, double closeProfit) {
                Trade t;
                t.tradeId = nextTradeId_++;
                t.orderNo = o.orderNo;
                t.account = account;
                t.tradingCode = o.tradingCode;
                t.code = o.code;
                t.exchange = o.exchange;
                t.direction = o.direction;
                t.offsetFlag = o.offsetFlag;
                t.hedge = o.hedge;
                t.price = o.price;
                t.volume = volume;
                t.tradeDate = o.tradeDate;
                t.tradeTime = time;
                t.fee = feeFor(inst, o.price, volume, o.offsetFlag != offset::Open);
                t.closeProfit = closeProfit;
                o.traded += volume;
                o.tradedAmount += o.price * volume;
                o.status = o.traded == o.volume ? status::Filled : status::PartFilled;
                st.commission += t.fee;
                st.closeProfit += t.closeProfit;
                st.trades.push_back(t);
                archive_.addTrade(t);
                persistTrade(t);
            };
            const auto finish = [&](const Order& o) {
                archive_.addOrder(o);
                persistOrder(o);
            };
            // Two round trips on contracts of different exchanges: a long one
            // opened in two fills, and a short one; the price moves a few
            // ticks either way from day to day.
            struct Trip {
                char direction;
                int volume, ticks, time;
            };
            const Trip trips[] = {{dir::Buy, 3, day % 3 - 1 + 2, 91500}, {dir::Sell, 1, 1 - day % 2 * 3, 101000}};
            for (int k = 0; k < 2; ++k) {
                const Instrument& inst = *contracts[(day + k * 2) % contracts.size()];
                const Trip& trip = trips[k];
                const double open = inst.roundToTick(inst.preSettle + (day - days) * 2 * inst.tick);
                const double close = inst.roundToTick(open + trip.ticks * inst.tick * (trip.direction == dir::Buy ? 1 : -1));
                const char closeFlag = inst.splitsCloseToday() ? offset::CloseToday : offset::Close;
                const char closeDirection = trip.direction == dir::Buy ? dir::Sell : dir::Buy;
                Order o = order(inst, trip.direction, offset::Open, trip.volume, open, trip.time);
                for (int left = trip.volume; left > 0;) {
                    const int lots = std::min(left, 2);
                    fill(o, inst, lots, trip.time + (trip.volume - left) * 7, 0);
                    left -= lots;
                }
                finish(o);
                Order c = order(inst, closeDirection, closeFlag, trip.volume, close, trip.time + 3000);
                const double sign = trip.direction == dir::Buy ? 1 : -1;
                fill(c, inst, trip.volume, c.insertTime + 5, (close - open) * trip.volume * inst.multiplier * sign);
                finish(c);
            }
            // An order below the market that was cancelled.
            const Instrument& low = *contracts[day % contracts.size()];
            Order cancelled = order(low, dir::Buy, offset::Open, 1, low.roundToTick(low.preSettle * 0.97), 134500);
            cancelled.status = status::Cancelled;
            cancelled.cancelled = 1;
            cancelled.cancelTime = 140000;
            finish(cancelled);
            statements.push_back(st);
        }
        // A deposit on the first day and a withdrawal on the third.
        if (rmbBank != banks.cend()) {
            for (int day : {0, 2}) {
                if (day >= dates.size())
                    continue;
                BankTransfer t;
                t.account = account;
                t.tradeDate = dates[day];
                t.time = 90500 + day * 100;
                t.bankId = rmbBank->bankId;
                t.bankName = rmbBank->bankName;
                t.bankAccount = rmbBank->bankAccount;
                t.currency = '0';
                t.type = day == 0 ? '1' : '2';
                t.amount = day == 0 ? 200000 : 50000;
                bank_.log(t);
                (day == 0 ? statements[day].deposit : statements[day].withdraw) += t.amount;
            }
        }
        // Backwards from today's static balance, which is the last day's close.
        double close = funds_.value(account).preBalance;
        for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
            it->preBalance = close - (it->deposit - it->withdraw + it->closeProfit - it->commission);
            close = it->preBalance;
        }
        for (const DayStatement& st : statements)
            recordStatement(st);
        return 0;
    });
}

}  // namespace pravex::counter
