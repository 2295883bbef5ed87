#pragma once
// Extra trader connections besides the user's own session:
//  - CObjMode: one connection per proxy client of an agent user (the
//    proxy-order plug-ins trade through it), and the certificate channel;
//  - ProxyClientConnections: the list of those connections (creation from the
//    proxy-client list, reconnection, destruction);
//  - CConditionChannel: the connection to the condition server (Client.ini
//    "ConditionAdress"), logged in with the user's own account; plug-in
//    requests for its function ids go there, and are refused (never dropped
//    in silence) while it is not logged in.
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

#include "session/SessionPorts.h"
#include "vendor/KestrinTraderApi.h"
#include "vendor/PasswordEncoding.h"
#include "vendor/records/Proxy.h"

namespace pravex {
struct TraderFunctionInfo;
}

namespace pravex::sites {

// What a connection hands on. Every port may be empty.
struct ObjModePorts {
    // To the plug-ins: answers by request number, pushes with their push kind. Any thread.
    std::function<void(const session::PluginPacket& packet)> forward;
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
    // A connection that logs in with an encoded password (the condition
    // channel, with the session's own login).
    CObjMode(Role role, QString account, const EncodedPassword& encoded, ObjModePorts ports);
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

    // Sends a plug-in request on the connection: 0, -1000 while it is not
    // logged in (or has no instance), or another result. Any thread.
    int SendFuncRequest(int functionId, const void* data, int requestId, int length);
    // Closes the link of a connected instance (before it is released).
    void DisconnectLink();

    bool Connected() const { return connected_; }
    // The counter accepted the connection's login (and it is still connected).
    bool LoggedIn() const { return connected_ && loggedIn_; }
    const QString& Account() const { return account_; }
    bool HoldsPassword() const;
    bool HasApi() const;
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
    // One answer to the plug-ins; `fi` (when given) says how the record is copied.
    void forwardAnswer(int functionId, const void* record, int size, const TraderFunctionInfo* fi, int requestId,
                       bool isLast, const TRspInfo* info);
    void wipePassword();
    void fillPassword(char (&field)[kEncodedPasswordSize]) const;
    // The instance with a reference held for the caller (null: none).
    IKestrinTraderApi* holdApi() const;

    Role role_;
    QString account_;
    mutable std::mutex mutex_;  // the password
    QByteArray password_;
    std::optional<EncodedPassword> encoded_;
    ObjModePorts ports_;
    mutable std::mutex apiMutex_;
    IKestrinTraderApi* api_ = nullptr;
    std::atomic<bool> connected_{false};
    std::atomic<bool> loggedIn_{false};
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
    // A plug-in request on the connection of `account`: -1000 when there is
    // none or it is not logged in. Any thread; the connection is not
    // destroyed while the request is sent.
    int SendFuncRequest(const QString& account, int functionId, const void* data, int requestId, int length);

private:
    ObjModePorts ports_;
    mutable std::mutex mutex_;
    std::map<QString, std::unique_ptr<CObjMode>> connections_;
};

// The condition-server channel: a holder made once its address is known,
// whose connection the reconnect timer (re)creates while it is not
// connected. Requests go out only while it is logged in; otherwise the
// caller gets the refusal to show and log.
class CConditionChannel {
public:
    static constexpr int kNoChannelError = -1;

    explicit CConditionChannel(ObjModePorts ports = {}) : ports_(std::move(ports)) {}
    ~CConditionChannel() { Destroy(); }

    struct Link {
        TProxyInfo proxy;
        CSafeLevelInfo safeLevel;  // the condition channel's own
        QString logRoot;           // program home; logs go to logRoot/<account>/Log
    };

    // The holder: the channel to `address` ("host:port"), logged in as
    // `account` with the encoded password.
    void Create(const QString& address, const QString& account, const EncodedPassword& password);
    bool Exists() const;
    // Creates the connection's instance when the holder exists and is not
    // connected. True when it started connecting.
    bool ReConnectConditionObj(const Link& link);
    bool Available() const;
    // 0 when sent; otherwise the refusal to give the plug-in is in *refusal.
    int SendRequest(int functionId, const void* data, int length, int requestId, TRspInfo* refusal);
    static TRspInfo NoChannelAnswer();
    void Destroy();
    CObjMode* Obj() const;
    QString Address() const;

private:
    ObjModePorts ports_;
    mutable std::mutex mutex_;
    QString address_;
    std::unique_ptr<CObjMode> channel_;
};

}  // namespace pravex::sites
