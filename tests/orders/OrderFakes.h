/*
 * Fakes that stand in for each port the order ticket uses, for tests to set up and read back.
 * FakeMarket answers contract, quote, position, trading-day and trading-code questions from public
 * maps that a test fills in. FakeSession records every order it is asked to send. FakeLog,
 * FakePrompts and FakeLines keep what the ticket writes, asks and shows. FakeTicket builds a
 * TEntrustTicket over one instance of each, so a test acts on the ticket and then inspects the
 * fakes' public fields.
 */
#pragma once
// Fakes of the order ticket's ports: a market with a few contracts, a
// session that records what it is asked to send, and recording lines/logs.
#include <QStringList>
#include <map>
#include <vector>

#include "base/Clock.h"
#include "orders/EntrustTicket.h"
#include "orders/OrderPorts.h"

namespace pravex::orders::test {

// One record per order the fake session accepts; a refused call adds none.
struct SentOrder {
    QString tradingCode, contract;
    char direction, offset, hedge;
    int volume;
    double price;
    QString marker;
    int source = 0;
};

class FakeMarket : public IOrderMarket {
public:
    std::map<QString, ContractFacts> contractMap;
    std::map<QString, QuoteFacts> quotes;
    // The key is the code with the direction and hedge characters appended, so hold("rb2605", '2',
    // '0', ...) files under "rb26052" followed by '0'; position() builds the same key.
    std::map<QString, HoldFacts> holds;  // key: code + direction + hedge
    std::vector<int> days;
    std::map<QString, std::vector<TradingCodeFacts>> codes;
    std::optional<double> funds = 100000.0;

    // Keys are stored upper-cased; contract() also trims its argument, so "rb2605", "RB2605" and "
    // rb2605 " all find the same entry. The quote and position lookups below match exactly.
    void add(ContractFacts c) { contractMap[c.Code.toUpper()] = c; }
    void hold(const QString& code, char dir, char hedge, int closable, int today) {
        holds[code + dir + hedge] = HoldFacts{closable, today};
    }
    std::optional<ContractFacts> contract(const QString& code) const override {
        auto it = contractMap.find(code.trimmed().toUpper());
        if (it == contractMap.end()) return std::nullopt;
        return it->second;
    }
    std::optional<QuoteFacts> quote(const QString& code) const override {
        auto it = quotes.find(code);
        if (it == quotes.end()) return std::nullopt;
        return it->second;
    }
    std::optional<HoldFacts> position(const QString& code, char direction, char hedge) const override {
        auto it = holds.find(code + direction + hedge);
        if (it == holds.end()) return std::nullopt;
        return it->second;
    }
    // Returned in the map's key order, that is by upper-cased code.
    std::vector<ContractFacts> contracts() const override {
        std::vector<ContractFacts> out;
        for (auto& [k, v] : contractMap) out.push_back(v);
        return out;
    }
    std::vector<int> tradingDays() const override { return days; }
    // An exchange with no entry yields an empty list.
    std::vector<TradingCodeFacts> tradingCodes(const QString& exchange) const override {
        auto it = codes.find(exchange);
        return it == codes.end() ? std::vector<TradingCodeFacts>{} : it->second;
    }
    std::optional<double> availableFunds() const override { return funds; }
};

class FakeSession : public IOrderSession {
public:
    bool connected = true;
    // After the one failure it becomes -2, which sent.size() can never equal.
    int failAt = -1;  // index of the order that fails, -1 none
    std::vector<SentOrder> sent;
    std::vector<int> requestNos;
    int maxQueries = 0;
    bool IsConnected() const override { return connected; }
    // Every call adds its requestNo, even the one that fails. With failAt = 1 the first call is
    // sent, the second returns -1 and is not recorded, and the third is stored as sent[1].
    int Orderinsert(const QString& tradingCode, const QString& contract, char direction, char offset, char hedge,
                    int volume, double price, const QString& marker, int requestNo, int source) override {
        requestNos.push_back(requestNo);
        if (int(sent.size()) == failAt) {
            failAt = -2;  // fail once
            return -1;
        }
        sent.push_back({tradingCode, contract, direction, offset, hedge, volume, price, marker, source});
        return 0;
    }
    // Only counts the queries and always answers 0.
    int Maxordervolume(const QString&, char, char, double, char) override { return ++maxQueries, 0; }
};

class FakeLog : public IOrderLog {
public:
    std::vector<std::pair<int, QString>> lines;
    void write(int level, const QString& text) override { lines.emplace_back(level, text); }
    // True when any line at that level contains the given text as a substring.
    bool contains(int level, const QString& part) const {
        for (auto& [l, t] : lines)
            if (l == level && t.contains(part)) return true;
        return false;
    }
};

class FakePrompts : public IOrderPrompts {
public:
    // Both kinds of prompt add their text to asked and return this answer, which defaults to yes,
    // so a prompted send goes through unless a test sets it false.
    bool answer = true;
    bool dontAsk = false;
    QStringList asked, warnings;
    bool confirm(const QString&, const QString& text) override { return asked << text, answer; }
    bool deliveryPrompt(const QString& text, bool& dontAskAgain) override {
        asked << text;
        dontAskAgain = dontAsk;
        return answer;
    }
    void warn(const QString&, const QString& text) override { warnings << text; }
};

class FakeLines : public IOrderLines {
public:
    QString lastReturn, lastHint;
    // Both start at -9 so that a test can tell "never called" apart from kind 0 and from the
    // negative kinds the ticket sends.
    int returnKind = -9, hintKind = -9;
    void ShowReturnMsg(int kind, const QString& text) override { returnKind = kind, lastReturn = text; }
    void ShowEntrustHint(int kind, const QString& text) override { hintKind = kind, lastHint = text; }
};

// rb2605 (F3, tick 1), IF2606 (F4, tick 0.2), SR605 (F1), SP-combination (kind 8).
inline FakeMarket standardMarket() {
    FakeMarket m;
    m.add({"F3", "rb2605", "螺纹钢2605", '1', 1.0, 10, 5, 20260515});
    m.add({"F3", "ag2606", "白银2606", '1', 0.5, 10, 5, 20260615});
    m.add({"F4", "IF2606", "沪深300股指2606", '1', 0.2, 20, 10, 20260619});
    m.add({"F1", "SR605", "白糖605", '1', 1.0, 1000, 200, 20260514});
    m.add({"F2", "SP m2605&m2609", "豆粕跨期", '8', 1.0, 100, 100, 20260514});
    m.quotes["rb2605"] = QuoteFacts{3500, 3501, 3500, 3800, 3200};
    m.codes["F3"] = {{"SH001", "0"}};
    m.codes["F1"] = {{"ZZ001", "0"}};
    m.codes["F2"] = {{"DL001", "0"}};
    m.codes["F4"] = {{"ZJ001", "1"}, {"ZJ002", "2"}};
    return m;
}

// The order ticket over the fakes of its ports, with the standard market.
struct FakeTicket {
    FakeMarket market = standardMarket();
    FakeSession session;
    FakeLog log;
    FakePrompts prompts;
    FakeLines lines;
    FakeClock clock;
    // Declared last, so every fake above is constructed before the ticket that is built from them.
    TEntrustTicket ticket{{market, session, log, prompts, lines, clock}};
};

}  // namespace pravex::orders::test
