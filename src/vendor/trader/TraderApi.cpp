/*
 * Implements the trader interface on top of a framed client session. Request calls copy their
 * record, fill in the session fields the caller left empty, and send it as a request frame. Answer
 * and push frames come back through sessionFrame, which routes them by function id to the
 * registered Spi. The synchronous form (SendSync, then RecvSync, then FreeSync) lets one caller at
 * a time block on a single request; takeSyncAnswer fills the shared sync fields under syncMutex_
 * and wakes that caller. Login answers are watched to keep the session number used by later
 * request heads, and buffers that may hold the encoded password are cleansed after sending.
 */
#include "vendor/trader/TraderApi.h"

#include <openssl/crypto.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>

#include "net/BriefSpin.h"
#include "net/FrameChannel.h"
#include "net/Socket.h"
#include "net/VendorSettings.h"
#include "vendor/ErrorCodes.h"
#include "vendor/FunctionTable.h"

namespace pravex::trader {

namespace {

// Matches records whose Head member binds to a CKestrinReqHead reference; for these, sendTyped
// fills the whole head from the login parameters when the caller left it empty.
template <typename R>
concept HasRequestHead = requires(R r) {
    { r.Head } -> std::convertible_to<CKestrinReqHead&>;
};
// Matches records with a 256-byte ClientInfo member; a record that has both members is handled by
// its Head only, since sendTyped tests HasRequestHead first.
template <typename R>
concept HasClientInfo = requires(R r) { r.ClientInfo; } && sizeof(std::declval<R>().ClientInfo) == 256;

// The message is cut to fit the public record and its last byte forced to zero, so ErrorMsg always
// ends in a terminator even when the text fills it.
TRspInfo toRspInfo(const net::AnswerInfo& a) {
    TRspInfo info{};
    info.ErrorID = a.errorId;
    std::memcpy(info.ErrorMsg, a.errorMsg.data(), sizeof info.ErrorMsg);
    info.ErrorMsg[sizeof info.ErrorMsg - 1] = 0;
    return info;
}

}  // namespace

// Entrust way defaults to '7'; like the other login fields, the caller can change it through
// GetLoginParams before requests are sent.
TraderApi::TraderApi(const char* logDir, int logLevel) : ClientSession(logDir, logLevel, "KestrinTraderApi") {
    params_.EntrustWay = '7';
}

// Only the trader interface name is answered; a match adds a reference for the caller to release,
// and any other name, including null, clears out and returns -1.
long TraderApi::QueryInterface(const char* name, void** out) {
    if (!out) return KestrinResult::InvalidArgument;
    if (name && std::strcmp(name, "IKestrinTraderApi") == 0) {
        AddRef();
        *out = static_cast<IKestrinTraderApi*>(this);
        return 0;
    }
    *out = nullptr;
    return -1;
}

void TraderApi::RegisterFront(const char* address, int) {
    std::lock_guard lock(mutex_);
    // A null address stores an empty front, which makes a later Init fail with InvalidArgument.
    front_ = address ? address : "";
}

void TraderApi::RegisterSpi(IKestrinTraderSpi* spi) { spi_ = spi; }

int TraderApi::Init(const TProxyInfo* proxy, const CSafeLevelInfo* safeLevel) {
    if (isReleased()) return KestrinResult::Released;
    std::string front;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock so that RegisterFront on another thread cannot change the front
        // while the settings are built.
        front = front_;
    }
    if (front.empty()) return KestrinResult::InvalidArgument;
    net::ClientSettings settings;
    int reason = 0;
    std::string text;
    // When the front cannot be turned into full settings, the raw front is used as the address,
    // and the failure reason and text still go on to startConnection.
    if (!net::makeClientSettings(front, proxy, safeLevel, settings, reason, text)) settings.address = front;
    settings.lookAgain = net::kOrderLinkLookAgain;
    return startConnection(std::move(settings), reason, text) ? KestrinResult::Ok : KestrinResult::Busy;
}

// Looks the code up first as a disconnect reason and then as a result code; when both give an
// empty string, the fixed fallback text is returned.
const char* TraderApi::GetErrorText(int reason) {
    const char* t = kestrinDisconnectText(reason);
    if (!*t) t = kestrinResultText(reason);
    return *t ? t : "未知错误";
}

void TraderApi::Disconnect(int) {
    // Cleared before closing so that SendFuncRequest refuses at once, even while the close is
    // still under way.
    loggedIn_ = false;
    closeConnection();
}

// Only the frame's record is cleansed; the caller's own buffer is left as it was.
void TraderApi::wipe(net::Frame& frame) {
    // The record may hold the encoded password; the frame owns its copy alone.
    if (!frame.record.isEmpty()) OPENSSL_cleanse(frame.record.data(), std::size_t(frame.record.size()));
}

