/*
 * Drives ShutdownRoutine with a fake process control that records restarts and exits in the same
 * list as the steps, so each test checks one combined order of events. Steps are registered under
 * ShutdownStep slots. Run executes them slot by slot, then restarts if asked, then exits.
 * RequestShutdown first calls the window-closing callback when one is set.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ShutdownRoutine.h"

namespace pravex::app {
namespace {

struct FakeProcess final : IProcessControl {
    QStringList* events;
    bool startSucceeds = true;
    explicit FakeProcess(QStringList* e) : events(e) {}
    bool StartAgain() override {
        *events << "start again";
        return startSucceeds;
    }
    void Exit(int code) override { *events << QStringLiteral("exit %1").arg(code); }
};

// Member order matters here. events must exist before the fake stores its address, and process
// must exist before routine, which takes ownership of it. The test keeps the raw pointer only so
// it can change startSucceeds.
struct ShutdownFixture : ::testing::Test {
    QStringList events;
    FakeProcess* process = new FakeProcess(&events);
    ShutdownRoutine routine{std::unique_ptr<IProcessControl>(process)};

    void add(ShutdownStep slot, const QString& name) {
        routine.AddStep(slot, name, [this, name] { events << name; });
    }
};

TEST_F(ShutdownFixture, RunsStepsInSlotOrderWhateverTheRegistrationOrder) {
    add(ShutdownStep::ReleaseSessions, "release sessions");
    add(ShutdownStep::SaveGridLayouts, "save layouts");
    add(ShutdownStep::Logout, "logout");
    add(ShutdownStep::FlushLogs, "flush logs");
    add(ShutdownStep::StopTimers, "stop tmrSys");
    add(ShutdownStep::StopTimers, "stop alarm manager");
    add(ShutdownStep::LogExit, "程序退出");
    add(ShutdownStep::SaveOrderHistory, "history");
    add(ShutdownStep::StopThreads, "stop refresh threads");

    routine.Run(ShutdownReason::WindowClose, false);

    // The expected list gives the slot order from Logout through FlushLogs. It also shows that the
    // two StopTimers steps run in the order they were added.
    EXPECT_EQ(events, (QStringList{"logout", "程序退出", "stop tmrSys", "stop alarm manager", "save layouts",
                                   "stop refresh threads", "history", "release sessions", "flush logs", "exit 0"}));
    EXPECT_TRUE(routine.HasRun());
}

TEST_F(ShutdownFixture, AFailingStepIsLoggedAndTheRestStillRuns) {
    add(ShutdownStep::SaveGridLayouts, "save layouts");
    routine.AddStep(ShutdownStep::SaveGridLayouts, "broken", [] { throw std::runtime_error("disk full"); });
    // One step throws a standard exception and one throws an int. Both are caught, and neither
    // stops the later steps or the exit.
    routine.AddStep(ShutdownStep::StopThreads, "unknown", [] { throw 5; });
    add(ShutdownStep::SaveOrderHistory, "history");
    routine.Run(ShutdownReason::TrayQuit, false);
    EXPECT_EQ(events, (QStringList{"save layouts", "history", "exit 0"}));
}

TEST_F(ShutdownFixture, RestartsBeforeExitWhenAskedAndRunsOnce) {
    add(ShutdownStep::Logout, "logout");
    routine.Run(ShutdownReason::LanguageSwitch, true);
    // Only the first Run acts: the second Run and the RequestShutdown add no events. The restart
    // comes before the exit.
    routine.Run(ShutdownReason::WindowClose, false);
    routine.RequestShutdown(ShutdownReason::NewTradeDay, true);
    EXPECT_EQ(events, (QStringList{"logout", "start again", "exit 0"}));
}

TEST_F(ShutdownFixture, FailedRestartStillExits) {
    process->startSucceeds = false;
    routine.Run(ShutdownReason::NewTradeDay, true);
    EXPECT_EQ(events, (QStringList{"start again", "exit 0"}));
    // A restart that fails still exits with code 0 and leaves "restart failed" in the trace.
    EXPECT_TRUE(routine.Trace().contains("restart failed"));
}

TEST_F(ShutdownFixture, RequestClosesTheWindowWhichRunsTheRoutine) {
    add(ShutdownStep::Logout, "logout");
    bool sawPending = false;
    routine.SetCloseWindow([&] {
        events << "close window";
        // While the callback runs, the request is pending with its reason, so the window close can
        // run the routine with the pending reason and restart flag.
        sawPending = routine.Pending() && routine.PendingReason() == ShutdownReason::Upgrade;
        routine.Run(routine.PendingReason(), routine.PendingRestart());
    });
    routine.RequestShutdown(ShutdownReason::Upgrade, false);
    EXPECT_TRUE(sawPending);
    EXPECT_EQ(events, (QStringList{"close window", "logout", "exit 0"}));
}

TEST_F(ShutdownFixture, RequestStillEndsWhenTheWindowDoesNotClose) {
    routine.SetCloseWindow([&] { events << "close refused"; });
    // This callback closes nothing and runs nothing, yet the request still runs the routine
    // itself, including its restart.
    routine.RequestShutdown(ShutdownReason::LockExit, true);
    EXPECT_EQ(events, (QStringList{"close refused", "start again", "exit 0"}));
}

}  // namespace
}  // namespace pravex::app
