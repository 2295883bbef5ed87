#pragma once
// Private messages of the main window, carried as queued Qt events.
//
// Other threads (trader callbacks, refresh threads) reach the main window only
// by posting these; the handlers run on the GUI thread. The numbers are the
// message numbers other components post; the Qt event type is QEvent::User +
// number. Messages that carry the marker are ignored without it.
#include <QEvent>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "base/MessageNumbers.h"

namespace pravex::app {

// The numbers (WM_USER, WM_LOGIN_RESULT, WM_AFTER_LOGIN ...) are shared with
// the sessions that post them.
using namespace pravex::messages;

// The one marker value in wParam of every private message that carries one.
inline constexpr std::intptr_t kMessageMarker = 0x50525658;  // "PRVX"

// True for the messages whose handlers require the marker.
bool RequiresMarker(int message);

QEvent::Type EventTypeOf(int message);

class PrivateMessageEvent : public QEvent {
public:
    PrivateMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(EventTypeOf(message)), message_(message), wParam_(wParam), lParam_(lParam) {}
    int message() const { return message_; }
    std::intptr_t wParam() const { return wParam_; }
    std::intptr_t lParam() const { return lParam_; }

private:
    int message_;
    std::intptr_t wParam_;
    std::intptr_t lParam_;
};

// WM_COPYDATA in-process: a text to show in the pop-up text window. The
// sender's text is "message;caption".
class CopyDataEvent : public QEvent {
public:
    explicit CopyDataEvent(QString text) : QEvent(EventTypeOf(WM_COPYDATA)), text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct CopyDataText {
    QString message;
    QString caption;
};
// Splits "message;caption" at the last ";" (a message may contain ";").
CopyDataText SplitCopyDataText(const QString& text);

// Queues a private message to `target`; safe from any thread.
void PostPrivateMessage(QObject* target, int message, std::intptr_t wParam, std::intptr_t lParam);
// Queues with the marker in wParam.
void PostMarkedMessage(QObject* target, int message, std::intptr_t lParam = 0);
// Queues a WM_COPYDATA text "message;caption".
void PostCopyData(QObject* target, const QString& message, const QString& caption);

// Routes private messages of one window to their handlers (GUI thread).
class PrivateMessageRouter {
public:
    using Handler = std::function<void(std::intptr_t wParam, std::intptr_t lParam)>;
    using CopyDataHandler = std::function<void(const QString& text)>;

    void On(int message, Handler handler);
    void OnCopyData(CopyDataHandler handler) { copyData_ = std::move(handler); }

    // True when `event` is a private message (handled or ignored); false for
    // any other event. A handler's exception is logged with `className`.
    bool Dispatch(QEvent* event, const char* className);

    // Counts of messages dropped for a missing marker (for diagnostics).
    int DroppedWithoutMarker() const { return dropped_; }

private:
    std::unordered_map<int, Handler> handlers_;
    CopyDataHandler copyData_;
    int dropped_ = 0;
};

}  // namespace pravex::app
