#pragma once
// The narrow views the order ticket needs of the rest of the terminal: the
// market facts of the data store, the trading session, the order log and
// the user's answers to questions. Tests plug in fakes; the terminal plugs
// in the store and the trading session (see StoreMarket.h, SessionOrders.h).
#include <QString>
#include <optional>
#include <vector>

namespace pravex::orders {

struct ContractFacts {
    QString Exchange;        // "F1".."F6"
    QString Code;
    QString Name;
    char ProductKind = '1';  // '1' futures, '2' options, '8' combination (may go negative)
    double PriceTick = 0;
    int MaxLimitVolume = 0;   // per-order maximum of a limit order
    int MaxMarketVolume = 0;  // per-order maximum of a market order
    int LastTradeDate = 0;    // yyyymmdd
};

struct QuoteFacts {
    double Bid = 0, Ask = 0, Last = 0, UpLimit = 0, DownLimit = 0;
    bool HasBid = true, HasAsk = true;
};

struct HoldFacts {
    int Closable = 0;       // closable volume
    int ClosableToday = 0;  // of which opened today
};

struct TradingCodeFacts {
    QString Code;
    QString Type;
};

class IOrderMarket {
public:
    virtual ~IOrderMarket() = default;
    virtual std::optional<ContractFacts> contract(const QString& code) const = 0;
    virtual std::optional<QuoteFacts> quote(const QString& code) const = 0;
    // The position of one direction ('1' long, '2' short) and hedge type, any trading code.
    virtual std::optional<HoldFacts> position(const QString& code, char direction, char hedge) const = 0;
    // The day's contracts (search list).
    virtual std::vector<ContractFacts> contracts() const = 0;
    // Sorted trading days (yyyymmdd); empty when unknown.
    virtual std::vector<int> tradingDays() const = 0;
    // Trading codes of an exchange with their type ("0".."3"; empty when unknown).
    virtual std::vector<TradingCodeFacts> tradingCodes(const QString& exchange) const = 0;
    // Available funds, when known.
    virtual std::optional<double> availableFunds() const = 0;
};

class IOrderSession {
public:
    virtual ~IOrderSession() = default;
    virtual bool IsConnected() const = 0;
    // 0 when the request went out; otherwise the request's failure code.
    // The insert answer carries `requestNo` back; `source` is the order
    // source of TEntrustOrderReq (0 panel, 1 parked, 4 one-click).
    virtual int Orderinsert(const QString& tradingCode, const QString& contract, char direction, char offset,
                            char hedge, int volume, double price, const QString& priceMarker, int requestNo,
                            int source) = 0;
    virtual int Maxordervolume(const QString& contract, char direction, char offset, double price, char hedge) = 0;
};

// The per-account order log: level 1 input errors, 5 accepted, 6 refused.
class IOrderLog {
public:
    virtual ~IOrderLog() = default;
    virtual void write(int level, const QString& text) = 0;
};

// Questions put to the user; the widget layer shows them modally.
class IOrderPrompts {
public:
    virtual ~IOrderPrompts() = default;
    virtual bool confirm(const QString& title, const QString& text) = 0;
    // The delivery-month prompt: true for "确定"; `dontAskAgain` from its check box.
    virtual bool deliveryPrompt(const QString& text, bool& dontAskAgain) = 0;
    virtual void warn(const QString& title, const QString& text) = 0;
};

// The answer line and the order hint line of the main window.
class IOrderLines {
public:
    virtual ~IOrderLines() = default;
    virtual void ShowReturnMsg(int kind, const QString& text) = 0;   // 0 red, 1 green
    virtual void ShowEntrustHint(int kind, const QString& text) = 0; // -1/-2 red, 0 green
};

}  // namespace pravex::orders
