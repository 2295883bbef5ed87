/*
 * Checks IdleLock, which counts timer ticks without input and fires once the auto-lock delay has
 * passed. Also checks HousekeepingTick, which on each tick calls the status, lock, pending-window,
 * update and keep-alive hooks in a fixed order and drives the same IdleLock.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "app/HousekeepingTick.h"
#include "app/IdleLock.h"

namespace pravex::app {
namespace {

TEST(IdleLock, DelayFromAutoLockTime) {
    struct Case {
        int minutes;
        int seconds;
    } cases[] = {{5, 300}, {2, 120}, {1, 60}, {0, 60}, {-4, 60}, {30, 1800}};
    for (const Case& c : cases) {
        IdleLock idle;
        idle.SetAutoLockMinutes(c.minutes);
        EXPECT_EQ(idle.DelaySeconds(), c.seconds) << c.minutes;
    }
}

TEST(IdleLock, LocksAfterFiveTicksPerSecondAndInputResets) {
    IdleLock idle;
    idle.SetAutoLockMinutes(1);
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(idle.Tick()) << "disabled lock never fires";
    EXPECT_EQ(idle.IdleTicks, 0);

    idle.SetEnabled(true);
    // At five ticks a second, one minute is 300 ticks. Ticks 1 to 299 stay quiet, and the 300th
    // fires and resets IdleTicks to 0.
    for (int i = 1; i < 300; ++i) ASSERT_FALSE(idle.Tick()) << i;
    EXPECT_TRUE(idle.Tick());  // 300th tick = 60 s
    EXPECT_EQ(idle.IdleTicks, 0);

    for (int i = 0; i < 299; ++i) idle.Tick();
    // Input after 299 ticks clears the count, so a full 300 more ticks are needed before the lock
    // fires again.
    idle.OnInput();
    for (int i = 1; i < 300; ++i) ASSERT_FALSE(idle.Tick()) << i;
    EXPECT_TRUE(idle.Tick());
}

TEST(IdleLock, InputMessages) {
    // The input messages are the ranges 0x101 to 0x107 and 0x201 to 0x209. The values just outside
    // each range are not input.
    EXPECT_FALSE(IdleLock::IsInputMessage(0x100));
    EXPECT_TRUE(IdleLock::IsInputMessage(0x101));
    EXPECT_TRUE(IdleLock::IsInputMessage(0x107));
    EXPECT_FALSE(IdleLock::IsInputMessage(0x108));
    EXPECT_FALSE(IdleLock::IsInputMessage(0x200));
    EXPECT_TRUE(IdleLock::IsInputMessage(0x201));
    EXPECT_TRUE(IdleLock::IsInputMessage(0x209));
    EXPECT_FALSE(IdleLock::IsInputMessage(0x20A));
}

struct TickFixture : ::testing::Test {
    QStringList calls;
    IdleLock idle;
    HousekeepingHooks hooks() {
        HousekeepingHooks h;
        h.RefreshStatus = [this] { calls << "status"; };
        h.OpenLock = [this] { calls << "lock"; };
        h.PendingWindowChecks = [this] { calls << "pending"; };
        h.StartUpdate = [this] { calls << "update"; };
        h.KeepAlive = [this] { calls << "keepalive"; };
        return h;
    }
};

TEST_F(TickFixture, StepsInOrderAndKeepAliveEvery600Ticks) {
    HousekeepingTick tick(idle, hooks());
    tick.OnTick();
    EXPECT_EQ(calls, (QStringList{"status", "pending", "update"}));
    calls.clear();
    // Over ticks 1 to 1200 keep-alive runs twice. The last four calls show that it comes after
    // update on the 1200th tick.
    for (int i = 2; i <= 1200; ++i) tick.OnTick();
    EXPECT_EQ(calls.count("keepalive"), 2);
    EXPECT_EQ(calls.mid(calls.size() - 4), (QStringList{"status", "pending", "update", "keepalive"}));
    EXPECT_EQ(tick.Tag(), 0);
}

TEST_F(TickFixture, IdleLockOpensFromTheTick) {
    idle.SetEnabled(true);
    idle.SetAutoLockMinutes(1);
    HousekeepingTick tick(idle, hooks());
    for (int i = 0; i < 300; ++i) tick.OnTick();
    EXPECT_EQ(calls.count("lock"), 1);
    // The lock hook runs right after status on the tick that fires, ahead of the pending and
    // update hooks.
    EXPECT_EQ(calls.indexOf("lock"), calls.size() - 3) << "lock opens after the status refresh of the 300th tick";
}

TEST_F(TickFixture, FailingStatusDoesNotStopKeepAliveAndReentryIsSkipped) {
    HousekeepingHooks h = hooks();
    h.RefreshStatus = [] { throw std::runtime_error("status bar"); };
    HousekeepingTick* self = nullptr;
    int nested = 0;
    h.PendingWindowChecks = [&] {
        ++nested;
        // The nested OnTick is skipped, so pending counts one call per outer tick. Update still
        // runs all 600 times after the throwing status hook, and keep-alive counts only the 600
        // outer ticks.
        self->OnTick();  // a nested event loop delivering the timer again
    };
    HousekeepingTick tick(idle, h);
    self = &tick;
    for (int i = 0; i < 600; ++i) tick.OnTick();
    EXPECT_EQ(nested, 600);
    EXPECT_EQ(calls.count("keepalive"), 1);
    EXPECT_EQ(calls.count("update"), 600);
}

}  // namespace
}  // namespace pravex::app
