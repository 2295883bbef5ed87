#pragma once
// tmrProcessEntrustTimer: the 200 ms GUI-thread timer that drives the
// follow-up actions (order polling while they wait, the 10 s abandonment).
#include <QObject>
#include <QTimer>

#include "orders/actions/ProcEntrustEngine.h"

namespace pravex::actions::ui {

class ProcEntrustTimer final : public QObject {
    Q_OBJECT
public:
    explicit ProcEntrustTimer(TProcEntrustList& list, QObject* parent = nullptr);
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }

private:
    TProcEntrustList& list_;
    QTimer timer_;
};

}  // namespace pravex::actions::ui