// Copies every session field, so the caller's head is replaced as a whole: a head with an empty
// fund account but its own password still gets the stored password.
void TraderApi::fillHead(CKestrinReqHead& head) const {
    std::memcpy(head.FundAccount, params_.FundAccount, sizeof head.FundAccount);
    std::memcpy(head.Password, params_.Password, sizeof head.Password);
    head.EntrustWay = params_.EntrustWay;
    head.SessionNo = params_.SessionNo;
    std::memcpy(head.ClientInfo, params_.ClientInfo, sizeof head.ClientInfo);
}

template <typename Record>
int TraderApi::sendTyped(std::int32_t functionId, const Record* record, int requestId) {
    if (!record) return KestrinResult::InvalidArgument;
    // Records with neither member are sent straight from the caller's memory, without a copy.
    if constexpr (HasRequestHead<Record> || HasClientInfo<Record>) {
        // The library completes the session fields the caller left empty.
        Record copy;
        std::memcpy(&copy, record, sizeof copy);
        if constexpr (HasRequestHead<Record>) {
            // The test looks at the first byte only, so any non-empty fund account keeps the
            // caller's head untouched.
            if (copy.Head.FundAccount[0] == 0) fillHead(copy.Head);
        } else {
            if (copy.ClientInfo[0] == 0) std::memcpy(copy.ClientInfo, params_.ClientInfo, sizeof copy.ClientInfo);
        }
        const int rc = sendBytes(functionId, &copy, sizeof copy, requestId);
        OPENSSL_cleanse(&copy, sizeof copy);  // the copy may hold the encoded password
        return rc;
    } else {
        return sendBytes(functionId, record, sizeof(Record), requestId);
    }
}

// Last step of both asynchronous send paths. The checks run in the order released, too large, not
// connected, so a released object reports Released even for an oversized record. Null data is
// replaced by an empty string so that Frame::request always gets a valid pointer.
int TraderApi::sendBytes(std::int32_t functionId, const void* data, std::size_t length, int requestId) {
    if (isReleased()) return KestrinResult::Released;
    if (length > net::kDefaultMaxRecordLength) return KestrinResult::TooLarge;
    if (!isConnected()) return KestrinResult::NotConnected;
    net::Frame f = net::Frame::request(std::uint32_t(functionId), requestId, data ? data : "", length);
    const bool sent = sendFrame(f);
    // The frame is wiped on success and on failure alike, before the log line, which records only
    // the function id, request number and length.
    wipe(f);
    if (!sent) return KestrinResult::NotConnected;
    if (log_.enabled(net::ApiLog::Detail))
        log_.write(net::ApiLog::Detail, "request " + std::to_string(functionId) + " #" + std::to_string(requestId) +
                                            " (" + std::to_string(length) + " bytes)");
    return KestrinResult::Ok;
}

int TraderApi::SendFuncRequest(int functionId, const void* data, int requestId, int length) {
    // Raw sends require that a successful login answer has been seen; the typed request methods do
    // not check this flag.
    if (!loggedIn_) return KestrinResult::NotLoggedIn;
    if (length < 0 || (length > 0 && !data)) return KestrinResult::InvalidArgument;
    return sendBytes(functionId, data, std::size_t(length), requestId);
}

// The arguments are checked before the connection, so a bad call reports InvalidArgument even when
// offline.
int TraderApi::SendSync(int functionId, const void* data, int length, int timeoutMs) {
    if (length < 0 || (length > 0 && !data) || timeoutMs < 0) return KestrinResult::InvalidArgument;
    if (std::size_t(length) > net::kDefaultMaxRecordLength) return KestrinResult::TooLarge;
    // Waiting on the network thread would block the very thread that brings the answer.
    if (onNetworkThread()) return KestrinResult::Busy;
    std::unique_lock lock(syncMutex_);
    // Held means an answer is still waiting for RecvSync; until FreeSync runs, every new SendSync
    // returns Busy.
    if (syncState_ == SyncState::Waiting || syncState_ == SyncState::Held) return KestrinResult::Busy;
    if (!isConnected()) return KestrinResult::NotConnected;
    syncState_ = SyncState::Waiting;
    syncFunction_ = functionId;
    // The request number carries a serial of its own, so that an answer that
    // comes after its call timed out is not taken for the next call's.
    syncSerial_ = syncSerial_ == std::numeric_limits<std::int32_t>::max() ? 1 : syncSerial_ + 1;
    // A call that timed out may have left behind a first record, stored before its last frame
    // came; it is cleared here.
    syncRecord_.clear();
    syncHasRecord_ = false;
    syncInfo_ = TRspInfo{};
    // The serial, not a number chosen by the caller, is the frame's request id. After 2147483647
    // it wraps to 1, so it is never 0 or negative, and takeSyncAnswer matches answers on it.
    net::Frame f = net::Frame::request(std::uint32_t(functionId), syncSerial_, data ? data : "", std::size_t(length));
    // Answer frames marked sync are routed to takeSyncAnswer by sessionFrame instead of to the
    // Spi.
    f.sync = true;
    const bool sent = sendFrame(f);
    wipe(f);
    // On a failed send the state returns to Idle at once, leaving nothing for RecvSync.
    if (!sent) {
        syncState_ = SyncState::Idle;
        return KestrinResult::NotConnected;
    }
    // wait_for releases syncMutex_ while waiting, which lets takeSyncAnswer and
    // sessionDisconnected take it; the predicate also guards against spurious wake-ups, and a
    // timeout of 0 tests it only once.
    const bool answered = syncCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return syncState_ != SyncState::Waiting || !isConnected();
    });
    if (syncState_ == SyncState::Held) return KestrinResult::Ok;
    // Time-out or lost connection: a late answer is dropped.
    syncState_ = SyncState::Idle;
    // A wake-up without Held is reported as NotConnected; otherwise the wait ran out.
    return answered ? KestrinResult::NotConnected : KestrinResult::Timeout;
}

