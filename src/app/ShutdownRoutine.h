#pragma once
// The one routine through which the program ends, whatever the way out:
// window close, tray quit, new trading day, language switch, lock exit,
// upgrade. It runs the registered steps in a fixed order (log out, save,
// stop timers and threads, release), flushes the logs, starts the program
// again when asked and exits with code 0. It runs once per process.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace pravex::app {

enum class ShutdownReason {
    WindowClose,
    TrayQuit,
    NewTradeDay,
    LanguageSwitch,
    LockExit,
    Upgrade,
    LoginCancelled,
    Terminated,  // the desktop session or the system asked the process to end
    SiteChange,  // the user picked another site: the login window comes anew
};

const char* ShutdownReasonName(ShutdownReason reason);

// Slots in the order they run. Several handlers per slot run in the order
// they were added.
enum class ShutdownStep {
    Logout,               // trading logout; release the option-chain window
    RemoveTrayIcon,
    LogExit,              // "程序退出" to the application log
    SavePreferences,      // EntrustShowHold, HoldFHeight
    SaveConditionOrders,  // plug-in host: 条件单.csv
    WriteLogoutRecord,    // counter login log, kind "O"
    UnloadPlugins,        // option object cleanup, plug-ins
    StopTimers,           // tmrRefresh, tmrSys, alarm manager
    SaveGridLayouts,      // when UserDir is known
    StopThreads,          // working lists, refresh-thread manager
    SaveOrderHistory,     // HistoryEntrust.csv and its order-log line
    ReleaseSessions,      // renderers, trader and market-data API objects
    FlushLogs,
    Count
};

// How the process is left; replaced by a fake in tests.
class IProcessControl {
public:
    virtual ~IProcessControl() = default;
    // Starts a new instance of the program; false when it could not start.
    virtual bool StartAgain() = 0;
    virtual void Exit(int code) = 0;
};

// Ends the event loop with the exit code; restarts with the program's own
// path and arguments (so "--home" carries over).
std::unique_ptr<IProcessControl> MakeQtProcessControl();

// What other parts call to end (or restart) the program.
class IShutdown {
public:
    virtual ~IShutdown() = default;
    virtual void RequestShutdown(ShutdownReason reason, bool restart) = 0;
};

class ShutdownRoutine : public IShutdown {
public:
    explicit ShutdownRoutine(std::unique_ptr<IProcessControl> process);

    void AddStep(ShutdownStep slot, QString name, std::function<void()> work);

    // The main window's close: when set, a request closes the window and the
    // window's close handler calls Run(). Without it Run() is called at once.
    void SetCloseWindow(std::function<void()> closeWindow) { closeWindow_ = std::move(closeWindow); }

    // A program-initiated end (no close question): remembers reason and
    // restart, then closes the main window (or runs at once).
    void RequestShutdown(ShutdownReason reason, bool restart) override;
    // True while a program-initiated end waits for the window to close.
    bool Pending() const { return pending_; }
    ShutdownReason PendingReason() const { return reason_; }
    bool PendingRestart() const { return restart_; }

    // Runs every step in order; each failure is logged and the next step
    // still runs. Then restarts when asked and exits with 0. Once only.
    void Run(ShutdownReason reason, bool restart);
    bool HasRun() const { return ran_; }

    // Names of the steps that ran, in order (diagnostics and tests).
    const QStringList& Trace() const { return trace_; }

private:
    struct Step {
        QString name;
        std::function<void()> work;
    };
    std::array<std::vector<Step>, std::size_t(ShutdownStep::Count)> steps_;
    std::unique_ptr<IProcessControl> process_;
    std::function<void()> closeWindow_;
    QStringList trace_;
    ShutdownReason reason_ = ShutdownReason::WindowClose;
    bool restart_ = false;
    bool pending_ = false;
    bool ran_ = false;
};

}  // namespace pravex::app
