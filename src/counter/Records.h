#pragma once
// The counter's own view of accounts, orders, trades, positions and funds.
// Wire records are built from these by the fronts.
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <variant>

namespace pravex::counter {

namespace dir {
constexpr char Buy = '1';
constexpr char Sell = '2';
}  // namespace dir

namespace offset {
constexpr char Open = '1';
constexpr char Close = '2';
constexpr char CloseToday = '4';
}  // namespace offset

// Order status characters as the terminal's dictionaries know them.
namespace status {
constexpr char Waiting = '1';         // 待报
constexpr char Reported = '2';        // 已报
constexpr char PartCancelled = '5';   // 部撤
constexpr char Cancelled = '6';       // 已撤
constexpr char PartFilled = '7';      // 部成
constexpr char Filled = '8';          // 已成
constexpr char Refused = '9';         // 废单
constexpr char CancelRefused = 'D';   // 撤废: the exchange refused a cancel; the order still works
}  // namespace status

struct AccountInfo {
    QString account;        // fund account
    QString name;           // client name
    QString rights;         // rights text, one character per feature
    char status = '0';      // '0' normal; anything else refuses the login (200503)
    QString salt, passwordHash;  // hex
    int failures = 0;       // consecutive failed logins
    bool locked = false;    // too many failures
    bool statementFlag = false;  // the statement must be confirmed after login
    char loginKind = '0';   // '2' = weak password, must be changed
    double initialBalance = 0;
};

// What the login tells an account besides its data: the password-risk
// code and the risk texts of the login log's answer.
struct LoginNotes {
    char passwordRisk = 0;  // '1' not changed for long, '2' still the initial password
    QString riskNotice;     // "<risk type>;<first notice>;<second notice>"
    // Unified-authentication records: each the union flag and the access
    // mode ("12": reached through the unified-access component).
    QStringList unifiedAuth;
};

struct Order {
    int orderNo = 0;
    QString account;
    QString tradingCode;
    QString code;
    QString exchange;
    char direction = dir::Buy;
    char offsetFlag = offset::Open;
    char hedge = '0';
    int volume = 0;
    double price = 0;
    bool market = false;
    char status = status::Waiting;
    int traded = 0;
    int cancelled = 0;
    int tradeDate = 0;
    int insertTime = 0;   // hhmmss
    int cancelTime = 0;
    int sessionId = 0;
    int requestNo = 0;
    double frozenMargin = 0;  // still frozen for the unfilled rest
    double frozenFee = 0;
    double tradedAmount = 0;  // sum of price × volume of its fills
    int closeHistory = 0;     // closing volume taken from history (frozen while working)
    int closeToday = 0;       // closing volume taken from today
    QString text;             // last message (refusal text)
    int source = 0;           // order source the client gave (0 panel, 1 parked, 4 one-click)
    QString arbitCode;        // combination code of a combination order's leg

    int remaining() const { return volume - traded - cancelled; }
    bool working() const {
        return remaining() > 0 && (status == status::Waiting || status == status::Reported ||
                                   status == status::PartFilled || status == status::CancelRefused);
    }
    bool finished() const { return !working(); }
};

struct Trade {
    int tradeId = 0;
    int orderNo = 0;
    QString account;
    QString tradingCode;
    QString code;
    QString exchange;
    char direction = dir::Buy;
    char offsetFlag = offset::Open;
    char hedge = '0';
    double price = 0;
    int volume = 0;
    int tradeDate = 0;
    int tradeTime = 0;
    double fee = 0;
    double closeProfit = 0;
};

struct Position {
    QString account;
    QString code;
    QString exchange;
    char direction = dir::Buy;  // '1' long, '2' short
    char hedge = '0';
    int today = 0;
    int history = 0;
    int frozenToday = 0;     // held by working close orders
    int frozenHistory = 0;
    double holdAmountToday = 0;    // Σ price × volume at the holding price (open price today)
    double holdAmountHistory = 0;  // holding price of history = last settlement
    double openAmount = 0;         // Σ open price × volume, for the average open price

    int total() const { return today + history; }
    int closableToday() const { return today - frozenToday; }
    int closableHistory() const { return history - frozenHistory; }
    double holdPrice() const { return total() ? (holdAmountToday + holdAmountHistory) / total() : 0; }
    double openPrice() const { return total() ? openAmount / total() : 0; }
};

struct Funds {
    QString account;
    char currency = '0';       // '0' RMB
    double preBalance = 0;     // static equity at the start of the day
    double deposit = 0;
    double withdraw = 0;
    double closeProfit = 0;
    double commission = 0;
    // Derived from positions, orders and prices:
    double margin = 0;
    double frozenMargin = 0;
    double frozenFee = 0;
    double positionProfit = 0;

    double balance() const { return preBalance + deposit - withdraw + closeProfit + positionProfit - commission; }
    double available() const { return balance() - margin - frozenMargin - frozenFee; }
    double riskRatio() const { double b = balance(); return b > 0 ? margin / b : 0; }
    // What may leave the account: the available funds less any unrealised gain.
    double withdrawable() const { return std::max(0.0, available() - std::max(0.0, positionProfit)); }
};

// A bank account bound to a fund account for transfers in one currency.
struct BankBinding {
    QString account;
    char currency = '0';     // '0' renminbi, '1' US dollar
    QString bankId;          // e.g. "1"
    QString bankName;
    QString bankAccount;
    QString salt, hash;      // of the encoded bank password, hex
    double bankBalance = 0;  // what the simulated bank holds
};

// One line of the transfer log: every transfer to or from a bound bank,
// accepted or refused, in the order the counter received them.
struct BankTransfer {
    int serialNo = 0;
    QString account;
    int tradeDate = 0;        // yyyymmdd
    int time = 0;             // hhmmss
    QString bankId, bankName, bankAccount;
    char currency = '0';
    char type = '1';          // '1' bank to futures, '2' futures to bank
    char status = '2';        // '2' done, '3' refused
    double amount = 0;
    QString statusText;       // the refusal text, empty when done
    QString remark;           // the client's note
};

// What the engine tells the fronts after a change, in order.
using Event = std::variant<Order, Trade>;
using Events = QVector<Event>;

inline const QString& eventAccount(const Event& e) {
    return std::visit([](const auto& r) -> const QString& { return r.account; }, e);
}

}  // namespace pravex::counter
