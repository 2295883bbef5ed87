// The parked-order line codec, the file and the modification mapping.
#include <gtest/gtest.h>

#include <QFile>

#include "base/Gbk.h"
#include "orders/parked/ParkedOrder.h"
#include "orders/parked/ParkedOrderBook.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::orders::parked;

namespace {

// Builds a fully filled order in which only the code and the offset vary. The expected lines below
// show it encoded as number;code;direction;offset;price;volume;hedge;time, then two empty fields,
// the trading code, a 0 in the status slot although no status is set here, and one field per
// extra, with every field ending in ";".
ParkedOrder simple(const QString& code, const QString& offset) {
    ParkedOrder o;
    // This is the same 17-digit shape that Park produces: the date 20260105, the time 093000 and
    // the milliseconds 123.
    o.number = QStringLiteral("20260105093000123");
    o.code = code;
    o.direction = QStringLiteral("2");
    o.offset = offset;
    o.price = QStringLiteral("3500");
    o.volume = QStringLiteral("3");
    o.hedge = QStringLiteral("0");
    o.time = QStringLiteral("09:30:00");
    o.tradingCode = QStringLiteral("SH001");
    return o;
}

}  // namespace

TEST(ParkedLineCodec, LinesReadBackAsWritten) {
    struct Case {
        const char* name;
        ParkedOrder order;
        QString line;
    };
    ParkedOrder combo = simple(QStringLiteral("SP m2605&m2609"), QStringLiteral("1"));
    // Extras are written after the status field, each with its own trailing ";", as the
    // combination line shows.
    combo.extra = QStringList{QStringLiteral("7"), QStringLiteral("abc")};
    ParkedOrder market = simple(QStringLiteral("SR605"), QStringLiteral("1"));
    // A price of 0 is kept as written, not dropped or replaced.
    market.price = QStringLiteral("0");
    const Case cases[] = {
        {"plain", simple(QStringLiteral("rb2605"), QStringLiteral("6")),
         QStringLiteral("20260105093000123;rb2605;2;6;3500;3;0;09:30:00;;;SH001;0;")},
        {"combination", combo, QStringLiteral("20260105093000123;SP m2605&m2609;2;1;3500;3;0;09:30:00;;;SH001;0;7;abc;")},
        {"market order keeps price 0", market, QStringLiteral("20260105093000123;SR605;2;1;0;3;0;09:30:00;;;SH001;0;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeLine(c.order), c.line);
        // Re-encoding the decoded order, rather than comparing fields, turns any field that
        // DecodeLine drops or moves into a text difference.
        const std::optional<ParkedOrder> back = DecodeLine(c.line);
        ASSERT_TRUE(back);
        EXPECT_EQ(EncodeLine(*back), c.line);
        // combination() is expected to be true exactly when the code holds an '&'.
        EXPECT_EQ(back->combination(), c.order.code.contains(u'&'));
    }
    // The legs split at the '&': "SP m2605&m2609" gives leg1 "SP m2605", prefix included, and leg2
    // "m2609".
    const ParkedOrder back = *DecodeLine(EncodeLine(combo));
    EXPECT_EQ(back.leg1(), QStringLiteral("SP m2605"));
    EXPECT_EQ(back.leg2(), QStringLiteral("m2609"));
    EXPECT_EQ(back.extra, combo.extra);
}

TEST(ParkedLineCodec, LinesTheListDoesNotShowAndShortTradingCodes) {
    // Each of these decodes to nothing: an empty line, bare separators, an empty number, an empty
    // code, and a status of -1.
    const char* skipped[] = {"", ";;;;", ";rb2605;1;1;3500;1;0;;;;;0;", "20260105093000123;;1;1;3500;1;0;;;;;0;",
                             "20260105093000123;rb2605;1;1;3500;1;0;09:00:00;;;SH001;-1;"};
    for (const char* line : skipped) EXPECT_FALSE(DecodeLine(QString::fromLatin1(line))) << line;

    // A trading code shorter than two characters counts as none; a missing status as parked.
    const auto o = DecodeLine(QStringLiteral("1;rb2605;1;1;3500;1;0;09:00:00;;;A;"));
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->tradingCode.isEmpty());
    EXPECT_TRUE(o->status.isEmpty());
    // A ";" typed into a field cannot shift the fields after it.
    ParkedOrder bad = simple(QStringLiteral("rb2605"), QStringLiteral("1"));
    bad.price = QStringLiteral("35;00");
    // Only the volume is checked, so this pins that the fields after the price stay in place, not
    // what the price itself becomes.
    EXPECT_EQ(DecodeLine(EncodeLine(bad))->volume, QStringLiteral("3"));
}

TEST(ParkedLineCodec, RequestCarriesTheParkedSourceAndNoProtectionPrice) {
    ParkedOrder o = simple(QStringLiteral("rb2605"), QStringLiteral("4"));
    o.upLimit = QStringLiteral("3800");
    // The request carries the parked source, no market protection and a protection price of "0";
    // the offset goes to EntrustKP, the trading code to FutuAccount and the up limit to
    // UpLimitPrice.
    const TEntrustOrderReq r = ToRequest(o);
    EXPECT_EQ(unpacked(r.EntrustSource), TEntrustOrderReq::Parked);
    EXPECT_EQ(unpacked(r.MarketProtect), 0);
    EXPECT_EQ(getField(r.ProtectPrice), QStringLiteral("0"));
    EXPECT_EQ(getField(r.EntrustKP), QStringLiteral("4"));
    EXPECT_EQ(getField(r.FutuAccount), QStringLiteral("SH001"));
    EXPECT_EQ(getField(r.UpLimitPrice), QStringLiteral("3800"));
    // And back: a request of the panel parks with its fields and the time of parking.
    TEntrustOrderReq panel = r;
    setField(panel.ProtectPrice, QStringLiteral("3555"));
    // The milliseconds of the parking time are dropped, so 10:01:02.345 becomes "10:01:02", and
    // the new order gets status "0".
    const ParkedOrder parked = FromRequest(panel, QDateTime(QDate(2026, 1, 5), QTime(10, 1, 2, 345)));
    EXPECT_EQ(parked.time, QStringLiteral("10:01:02"));
    EXPECT_EQ(parked.status, QStringLiteral("0"));
    // The panel's protection price of 3555 has no field in the line, so it is lost on parking.
    EXPECT_FALSE(EncodeLine(parked).contains(QStringLiteral("3555")));
}

TEST(ParkedLineCodec, ModifyMapping) {
    // Every field is filled so that the cases can show which ones ModifyLine leaves alone: the
    // number, the code, hedge 1, the time, the two "u;d" fields, the trading code, the status and
    // both extras.
    const QString old = QStringLiteral("N1;rb2605;1;1;3500;1;1;09:00:00;u;d;SH001;0;x;y;");
    struct Case {
        const char* direction;
        const char* offset;
        const char* want;
    };
    // Buy labels map to direction 1 and sell labels to 2; the offsets map to 1 for open, 2 for
    // close, 4 for close today and 6 for close today then close. Price and volume take 3600 and 5,
    // and the last case shows that an unknown label such as "Buy" ends up as direction 2.
    const Case cases[] = {
        {"买入", "开仓", "N1;rb2605;1;1;3600;5;1;09:00:00;u;d;SH001;0;x;y;"},
        {"卖出", "平仓", "N1;rb2605;2;2;3600;5;1;09:00:00;u;d;SH001;0;x;y;"},
        {"卖出", "平今仓", "N1;rb2605;2;4;3600;5;1;09:00:00;u;d;SH001;0;x;y;"},
        {"买入", "平今+平仓", "N1;rb2605;1;6;3600;5;1;09:00:00;u;d;SH001;0;x;y;"},
        {"Buy", "开仓", "N1;rb2605;2;1;3600;5;1;09:00:00;u;d;SH001;0;x;y;"},
    };
    for (const Case& c : cases) {
        const ParkedEdit e{QString::fromUtf8(c.direction), QString::fromUtf8(c.offset), QStringLiteral("3600"),
                           QStringLiteral("5")};
        EXPECT_EQ(ModifyLine(old, e), QString::fromUtf8(c.want)) << c.direction << c.offset;
    }
}

TEST(ParkedOrderBookTest, ParksInTheSameMillisecondGetTheirOwnNumbers) {
    test::TempHome home;
    ParkedOrderBook book(home.file(QStringLiteral("100001/PreEntrust.ini")));
    // The file sits in a subfolder that does not exist yet, and Load returns an empty list instead
    // of failing.
    EXPECT_TRUE(book.Load().isEmpty());  // no file yet
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 30, 0, 999));
    const QString first = book.Park(simple(QStringLiteral("rb2605"), QStringLiteral("1")), 20260105, now);
    const QString second = book.Park(simple(QStringLiteral("ag2606"), QStringLiteral("2")), 20260105, now);
    // Both parks use the same moment, so the second number moves one millisecond on: 093000999
    // plus 1 ms carries into the seconds and gives 093001000.
    EXPECT_EQ(first, QStringLiteral("20260105093000999"));
    EXPECT_EQ(second, QStringLiteral("20260105093001000"));

    // Removing the second leaves the first; each number finds its own line.
    EXPECT_EQ(book.Find(first)->code, QStringLiteral("rb2605"));
    EXPECT_EQ(book.Find(second)->code, QStringLiteral("ag2606"));
    EXPECT_TRUE(book.Remove(second));
    // The second removal finds no line with that number and reports false.
    EXPECT_FALSE(book.Remove(second));
    const QVector<ParkedOrder> left = book.Load();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].number, first);
    // One CR LF line per order, GBK bytes.
    const QByteArray bytes = home.read(QStringLiteral("100001/PreEntrust.ini"));
    // After the removal the file holds exactly the first order's line, GBK-encoded and ended with
    // CR LF.
    EXPECT_EQ(bytes, toGbk(EncodeLine(left[0])) + "\r\n");
}

