#pragma once
// The checks of the action dialogs' "确定"/"下单" buttons and the lock
// dialog's double-click rule, free of widgets so they are tested directly.
#include <QString>
#include <optional>

namespace pravex::actions {

enum class Field { Price, Volume, Other };

struct CheckFailure {
    Field field = Field::Other;  // where the focus goes
    QString text;
};

// "撤单改价": limits and tick as integers scaled by 10000 (0 = unknown).
struct ModiPriceLimits {
    long long UpLimit = 0;
    long long DownLimit = 0;
    long long Tick = 0;
};
std::optional<CheckFailure> CheckModiPrice(const QString& price, const QString& volume, const ModiPriceLimits& limits);

// "反向开仓"/"市价反手"/"快捷平仓".
std::optional<CheckFailure> CheckHoldDone(const QString& price, const QString& volume, double upLimit,
                                          double downLimit, int available);

// "锁仓" order fields.
struct LockFields {
    QString Contract, TradingCode, Direction, Offset, Price, Volume;
};
std::optional<CheckFailure> CheckLockOrder(const LockFields& f, double upLimit, double downLimit);

// The order a double click in the lock dialog's long or short cell makes.
struct LockChoice {
    char Direction = '1';
    char Offset = '1';
    int Volume = 0;
};
struct LockClick {
    std::optional<LockChoice> order;
    QString message;  // when no order: the reason (prefixed with the code)
};
LockClick LockOrderFor(const QString& code, bool longClicked, int longVolume, int shortVolume);

// Prices as the actions write them: "0.###".
QString PriceText(double price);

}  // namespace pravex::actions
