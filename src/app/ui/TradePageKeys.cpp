/*
 * Gives each function key in kTradePageKeys a window-wide shortcut that brings its trade page to
 * the front.
 */
#include "app/ui/TradePageKeys.h"

#include <QShortcut>
#include <QTabWidget>

#include "app/ui/TradePages.h"
#include "logsys/AppLog.h"

namespace pravex::app {

const TradePageKey kTradePageKeys[4] = {
    {Qt::Key_F3, kPageOrders},
    {Qt::Key_F4, kPageQueryOrders},
    {Qt::Key_F7, kPageHolds},
    {Qt::Key_F9, kPageBank},
};

void InstallTradePageKeys(QWidget* window, QTabWidget* pcTrade) {
    for (const TradePageKey& k : kTradePageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(k.key), window);
        shortcut->setContext(Qt::WindowShortcut);
        const int page = k.page;
        // With pcTrade as the context object, the connection is dropped if the tab widget is
        // destroyed first.
        QObject::connect(shortcut, &QShortcut::activated, pcTrade, [pcTrade, page] {
            logsys::guarded("TfrmMain", "TradePageKey", [&] {
                // A page index past the last tab, or a hidden tab, leaves the key doing nothing.
                if (page < pcTrade->count() && pcTrade->isTabVisible(page)) pcTrade->setCurrentIndex(page);
            });
        });
    }
}

}  // namespace pravex::app
