// The order history of the code box in the real main window against the
// local-simulation site: HistoryEntrust.csv is read once the contracts are
// in the store, and closing writes back every entry that was read.
#include <gtest/gtest.h>

#include <QFile>

#include "base/Gbk.h"
#include "counter/Instruments.h"
#include "login/LoginFakes.h"
#include "orders/EntrustTicket.h"
#include "support/mainwindow/MainWindowHarness.h"

using namespace pravex;
using namespace pravex::login::test;

TEST(MainWindowHistory, HistoryIsReadAfterTheContractsAndKeptAtExit) {
    // A fixed trading day, so that the file can name contracts of that day.
    const int tradeDate = 20261214;
    QFile sample(pravex::test::sourceDir() + QStringLiteral("/res/counter/counter.ini"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray counterIni = sample.readAll();
    ASSERT_TRUE(counterIni.contains("\nTradeDate=0"));
    counterIni.replace("\nTradeDate=0", "\nTradeDate=" + QByteArray::number(tradeDate));

    QStringList futures;
    const counter::InstrumentTable table = counter::InstrumentTable::buildDefault(tradeDate);
    for (const counter::Instrument& i : table.all())
        // Months well after the trading day (the nearest one may already be out of trading).
        if (i.kind == counter::InstrumentKind::Future && i.expireDate > tradeDate + 200 && futures.size() < 2)
            futures << i.code;
    ASSERT_EQ(futures.size(), 2);
    const QByteArray history = "EntrustCode,EntrustName,EntrustFreq\r\n\"" + toGbk(futures[0]) + "\",\"a\",7\r\n\"" +
                               toGbk(futures[1]) + "\",\"b\",3\r\n\"zz2001\",\"expired\",1\r\n";

    pravex::test::MainWindowHarness h;
    h.options.files = {{QStringLiteral("counter/counter.ini"), counterIni},
                       {h.kAccount + QStringLiteral("/HistoryEntrust.csv"), history}};
    h.open();
    ASSERT_TRUE(h.logIn());
    ASSERT_NE(h.wiring->Orders(), nullptr);
    orders::TEntrustTicket& ticket = h.wiring->Orders()->Ticket();
    ASSERT_TRUE(WaitFor([&] { return ticket.history().loaded(); }, 10000)) << "the contracts never reached the ticket";
    const QStringList items = ticket.history().filterItems(QString());
    ASSERT_EQ(items.size(), 2) << items.join(QLatin1Char(' ')).toStdString() << " of " << futures.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(items[0].startsWith(futures[0] + QLatin1Char('|'))) << "most used first";
    EXPECT_EQ(ticket.history().countOf(futures[1]), 3);

    h.close();
    const QByteArray saved = h.home.read(h.kAccount + QStringLiteral("/HistoryEntrust.csv"));
    EXPECT_TRUE(saved.contains("\"" + toGbk(futures[0]) + "\""));
    EXPECT_TRUE(saved.contains("\"" + toGbk(futures[1]) + "\""));
    EXPECT_TRUE(saved.contains("\"zz2001\",\"expired\",1")) << saved.toStdString();
}