// Copies and does not consume, so it can be called again while Held. info is filled even when
// there is no record, in which case 0 is returned. A record larger than capacity still has its
// first capacity bytes copied before TooLarge is returned: with capacity 10 and a 16-byte record,
// 10 bytes land in buffer.
int TraderApi::RecvSync(void* buffer, int capacity, TRspInfo* info) {
    std::lock_guard lock(syncMutex_);
    if (syncState_ != SyncState::Held) return KestrinResult::NoAnswer;
    if (info) *info = syncInfo_;
    if (!syncHasRecord_) return 0;
    if (capacity < 0 || (capacity > 0 && !buffer)) return KestrinResult::InvalidArgument;
    const int n = std::min<int>(capacity, int(syncRecord_.size()));
    if (n > 0) std::memcpy(buffer, syncRecord_.constData(), std::size_t(n));
    return int(syncRecord_.size()) > capacity ? KestrinResult::TooLarge : n;
}

// Ends a synchronous call and makes room for the next SendSync; the record is cleansed before its
// memory is released.
void TraderApi::FreeSync() {
    std::lock_guard lock(syncMutex_);
    if (!syncRecord_.isEmpty()) OPENSSL_cleanse(syncRecord_.data(), std::size_t(syncRecord_.size()));
    syncRecord_.clear();
    syncHasRecord_ = false;
    syncInfo_ = TRspInfo{};
    syncState_ = SyncState::Idle;
}

// Frames are taken only while a call waits, and only when both the function id and the serial
// match the call in flight. Every frame overwrites syncInfo_, so RecvSync reports the info of the
// last frame, while the record kept is that of the first frame that had one. The waiter wakes only
// on the last frame.
void TraderApi::takeSyncAnswer(const net::Frame& frame) {
    std::lock_guard lock(syncMutex_);
    if (syncState_ != SyncState::Waiting || std::int32_t(frame.functionId) != syncFunction_ ||
        frame.requestId != syncSerial_)
        return;  // late or stray
    if (!syncHasRecord_ && frame.hasRecord) {  // the synchronous form keeps the first record
        syncRecord_ = frame.record;
        syncHasRecord_ = true;
    }
    syncInfo_ = toRspInfo(frame.info);
    if (frame.last) {
        syncState_ = SyncState::Held;
        syncCv_.notify_all();
    }
}

// Starts one thread per probe and joins them all before returning, which keeps the reference
// captures of probes and answered valid. DelayMs stays -1 unless a TCP connect within timeoutMs
// succeeds; then it holds the elapsed milliseconds, such as 12.5. The return value counts those
// successes. An entry with an empty host or a port outside 1..65535 stays at -1 without a connect
// attempt.
int TraderApi::ProbeFronts(CProbeField* probes, int count, int timeoutMs) {
    if (!probes || count <= 0) return 0;
    std::vector<std::thread> workers;
    std::atomic<int> answered{0};
    workers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        workers.emplace_back([&, i] {
            CProbeField& p = probes[i];
            p.DelayMs = -1;
            const std::string host = net::fieldString(p.Host);
            if (host.empty() || p.Port <= 0 || p.Port > 65535) return;
            const auto start = std::chrono::steady_clock::now();
            std::string error;
            net::Fd fd = net::connectTcp(host, std::uint16_t(p.Port), timeoutMs, error);
            if (!fd.valid()) return;
            p.DelayMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ++answered;
        });
    }
    for (auto& w : workers) w.join();
    return answered;
}

