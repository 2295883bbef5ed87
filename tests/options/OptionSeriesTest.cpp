/*
 * Table-driven tests of the option index and chain builder: which codes count as serial, how the
 * sample index groups options into series by exact underlying, product and kind, how a chain lays
 * out strike rows with an at-the-money band, and which codes the subscription text lists for a
 * window of rows. Each index comes from sampleIndex(), and each case runs under SCOPED_TRACE so a
 * failing assertion names its case.
 */
#include <gtest/gtest.h>

#include "ChainFixture.h"
#include "options/OptionChain.h"
#include "options/OptionCodes.h"

namespace pravex::options::test {
namespace {

// Besides well-formed regular and serial codes, the table pins the check on a code with a trailing
// suffix, bare fragments and the empty string, so odd input keeps a fixed answer.
TEST(OptionCodes, IsSerialOptionCodeTable) {
    const struct {
        const char* code;
        bool serial;
    } cases[] = {
        {"SR602C6000", false},    {"SR603SC6000", true},    {"m2602-C-3000", false}, {"IO2602-C-3900", false},
        {"SR602C6000A", false},   {"m2603-S-P-3000", true}, {"cu2602c75000", false}, {"SC", false},
        {"", false},              {"C6000", false},         {"x-P", true},           {"PK602", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsSerialOptionCode(QString::fromLatin1(c.code)), c.serial);
    }
}

// "c2602" is part of "sc2602", which comes first: both are series of their own.
TEST(OptionSeries, ListsEverySeriesByExactUnderlying) {
    const OptionIndex index = sampleIndex();
    // Series() keeps index order, and the cases below split those four series by product prefix
    // and kind; an empty product matches every product.
    EXPECT_EQ(index.Series(), (QStringList{"SR602", "SR603", "sc2602", "c2602"}));
    const struct {
        const char* product;
        OptionKind kind;
        QStringList series;
    } cases[] = {
        {"", OptionKind::Regular, {"SR602", "sc2602", "c2602"}},
        {"", OptionKind::Serial, {"SR603"}},
        {"c", OptionKind::Regular, {"c2602"}},
        {"sc", OptionKind::Regular, {"sc2602"}},
        {"SR", OptionKind::Serial, {"SR603"}},
        {"c", OptionKind::Serial, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        EXPECT_EQ(index.SeriesOf(QString::fromLatin1(c.product), c.kind), c.series);
    }
    // An empty exchange lists every product; "F2" narrows the list to the corn product alone.
    EXPECT_EQ(index.ProductsOf(QString()), (QStringList{"SR", "sc", "c"}));
    EXPECT_EQ(index.ProductsOf(QStringLiteral("F2")), (QStringList{"c"}));
    // Three options are expected for c2602: the two calls and the one put seen in the chain case
    // below, so the crude put is not among them.
    EXPECT_EQ(index.OptionsOf(QStringLiteral("c2602")).size(), 3u);
}

// Each row renders as "strike:call/put" and rows are joined by spaces; a row without a put keeps
// the slash with nothing after it, as in "2300:c2602-C-2300/".
QString rowsText(const Chain& chain) {
    QStringList rows;
    for (const ChainRow& r : chain.rows) rows << r.strikeText + ':' + r.callCode + '/' + r.putCode;
    return rows.join(QLatin1Char(' '));
}

TEST(OptionChain, BuildTable) {
    const OptionIndex index = sampleIndex();
    const QString sugar = QStringLiteral(
        "5900:SR602C5900/SR602P5900 6000:SR602C6000/SR602P6000 6000:SR602C6000A/SR602P6000A 6100:SR602C6100/SR602P6100");
    const struct {
        const char* what;
        const char* series;
        const char* product;
        OptionKind kind;
        std::optional<double> pre;
        QString rows;
        // atmFirst and atmLast are row indexes, with -1 for both meaning no band. With strikes
        // 5900, 6000, 6000A and 6100, a price of 6050 is 50 from the 6000 rows and from 6100, so
        // rows 1 to 3 form the band; 6000 gives rows 1 and 2; 9000 is nearest 6100, row 3.
        int atmFirst, atmLast;
    } cases[] = {
        {"strikes ascend, the adjusted pair keeps both puts, the lone put is left out", "SR602", "", OptionKind::Regular,
         6000.0, sugar, 1, 2},
        {"two strikes equally near are both at the money", "SR602", "SR", OptionKind::Regular, 6050.0, sugar, 1, 3},
        {"an underlying beyond the strikes bands the nearest", "SR602", "", OptionKind::Regular, 9000.0, sugar, 3, 3},
        {"no quote for the underlying: every strike at the money", "SR602", "", OptionKind::Regular, std::nullopt,
         sugar, 0, 3},
        {"a previous settlement of 0 gives no band", "SR602", "", OptionKind::Regular, 0.0, sugar, -1, -1},
        {"another product shows nothing", "SR602", "c", OptionKind::Regular, 6000.0, "", -1, -1},
        {"serial codes only in the serial kind", "SR603", "", OptionKind::Serial, 6000.0,
         "6000:SR603SC6000/SR603SP6000", 0, 0},
        {"regular kind of a serial series is empty", "SR603", "", OptionKind::Regular, 6000.0, "", -1, -1},
        {"a crude put never lands on the corn chain", "c2602", "", OptionKind::Regular, 2330.0,
         "2300:c2602-C-2300/ 2400:c2602-C-2400/c2602-P-2400", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Chain chain =
            BuildChain(index, QString::fromLatin1(c.series), QString::fromLatin1(c.product), c.kind, c.pre);
        EXPECT_EQ(rowsText(chain), c.rows);
        EXPECT_EQ(chain.atmFirst, c.atmFirst);
        EXPECT_EQ(chain.atmLast, c.atmLast);
        // Locate must send every call code, and every put code a row has, back to its own row, and
        // it must flag the put side.
        for (int r = 0; r < int(chain.rows.size()); ++r) {
            EXPECT_EQ(chain.Locate(chain.rows[std::size_t(r)].callCode).row, r);
            if (!chain.rows[std::size_t(r)].putCode.isEmpty()) {
                EXPECT_EQ(chain.Locate(chain.rows[std::size_t(r)].putCode).row, r);
                EXPECT_TRUE(chain.Locate(chain.rows[std::size_t(r)].putCode).put);
            }
        }
    }
}

// The cases show that count is added to top to give the last row included: top 0 with count 1
// covers rows 0 and 1, count 0 covers only row 0, and a window past the end is cut or empty. Each
// code is followed by a comma, and a missing put adds nothing.
TEST(OptionChain, SubscriptionTextCoversTheRowsOnScreen) {
    const OptionIndex index = sampleIndex();
    const Chain sugar = BuildChain(index, QStringLiteral("SR602"), QString(), OptionKind::Regular, 6000.0);
    const Chain corn = BuildChain(index, QStringLiteral("c2602"), QString(), OptionKind::Regular, 2300.0);
    const struct {
        const char* what;
        const Chain* chain;
        int top, count;
        const char* text;
    } cases[] = {
        {"top rows", &sugar, 0, 1, "SR602C5900,SR602P5900,SR602C6000,SR602P6000,"},
        {"scrolled, cut at the last row", &sugar, 2, 10, "SR602C6000A,SR602P6000A,SR602C6100,SR602P6100,"},
        {"a row without its put", &corn, 0, 0, "c2602-C-2300,"},
        {"beyond the end", &sugar, 7, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChainSubscriptionText(*c.chain, c.top, c.count), QString::fromLatin1(c.text));
    }
    // A default-constructed chain with no rows yields a null string, not just an empty one.
    EXPECT_EQ(ChainSubscriptionText(Chain{}, 0, 20), QString());
}

}  // namespace
}  // namespace pravex::options::test
