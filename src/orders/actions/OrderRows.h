#pragma once
// The cells of the order and position grids the actions read, by column
// name, already turned into codes and numbers by the grid adapter.
#include <QString>

namespace pravex::actions {

// One order: a row of AdvGridEntrust / AdvGridQueryEntrust, or an order of the store's table.
struct OrderRow {
    int EntrustNo = 0;          // "EntrustNo"
    char Status = 0;            // "Status" as its code
    QString StatusText;         // "Status" as shown
    QString ContractCode;       // "ContractCode"
    char EntrustBS = '1';       // "EntrustBS"
    char EntrustKP = '1';       // "EntrustKP"
    QString EntrustPrice;       // "EntrustPrice"
    int EntrustAmount = 0;      // "EntrustAmount"
    int RealAmount = 0;         // "RealAmount"
    QString FutuAccount;        // "FutuAccount" (trading code)
    char Hedge = '0';           // "Hedge" as its code
    QString HedgeText;          // "Hedge" as shown
    QString WeaveType;          // "WeaveType" as shown
    QString EntrustProperty;    // "EntrustProperty" as shown
};

// One position row of AdvGridQueryHoldF / AdvGridQueryHold.
struct HoldRow {
    QString ContractCode;       // "ContractCode"; "买持小计"/"卖持小计" on subtotal rows
    char EntrustBS = '1';       // "EntrustBS": '1' long, '2' short
    int TodayOpen = 0;          // "TodayOpen"
    int HisOpen = 0;            // "HisOpen"
    int TotalEnable = 0;        // "TotalEnable"
    int TotalHold = 0;          // "TotalHold"
    QString AvgPrice;           // "AvgPrice"
    QString HedgeType;          // "HedgeType" as shown: "投机" / "套保"
    QString ExchType;           // "ExchType" as its code "F1".."F6"
    QString FutuAccount;        // "FutuAccount"

    bool IsSubtotal() const {
        return ContractCode == QStringLiteral("买持小计") || ContractCode == QStringLiteral("卖持小计");
    }
    bool IsHedge() const { return HedgeType == QStringLiteral("套保"); }
    bool IsLong() const { return EntrustBS == '1'; }
    // The direction of an order that closes this position.
    char CloseDirection() const { return IsLong() ? '2' : '1'; }
};

// "0" 未报, "2" 已报, "7" 部成 and "D" 撤废 may be cancelled.
inline bool IsCancellable(char status) { return status == '0' || status == '2' || status == '7' || status == 'D'; }

// Shanghai and the energy exchange tell today's positions from older ones.
inline bool SplitsToday(const QString& exchange) {
    return exchange == QStringLiteral("F3") || exchange == QStringLiteral("F5");
}

}  // namespace pravex::actions
