/*
 * Provides fakes of the order-action ports that record every call and answer with values a test
 * can set, so the tests drive the real actions and read back what they did. FakeEntrust stores
 * each sent request with its flags and can refuse or call back. FakeSession records cancels,
 * counts queries and reports a settable connection state. The log, lines, prompts and panel fakes
 * collect their input as strings. Describe renders a request as one line, and the tests compare
 * their expectations against that line. FakeMarket and FakeDialogs answer from maps and preset
 * results that each test fills in.
 */
#pragma once
// Fakes of the ports of the order actions: they record what the actions do.
#include <QStringList>
#include <functional>
#include <vector>

#include "base/Gbk.h"
#include "orders/actions/ActionPorts.h"

namespace pravex::actions::test {

// "contract BS KP volume@price hedge code"
inline QString Describe(const TEntrustOrderReq& r) {
    // Produces lines such as cu2601 2 4 3@69990 0 T1, the form that every expected order string in
    // the tests uses.
    return getField(r.ContractCode) + QLatin1Char(' ') + getField(r.EntrustBS) + QLatin1Char(' ') +
           getField(r.EntrustKP) + QLatin1Char(' ') + getField(r.EntrustAmount) + QLatin1Char('@') +
           getField(r.EntrustPrice) + QLatin1Char(' ') + getField(r.Hedge) + QLatin1Char(' ') +
           getField(r.FutuAccount);
}

// One record is kept per SendEntrust call, so tests can check the confirm flag and request number
// beside the request.
struct SentOrder {
    TEntrustOrderReq req;
    bool noConfirm;
    int mode;
    int requestNo;
};

class FakeEntrust final : public IEntrustPort {
public:
    // Records the call before running onSend, so the callback already finds it in sent. The answer
    // is accept, which a test sets false to make every send fail.
    bool SendEntrust(const TEntrustOrderReq& req, bool noConfirm, int mode, int requestNo) override {
        sent.push_back({req, noConfirm, mode, requestNo});
        if (onSend) onSend(req);
        return accept;
    }
    // Uses the same Describe, so any description the actions build matches the tests' strings.
    QString GetEntrustDesc(const TEntrustOrderReq& req) const override { return Describe(req); }
    QStringList described() const {
        QStringList out;
        for (const auto& s : sent) out << Describe(s.req);
        return out;
    }
    std::vector<SentOrder> sent;
    bool accept = true;
    std::function<void(const TEntrustOrderReq&)> onSend;
};

class FakeSession final : public IActionSession {
public:
    bool IsConnected() const override { return connected; }
    // Records each cancelled entrust number and answers 0 every time.
    int Orderaction(int entrustNo) override {
        cancels.push_back(entrustNo);
        return 0;
    }
    // Counts order queries separately from the position queries below, so a test can check each
    // count on its own.
    int QryOrder() override {
        ++queries;
        return 0;
    }
    int QryInvestorposition() override {
        ++holdQueries;
        return 0;
    }
    bool connected = true;
    int holdQueries = 0;
    std::vector<int> cancels;
    int queries = 0;
};

class FakeLog final : public orders::IOrderLog {
public:
    // Each stored line is the level, a space and the text.
    void write(int level, const QString& text) override { lines << QString::number(level) + QLatin1Char(' ') + text; }
    QStringList lines;
};

class FakeLines final : public orders::IOrderLines {
public:
    void ShowReturnMsg(int kind, const QString& text) override { answers << QString::number(kind) + QLatin1Char(' ') + text; }
    // A negative kind goes to red and any other kind goes to hints.
    void ShowEntrustHint(int kind, const QString& text) override {
        if (kind < 0) red << text;
        else hints << text;
    }
    QStringList answers, red, hints;
};

class FakePrompts final : public orders::IOrderPrompts {
public:
    // Keeps each question as title|text and answers with yes, which is true unless a test sets it
    // false.
    bool confirm(const QString& title, const QString& text) override {
        asked << title + QLatin1Char('|') + text;
        return yes;
    }
    // Always answers true and leaves the flag argument untouched.
    bool deliveryPrompt(const QString&, bool&) override { return true; }
    // Stores warnings as title|text, the form the tests compare against.
    void warn(const QString& title, const QString& text) override { warnings << title + QLatin1Char('|') + text; }
    bool yes = true;
    QStringList asked, warnings;
};

class FakePanel final : public IRefillPanel {
public:
    void RefillOrder(const actions::RefillOrder& o) override { fills.push_back(o); }
    std::vector<actions::RefillOrder> fills;
};

}  // namespace pravex::actions::test

#include <map>

#include "orders/actions/ActionDialogs.h"

namespace pravex::actions::test {

class FakeMarket final : public orders::IOrderMarket {
public:
    // Each lookup answers only what a test put in the maps. An unknown code such as zz999
    // therefore has no contract and no quote.
    std::optional<orders::ContractFacts> contract(const QString& code) const override {
        auto it = contractMap.find(code);
        if (it == contractMap.end()) return std::nullopt;
        return it->second;
    }
    std::optional<orders::QuoteFacts> quote(const QString& code) const override {
        auto it = quoteMap.find(code);
        if (it == quoteMap.end()) return std::nullopt;
        return it->second;
    }
    // The key joins the code with the direction and hedge characters, e.g. cu2601 + '1' + '0'
    // gives cu260110.
    std::optional<orders::HoldFacts> position(const QString& code, char direction, char hedge) const override {
        auto it = holdMap.find(code + QLatin1Char(direction) + QLatin1Char(hedge));
        if (it == holdMap.end()) return std::nullopt;
        return it->second;
    }
    // These lists and the funds are always empty.
    std::vector<orders::ContractFacts> contracts() const override { return {}; }
    std::vector<int> tradingDays() const override { return {}; }
    std::vector<orders::TradingCodeFacts> tradingCodes(const QString&) const override { return {}; }
    std::optional<double> availableFunds() const override { return std::nullopt; }

    std::map<QString, orders::ContractFacts> contractMap;
    std::map<QString, orders::QuoteFacts> quoteMap;
    std::map<QString, orders::HoldFacts> holdMap;  // key: code + direction + hedge
};

class FakeDialogs final : public IActionDialogs {
public:
    // Records the input and returns modiAnswer. It is empty by default, which the actions receive
    // as a cancelled dialog.
    std::optional<ModiPriceResult> ModiPrice(const ModiPriceInput& in) override {
        modi.push_back(in);
        return modiAnswer;
    }
    // A preset answer wins, then the cancel flag. Otherwise the input's price, volume and hedge
    // come back unchanged, as if the dialog were confirmed.
    std::optional<HoldDoneResult> HoldDone(const HoldDoneInput& in) override {
        holdDone.push_back(in);
        if (holdDoneAnswer) return holdDoneAnswer;
        if (holdDoneCancel) return std::nullopt;
        return HoldDoneResult{in.Price, in.Volume, in.HedgeChecked};
    }
    // Only records the input, because the lock dialog gives nothing back.
    void LockHold(const LockHoldInput& in) override { lock.push_back(in); }

    std::vector<ModiPriceInput> modi;
    std::optional<ModiPriceResult> modiAnswer;
    std::vector<HoldDoneInput> holdDone;
    std::optional<HoldDoneResult> holdDoneAnswer;
    bool holdDoneCancel = false;
    std::vector<LockHoldInput> lock;
};

}  // namespace pravex::actions::test
