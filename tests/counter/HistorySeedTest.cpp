// A fresh counter from the shipped sample: the demo accounts start with
// finished past days (orders, trades, transfers, statements) that leave the
// present positions and funds as configured, and a restart keeps them
// without adding more.
#include <QRegularExpression>

#include "EngineFixture.h"
#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"

namespace pravex::counter::test {

namespace {

constexpr int kSeedTradeDate = 20260105;  // a Monday; the past days run Monday 29 December to Friday 2 January

double moneyAfter(const QString& text, const QString& label) {
    const QRegularExpression re(label + QStringLiteral("：([-0-9,.]+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).remove(QLatin1Char(',')).toDouble() : -1e18;
}

class SeededDemoCounter : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start() {
        CounterConfig cfg;
        QString error;
        ASSERT_TRUE(CounterConfig::load(pravex::test::sourceDir() + QStringLiteral("/res/counter/counter.ini"), cfg, &error))
            << error.toStdString();
        cfg.useInProcessFronts();
        cfg.quoteIntervalMs = 0;
        cfg.tradeDate = kSeedTradeDate;
        cfg.database = home.file(QStringLiteral("counter.db"));
        for (const AccountConfig& a : cfg.accounts) balances.insert(a.info.account, a.info.initialBalance);
        counter.reset();
        counter = std::make_unique<SimulatedCounter>(cfg, home.path());
        ASSERT_TRUE(counter->start(&error)) << error.toStdString();
    }
    CounterEngine& engine() { return counter->engine(); }

    pravex::test::TempHome home;
    std::unique_ptr<SimulatedCounter> counter;
    QHash<QString, double> balances;
};

}  // namespace

TEST_F(SeededDemoCounter, DemoAccountsHaveFiveFinishedPastDaysThatLeaveTodayAsConfigured) {
    const QVector<int> pastDays = {20251229, 20251230, 20251231, 20260101, 20260102};
    for (const QString& account : {QStringLiteral("100001"), QStringLiteral("100002")}) {
        SCOPED_TRACE(account.toStdString());
        const QVector<Order> orders = engine().historyOrders(account, 20251201, kSeedTradeDate);
        const QVector<Trade> trades = engine().historyTrades(account, 20251201, kSeedTradeDate);
        QSet<int> orderDays, tradeDays;
        QHash<int, int> tradedByOrder;
        // Per day and contract: bought minus sold must come back to zero.
        QHash<QString, int> netByDayAndCode;
        for (const Trade& t : trades) {
            tradeDays.insert(t.tradeDate);
            tradedByOrder[t.orderNo] += t.volume;
            netByDayAndCode[QString::number(t.tradeDate) + t.code] += t.direction == dir::Buy ? t.volume : -t.volume;
            // Some products close today free; opening always costs.
            if (t.offsetFlag == offset::Open) {
                EXPECT_GT(t.fee, 0) << t.tradeId;
            }
        }
        for (auto it = netByDayAndCode.cbegin(); it != netByDayAndCode.cend(); ++it)
            EXPECT_EQ(it.value(), 0) << it.key().toStdString();
        int cancelled = 0;
        for (const Order& o : orders) {
            orderDays.insert(o.tradeDate);
            EXPECT_TRUE(o.finished()) << o.orderNo;
            EXPECT_EQ(o.traded, tradedByOrder.value(o.orderNo)) << o.orderNo;
            EXPECT_EQ(o.traded + o.cancelled, o.volume) << o.orderNo;
            cancelled += o.status == status::Cancelled;
        }
        EXPECT_EQ(cancelled, pastDays.size());
        QVector<int> days = orderDays.values();
        std::sort(days.begin(), days.end());
        EXPECT_EQ(days, pastDays);
        EXPECT_EQ(tradeDays, orderDays);

        // A deposit and a withdrawal at the bound bank in the past, none today.
        const QVector<BankTransfer> transfers = engine().bankTransfers(account, 20251201, 20260102);
        ASSERT_EQ(transfers.size(), 2);
        EXPECT_EQ(transfers[0].type, '1');
        EXPECT_EQ(transfers[1].type, '2');
        EXPECT_TRUE(engine().bankTransfers(account).isEmpty());

        // Each day's statement lists that day's trades and opens at the close
        // of the day before; the last closes at today's configured balance.
        double previousClose = -1;
        for (int day : pastDays) {
            const QString text = engine().statementText(account, day, '0', nullptr);
            ASSERT_FALSE(text.isEmpty()) << day;
            const auto sameDay = std::count_if(trades.cbegin(), trades.cend(), [&](const Trade& t) { return t.tradeDate == day; });
            EXPECT_TRUE(text.contains(QStringLiteral("共%1条").arg(sameDay))) << day;
            if (previousClose > -1) {
                EXPECT_NEAR(moneyAfter(text, QStringLiteral("上日结存")), previousClose, 0.005) << day;
            }
            previousClose = moneyAfter(text, QStringLiteral("当日结存"));
        }
        EXPECT_NEAR(previousClose, balances.value(account), 0.005);

        // Today is untouched: no orders, trades or positions, funds as configured.
        EXPECT_TRUE(engine().orders(account).isEmpty());
        EXPECT_TRUE(engine().trades(account).isEmpty());
        EXPECT_TRUE(engine().positions(account, true).isEmpty());
        EXPECT_DOUBLE_EQ(engine().funds(account).preBalance, balances.value(account));
        EXPECT_DOUBLE_EQ(engine().funds(account).balance(), balances.value(account));
    }
    // Accounts without past days in the sample have none.
    EXPECT_TRUE(engine().historyOrders(QStringLiteral("100004"), 20251201, kSeedTradeDate).isEmpty());
}

TEST_F(SeededDemoCounter, ARestartKeepsThePastDaysWithoutAddingMoreAndNumbersGoOn) {
    const QString account = QStringLiteral("100001");
    const auto numbers = [&] {
        QStringList out;
        for (const Order& o : engine().historyOrders(account, 20251201, kSeedTradeDate)) out << QString::number(o.orderNo);
        for (const Trade& t : engine().historyTrades(account, 20251201, kSeedTradeDate)) out << QString::number(t.tradeId);
        out << QString::number(engine().bankTransfers(account, 20251201, kSeedTradeDate).size());
        return out.join(QLatin1Char(' '));
    };
    const QString before = numbers();
    int highest = 0;
    for (const QString& a : {QStringLiteral("100001"), QStringLiteral("100002")})
        for (const Order& o : engine().historyOrders(a, 20251201, kSeedTradeDate)) highest = std::max(highest, o.orderNo);
    ASSERT_GT(highest, 0);
    start();
    EXPECT_EQ(numbers(), before);
    // Today's first order is numbered after the past ones.
    const Instrument* future = engine().instruments().ofKind(InstrumentKind::Future).value(0);
    ASSERT_NE(future, nullptr);
    OrderRequest r;
    r.code = future->code;
    r.direction = dir::Buy;
    r.volume = 1;
    r.price = future->preSettle;
    const Outcome out = engine().insertOrder(account, r);
    ASSERT_EQ(out.error, 0) << out.text.toStdString();
    EXPECT_GT(out.orderNo, highest);
}

}  // namespace pravex::counter::test