TEST(ParkedOrderBookTest, LoadSkipsLinesAndModifyKeepsTheRest) {
    test::TempHome home;
    // There are four lines: a valid one, a blank one, one with status -1 that Load hides, and a
    // combination with a non-ASCII code, status 1 and one extra, ended with LF alone.
    const QString gbk = QStringLiteral(
        "A1;rb2605;1;1;3500;1;0;09:00:00;;;SH001;0;\r\n"
        "\r\n"
        "A2;rb2605;1;1;3500;1;0;09:00:01;;;SH001;-1;\r\n"
        "A3;螺纹&线材;2;2;12;4;0;09:00:02;;;SH001;1;9;\n");
    home.write(QStringLiteral("PreEntrust.ini"), toGbk(gbk));
    ParkedOrderBook book(home.file(QStringLiteral("PreEntrust.ini")));
    const QVector<ParkedOrder> all = book.Load();
    // Only A1 and A3 come back. The blank line and A2 are skipped, and A3 is still read despite
    // its LF-only ending.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].number, QStringLiteral("A1"));
    EXPECT_EQ(all[1].code, QStringLiteral("螺纹&线材"));
    EXPECT_EQ(all[1].status, QStringLiteral("1"));

    const QByteArray before = home.read(QStringLiteral("PreEntrust.ini"));
    // Modifying an unknown number returns false and must leave the file byte for byte as it was.
    EXPECT_FALSE(book.Modify(QStringLiteral("nope"), {QStringLiteral("买入"), QStringLiteral("开仓"), "1", "1"}));
    EXPECT_EQ(home.read(QStringLiteral("PreEntrust.ini")), before);

    ASSERT_TRUE(book.Modify(QStringLiteral("A3"), {QStringLiteral("买入"), QStringLiteral("开仓"), "11", "2"}));
    // Only the direction, offset, price and volume change; the hedge, time, trading code, status 1
    // and extra 9 are kept.
    EXPECT_EQ(EncodeLine(*book.Find(QStringLiteral("A3"))),
              QStringLiteral("A3;螺纹&线材;1;1;11;2;0;09:00:02;;;SH001;1;9;"));
    // The other lines, also those the list hides, are left alone.
    EXPECT_TRUE(fromGbk(home.read(QStringLiteral("PreEntrust.ini")))
                    .startsWith(QStringLiteral("A1;rb2605;1;1;3500;1;0;09:00:00;;;SH001;0;\r\n\r\nA2;")));
}
