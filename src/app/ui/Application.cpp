/*
 * Wraps every Qt event dispatch in a try block, so an exception thrown by a handler is logged and
 * the event is reported as not handled.
 */
#include "app/ui/Application.h"

#include "logsys/AppLog.h"

namespace pravex::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        logsys::logException(e, "TfrmMain", "AppException");
    } catch (...) {
        logsys::logUnknownException("TfrmMain", "AppException");
    }
    return false;
}

}  // namespace pravex::app
