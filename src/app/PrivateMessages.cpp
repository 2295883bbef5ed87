/*
 * Posts private messages and copy-data texts as queued Qt events and routes them to handlers on
 * the receiving window. Posting only builds and queues an event, so senders never call handlers
 * directly. PrivateMessageRouter::Dispatch checks the event type and drops marker-requiring
 * messages whose wParam lacks kMessageMarker. It then runs the registered handler inside the log
 * guard, under a method name of "WM_" followed by the number.
 */
#include "app/PrivateMessages.h"

#include <QCoreApplication>
#include <string>

#include "logsys/AppLog.h"

namespace pravex::app {

bool RequiresMarker(int message) {
    switch (message) {
        case WM_AFTER_LOGIN:
        case WM_NEW_TRADE_DAY:
        case WM_REFRESH_GRIDS:
        case WM_CHECK_ALARMS:
        case WM_START_UPDATE:
            return true;
        default:
            return false;
    }
}

// Both event classes take their type from this mapping, so Dispatch can recognise them by type.
QEvent::Type EventTypeOf(int message) { return static_cast<QEvent::Type>(QEvent::User + message); }

CopyDataText SplitCopyDataText(const QString& text) {
    const qsizetype at = text.lastIndexOf(QLatin1Char(';'));
    // "a;b;c" gives message "a;b" and caption "c"; a text without ';' is all message with an empty
    // caption.
    if (at < 0) return {text, QString()};
    return {text.left(at), text.mid(at + 1)};
}

void PostPrivateMessage(QObject* target, int message, std::intptr_t wParam, std::intptr_t lParam) {
    // A null target is ignored before any event is created.
    if (!target) return;
    QCoreApplication::postEvent(target, new PrivateMessageEvent(message, wParam, lParam));
}

void PostMarkedMessage(QObject* target, int message, std::intptr_t lParam) {
    PostPrivateMessage(target, message, kMessageMarker, lParam);
}

void PostCopyData(QObject* target, const QString& message, const QString& caption) {
    if (!target) return;
    QCoreApplication::postEvent(target, new CopyDataEvent(message + QLatin1Char(';') + caption));
}

// A second registration for the same number replaces the first.
void PrivateMessageRouter::On(int message, Handler handler) { handlers_[message] = std::move(handler); }

bool PrivateMessageRouter::Dispatch(QEvent* event, const char* className) {
    const int type = int(event->type());
    if (type < QEvent::User) return false;
    if (type == int(EventTypeOf(WM_COPYDATA))) {
        auto* copy = dynamic_cast<CopyDataEvent*>(event);
        // An event with the copy-data type that is not a CopyDataEvent is left to the caller.
        if (!copy) return false;
        if (copyData_) logsys::guarded(className, "WMCopyData", [&] { copyData_(copy->text()); });
        return true;
    }
    auto* msg = dynamic_cast<PrivateMessageEvent*>(event);
    if (!msg) return false;
    if (RequiresMarker(msg->message()) && msg->wParam() != kMessageMarker) {
        ++dropped_;
        // Dropped messages count as handled, so they go no further.
        return true;
    }
    const auto it = handlers_.find(msg->message());
    if (it != handlers_.end() && it->second) {
        const std::string method = "WM_" + std::to_string(msg->message());
        logsys::guarded(className, method.c_str(), [&] { it->second(msg->wParam(), msg->lParam()); });
    }
    // A private message with no registered handler is still consumed.
    return true;
}

}  // namespace pravex::app
