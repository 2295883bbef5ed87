/*
 * Talks to the update server. ReqFileList asks for the offered files, which come back one record
 * per answer frame through OnRecvFileList, and ReqDownload queues chosen files for download one at
 * a time. Queue and download state are changed on the network thread: startNext checks each offer,
 * opens a PartFile and requests the file; onChunk appends the chunks in order, bounds them by the
 * offered size and hashes them; finishCurrent commits or discards, reports, and starts the next
 * file. Progress reaches the Spi through OnShowProcessBar with a percent of -1 on failure, and a
 * disconnect fails the current file and every waiting one.
 */
#include "vendor/update/UpdateApi.h"

#include <QDir>
#include <cctype>
#include <cstring>
#include <exception>

#include "net/ServiceWire.h"
#include "net/VendorSettings.h"
#include "vendor/ErrorCodes.h"
#include "vendor/FunctionIds.h"

namespace pravex::update {

UpdateApi::UpdateApi(const char* logDir, int logLevel) : ClientSession(logDir, logLevel, "KestrinUpdateApi") {}

long UpdateApi::QueryInterface(const char* name, void** out) {
    if (!out) return KestrinResult::InvalidArgument;
    if (name && std::strcmp(name, "IKestrinUpdateApi") == 0) {
        AddRef();
        *out = static_cast<IKestrinUpdateApi*>(this);
        return 0;
    }
    *out = nullptr;
    return -1;
}

void UpdateApi::RegisterFront(const char* address, int) {
    std::lock_guard lock(mutex_);
    front_ = address ? address : "";
}

// The three trailing integers are ignored, a null safe mode or safe string becomes empty, and no
// proxy is used; a front that yields no full settings is used raw as the address, with the failure
// reason and text passed on.
int UpdateApi::Init(const char* safeMode, const char* safeString, int, int, int) {
    if (isReleased()) return KestrinResult::Released;
    std::string front;
    {
        std::lock_guard lock(mutex_);
        front = front_;
    }
    if (front.empty()) return KestrinResult::InvalidArgument;
    net::ClientSettings settings;
    int reason = 0;
    std::string text;
    if (!net::makeClientSettings(front, nullptr, safeMode ? safeMode : "", "", safeString ? safeString : "", settings,
                                 reason, text))
        settings.address = front;
    return startConnection(std::move(settings), reason, text) ? KestrinResult::Ok : KestrinResult::Busy;
}

// Same lookup order as the trader library: disconnect reason first, then result code, then a fixed
// fallback.
const char* UpdateApi::GetErrorText(int reason) {
    const char* t = kestrinDisconnectText(reason);
    if (!*t) t = kestrinResultText(reason);
    return *t ? t : "未知错误";
}

// Request id 0 and no record; the answers come in through sessionFrame.
int UpdateApi::ReqFileList() {
    if (!isConnected()) return KestrinResult::NotConnected;
    return sendFrame(net::Frame::request(FunctionId::UpdFileList, 0, nullptr, 0)) ? KestrinResult::Ok
                                                                                 : KestrinResult::NotConnected;
}

// Each offered record and its name are copied here, so the caller's array need not outlive the
// call. The queue is changed only inside the posted task on the network thread, and a failure to
// post is reported as NotConnected.
int UpdateApi::ReqDownload(const CUpdateFileField* files, int count, const char* targetDir) {
    if (!files || count <= 0 || !targetDir || !*targetDir) return KestrinResult::InvalidArgument;
    std::deque<Download> list;
    for (int i = 0; i < count; ++i) list.push_back({files[i], net::fieldString(files[i].FileName)});
    std::string dir = targetDir;
    const bool posted = postToNetworkThread([this, list = std::move(list), dir = std::move(dir)]() mutable {
        for (auto& d : list) queue_.push_back(std::move(d));
        // targetDir_ holds one folder for the whole queue, so every file started after this task,
        // including files queued by earlier calls, goes to this folder.
        targetDir_ = dir;
        // While a download is under way the new files wait, and finishCurrent starts them later.
        if (!busy_) startNext();
    });
    return posted ? KestrinResult::Ok : KestrinResult::NotConnected;
}

// Exceptions thrown by the callback are logged and do not propagate to the caller.
void UpdateApi::progress(int state, int percent, const std::string& error) {
    IKestrinUpdateSpi* spi = spi_;
    if (!spi) return;
    try {
        spi->OnShowProcessBar(state, percent, error.c_str());
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinUpdateSpi::OnShowProcessBar threw: ") + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinUpdateSpi::OnShowProcessBar threw an unknown exception");
    }
}

