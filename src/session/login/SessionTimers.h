#pragma once
// The main window's refresh timer (every second) and reconnect timer logic,
// without the timers themselves: the window calls Tick() from its QTimer.
#include <QString>

namespace pravex::login {

class IRefreshTarget {
public:
    virtual ~IRefreshTarget() = default;
    virtual void SetQueryGates() = 0;       // OrderQueryReady and TradeQueryReady
    virtual void RefreshQueryPage() = 0;    // the current page through the session (or the proxy plug-in)
    virtual bool MarginLoaded() const = 0;
    virtual void QueryMarginPage() = 0;     // QryFutuContractbail from MarginPosition
    virtual bool ComboLoaded() const = 0;
    virtual void QueryCombinations() = 0;   // QryArginstrument
    virtual void CheckOptionExpiry() = 0;
};

class TRefreshTimerLogic {
public:
    static constexpr int kGateResetTicks = 30;
    static constexpr int kPageTicks = 15;
    void Tick(IRefreshTarget& target);
    int Tag() const { return tag_; }

private:
    int tag_ = 0;
};

class IReconnectTarget {
public:
    virtual ~IReconnectTarget() = default;
    virtual bool TradeConnected() const = 0;
    virtual bool MdConnected() const = 0;
    // Close the site-list connections and report "切换服务器完成！" on the answer line.
    virtual void IsChangeSite() = 0;
    virtual void QryTrade() = 0;
    virtual void QryInvestorposition() = 0;  // without the by-hedge flag
    // Every order from the first, whatever query was cut off by the drop:
    // the pushes sent while the link was down are lost.
    virtual void QryOrderFromStart() = 0;
    virtual void QryTradingaccount() = 0;
    virtual void ReConnectSite() = 0;
    virtual void ReconnectChannels() = 0;    // proxy clients and the condition channel
};

// Enabled by a lost link; the first tick comes after 1 s, the following every
// 20 s until a tick finds both links back. That tick reads the trading data
// again at once (trades, positions, every order, funds), so the window shows
// the counter's books without waiting for the periodic refresh.
class TReconnectTimerLogic {
public:
    static constexpr int kFirstIntervalMs = 1000;
    static constexpr int kRetryIntervalMs = 20000;

    // A link dropped: the timer is to be started with Interval().
    void LinkLost() { enabled_ = true; }
    void Tick(IReconnectTarget& target);
    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }

private:
    bool enabled_ = false;
    int interval_ = kFirstIntervalMs;
};

}  // namespace pravex::login
