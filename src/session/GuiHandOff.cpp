#include "session/GuiHandOff.h"

#include <QCoreApplication>
#include <QEvent>

#include "logsys/AppLog.h"

#if defined(__SANITIZE_THREAD__)
#define PRAVEX_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PRAVEX_TSAN 1
#endif
#endif

#ifdef PRAVEX_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace pravex::session {

namespace {

const QEvent::Type kWorkEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt's event queue orders the poster before the receiver, but the Qt of the
// distribution is not built for ThreadSanitizer and its queue lock is a bare
// futex, so the detector sees no order and reports the posted strings as
// races. The event is complete before the mark, and Qt only moves its
// pointer; the marks tell the detector what the queue guarantees and cost
// nothing in other builds.
void markPosted([[maybe_unused]] void* queue) {
#ifdef PRAVEX_TSAN
    __tsan_release(queue);
#endif
}

void markReceived([[maybe_unused]] void* queue) {
#ifdef PRAVEX_TSAN
    __tsan_acquire(queue);
#endif
}

struct WorkEvent : QEvent {
    WorkEvent(void* q, const char* c, const char* m, std::function<void()> w)
        : QEvent(kWorkEvent), queue(q), className(c), method(m), work(std::move(w)) {}
    // Also reached for events discarded with their receiver, before `work`
    // is destroyed.
    ~WorkEvent() override { markReceived(queue); }
    void* queue;
    const char* className;
    const char* method;
    std::function<void()> work;
};

}  // namespace

void GuiHandOff::post(const char* className, const char* method, std::function<void()> work) {
    auto* event = new WorkEvent(this, className, method, std::move(work));
    markPosted(this);
    QCoreApplication::postEvent(this, event);
}

bool GuiHandOff::event(QEvent* event) {
    markReceived(this);  // before the event is read at all
    if (event->type() != kWorkEvent) return QObject::event(event);
    auto* work = static_cast<WorkEvent*>(event);
    logsys::guarded(work->className, work->method, work->work);
    return true;
}

}  // namespace pravex::session
