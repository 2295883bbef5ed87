#pragma once
// What "止损/盈" and "条件单" hand to the stop and condition plug-ins for the
// current row of a position grid: the row's cells joined by ";" in the order
// the plug-ins read them. GUI-free: the caller gives the cells by column name.
#include <QString>
#include <functional>

namespace pravex::orders::parked {

// Cell text of the current row by column name.
using CellOf = std::function<QString(const QString& column)>;

enum class HandOffKind {
    Nothing,   // nothing happens
    Send,      // send `text` (possibly empty) with `message` to `plugin`
    NoEnable,  // warn "该笔持仓可用数量为零,无法进行止损(盈)!" (title "提示")
};

struct HandOff {
    HandOffKind kind = HandOffKind::Nothing;
    int message = 0;
    QString plugin;
    QString text;
};

struct HoldRow {
    bool pluginLoaded = false;    // the plug-in the button talks to
    bool showTotals = false;      // "统计持仓信息" ticked: rows 1 and 2 are subtotals
    int row = -1;                 // current data row, 0-based; -1 none
    CellOf cell;
};

inline const QString kConditionPlugin = QStringLiteral("c_condition.dll");
inline const QString kStpPlugin = QStringLiteral("c_stpServer.dll");

// "止损/盈": message 2015.
HandOff StopHoldHandOff(const HoldRow& r);
// "条件单": message 3034 to the server stop plug-in.
HandOff ConditionHandOff(const HoldRow& r);
// A double click on a position while "条件单" shows: message 3035 to the
// server stop plug-in, with the clicked volume column ("TodayOpen",
// "HisOpen", "TotalEnable" or "TotalHold"; any other column gives
// "TotalEnable") in place of the volumes. Nothing for no row or a subtotal.
HandOff PositionDoubleClickHandOff(const HoldRow& r, const QString& clickedColumn);
// A double click on a position in generic order entry (message 4004): the
// position's cells each followed by "|", then "0" for a click on "TodayOpen",
// "1" on "HisOpen", "2" elsewhere.
QString CommonOrderPositionText(const CellOf& cell, const QString& clickedColumn);

}  // namespace pravex::orders::parked
