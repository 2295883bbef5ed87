/*
 * Implements the single exit path. Handlers are collected per slot. A request either closes the
 * main window, whose close handler then calls Run, or runs at once. Run executes every handler
 * under a logged guard, optionally starts a new instance, flushes the application log and ends the
 * event loop with 0. The ran_ flag turns every later request or run into a no-op.
 */
#include "app/ShutdownRoutine.h"

#include <QCoreApplication>
#include <QProcess>

#include "logsys/AppLog.h"

namespace pravex::app {
namespace {

class QtProcessControl final : public IProcessControl {
public:
    bool StartAgain() override {
        QStringList args = QCoreApplication::arguments();
        // The first argument is the program path; dropping it passes only the user arguments, so
        // `prog --home /x` restarts with `--home /x`.
        if (!args.isEmpty()) args.removeFirst();
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
    }
    void Exit(int code) override { QCoreApplication::exit(code); }
};

}  // namespace

std::unique_ptr<IProcessControl> MakeQtProcessControl() { return std::make_unique<QtProcessControl>(); }

const char* ShutdownReasonName(ShutdownReason reason) {
    switch (reason) {
        case ShutdownReason::WindowClose: return "WindowClose";
        case ShutdownReason::TrayQuit: return "TrayQuit";
        case ShutdownReason::NewTradeDay: return "NewTradeDay";
        case ShutdownReason::LanguageSwitch: return "LanguageSwitch";
        case ShutdownReason::LockExit: return "LockExit";
        case ShutdownReason::Upgrade: return "Upgrade";
        case ShutdownReason::LoginCancelled: return "LoginCancelled";
        case ShutdownReason::Terminated: return "Terminated";
        case ShutdownReason::SiteChange: return "SiteChange";
    }
    return "?";
}

ShutdownRoutine::ShutdownRoutine(std::unique_ptr<IProcessControl> process) : process_(std::move(process)) {}

void ShutdownRoutine::AddStep(ShutdownStep slot, QString name, std::function<void()> work) {
    // Count is not a real slot, and calling an empty std::function throws, so both are dropped
    // without notice.
    if (slot == ShutdownStep::Count || !work) return;
    steps_[std::size_t(slot)].push_back({std::move(name), std::move(work)});
}

void ShutdownRoutine::RequestShutdown(ShutdownReason reason, bool restart) {
    if (ran_) return;
    reason_ = reason;
    // Restart is sticky: once any request asks for it, a later request without restart still
    // restarts.
    restart_ = restart_ || restart;
    pending_ = true;
    if (closeWindow_) {
        closeWindow_();
        // A window that refused to close (already closing) still ends here.
        if (!ran_) Run(reason_, restart_);
    } else {
        Run(reason_, restart_);
    }
}

void ShutdownRoutine::Run(ShutdownReason reason, bool restart) {
    if (ran_) return;
    ran_ = true;
    pending_ = false;
    const QString header = QStringLiteral("shutdown: ") + QLatin1String(ShutdownReasonName(reason)) +
                           (restart ? QStringLiteral(", restart") : QString());
    logsys::logLine(header.toUtf8().constData(), 2);
    // The array is indexed by the ShutdownStep value, so walking it runs the slots in enum order
    // and the handlers of a slot in the order they were added.
    for (const auto& slot : steps_) {
        for (const Step& step : slot) {
            trace_ << step.name;
            const QByteArray method = step.name.toUtf8();
            logsys::guarded("TfrmMain", method.constData(), step.work);
        }
    }
    // The process still exits when the restart fails, so a failed restart ends with no instance
    // running, only a log line.
    if (restart) {
        const bool started = logsys::guarded("TfrmMain", "Restart", [&] { return process_->StartAgain(); });
        trace_ << (started ? QStringLiteral("restart") : QStringLiteral("restart failed"));
        if (!started) logsys::logLine("restart failed: the program could not be started again", 1);
    }
    // Flushed after all steps, so their log lines reach the file before the event loop ends.
    if (auto log = logsys::applicationLog()) log->Flush();
    trace_ << QStringLiteral("exit 0");
    process_->Exit(0);
}

}  // namespace pravex::app
