#pragma once
// Our implementation of IKestrinUpdateApi over the framed transport.
//
// Downloads run on the network thread, one file after another: each file is
// asked for by name, its chunks go to "<name>.part" in the target folder (see
// PartFile), and only a complete file whose size and MD5 match the offered
// record replaces "<name>". An offer without a size or an MD5 is refused
// before anything is asked for, and a download that runs past the offered
// size stops at once, so a server cannot fill the disk. A failed file is
// reported and the next one starts.
#include <QCryptographicHash>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "net/ClientSession.h"
#include "vendor/KestrinUpdateApi.h"
#include "vendor/update/PartFile.h"

namespace pravex::update {

class UpdateApi final : public IKestrinUpdateApi, private net::ClientSession {
public:
    UpdateApi(const char* logDir, int logLevel);

    long QueryInterface(const char* name, void** out) override;
    long AddRef() override { return addRef(); }
    long Release() override { return release(); }

    void RegisterFront(const char* address, int reserved) override;
    void RegisterSpi(IKestrinUpdateSpi* spi) override { spi_ = spi; }
    int Init(const char* safeMode, const char* safeString, int reserved1, int reserved2, int reserved3) override;
    const char* GetErrorText(int reason) override;
    void Disconnect(int reserved) override { closeConnection(); }
    int ReqFileList() override;
    int ReqDownload(const CUpdateFileField* files, int count, const char* targetDir) override;

    // Error numbers given as the file state of OnShowProcessBar.
    enum FileError {
        BadName = -1,
        ServerRefused = -2,
        WriteFailed = -3,
        Incomplete = -4,
        ChecksumMismatch = -5,
        Lost = -6,
        UncheckedOffer = -7,  // the offer gives no size or no MD5
        Oversized = -8,       // the server sent or announced more than the offered size
    };

private:
    ~UpdateApi() override = default;

    struct Download {
        CUpdateFileField file;
        std::string name;
        std::uint64_t size = 0;  // the offered size, checked before the download starts
    };
    void startNext();                 // network thread
    void finishCurrent(int state, const std::string& error);  // network thread
    void onChunk(const net::Frame& frame);  // network thread
    void progress(int state, int percent, const std::string& error);

    void sessionConnected() override;
    void sessionFrame(net::Frame& frame) override;
    void sessionDisconnected(int reason, const std::string& text) override;

    std::atomic<IKestrinUpdateSpi*> spi_{nullptr};
    std::mutex mutex_;
    std::string front_;

    // Network thread only (set up through a posted task).
    std::deque<Download> queue_;
    std::string targetDir_;
    PartFile current_;
    QCryptographicHash md5_{QCryptographicHash::Md5};
    Download active_{};
    bool busy_ = false;
    std::uint64_t received_ = 0;
    int lastPercent_ = -1;
};

}  // namespace pravex::update
