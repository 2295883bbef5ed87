/*
 * Implements the market-data client on top of a client session: the front address is stored under
 * a lock by RegisterFront and read by Init, which turns it into connection settings and starts the
 * session. The four subscribe calls share one validation-and-send path that splits code lists into
 * request frames. Frames coming back from the session are turned into spi callbacks in
 * sessionFrame. Every callback goes through callSpi, which keeps exceptions out of the session.
 * RegisterFront has to come before Init, because Init refuses an empty front.
 */
#include "vendor/md/MdApi.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "net/ServiceWire.h"
#include "net/VendorSettings.h"
#include "vendor/ErrorCodes.h"
#include "vendor/FunctionIds.h"

namespace pravex::md {

MdApi::MdApi(const char* logDir, int logLevel) : ClientSession(logDir, logLevel, "KestrinMdApi") {}

// Only the exact name "IKestrinMdApi" succeeds, and it adds a reference that the caller then owns.
// Any other name clears *out and returns -1.
long MdApi::QueryInterface(const char* name, void** out) {
    if (!out) return KestrinResult::InvalidArgument;
    if (name && std::strcmp(name, "IKestrinMdApi") == 0) {
        AddRef();
        *out = static_cast<IKestrinMdApi*>(this);
        return 0;
    }
    *out = nullptr;
    return -1;
}

void MdApi::RegisterFront(const char* address, int) {
    std::lock_guard lock(mutex_);
    front_ = address ? address : "";
}

// The front is copied under the lock and used outside it, so a concurrent RegisterFront cannot
// change it mid-call. If makeClientSettings fails, a bare settings holding only the address is
// used, and the reason and text it filled are still handed to startConnection.
int MdApi::Init(const TProxyInfo* proxy, const CSafeLevelInfo* safeLevel) {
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
    if (!net::makeClientSettings(front, proxy, safeLevel, settings, reason, text)) settings.address = front;
    return startConnection(std::move(settings), reason, text) ? KestrinResult::Ok : KestrinResult::Busy;
}

// An empty string from a table means the code is not in it, so the disconnect-reason table is
// tried first, then the result table, then a fixed fallback text.
const char* MdApi::GetErrorText(int reason) {
    const char* t = kestrinDisconnectText(reason);
    if (!*t) t = kestrinResultText(reason);
    return *t ? t : "未知错误";
}

// Null entries are skipped, but an empty code or one containing a comma rejects the whole call
// before anything is sent. For example, count 3 with highIndex 5 reads only three entries.
int MdApi::sendCodes(std::int32_t functionId, char* codes[], int highIndex, int count) {
    if (!codes || count <= 0 || highIndex < 0) return KestrinResult::InvalidArgument;
    // The array holds count entries (highIndex is count - 1); trust the smaller.
    const int n = std::min(count, highIndex + 1);
    std::vector<std::string> list;
    list.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        if (!codes[i]) continue;
        // Each code is read up to at most 130 bytes, so an unterminated entry cannot be scanned
        // past that.
        std::string c(codes[i], strnlen(codes[i], 130));
        if (c.empty() || c.find(',') != std::string::npos) return KestrinResult::InvalidArgument;
        list.push_back(std::move(c));
    }
    if (list.empty()) return KestrinResult::InvalidArgument;
    // The front takes a bounded number of codes per request: longer lists go
    // out in several requests.
    std::vector<QByteArray> records;
    // If the limit were 100, then 250 codes would become three records holding 100, 100 and 50
    // codes.
    for (std::size_t from = 0; from < list.size(); from += net::kMaxCodesPerRequest) {
        const auto end = list.begin() + std::ptrdiff_t(std::min(list.size(), from + net::kMaxCodesPerRequest));
        records.push_back(net::encodeCodeList(std::vector<std::string>(list.begin() + std::ptrdiff_t(from), end)));
        // Every chunk is encoded and size-checked before any is sent, so an oversized chunk sends
        // nothing.
        if (std::size_t(records.back().size()) > net::kDefaultMaxRecordLength) return KestrinResult::TooLarge;
    }
    // The connection is checked only after encoding, so bad input reports InvalidArgument or
    // TooLarge even while disconnected.
    if (!isConnected()) return KestrinResult::NotConnected;
    // A failed send returns NotConnected even though earlier chunks may already have gone out.
    for (const QByteArray& record : records)
        if (!sendFrame(net::Frame::request(std::uint32_t(functionId), 0, record.constData(), std::size_t(record.size()))))
            return KestrinResult::NotConnected;
    return KestrinResult::Ok;
}

int MdApi::SubscribeMarketData(char* codes[], int highIndex, int count, int) {
    return sendCodes(FunctionId::MdSubscribe, codes, highIndex, count);
}
int MdApi::UnSubscribeMarketData(char* codes[], int highIndex, int count, int) {
    return sendCodes(FunctionId::MdUnSubscribe, codes, highIndex, count);
}
int MdApi::SubscribeCombineMarketData(char* codes[], int highIndex, int count, int) {
    return sendCodes(FunctionId::MdSubscribeCombine, codes, highIndex, count);
}
int MdApi::UnSubscribeCombineMarketData(char* codes[], int highIndex, int count, int) {
    return sendCodes(FunctionId::MdUnSubscribeCombine, codes, highIndex, count);
}

