/*
 * MdApi presents the vendor interface publicly and inherits the client session privately. It
 * overrides the session's connected, frame and disconnected hooks to reach the spi. Lifetime is by
 * reference count.
 */
#pragma once
// Our implementation of IKestrinMdApi over the framed transport.
#include <atomic>
#include <mutex>
#include <string>

#include "net/ClientSession.h"
#include "vendor/KestrinMdApi.h"

namespace pravex::md {

class MdApi final : public IKestrinMdApi, private net::ClientSession {
public:
    MdApi(const char* logDir, int logLevel);

    long QueryInterface(const char* name, void** out) override;
    long AddRef() override { return addRef(); }
    long Release() override { return release(); }

    void RegisterFront(const char* address, int reserved) override;
    // The atomic store lets the spi be replaced while frames are arriving; each callback reads it
    // once.
    void RegisterSpi(IKestrinMdSpi* spi) override { spi_ = spi; }
    int Init(const TProxyInfo* proxy, const CSafeLevelInfo* safeLevel) override;
    const char* GetErrorText(int reason) override;
    void Disconnect(int reserved) override { closeConnection(); }

    int SubscribeMarketData(char* codes[], int highIndex, int count, int reserved) override;
    int UnSubscribeMarketData(char* codes[], int highIndex, int count, int reserved) override;
    int SubscribeCombineMarketData(char* codes[], int highIndex, int count, int reserved) override;
    int UnSubscribeCombineMarketData(char* codes[], int highIndex, int count, int reserved) override;

private:
    // With a private destructor callers cannot delete the object directly, so the end of its life
    // goes through Release.
    ~MdApi() override = default;
    int sendCodes(std::int32_t functionId, char* codes[], int highIndex, int count);

    void sessionConnected() override;
    void sessionFrame(net::Frame& frame) override;
    void sessionDisconnected(int reason, const std::string& text) override;
    template <typename F>
    void callSpi(const char* method, F&& f);

    std::atomic<IKestrinMdSpi*> spi_{nullptr};
    // Guards only front_, which RegisterFront and Init may touch from different threads.
    std::mutex mutex_;
    std::string front_;
};

}  // namespace pravex::md
