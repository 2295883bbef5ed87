#include "security/OffThreadCall.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

namespace pravex::security {

int RunOffGuiThread(const std::function<int()>& work) {
    QEventLoop loop;
    int result = 0;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: runs inside exec() even when the work ends before the loop starts.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace pravex::security
