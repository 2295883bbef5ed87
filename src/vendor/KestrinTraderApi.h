#pragma once
// The trader client library: IKestrinTraderApi (operations) and
// IKestrinTraderSpi (the 187 callback slots the session implements).
//
// Threads: one network thread per instance calls the Spi, in arrival order;
// answers to one request arrive in order and carry the request number the
// caller passed, unchanged. Requests may be issued from any thread. Request
// numbers of -999999 and below are reserved for the plug-ins.
//
// A callback must not block: it copies what it needs (the record pointer is
// valid only during the call) and returns.
#include <cstdint>

#include "vendor/KestrinCommon.h"
#include "vendor/TraderSlots.h"

namespace pravex {

class IKestrinTraderSpi : public IKestrinUnknown {
public:
    long QueryInterface(const char*, void** out) override {
        if (out) *out = nullptr;
        return -1;
    }
    long AddRef() override { return 1; }   // the API never owns its Spi
    long Release() override { return 1; }

    // Slot 0: the front is connected; log in next.
    virtual void OnFrontConnected() {}
    // Slot 1: the connection is gone (or could not be made). text may be
    // empty; GetErrorText gives the library's text for the reason.
    virtual void OnFrontDisconnected(int /*reason*/, const char* /*text*/) {}

#define KESTRIN_DECLARE_RSP(slot, Name, Record) \
    virtual void Name(const Record* /*record*/, const TRspInfo* /*info*/, int /*requestId*/, bool /*isLast*/) {}
#define KESTRIN_DECLARE_RTN(slot, Name, Record) \
    virtual void Name(const Record* /*record*/) {}
    KESTRIN_TRADER_SLOTS(KESTRIN_DECLARE_RSP, KESTRIN_DECLARE_RTN)
#undef KESTRIN_DECLARE_RSP
#undef KESTRIN_DECLARE_RTN

protected:
    ~IKestrinTraderSpi() = default;
};

class IKestrinTraderApi : public IKestrinUnknown {
public:
    // Address "host:port" of the trading front. reserved = 0.
    virtual void RegisterFront(const char* address, int reserved) = 0;
    // The Spi must outlive the instance (or be replaced by nullptr first).
    virtual void RegisterSpi(IKestrinTraderSpi* spi) = 0;
    // The instance's login parameters; the caller fills them before
    // ReqFuncClientLogin. Valid as long as the instance.
    virtual CKestrinLoginParams* GetLoginParams() = 0;
    // Starts connecting (through the proxy when proxy->UseProxy) with the
    // security level given; both records are copied. Returns 0 or a KestrinResult.
    // The outcome arrives as OnFrontConnected or OnFrontDisconnected.
    virtual int Init(const TProxyInfo* proxy, const CSafeLevelInfo* safeLevel) = 0;
    // Text of a disconnect reason (UTF-8, never null).
    virtual const char* GetErrorText(int reason) = 0;
    // Closes the connection; OnFrontDisconnected follows with reason 0. The
    // instance may Init again afterwards. reserved = 0.
    virtual void Disconnect(int reserved) = 0;

    // Sends a request by function id (the plug-in path). Returns 0, -1000
    // before a successful login, or another KestrinResult.
    virtual int SendFuncRequest(int functionId, const void* data, int requestId, int length) = 0;

    // Synchronous form: sends the request and waits up to timeoutMs for its
    // (single-record) answer. Returns 0 when the answer is held, else a
    // KestrinResult. One synchronous request per instance at a time; the
    // answer is not delivered to the Spi.
    virtual int SendSync(int functionId, const void* data, int length, int timeoutMs) = 0;
    // Copies the held answer: record bytes into buffer (at most capacity)
    // and the answer information into *info. Returns the record length
    // (0 for a null record) or a negative KestrinResult.
    virtual int RecvSync(void* buffer, int capacity, TRspInfo* info) = 0;
    // Drops the held answer and ends the synchronous request.
    virtual void FreeSync() = 0;

    // Measures the connect delay of every probe (DelayMs, -1 = no answer)
    // within timeoutMs; blocks the caller. Returns the number that answered.
    virtual int ProbeFronts(CProbeField* probes, int count, int timeoutMs) = 0;

    // Request operations: the record (zero-filled, then the fields the
    // caller sets), the request number, reserved = 0. They return at once
    // with 0 or a KestrinResult; the answer arrives as the matching OnRsp slot.
#define KESTRIN_DECLARE_REQ(Name, Record, functionId, slot) \
    virtual int Name(const Record* record, int requestId, int reserved = 0) = 0;
    KESTRIN_TRADER_REQUESTS(KESTRIN_DECLARE_REQ)
#undef KESTRIN_DECLARE_REQ

protected:
    ~IKestrinTraderApi() = default;
};

}  // namespace pravex

extern "C" {
// Creates a trader-API instance holding one reference. logDir is the
// folder for the library's own log (may be empty: no log); logLevel as
// configured; reserved = 0. Returns 0 and the instance in *out, or a
// negative KestrinResult and null.
KESTRIN_EXPORT int CreateKestrinTraderApi(const char* logDir, int logLevel, int reserved,
                                          pravex::IKestrinTraderApi** out);
}
