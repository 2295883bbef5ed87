#pragma once
// Extra trader connections besides the user's own session:
//  - CObjMode: one connection per proxy client of an agent user (the
//    proxy-order plug-ins trade through it), and the certificate channel;
//  - ProxyClientConnections: the list of those connections (creation from the
//    proxy-client list, reconnection, destruction);
//  - CConditionChannel: the condition-server slot, which nothing fills; plug-in
//    requests for its function ids get an error answer instead of silence.
//
// Passwords are held only as long as the connection needs them, never logged,
// and wiped when the connection is released.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "vendor/KestrinTraderApi.h"
#include "vendor/records/Proxy.h"

namespace pravex::sites {

// What a connection hands on. Every port may be empty.
struct ObjModePorts {
    // To the plug-ins: function id, record bytes, request number, isLast, answer information (null for pushes).
    std::function<void(int functionId, const void* record, int size, int requestId, bool isLast, const TRspInfo* info)>
        forward;
    std::function<void(const QString& text, bool success)> showReturnMsg;
    // Refresh-queue item (kind 25 for an accepted proxy-client check).
    std::function<void(int kind, const void* record, int size)> queue;
    std::function<void()> enableReconnectTimer;
    // Creates the API instance of a connection (log folder, level).
    std::function<IKestrinTraderApi*(const QString& logDir)> createApi;
};

class CObjMode final : public IKestrinTraderSpi {
public:
    enum class Role { ProxyClient, Certificate, Condition };

    CObjMode(Role role, QString account, QByteArray password, ObjModePorts ports);
    ~CObjMode();
    CObjMode(const CObjMode&) = delete;
    CObjMode& operator=(const CObjMode&) = delete;

    // Creates the instance and starts connecting to `front` ("host:port").
    bool Connect(const QString& logDir, const QString& front, const TProxyInfo& proxy, const CSafeLevelInfo& safeLevel);
    void DisConnectTrade();
    // Disconnects and wipes the password ("Release" of the connection; the
    // name is taken by the reference counting of the callback interface).
    void ReleaseConnection();
    // The login of the connection's account (after the front connected).
    int loginAfterTest();

    bool Connected() const { return connected_; }
    const QString& Account() const { return account_; }
    bool HoldsPassword() const;
    IKestrinTraderApi* Api() const { return api_; }
    int FailCount() const { return failCount_; }

    // ---- callbacks (network thread)
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason, const char* text) override;
#define PRAVEX_OBJ_RSP(slot, Name, Record) \
    void Name(const Record* record, const TRspInfo* info, int requestId, bool isLast) override { \
        onAnswer(slot, record, info, requestId, isLast);                                          \
    }
#define PRAVEX_OBJ_RTN(slot, Name, Record) \
    void Name(const Record* record) override { onPush(slot, record); }
    KESTRIN_TRADER_SLOTS(PRAVEX_OBJ_RSP, PRAVEX_OBJ_RTN)
#undef PRAVEX_OBJ_RSP
#undef PRAVEX_OBJ_RTN

private:
    void onAnswer(int slot, const void* record, const TRspInfo* info, int requestId, bool isLast);
    void onPush(int slot, const void* record);
    void wipePassword();

    Role role_;
    QString account_;
    mutable std::mutex mutex_;
    QByteArray password_;
    ObjModePorts ports_;
    IKestrinTraderApi* api_ = nullptr;
    std::atomic<bool> connected_{false};
    std::atomic<int> failCount_{0};
};

// Forwarded answers of a proxy-client connection: function id and record size
// the plug-ins receive for a slot, or nothing.
struct ForwardEntry {
    int functionId;
    int size;
};
std::optional<ForwardEntry> objForwardEntry(int slot);

class ProxyClientConnections {
public:
    explicit ProxyClientConnections(ObjModePorts ports) : ports_(std::move(ports)) {}
    ~ProxyClientConnections() { DestroyObjMode(); }

    struct Link {
        QString front;         // the trading session's front
        TProxyInfo proxy;
        CSafeLevelInfo safeLevel;
        QString logRoot;       // program home; logs go to logRoot/<account>/Log
    };

    // One connection per proxy client of kind "2" other than `fundAccount`
    // that has none yet. Returns how many were created.
    int CreatConnTrade(const std::vector<CFutuProxyClientField>& clients, const QString& fundAccount, const Link& link);
    // Reconnects the connection of one account (new instance).
    bool ConnectObj(const QString& account, const QString& fundAccount, const Link& link);
    // Reconnects every connection that is not connected.
    int ReconnectAll(const QString& fundAccount, const Link& link);
    void DestroyObjMode();
    CObjMode* GetObjMode(const QString& account) const;
    int Count() const;

private:
    ObjModePorts ports_;
    mutable std::mutex mutex_;
    std::map<QString, std::unique_ptr<CObjMode>> connections_;
};

// The condition-server channel. Without a connection every request is
// answered with an error so that the asking plug-in is not left waiting.
class CConditionChannel {
public:
    static constexpr int kNoChannelError = -1;

    bool Available() const { return channel_ && channel_->Connected(); }
    void Attach(CObjMode* channel) { channel_ = channel; }
    // 0 when sent; otherwise the error answer to give the plug-in is in *refusal.
    int SendRequest(int functionId, const void* data, int length, int requestId, TRspInfo* refusal);
    static TRspInfo NoChannelAnswer();

private:
    CObjMode* channel_ = nullptr;
};

}  // namespace pravex::sites
