#pragma once
// The market-data client library: IKestrinMdApi and IKestrinMdSpi (10 slots).
// One network thread per instance calls the Spi in arrival order.
#include "vendor/KestrinCommon.h"
#include "vendor/records/Quotes.h"

namespace pravex {

class IKestrinMdSpi : public IKestrinUnknown {
public:
    long QueryInterface(const char*, void** out) override {
        if (out) *out = nullptr;
        return -1;
    }
    long AddRef() override { return 1; }
    long Release() override { return 1; }

    virtual void OnFrontConnected() {}                                        // 0
    virtual void OnFrontDisconnected(int /*reason*/, const char* /*text*/) {}         // 1
    virtual void OnRspSubMarketData(const char* /*code*/, const TRspInfo* /*info*/) {}         // 2
    virtual void OnRspUnSubMarketData(const char* /*code*/, const TRspInfo* /*info*/) {}       // 3
    virtual void OnRspSubCombineMarketData(const char* /*code*/, const TRspInfo* /*info*/) {}  // 4
    virtual void OnRspUnSubCombineMarketData(const char* /*code*/, const TRspInfo* /*info*/) {}  // 5
    virtual void OnRtnSingleHq(const CKestrinSingleHqField* /*quote*/) {}         // 6
    virtual void OnRspError(const TRspInfo* /*info*/) {}                          // 7
    virtual void OnHeartBeatWarning(int /*secondsSinceLast*/) {}                  // 8
    virtual void OnRtnCombineHq(const CKestrinCombineHqField* /*quote*/) {}       // 9

protected:
    ~IKestrinMdSpi() = default;
};

class IKestrinMdApi : public IKestrinUnknown {
public:
    virtual void RegisterFront(const char* address, int reserved) = 0;
    virtual void RegisterSpi(IKestrinMdSpi* spi) = 0;
    virtual int Init(const TProxyInfo* proxy, const CSafeLevelInfo* safeLevel) = 0;
    virtual const char* GetErrorText(int reason) = 0;
    virtual void Disconnect(int reserved) = 0;

    // Subscription: an array of codes, its highest index, its length and 0.
    // Returns 0 or a KestrinResult (NotConnected while not connected).
    virtual int SubscribeMarketData(char* codes[], int highIndex, int count, int reserved) = 0;
    virtual int UnSubscribeMarketData(char* codes[], int highIndex, int count, int reserved) = 0;
    virtual int SubscribeCombineMarketData(char* codes[], int highIndex, int count, int reserved) = 0;
    virtual int UnSubscribeCombineMarketData(char* codes[], int highIndex, int count, int reserved) = 0;

protected:
    ~IKestrinMdApi() = default;
};

}  // namespace pravex

extern "C" {
KESTRIN_EXPORT int CreateKestrinMdApi(const char* logDir, int logLevel, pravex::IKestrinMdApi** out);
}
