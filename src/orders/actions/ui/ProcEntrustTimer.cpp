#include "orders/actions/ui/ProcEntrustTimer.h"

namespace pravex::actions::ui {

ProcEntrustTimer::ProcEntrustTimer(TProcEntrustList& list, QObject* parent) : QObject(parent), list_(list) {
    timer_.setInterval(TProcEntrustList::kTickMs);
    // The list guards its own step (exceptions logged, no re-entry).
    connect(&timer_, &QTimer::timeout, this, [this] { list_.tmrProcessEntrustTimer(); });
}

}  // namespace pravex::actions::ui
