/*
 * Checks account name validation, per-account folders under the home, the order in which the home
 * folder is chosen, and the fake clock.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "base/Clock.h"
#include "base/Home.h"
#include "support/TempHome.h"

using namespace pravex;

TEST(Home, AccountValidation) {
    const struct {
        const char* account;
        bool valid;
    } cases[] = {
        {"8001", true},         {"abc_DEF-09", true},       {"1234567890123456", true},
        {"12345678901234567", false}, {"", false},          {"..", false},
        {"a/b", false},         {"a\\b", false},            {"a b", false},
        {"账户", false},        {"../../etc", false},
    };
    // The table accepts letters, digits, underscore and hyphen up to 16 characters. It rejects 17
    // characters, an empty name, "..", either slash, blanks and Chinese text.
    for (const auto& c : cases) EXPECT_EQ(Home::isValidAccount(QString::fromUtf8(c.account)), c.valid) << c.account;
}

TEST(Home, UserDirOnlyForValidAccounts) {
    pravex::test::TempHome home;
    Home::set(home.path());
    // The account is trimmed before use and its folder is created. "../evil" gives no folder, and
    // nothing appears beside the home.
    const auto dir = Home::userDir(" 8001 ");
    ASSERT_TRUE(dir.has_value());
    EXPECT_EQ(*dir, home.path() + "/8001");
    EXPECT_TRUE(QDir(*dir).exists());
    EXPECT_FALSE(Home::userDir("../evil").has_value());
    EXPECT_FALSE(QDir(home.path() + "/../evil").exists());
}

TEST(Home, ResolveOrder) {
    pravex::test::TempHome home;
    EXPECT_EQ(Home::resolve({"pravex", "--home", home.path()}, "/nonexistent"), home.path());
    EXPECT_EQ(Home::resolve({"--home=" + home.path() + "/"}, "/nonexistent"), home.path());
    // --home works as a separate argument and in the = form, with a trailing slash dropped.
    // PRAVEX_HOME is set and then cleared in this process, so the next case falls back to the
    // writable folder given, while the unwritable "/proc" is passed over.
    qputenv("PRAVEX_HOME", "/tmp/from-env");
    EXPECT_EQ(Home::resolve({}, home.path()), QStringLiteral("/tmp/from-env"));
    qunsetenv("PRAVEX_HOME");
    EXPECT_EQ(Home::resolve({}, home.path()), home.path()) << "a writable executable folder";
    EXPECT_NE(Home::resolve({}, "/proc"), QStringLiteral("/proc")) << "not writable: per-user folder";
}

TEST(Clock, FakeClockMovesOnlyWhenTold) {
    FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59)));
    const auto m0 = clock.monotonicMs();
    // 1500 ms after 23:59:59 lands at 00:00:00.500 on the next day.
    clock.advanceMs(1500);
    EXPECT_EQ(clock.monotonicMs() - m0, 1500);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 3, 3), QTime(0, 0, 0, 500)));
    clock.setNow(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    EXPECT_EQ(clock.monotonicMs() - m0, 1500) << "setting the wall time never moves the monotonic count";
}
