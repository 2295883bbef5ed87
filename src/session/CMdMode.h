#pragma once
// CMdMode: the terminal's connection to the market-data front. It keeps the
// subscriptions the quote page, the option chain, positions/orders and the
// trade cards need, and hands every pushed quote to the refresh queue (and
// single quotes to the plug-ins).
//
// Threads: operations from any thread, serialised by one lock; callbacks on
// the API's thread only copy into the queue or queue UI work.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

#include "session/GuiHandOff.h"
#include "session/SessionPorts.h"
#include "session/SubscriptionBook.h"
#include "vendor/KestrinMdApi.h"

namespace pravex::session {

class CRefreshThd;

using MdApiFactory = std::function<IKestrinMdApi*(const QByteArray& logDir, int logLevel)>;

class CMdMode : public IKestrinMdSpi {
public:
    static constexpr std::int32_t kQuotePluginFunction = 33100;

    struct Options {
        QByteArray logDir;
        int logLevel = 0;
        TProxyInfo proxy{};
        CSafeLevelInfo safeLevel{};
        MdApiFactory factory;  // default: CreateKestrinMdApi
        // Snapshot of a contract (false) or combination (true) through the
        // trading session, so a board fills before the first push.
        std::function<void(const QString& code, bool combination)> snapshot;
    };

    CMdMode(SessionPorts ports, CRefreshThd* queue, Options options);
    ~CMdMode();
    CMdMode(const CMdMode&) = delete;
    CMdMode& operator=(const CMdMode&) = delete;

    void SetFrontAddress(const QString& address);
    void ConnectMD();
    void DisconnectMd();
    void ReleaseMd() { DisconnectMd(); }
    bool IsMdConnected() const;

    // Plain (un)subscription of a ","-separated list, single and
    // combination codes each with one call. Not recorded in the sets.
    void SubMarketData(const QStringList& codes);
    void UnSubMarketData(const QStringList& codes);
    // Every held code once (after a reconnect).
    void ReSubMarketData();

    // The quote page shows these single and combination codes (","-separated).
    void ReqSubMarketData(const QString& singleCodes, const QString& comboCodes);
    // The option chain shows these codes; ignored for an empty list.
    void ReqSubTMarketData(const QString& codes);
    // Codes of positions, orders and the order panel; only grows.
    void ReqMySubMarketData(const QString& codes);
    void ReqSubHold(const QString& contractCode);
    // Trade cards: unless `keep`, the list is replaced by `codes`.
    void ReqTradeCardHq(const QString& codes, bool keep);

    QString BoardCodes() const;
    QString BoardComboCodes() const;
    QString ChainCodes() const;
    QString MyCodes() const;
    bool IsSubscribed(const QString& code) const;

    // Callbacks (network thread).
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason, const char* text) override;
    void OnRtnSingleHq(const CKestrinSingleHqField* quote) override;
    void OnRtnCombineHq(const CKestrinCombineHqField* quote) override;

private:
    void apply(const SubscriptionChange& change);     // lock held
    void call(const QStringList& codes, bool subscribe);  // lock held
    void snapshot(const QStringList& codes, bool combination);
    void ui(std::function<void()> work);

    SessionPorts ports_;
    CRefreshThd* queue_;
    Options options_;
    GuiHandOff guiContext_;

    mutable std::recursive_mutex mutex_;
    IKestrinMdApi* api_ = nullptr;
    QString frontAddress_;
    std::atomic<bool> connected_{false};
    SubscriptionBook book_;
};

}  // namespace pravex::session
