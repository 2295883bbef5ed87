/*
 * Declares the trader implementation: the public interface methods, one typed request method for
 * each entry of KESTRIN_TRADER_REQUESTS, and the private session callbacks through which the
 * privately inherited ClientSession delivers connection events and frames.
 */
#pragma once
// Our implementation of IKestrinTraderApi over the framed transport.
#include <condition_variable>
#include <mutex>
#include <string>

#include "net/ClientSession.h"
#include "vendor/KestrinTraderApi.h"

namespace pravex::trader {

// ClientSession is inherited privately, so its connection methods are reached only from inside
// this class and never through the interface pointer.
class TraderApi final : public IKestrinTraderApi, private net::ClientSession {
public:
    TraderApi(const char* logDir, int logLevel);

    long QueryInterface(const char* name, void** out) override;
    long AddRef() override { return addRef(); }
    long Release() override { return release(); }

    void RegisterFront(const char* address, int reserved) override;
    void RegisterSpi(IKestrinTraderSpi* spi) override;
    CKestrinLoginParams* GetLoginParams() override { return &params_; }
    int Init(const TProxyInfo* proxy, const CSafeLevelInfo* safeLevel) override;
    const char* GetErrorText(int reason) override;
    void Disconnect(int reserved) override;
    int SendFuncRequest(int functionId, const void* data, int requestId, int length) override;
    int SendSync(int functionId, const void* data, int length, int timeoutMs) override;
    int RecvSync(void* buffer, int capacity, TRspInfo* info) override;
    void FreeSync() override;
    int ProbeFronts(CProbeField* probes, int count, int timeoutMs) override;

// Each request entry becomes an override that forwards its record to sendTyped under the listed
// function id; the slot argument is not used here.
#define KESTRIN_DEFINE_REQ(Name, Record, functionId, slot) \
    int Name(const Record* record, int requestId, int reserved = 0) override { return sendTyped(functionId, record, requestId); }
    KESTRIN_TRADER_REQUESTS(KESTRIN_DEFINE_REQ)
#undef KESTRIN_DEFINE_REQ

    bool loggedIn() const { return loggedIn_; }

private:
    // Private, so callers cannot delete or stack-allocate the object; its lifetime goes through
    // AddRef and Release.
    ~TraderApi() override = default;

    template <typename Record>
    int sendTyped(std::int32_t functionId, const Record* record, int requestId);
    int sendBytes(std::int32_t functionId, const void* data, std::size_t length, int requestId);
    void fillHead(CKestrinReqHead& head) const;
    static void wipe(net::Frame& frame);

    void sessionConnected() override;
    void sessionFrame(net::Frame& frame) override;
    void sessionDisconnected(int reason, const std::string& text) override;
    void takeSyncAnswer(const net::Frame& frame);
    void noteLoginState(const net::Frame& frame);

    // Each callback reads it once into a local before use.
    std::atomic<IKestrinTraderSpi*> spi_{nullptr};
    mutable std::mutex mutex_;  // guards front_
    std::string front_;
    // Exposed through GetLoginParams and read by fillHead; SessionNo is written when a successful
    // login answer arrives.
    CKestrinLoginParams params_{};
    // Set by a login answer and cleared by a logout answer, by Disconnect and by the session's
    // disconnect; only SendFuncRequest checks it.
    std::atomic<bool> loggedIn_{false};

    // Synchronous form: one request at a time.
    std::mutex syncMutex_;
    std::condition_variable syncCv_;
    // SendSync moves Idle to Waiting, the last matching answer sets Held, and FreeSync returns to
    // Idle; a timeout or lost connection goes straight from Waiting back to Idle.
    enum class SyncState { Idle, Waiting, Held, Abandoned } syncState_ = SyncState::Idle;
    std::int32_t syncFunction_ = 0;
    std::int32_t syncSerial_ = 0;  // request number of the call in flight
    // First record of the answer, cleansed in FreeSync.
    QByteArray syncRecord_;
    bool syncHasRecord_ = false;
    TRspInfo syncInfo_{};
    std::string errorText_;  // storage for GetErrorText
};

}  // namespace pravex::trader
