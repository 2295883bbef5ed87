// The requests the plug-ins make of the host (TDllServer::ProcessDllRequest).
#include <QByteArray>
#include <QMetaObject>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>

#include "logsys/AppLog.h"
#include "plugin/TDllServer.h"

namespace pravex::plugin {

namespace {

// Where a request's data is: none, a text in record A, a sub-kind and a text
// pointer in record A, record A itself taken as a number, or a 32-bit value
// record A points to (both given on as the request's value).
enum class DataForm { None, Text, SubKindText, AValue, APointee };

struct RequestInfo {
    int message;
    DataForm form;
};

// The requests served by the windows (through IPluginHostServices::WindowRequest),
// with where their text is.
constexpr RequestInfo kWindowRequests[] = {
    {6, DataForm::Text},           {3036, DataForm::Text},        {1002, DataForm::Text},
    {3001, DataForm::Text},        {3002, DataForm::Text},        {3003, DataForm::Text},
    {3006, DataForm::None},        {3007, DataForm::SubKindText}, {3008, DataForm::None},
    {3009, DataForm::None},        {3010, DataForm::Text},        {3028, DataForm::Text},
    {3011, DataForm::None},        {3012, DataForm::None},        {3014, DataForm::SubKindText},
    {3015, DataForm::Text},        {3016, DataForm::SubKindText}, {4019, DataForm::SubKindText},
    {3017, DataForm::SubKindText}, {3018, DataForm::AValue},        {3019, DataForm::None},
    {3021, DataForm::None},        {3024, DataForm::None},
    {3025, DataForm::AValue},        {3037, DataForm::Text},        {4001, DataForm::None},
    {4003, DataForm::None},        {4010, DataForm::None},        {4013, DataForm::APointee},
    {4021, DataForm::None},        {5000, DataForm::None},
};

const RequestInfo* windowRequest(int message) {
    for (const RequestInfo& r : kWindowRequests)
        if (r.message == message) return &r;
    return nullptr;
}

QByteArray textOf(const void* p) { return p ? QByteArray(static_cast<const char*>(p)) : QByteArray(); }

QString fixedText(const char* field, std::size_t width) {
    return QString::fromLatin1(field, int(strnlen(field, width)));
}

}  // namespace

int TDllServer::ProcessDllRequest(void* a, void* b, int /*reserved*/, std::uint8_t flag, int message) {
    return logsys::guarded("TDllServer", "ProcessDllRequest", [&]() -> int {
        switch (message) {
        case 3000:
        case 3020:
        case 3022:
            return 0;
        case PRAVEX_REQ_TRADER:
            return traderRequest(a, b, flag);
        case PRAVEX_REQ_QUOTE_SNAPSHOT:
            return quoteSnapshot(a);
        case PRAVEX_REQ_STATUS_RED:
        case PRAVEX_REQ_STATUS_GREEN: {
            const QString text = QString::fromLocal8Bit(textOf(a));
            const bool ok = message == PRAVEX_REQ_STATUS_GREEN;
            onGui([this, text, ok] { services_.ShowReturnMsg(text, ok); });
            return 0;
        }
        case PRAVEX_REQ_ORDER_LOG: {
            const QString text = QString::fromLocal8Bit(textOf(a));
            onGui([this, text] { services_.OrderLog(text, 1); });
            return 0;
        }
        case PRAVEX_REQ_UNION_DONE:
            onGui([this] { services_.UnionAccessDone(); });
            return 0;
        default:
            break;
        }
        const RequestInfo* info = windowRequest(message);
        if (!info) {
            logsys::logLine((QStringLiteral("nMsgID = [") + QString::number(message) +
                             QStringLiteral("未能识别的消息类型..."))
                                .toUtf8()
                                .constData(),
                            4);
            return -1;
        }
        // The plug-in's data is copied before the request may wait for the GUI thread.
        QByteArray text;
        int subKind = 0;
        if (info->form == DataForm::Text) text = textOf(a);
        if (info->form == DataForm::SubKindText && a) {
            const auto* block = static_cast<const PravexPluginBlock*>(a);
            subKind = block->functionId;
            text = textOf(block->at40.data);
        }
        std::int64_t value = reinterpret_cast<std::intptr_t>(b);
        if (info->form == DataForm::AValue) value = reinterpret_cast<std::intptr_t>(a);
        if (info->form == DataForm::APointee) {
            std::int32_t pointee = 0;
            if (a) std::memcpy(&pointee, a, sizeof pointee);
            value = pointee;
        }
        onGui([this, message, text, subKind, value] { services_.WindowRequest(message, text, subKind, value); });
        return 0;
    });
}

int TDllServer::traderRequest(void* a, void* b, std::uint8_t flag) {
    if (!a) return -1;
    const auto* req = static_cast<const PravexPluginBlock*>(a);
    const auto* len = static_cast<const PravexPluginBlock*>(b);
    const std::int64_t length = len ? len->at40.value : 0;
    if (length < 0 || length > (1 << 20)) return -1;
    const QString library = fixedText(req->text, sizeof req->text);
    const QString account = fixedText(req->fundAccount, sizeof req->fundAccount).trimmed();
    const int functionId = req->functionId;

    std::lock_guard l(sendLock_);
    if (shutDown_) return -1;
    const std::int32_t requestId = routes_.NextRequest();
    if (flag == 0) routes_.Add(library, requestId);
    int rc = -1;
    if (!account.isEmpty() && account != services_.OwnFundAccount()) {
        rc = services_.SendForAccount(account, functionId, req->at40.data, int(length), requestId);
        if (rc == -1000) {
            const QString text = account + QStringLiteral("用户尚未登录!");
            onGui([this, text] { services_.ShowReturnMsg(text, false); });
        }
    } else if (services_.IsConditionFuncId(functionId)) {
        // The condition server's functions go to its channel only; while it
        // is not logged in the request is refused, and the plug-in is told so.
        rc = services_.SendCondition(functionId, req->at40.data, int(length), requestId);
        if (rc != 0)
            logsys::logLine((QStringLiteral("nFuncID = [") + QString::number(functionId) +
                             QStringLiteral("]指令中台未登录,条件单请求未发送: ") + library)
                                .toUtf8()
                                .constData(),
                            1);
    } else {
        rc = services_.SendFuncRequest(functionId, req->at40.data, int(length), requestId);
    }
    // A request that did not go out is never answered: its route goes now.
    if (rc != 0) {
        routes_.Remove(requestId);
        return rc < 0 ? rc : -1;
    }
    return requestId;
}

namespace {

// How long a plug-in's own thread waits for the GUI thread to read a board.
constexpr auto kBoardWait = std::chrono::seconds(3);

// The board row handed from the GUI thread to a waiting plug-in thread.
struct PendingQuote {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    std::optional<BoardQuote> quote;
};

}  // namespace

int TDllServer::quoteSnapshot(void* a) {
    if (!a) return -1;
    auto* record = static_cast<PravexQuoteSnapshot*>(a);
    const QString code = QString::fromLocal8Bit(record->code, int(strnlen(record->code, sizeof record->code))).trimmed();
    std::optional<BoardQuote> quote;
    if (QThread::currentThread() == gui_->thread()) {
        quote = services_.BoardQuoteOf(code);
    } else {
        // The boards live on the GUI thread. The wait is bounded: the GUI
        // thread may itself wait for the send lock this thread's caller holds.
        auto pending = std::make_shared<PendingQuote>();
        QMetaObject::invokeMethod(
            gui_.get(),
            [this, pending, code] {
                std::optional<BoardQuote> q =
                    logsys::guarded("TDllServer", "ProcessDllRequest", [&] { return services_.BoardQuoteOf(code); });
                std::lock_guard l(pending->mutex);
                pending->quote = std::move(q);
                pending->done = true;
                pending->ready.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock l(pending->mutex);
        if (!pending->ready.wait_for(l, kBoardWait, [&] { return pending->done; })) {
            logsys::logLine("TDllServer ProcessDllRequest: 3023 found the window busy; the record is left as it was", 3);
            return -1;
        }
        quote = pending->quote;
    }
    if (!quote) return 0;
    FillQuoteSnapshot(*record, *quote);
    return 0;
}

}  // namespace pravex::plugin
