#pragma once
// The whole simulated counter in one object: store, engine, trading and
// market-data fronts, the market thread and the control interface. It listens
// on loopback (127.0.0.1) unless the configuration names another address;
// port 0 picks free ports, reported by tradePort()/mdPort()/adminPort().
#include "counter/CounterConfig.h"
#include "counter/CounterEngine.h"
#include "counter/FaultPlan.h"
#include "counter/MdFront.h"
#include "counter/MessageBoard.h"
#include "counter/QuoteReplay.h"
#include "counter/TradingFront.h"
#include "counter/UpdateFront.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace pravex {
class IClock;
}

namespace pravex::counter {

// Admin requests over the framed transport: record = token, "\n", command
// (UTF-8); the answer's record is the reply text.
inline constexpr std::int32_t kAdminCommandFunction = 340099;

class AdminFront;

class SimulatedCounter {
public:
    // `home` holds the database (unless the configuration gives an absolute
    // path or ":memory:"). A null clock means the system clock. A table may
    // replace the default instrument table (benchmarks).
    SimulatedCounter(CounterConfig config, QString home, const IClock* clock = nullptr,
                     std::optional<InstrumentTable> table = std::nullopt);
    ~SimulatedCounter();

    bool start(QString* error);
    void stop();
    bool running() const { return running_; }

    std::uint16_t tradePort() const;
    std::uint16_t mdPort() const;
    std::uint16_t adminPort() const;
    std::uint16_t updatePort() const;  // 0 when no update folder is configured
    QString tradeAddress() const;  // "127.0.0.1:<port>"
    QString mdAddress() const;

    CounterEngine& engine() { return *engine_; }
    TradingFront& trading() { return *trading_; }
    MdFront& md() { return *md_; }
    FaultPlan& faults() { return faults_; }
    UpdateFront* update() { return update_.get(); }
    const CounterConfig& config() const { return config_; }

    // Control (every change is pushed to the sessions it concerns).
    void setMarketRunning(bool on);
    void stepMarket();
    void movePrice(const QString& code, double price);
    void setQuote(const Quote& q);
    void rollDay(int newTradeDate = 0);
    int dropConnections(const QString& account, int reason, const QString& text);
    // Posts a message to an account (empty = every account), dated now, and
    // pushes it to the sessions it concerns.
    CounterMessage postMessage(const QString& account, char kind, const QString& title, const QString& content);
    const MessageBoard& messages() const { return messages_; }
    // One admin command line; returns "OK ..." or "ERR ...".
    QString command(const QString& line);

private:
    void seedBankSide(const AccountConfig& a);
    void marketLoop();
    void tick();

    CounterConfig config_;
    QString home_;
    const IClock& clock_;
    std::optional<InstrumentTable> table_;
    std::unique_ptr<CounterStore> store_;
    std::unique_ptr<CounterEngine> engine_;
    FaultPlan faults_;
    MessageBoard messages_;
    std::unique_ptr<TradingFront> trading_;
    std::unique_ptr<MdFront> md_;
    std::unique_ptr<AdminFront> admin_;
    std::unique_ptr<UpdateFront> update_;
    QuoteReplay replay_;

    std::atomic<bool> running_{false};
    std::atomic<bool> marketOn_{true};
    std::mutex loopMu_;
    std::condition_variable loopCv_;
    bool stopping_ = false;
    std::thread market_;
};

}  // namespace pravex::counter