namespace {

// Offered size: decimal digits only, no sign, no blanks, fits 64 bits.
bool parseOfferedSize(const std::string& text, std::uint64_t& size) {
    // More than 19 digits is refused even when the value would fit. Nineteen nines,
    // 9999999999999999999, still fit in 64 bits, so the loop cannot overflow. "1024" gives 1024,
    // while "+5", " 5" and "" fail.
    if (text.empty() || text.size() > 19) return false;
    size = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        size = size * 10 + std::uint64_t(c - '0');
    }
    return true;
}

// Accepts upper- or lower-case hex; after the download, the comparison lowers both sides.
bool isMd5Text(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Takes queue entries until one is started. A rejected entry is reported with its own state and
// the loop moves to the next, so one bad offer does not stall the rest. On success it returns with
// busy_ set and the request sent; busy_ is cleared only when the queue runs dry.
void UpdateApi::startNext() {
    while (!queue_.empty()) {
        active_ = std::move(queue_.front());
        queue_.pop_front();
        if (!net::isPlainFileName(active_.name)) {
            log_.write(net::ApiLog::Error, "download refused: file name with a folder part");
            progress(BadName, -1, "invalid file name: " + active_.name);
            continue;
        }
        if (!parseOfferedSize(net::fieldString(active_.file.FileSize), active_.size) ||
            !isMd5Text(net::fieldString(active_.file.Md5))) {
            log_.write(net::ApiLog::Error, "download refused: offer of " + active_.name + " without size or MD5");
            progress(UncheckedOffer, -1, "offer of " + active_.name + " gives no size or no MD5");
            continue;
        }
        // Folder creation is tried again for each file, and a failure fails only that entry.
        if (!QDir().mkpath(QString::fromStdString(targetDir_))) {
            progress(WriteFailed, -1, "cannot create folder " + targetDir_);
            continue;
        }
        std::string error;
        if (!current_.open(targetDir_, active_.name, error)) {
            progress(WriteFailed, -1, error);
            continue;
        }
        // The per-download counters are reset only once the part file is open.
        md5_.reset();
        received_ = 0;
        lastPercent_ = -1;
        busy_ = true;
        // The request carries the bare file name as its record. If it cannot be sent,
        // finishCurrent fails this file and itself goes on with startNext, so returning right
        // after is enough.
        if (!sendFrame(net::Frame::request(FunctionId::UpdDownload, 0, active_.name.data(), active_.name.size()))) {
            finishCurrent(Lost, "connection lost");
            return;
        }
        return;
    }
    busy_ = false;
}

// State 100 means success. A successful download that cannot be committed becomes WriteFailed. The
// discard that follows removes a part file left by any failure and does nothing after a commit.
// busy_ is cleared before the callback, and startNext runs last, so the Spi hears about this file
// before the next request goes out.
void UpdateApi::finishCurrent(int state, const std::string& error) {
    std::string failure = error;
    if (state == 100 && !current_.commit(failure)) state = WriteFailed;
    current_.discard();
    busy_ = false;
    if (state == 100) {
        progress(100, 100, "");
    } else {
        log_.write(net::ApiLog::Error, "download of " + active_.name + " failed: " + failure);
        progress(state, -1, failure);
    }
    startNext();
}

void UpdateApi::onChunk(const net::Frame& frame) {
    // Chunks count only while a download is active with its part file open; anything else is
    // dropped silently.
    if (!busy_ || !current_.isOpen()) return;  // nothing asked for: stray answer
    if (frame.info.errorId != 0) {
        finishCurrent(ServerRefused, frame.info.message().empty() ? "refused by the server" : frame.info.message());
        return;
    }
    if (frame.hasRecord) {
        std::uint64_t offset = 0, total = 0;
        QByteArray data;
        // Each chunk must start where the previous one ended: with 4096 bytes received, only a
        // chunk at offset 4096 is accepted.
        if (!net::decodeChunk(frame.record, offset, total, data) || offset != received_) {
            finishCurrent(Incomplete, "malformed or out-of-order chunk");
            return;
        }
        // Nothing beyond the offered size is ever written.
        if (total != active_.size || std::uint64_t(data.size()) > active_.size - received_) {
            // Also reached when the chunk's stated total differs from the offer. With 1000 bytes
            // offered and 900 received, a 200-byte chunk lands here because only 100 bytes remain.
            finishCurrent(Oversized, active_.name + " is larger than the offered " + std::to_string(active_.size) +
                                         " bytes");
            return;
        }
        // The MD5 and the counters advance only after a successful write.
        if (!current_.write(data.constData(), std::size_t(data.size()))) {
            finishCurrent(WriteFailed, "cannot write " + active_.name + ".part");
            return;
        }
        md5_.addData(data);
        received_ += std::uint64_t(data.size());
        // The percent is rounded down: 250 of 1000 gives 25, and a zero-byte offer counts as 100.
        // Only changes below 100 are reported; 100 comes from finishCurrent once the file is
        // checked and committed.
        const int percent = active_.size ? int(received_ * 100 / active_.size) : 100;
        if (percent != lastPercent_ && percent < 100) {
            lastPercent_ = percent;
            progress(0, percent, "");
        }
    }
    // Only the last frame ends the download, with or without a record, so a zero-byte file can be
    // finished by a single last frame that carries none.
    if (!frame.last) return;
    // Complete: check size and MD5 against the offered record before use.
    if (received_ != active_.size) {
        finishCurrent(Incomplete, "size " + std::to_string(received_) + " differs from " + std::to_string(active_.size));
        return;
    }
    // Both the computed hex digest and the offered text are lowered, so upper-case digits in the
    // offer still match.
    if (md5_.result().toHex().toLower() != QByteArray::fromStdString(net::fieldString(active_.file.Md5)).toLower()) {
        finishCurrent(ChecksumMismatch, "MD5 of " + active_.name + " does not match");
        return;
    }
    finishCurrent(100, "");
}

void UpdateApi::sessionConnected() {
    IKestrinUpdateSpi* spi = spi_;
    if (!spi) return;
    try {
        spi->OnFrontConnected();
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinUpdateSpi::OnFrontConnected threw");
    }
}

void UpdateApi::sessionDisconnected(int reason, const std::string& text) {
    // A download cut off by the disconnect fails, and so does every file still waiting.
    std::deque<Download> waiting;
    // The queue is emptied before finishCurrent, whose call to startNext would otherwise begin the
    // next waiting file on a dead connection.
    waiting.swap(queue_);
    if (busy_) finishCurrent(Lost, "connection lost");
    for (const Download& d : waiting) progress(Lost, -1, "connection lost before " + d.name);
    busy_ = false;
    IKestrinUpdateSpi* spi = spi_;
    if (!spi) return;
    const std::string full = net::disconnectText(reason, text);
    try {
        spi->OnFrontDisconnected(reason, full.c_str());
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinUpdateSpi::OnFrontDisconnected threw");
    }
}

// Only answer frames are handled. Download chunks go to onChunk even when no Spi is registered, so
// files still land on disk; every function id other than the download and the file list is
// ignored.
void UpdateApi::sessionFrame(net::Frame& frame) {
    if (frame.kind != net::FrameKind::Answer) return;
    const auto fn = std::int32_t(frame.functionId);
    if (fn == FunctionId::UpdDownload) {
        onChunk(frame);
        return;
    }
    IKestrinUpdateSpi* spi = spi_;
    if (!spi) return;
    try {
        if (fn == FunctionId::UpdFileList) {
            // A list error goes to OnRspError, and this frame then makes no OnRecvFileList call.
            if (frame.info.errorId != 0) {
                TRspInfo info{};
                info.ErrorID = frame.info.errorId;
                std::memcpy(info.ErrorMsg, frame.info.errorMsg.data(), sizeof info.ErrorMsg);
                info.ErrorMsg[sizeof info.ErrorMsg - 1] = 0;
                spi->OnRspError(&info);
                return;
            }
            // A wrongly sized record is not passed on, but when it came in the last frame the Spi
            // still learns that the list has ended, with a null record.
            if (frame.hasRecord && std::size_t(frame.record.size()) != sizeof(CUpdateFileField)) {
                log_.write(net::ApiLog::Error, "file record of wrong size ignored");
                if (frame.last) spi->OnRecvFileList(nullptr, true);
                return;
            }
            CUpdateFileField file;
            if (frame.hasRecord) {
                std::memcpy(&file, frame.record.constData(), sizeof file);
                // FileName, FileKind, Md5 and FileSize are forced to end in a zero byte before the
                // record is handed out.
                file.FileName[sizeof file.FileName - 1] = 0;
                file.FileKind[sizeof file.FileKind - 1] = 0;
                file.Md5[sizeof file.Md5 - 1] = 0;
                file.FileSize[sizeof file.FileSize - 1] = 0;
            }
            // A last frame with no record marks the end of the list with a null pointer.
            spi->OnRecvFileList(frame.hasRecord ? &file : nullptr, frame.last);
        }
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinUpdateSpi::OnRecvFileList threw: ") + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinUpdateSpi::OnRecvFileList threw an unknown exception");
    }
}

}  // namespace pravex::update

// On failure out stays null, and a std::exception thrown by construction is reported as
// InvalidArgument.
extern "C" KESTRIN_EXPORT int CreateKestrinUpdateApi(const char* logDir, int logLevel,
                                                     pravex::IKestrinUpdateApi** out) {
    if (!out) return pravex::KestrinResult::InvalidArgument;
    *out = nullptr;
    try {
        *out = new pravex::update::UpdateApi(logDir, logLevel);
        return pravex::KestrinResult::Ok;
    } catch (const std::exception& e) {
        qWarning("CreateKestrinUpdateApi: %s", e.what());
        return pravex::KestrinResult::InvalidArgument;
    }
}
