#pragma once
// The program's QApplication: an exception that reaches the event loop is
// logged (class "TfrmMain", method "AppException") and nothing is shown.
#include <QApplication>

namespace pravex::app {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pravex::app
