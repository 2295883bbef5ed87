// What "止损/盈" and "条件单" hand to the plug-ins for a position row.
#include <gtest/gtest.h>

#include <QMap>

#include "orders/parked/PositionHandOff.h"

using namespace pravex::orders::parked;

namespace {

// Builds one position row as a map from column name to cell text. TodayOpen 2 and HisOpen 1 supply
// the today and history volumes, and the account carries spaces that the expected texts show
// trimmed.
QMap<QString, QString> row(const QString& code, const QString& enable) {
    return {{"ContractCode", code}, {"EntrustBS", "买入"}, {"TodayOpen", "2"},  {"HisOpen", "1"},
            {"TotalEnable", enable}, {"AvgPrice", "3500.0"}, {"HedgeType", "投机"}, {"ExchType", "上海"},
            {"FutuAccount", " SH001 "}};
}

// The cell function captures a copy of the map, so the row stays usable after the caller's map is
// gone.
HoldRow holdRow(bool loaded, bool totals, int current, const QMap<QString, QString>& cells) {
    HoldRow r;
    r.pluginLoaded = loaded;
    r.showTotals = totals;
    r.row = current;
    r.cell = [cells](const QString& c) { return cells.value(c); };
    return r;
}

}  // namespace

TEST(PositionHandOffTest, StopLossTakeProfit) {
    struct Case {
        const char* name;
        HoldRow in;
        HandOffKind kind;
        const char* plugin;
        const char* text;
    };
    const auto pos = row(QStringLiteral("rb2605"), QStringLiteral("3"));
    // With a position row, the text is code;direction;today;history;average
    // price;hedge;exchange;account. With no row (-1), an empty text goes to the server plug-in,
    // and a subtotal row sends an empty text to the condition plug-in. When totals are shown, rows
    // 0 and 1 and no row send nothing, while row 2 sends. An available volume of 0 or 0.0000001
    // gives NoEnable.
    const Case cases[] = {
        {"no plug-in", holdRow(false, false, 0, pos), HandOffKind::Nothing, "", ""},
        {"position", holdRow(true, false, 0, pos), HandOffKind::Send, "c_condition.dll",
         "rb2605;买入;2;1;3500.0;投机;上海;SH001"},
        {"no row: empty text to the server plug-in", holdRow(true, false, -1, pos), HandOffKind::Send,
         "c_stpServer.dll", ""},
        {"subtotal row", holdRow(true, false, 0, row(QStringLiteral("买持小计"), "3")), HandOffKind::Send,
         "c_condition.dll", ""},
        {"subtotals shown: first two rows", holdRow(true, true, 1, pos), HandOffKind::Nothing, "", ""},
        {"subtotals shown: no row", holdRow(true, true, -1, pos), HandOffKind::Nothing, "", ""},
        {"subtotals shown: third row", holdRow(true, true, 2, pos), HandOffKind::Send, "c_condition.dll",
         "rb2605;买入;2;1;3500.0;投机;上海;SH001"},
        {"nothing available", holdRow(true, false, 0, row(QStringLiteral("rb2605"), "0")), HandOffKind::NoEnable, "",
         ""},
        {"almost nothing available", holdRow(true, false, 0, row(QStringLiteral("rb2605"), "0.0000001")),
         HandOffKind::NoEnable, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOff h = StopHoldHandOff(c.in);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.plugin, QString::fromLatin1(c.plugin));
        EXPECT_EQ(h.text, QString::fromUtf8(c.text));
        // Message 2015 is checked only for Send, the one kind that is expected to carry it.
        if (h.kind == HandOffKind::Send) EXPECT_EQ(h.message, 2015);
    }
}