template <typename F>
void MdApi::callSpi(const char* method, F&& f) {
    // The spi is loaded once, so a RegisterSpi during the callback does not change the target of
    // this call.
    IKestrinMdSpi* spi = spi_;
    if (!spi) return;
    try {
        f(*spi);
    } catch (const std::exception& e) {
        log_.write(net::ApiLog::Error, std::string("IKestrinMdSpi::") + method + " threw: " + e.what());
    } catch (...) {
        log_.write(net::ApiLog::Error, std::string("IKestrinMdSpi::") + method + " threw an unknown exception");
    }
}

void MdApi::sessionConnected() {
    callSpi("OnFrontConnected", [](IKestrinMdSpi& s) { s.OnFrontConnected(); });
}

void MdApi::sessionDisconnected(int reason, const std::string& text) {
    // The reason and its text are merged into one string, which must outlive the callback because
    // only its c_str is passed.
    const std::string full = net::disconnectText(reason, text);
    callSpi("OnFrontDisconnected", [&](IKestrinMdSpi& s) { s.OnFrontDisconnected(reason, full.c_str()); });
}

void MdApi::sessionFrame(net::Frame& frame) {
    const auto fn = std::int32_t(frame.functionId);
    if (frame.kind == net::FrameKind::Push) {
        // A push is delivered only when its record is exactly the size of the field; any other id
        // or size is logged and dropped.
        if (fn == FunctionId::MdSingleHq && std::size_t(frame.record.size()) == sizeof(CKestrinSingleHqField)) {
            CKestrinSingleHqField q;  // aligned copy: the spi may read doubles directly
            std::memcpy(&q, frame.record.constData(), sizeof q);
            callSpi("OnRtnSingleHq", [&](IKestrinMdSpi& s) { s.OnRtnSingleHq(&q); });
        } else if (fn == FunctionId::MdCombineHq && std::size_t(frame.record.size()) == sizeof(CKestrinCombineHqField)) {
            CKestrinCombineHqField q;
            std::memcpy(&q, frame.record.constData(), sizeof q);
            callSpi("OnRtnCombineHq", [&](IKestrinMdSpi& s) { s.OnRtnCombineHq(&q); });
        } else {
            log_.write(net::ApiLog::Error, "push " + std::to_string(fn) + " of " + std::to_string(frame.record.size()) +
                                               " bytes ignored");
        }
        return;
    }
    // Only answers reach the code below; frames of any other kind are ignored silently.
    if (frame.kind != net::FrameKind::Answer) return;
    TRspInfo info{};
    info.ErrorID = frame.info.errorId;
    // The message buffer is copied whole and its last byte zeroed, so the spi always sees a
    // terminated string.
    std::memcpy(info.ErrorMsg, frame.info.errorMsg.data(), sizeof info.ErrorMsg);
    info.ErrorMsg[sizeof info.ErrorMsg - 1] = 0;
    // Answer record: the code it is about (may be absent on a refusal).
    const std::string code = net::decodeCodeList(frame.record).empty() ? std::string()
                                                                        : net::decodeCodeList(frame.record).front();
    switch (fn) {
    case FunctionId::MdSubscribe:
        callSpi("OnRspSubMarketData", [&](IKestrinMdSpi& s) { s.OnRspSubMarketData(code.c_str(), &info); });
        break;
    case FunctionId::MdUnSubscribe:
        callSpi("OnRspUnSubMarketData", [&](IKestrinMdSpi& s) { s.OnRspUnSubMarketData(code.c_str(), &info); });
        break;
    case FunctionId::MdSubscribeCombine:
        callSpi("OnRspSubCombineMarketData", [&](IKestrinMdSpi& s) { s.OnRspSubCombineMarketData(code.c_str(), &info); });
        break;
    case FunctionId::MdUnSubscribeCombine:
        callSpi("OnRspUnSubCombineMarketData",
                [&](IKestrinMdSpi& s) { s.OnRspUnSubCombineMarketData(code.c_str(), &info); });
        break;
    // Answers to unrecognised functions reach the spi only when they carry an error.
    default:
        if (info.ErrorID != 0) callSpi("OnRspError", [&](IKestrinMdSpi& s) { s.OnRspError(&info); });
        break;
    }
}

}  // namespace pravex::md

// *out is cleared first, so any failure leaves it null. An exception from construction is logged
// and reported as InvalidArgument.
extern "C" KESTRIN_EXPORT int CreateKestrinMdApi(const char* logDir, int logLevel, pravex::IKestrinMdApi** out) {
    if (!out) return pravex::KestrinResult::InvalidArgument;
    *out = nullptr;
    try {
        *out = new pravex::md::MdApi(logDir, logLevel);
        return pravex::KestrinResult::Ok;
    } catch (const std::exception& e) {
        qWarning("CreateKestrinMdApi: %s", e.what());
        return pravex::KestrinResult::InvalidArgument;
    }
}