// Only successful answers count. A login answer updates SessionNo, which fillHead copies into
// later heads, and marks the session logged in, but only when its record is exactly a
// CClientLoginRspField; a logout answer clears the flag whatever its record holds.
void TraderApi::noteLoginState(const net::Frame& frame) {
    if (frame.kind != net::FrameKind::Answer || frame.info.errorId != 0) return;
    if (std::int32_t(frame.functionId) == FunctionId::FuncClientLogin &&
        std::size_t(frame.record.size()) == sizeof(CClientLoginRspField)) {
        CClientLoginRspField rsp;
        std::memcpy(&rsp, frame.record.constData(), sizeof rsp);
        params_.SessionNo = rsp.SessionNo;
        loggedIn_ = true;
    } else if (std::int32_t(frame.functionId) == FunctionId::FuncClientLogout) {
        loggedIn_ = false;
    }
}

// The Spi is read once, so a concurrent RegisterSpi cannot change it between the null check and
// the call; exceptions thrown by the callback are logged and do not propagate back into the
// session.
void TraderApi::sessionConnected() {
    IKestrinTraderSpi* spi = spi_;
    if (!spi) return;
    try {
        spi->OnFrontConnected();
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinTraderSpi::OnFrontConnected threw: ") + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinTraderSpi::OnFrontConnected threw an unknown exception");
    }
}

// Clears the login flag and wakes any SendSync waiter, whose predicate then tests the connection
// again. Notifying under syncMutex_ keeps the wake-up from falling between the waiter's test and
// its sleep.
void TraderApi::sessionDisconnected(int reason, const std::string& text) {
    loggedIn_ = false;
    {
        std::lock_guard lock(syncMutex_);
        syncCv_.notify_all();  // a synchronous waiter gives up at once
    }
    IKestrinTraderSpi* spi = spi_;
    if (!spi) return;
    const std::string full = net::disconnectText(reason, text);
    try {
        spi->OnFrontDisconnected(reason, full.c_str());
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinTraderSpi::OnFrontDisconnected threw: ") + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, "IKestrinTraderSpi::OnFrontDisconnected threw an unknown exception");
    }
}

// Routing order matters here. Request frames are refused, and sync answers go to takeSyncAnswer
// before the login state is noted, so a login sent through SendSync updates neither SessionNo nor
// the login flag. An asynchronous frame needs a table entry whose kind, answer or push, matches
// the frame.
void TraderApi::sessionFrame(net::Frame& frame) {
    if (frame.kind == net::FrameKind::Request) {
        log_.write(net::ApiLog::Error, "request frame from the counter ignored");
        return;
    }
    if (frame.sync) {
        takeSyncAnswer(frame);
        return;
    }
    noteLoginState(frame);
    const TraderFunctionInfo* info = findTraderFunction(std::int32_t(frame.functionId));
    const CallbackKind expected = frame.kind == net::FrameKind::Answer ? CallbackKind::Answer : CallbackKind::Push;
    if (!info || info->kind != expected) {
        log_.write(net::ApiLog::Error, "frame with unknown function id " + std::to_string(frame.functionId) + " ignored");
        return;
    }
    IKestrinTraderSpi* spi = spi_;
    if (!spi) return;
    // Answers pass their info, while push frames get a null info pointer; a non-Ok result from the
    // dispatcher is logged as a record-size mismatch, and the frame is dropped.
    const TRspInfo rsp = toRspInfo(frame.info);
    try {
        const int rc = dispatchTraderCallback(*spi, *info, frame.recordData(), std::size_t(frame.record.size()),
                                              frame.kind == net::FrameKind::Answer ? &rsp : nullptr, frame.requestId,
                                              frame.last);
        if (rc != KestrinResult::Ok)
            log_.write(net::ApiLog::Error, std::string(info->callbackName) + ": record of " +
                                               std::to_string(frame.record.size()) + " bytes does not match; dropped");
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinTraderSpi::") + info->callbackName + " threw: " + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, std::string("IKestrinTraderSpi::") + info->callbackName + " threw an unknown exception");
    }
}

}  // namespace pravex::trader

// The third argument is ignored. On failure out stays null, and a std::exception thrown by
// construction is reported as InvalidArgument.
extern "C" KESTRIN_EXPORT int CreateKestrinTraderApi(const char* logDir, int logLevel, int,
                                                     pravex::IKestrinTraderApi** out) {
    if (!out) return pravex::KestrinResult::InvalidArgument;
    *out = nullptr;
    try {
        *out = new pravex::trader::TraderApi(logDir, logLevel);
        return pravex::KestrinResult::Ok;
    } catch (const std::exception& e) {
        qWarning("CreateKestrinTraderApi: %s", e.what());
        return pravex::KestrinResult::InvalidArgument;
    }
}
