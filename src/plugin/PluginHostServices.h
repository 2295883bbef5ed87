#pragma once
// What the plug-in host needs from the rest of the terminal: the trading
// session to send plug-in requests on, the panels plug-ins build their
// windows in, the data some commands hand over, and the window-facing
// requests of the plug-ins.
//
// Threads: the sending operations and OwnFundAccount may be called from any
// thread. The window-facing operations are called on the GUI thread only;
// the host moves a request a plug-in makes from its own thread there first.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "plugin/HostRequests.h"
#include "plugin/LoadMatrix.h"

namespace pravex::plugin {

class IPluginHostServices {
public:
    virtual ~IPluginHostServices() = default;

    // ---- any thread
    // Sends on the main trading session; 0 or a negative result (-1000: not logged in).
    virtual int SendFuncRequest(int functionId, const void* data, int length, int requestId) = 0;
    // Sends on the proxy-client connection of `account`; -1000 when there is
    // none or it is not logged in.
    virtual int SendForAccount(const QString& account, int functionId, const void* data, int length, int requestId) {
        return -1000;
    }
    virtual QString OwnFundAccount() const = 0;
    // The function belongs to the condition channel (a condition-server address is configured).
    virtual bool IsConditionFuncId(int functionId) const { return false; }
    // Sends on the condition channel; -1000 (or another non-zero result) when
    // it does not exist or is not logged in.
    virtual int SendCondition(int functionId, const void* data, int length, int requestId) { return -1000; }

    // ---- GUI thread
    // The parent a plug-in builds its form in (null: none).
    virtual void* PanelFor(Panel panel) { return nullptr; }
    // The plug-in that built its form in `panel` was unloaded: a page made
    // for it goes.
    virtual void ReleasePanel(Panel panel) {}
    // `library` built its form of `formKind` in `parent` (what PanelFor gave):
    // from now on the host tells it every size change of that panel (4000).
    virtual void FormBuilt(void* parent, const QString& library, int formKind) {}
    // Request 3023: the row of `code` on the quote board in front.
    virtual std::optional<BoardQuote> BoardQuoteOf(const QString& code) { return std::nullopt; }
    // The address a command hands over (4 quick codes, 5 quick products, 14
    // status colours); null when the command carries none.
    virtual void* CommandData(int command) { return nullptr; }
    // Status-bar line (1000 red, 1001 green, and the proxy account that is not logged in).
    virtual void ShowReturnMsg(const QString& text, bool ok) {}
    // A line of the order log (3004: level 1).
    virtual void OrderLog(const QString& text, int level) {}
    // The unified-account step of the login is done (5001): the login chain goes on.
    virtual void UnionAccessDone() {}
    // Every other known request, with copies of its data: the text of record
    // A (or of the text pointer at offset 40 for the sub-kind requests), the
    // sub-kind at offset 32 and record B taken as a number.
    virtual void WindowRequest(int message, const QByteArray& text, int subKind, std::int64_t value) {}
};

}  // namespace pravex::plugin
