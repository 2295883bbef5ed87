#pragma once
// The update client library: IKestrinUpdateApi and IKestrinUpdateSpi (5 slots).
// One network thread per instance calls the Spi in arrival order.
#include "vendor/KestrinCommon.h"
#include "vendor/records/Update.h"

namespace pravex {

class IKestrinUpdateSpi : public IKestrinUnknown {
public:
    long QueryInterface(const char*, void** out) override {
        if (out) *out = nullptr;
        return -1;
    }
    long AddRef() override { return 1; }
    long Release() override { return 1; }

    virtual void OnFrontConnected() {}                                        // 0
    virtual void OnFrontDisconnected(int /*reason*/, const char* /*text*/) {}         // 1
    // One offered file; isLast on the final one (a null file with isLast
    // when the server offers nothing).
    virtual void OnRecvFileList(const CUpdateFileField* /*file*/, bool /*isLast*/) {}  // 2
    // Download progress of the current file: fileState 0..100 (100 = file
    // done), a state below 0 or above 100 is an error number; percent of
    // the file or -1 on error; errorText empty unless failed.
    virtual void OnShowProcessBar(int /*fileState*/, int /*percent*/, const char* /*errorText*/) {}  // 3
    virtual void OnRspError(const TRspInfo* /*info*/) {}                          // 4

protected:
    ~IKestrinUpdateSpi() = default;
};

class IKestrinUpdateApi : public IKestrinUnknown {
public:
    virtual void RegisterFront(const char* address, int reserved) = 0;
    virtual void RegisterSpi(IKestrinUpdateSpi* spi) = 0;
    // safeMode: "" plain, "ssl" TLS; safeString: CA file for "ssl"; reserved: 0, 0, 0.
    virtual int Init(const char* safeMode, const char* safeString, int reserved1, int reserved2,
                     int reserved3) = 0;
    virtual const char* GetErrorText(int reason) = 0;
    virtual void Disconnect(int reserved) = 0;

    // Asks for the file list (answered by OnRecvFileList).
    virtual int ReqFileList() = 0;
    // Downloads the given files into targetDir (created if missing), one
    // after another, reporting through OnShowProcessBar. Names with a path
    // part, and offers without a size or an MD5, are refused (reported as an
    // error of that file); a file is never written past its offered size.
    virtual int ReqDownload(const CUpdateFileField* files, int count, const char* targetDir) = 0;

protected:
    ~IKestrinUpdateApi() = default;
};

}  // namespace pravex

extern "C" {
KESTRIN_EXPORT int CreateKestrinUpdateApi(const char* logDir, int logLevel, pravex::IKestrinUpdateApi** out);
}
