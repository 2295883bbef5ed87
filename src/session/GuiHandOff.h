#pragma once

#include <QObject>
#include <functional>

namespace pravex::session {

// The GUI-thread end of a session: network threads post work here and it runs
// on the thread this object lives in, in posting order, guarded by logsys with
// the poster's class and method names.
class GuiHandOff : public QObject {
public:
    explicit GuiHandOff(QObject* parent = nullptr) : QObject(parent) {}

    void post(const char* className, const char* method, std::function<void()> work);

protected:
    bool event(QEvent* event) override;
};

}  // namespace pravex::session