TEST(PositionHandOffTest, ServerConditionOrder) {
    const auto pos = row(QStringLiteral("rb2605"), QStringLiteral("3"));
    struct Case {
        const char* name;
        HoldRow in;
        HandOffKind kind;
        const char* text;
    };
    // The condition text repeats the available volume, 3;3, where the other text has today and
    // history, and it leaves out the account. No row and a subtotal row still go to the server
    // plug-in, with an empty text.
    const Case cases[] = {
        {"no plug-in", holdRow(false, false, 0, pos), HandOffKind::Nothing, ""},
        {"position", holdRow(true, false, 0, pos), HandOffKind::Send, "rb2605;买入;3;3;3500.0;投机;上海"},
        {"no row", holdRow(true, false, -1, pos), HandOffKind::Send, ""},
        {"subtotal", holdRow(true, true, 0, row(QStringLiteral("卖持小计"), "3")), HandOffKind::Send, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOff h = ConditionHandOff(c.in);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.text, QString::fromUtf8(c.text));
        if (h.kind == HandOffKind::Send) {
            EXPECT_EQ(h.message, 3034);
            EXPECT_EQ(h.plugin, QStringLiteral("c_stpServer.dll"));
        }
    }
}

TEST(PositionHandOffTest, PositionDoubleClickToTheServerStopPlugin) {
    const auto pos = row(QStringLiteral("rb2605"), QStringLiteral("3"));
    // row() has no TotalHold cell, so this copy adds 4 to tell the total column apart from the
    // available 3.
    auto withHold = pos;
    withHold.insert(QStringLiteral("TotalHold"), QStringLiteral("4"));
    struct Case {
        const char* name;
        HoldRow in;
        const char* clicked;
        HandOffKind kind;
        const char* text;
    };
    // The clicked column picks the volume, which is written twice: TodayOpen gives 2, HisOpen 1,
    // TotalHold 4, and any other column or none gives the available 3. Unlike the two hand-offs
    // above, no row or a subtotal row sends nothing.
    const Case cases[] = {
        {"no plug-in", holdRow(false, false, 0, pos), "TodayOpen", HandOffKind::Nothing, ""},
        {"today's volume", holdRow(true, false, 0, pos), "TodayOpen", HandOffKind::Send,
         "rb2605;买入;2;2;3500.0;投机;上海"},
        {"history volume", holdRow(true, false, 0, pos), "HisOpen", HandOffKind::Send, "rb2605;买入;1;1;3500.0;投机;上海"},
        {"total position", holdRow(true, false, 0, withHold), "TotalHold", HandOffKind::Send,
         "rb2605;买入;4;4;3500.0;投机;上海"},
        {"another column: what is available", holdRow(true, false, 0, pos), "AvgPrice", HandOffKind::Send,
         "rb2605;买入;3;3;3500.0;投机;上海"},
        {"no column", holdRow(true, false, 0, pos), "", HandOffKind::Send, "rb2605;买入;3;3;3500.0;投机;上海"},
        {"no row", holdRow(true, false, -1, pos), "TodayOpen", HandOffKind::Nothing, ""},
        {"subtotal", holdRow(true, true, 0, row(QStringLiteral("买持小计"), "3")), "TodayOpen", HandOffKind::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOff h = PositionDoubleClickHandOff(c.in, QString::fromLatin1(c.clicked));
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_EQ(h.text, QString::fromUtf8(c.text));
        if (h.kind == HandOffKind::Send) {
            EXPECT_EQ(h.message, 3035);
            EXPECT_EQ(h.plugin, QStringLiteral("c_stpServer.dll"));
        }
    }
}

TEST(PositionHandOffTest, PositionTextForGenericOrderEntry) {
    const auto pos = row(QStringLiteral("rb2605"), QStringLiteral("3"));
    const CellOf cell = [pos](const QString& c) { return pos.value(c); };
    const struct {
        const char* clicked;
        const char* text;
    } cases[] = {
        {"TodayOpen", "rb2605|买入|投机|上海|3|2|1|SH001|0"},
        {"HisOpen", "rb2605|买入|投机|上海|3|2|1|SH001|1"},
        {"TotalEnable", "rb2605|买入|投机|上海|3|2|1|SH001|2"},
        {"", "rb2605|买入|投机|上海|3|2|1|SH001|2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        EXPECT_EQ(CommonOrderPositionText(cell, QString::fromLatin1(c.clicked)), QString::fromUtf8(c.text));
    }
}
