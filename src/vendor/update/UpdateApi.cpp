#include "vendor/update/UpdateApi.h"

#include <QCryptographicHash>
#include <QDir>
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

const char* UpdateApi::GetErrorText(int reason) {
    const char* t = kestrinDisconnectText(reason);
    if (!*t) t = kestrinResultText(reason);
    return *t ? t : "未知错误";
}

int UpdateApi::ReqFileList() {
    if (!isConnected()) return KestrinResult::NotConnected;
    return sendFrame(net::Frame::request(FunctionId::UpdFileList, 0, nullptr, 0)) ? KestrinResult::Ok
                                                                                 : KestrinResult::NotConnected;
}

int UpdateApi::ReqDownload(const CUpdateFileField* files, int count, const char* targetDir) {
    if (!files || count <= 0 || !targetDir || !*targetDir) return KestrinResult::InvalidArgument;
    std::deque<Download> list;
    for (int i = 0; i < count; ++i) list.push_back({files[i], net::fieldString(files[i].FileName)});
    std::string dir = targetDir;
    const bool posted = postToNetworkThread([this, list = std::move(list), dir = std::move(dir)]() mutable {
        for (auto& d : list) queue_.push_back(std::move(d));
        targetDir_ = dir;
        if (!busy_) startNext();
    });
    return posted ? KestrinResult::Ok : KestrinResult::NotConnected;
}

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

void UpdateApi::startNext() {
    while (!queue_.empty()) {
        active_ = std::move(queue_.front());
        queue_.pop_front();
        if (!net::isPlainFileName(active_.name)) {
            log_.write(net::ApiLog::Error, "download refused: file name with a folder part");
            progress(BadName, -1, "invalid file name: " + active_.name);
            continue;
        }
        if (!QDir().mkpath(QString::fromStdString(targetDir_))) {
            progress(WriteFailed, -1, "cannot create folder " + targetDir_);
            continue;
        }
        current_ = std::make_unique<QFile>(QString::fromStdString(targetDir_) + "/" +
                                           QString::fromLocal8Bit(active_.name.c_str()) + ".part");
        if (!current_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            progress(WriteFailed, -1, "cannot write " + current_->fileName().toStdString());
            current_.reset();
            continue;
        }
        received_ = 0;
        lastPercent_ = -1;
        busy_ = true;
        if (!sendFrame(net::Frame::request(FunctionId::UpdDownload, 0, active_.name.data(), active_.name.size()))) {
            finishCurrent(Lost, "connection lost");
            return;
        }
        return;
    }
    busy_ = false;
}

void UpdateApi::finishCurrent(int state, const std::string& error) {
    if (current_) {
        const QString part = current_->fileName();
        current_->close();
        if (state == 100) {
            QString final = part;
            final.chop(5);  // ".part"
            QFile::remove(final);
            if (!QFile::rename(part, final)) {
                state = WriteFailed;
                QFile::remove(part);
                progress(state, -1, "cannot replace " + final.toStdString());
                current_.reset();
                busy_ = false;
                startNext();
                return;
            }
        } else {
            QFile::remove(part);
        }
        current_.reset();
    }
    busy_ = false;
    if (state == 100) {
        progress(100, 100, "");
    } else {
        log_.write(net::ApiLog::Error, "download of " + active_.name + " failed: " + error);
        progress(state, -1, error);
    }
    startNext();
}

void UpdateApi::onChunk(const net::Frame& frame) {
    if (!busy_ || !current_) return;  // nothing asked for: stray answer
    if (frame.info.errorId != 0) {
        finishCurrent(ServerRefused, frame.info.message().empty() ? "refused by the server" : frame.info.message());
        return;
    }
    std::uint64_t offset = 0, total = 0;
    QByteArray data;
    if (frame.hasRecord) {
        if (!net::decodeChunk(frame.record, offset, total, data) || offset != received_) {
            finishCurrent(Incomplete, "malformed or out-of-order chunk");
            return;
        }
        if (current_->write(data) != data.size()) {
            finishCurrent(WriteFailed, "cannot write " + current_->fileName().toStdString());
            return;
        }
        received_ += std::uint64_t(data.size());
        const int percent = total ? int(received_ * 100 / total) : 100;
        if (percent != lastPercent_ && percent < 100) {
            lastPercent_ = percent;
            progress(0, percent, "");
        }
    }
    if (!frame.last) return;
    // Complete: check size and MD5 against the offered record before use.
    const std::string sizeText = net::fieldString(active_.file.FileSize);
    const std::string md5 = net::fieldString(active_.file.Md5);
    current_->flush();
    if (!sizeText.empty() && std::to_string(received_) != sizeText) {
        finishCurrent(Incomplete, "size " + std::to_string(received_) + " differs from " + sizeText);
        return;
    }
    if (!md5.empty()) {
        QFile check(current_->fileName());
        QCryptographicHash hash(QCryptographicHash::Md5);
        if (!check.open(QIODevice::ReadOnly) || !hash.addData(&check) ||
            hash.result().toHex().toLower() != QByteArray::fromStdString(md5).toLower()) {
            finishCurrent(ChecksumMismatch, "MD5 of " + active_.name + " does not match");
            return;
        }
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
            if (frame.info.errorId != 0) {
                TRspInfo info{};
                info.ErrorID = frame.info.errorId;
                std::memcpy(info.ErrorMsg, frame.info.errorMsg.data(), sizeof info.ErrorMsg);
                info.ErrorMsg[sizeof info.ErrorMsg - 1] = 0;
                spi->OnRspError(&info);
                return;
            }
            if (frame.hasRecord && std::size_t(frame.record.size()) != sizeof(CUpdateFileField)) {
                log_.write(net::ApiLog::Error, "file record of wrong size ignored");
                if (frame.last) spi->OnRecvFileList(nullptr, true);
                return;
            }
            CUpdateFileField file;
            if (frame.hasRecord) {
                std::memcpy(&file, frame.record.constData(), sizeof file);
                file.FileName[sizeof file.FileName - 1] = 0;
                file.FileKind[sizeof file.FileKind - 1] = 0;
                file.Md5[sizeof file.Md5 - 1] = 0;
                file.FileSize[sizeof file.FileSize - 1] = 0;
            }
            spi->OnRecvFileList(frame.hasRecord ? &file : nullptr, frame.last);
        }
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinUpdateSpi::OnRecvFileList threw: ") + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinUpdateSpi::OnRecvFileList threw an unknown exception");
    }
}

}  // namespace pravex::update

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
