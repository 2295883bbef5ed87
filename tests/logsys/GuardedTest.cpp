/*
 * Checks guarded, which runs a callable and, if it throws, writes one [E] line naming class and
 * method to the application log and returns a default value (0.0, an empty QString, false), and
 * logLine, which writes to that same log. The fixture installs a file log as the application log
 * before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

#include "LogTestUtil.h"
#include "base/Clock.h"
#include "logsys/AppLog.h"
#include "logsys/FileLogSys.h"
#include "support/TempHome.h"

namespace pravex::logsys {
namespace {

struct GuardedFixture : ::testing::Test {
    test::TempHome home;
    FakeClock clock;
    QString path = home.file("Log/app.log");
    void SetUp() override {
        LogSysPtr log(FileLogSys::open(path, clock));
        ASSERT_TRUE(log);
        setApplicationLog(log.get());
    }
    void TearDown() override { setApplicationLog(nullptr); }
};

TEST_F(GuardedFixture, ReturnsNeutralValueAndLogsClassAndMethod) {
    EXPECT_EQ(guarded("TnexImpl", "GetExchangeTime", []() -> double { throw std::out_of_range("no such exchange"); }),
              0.0);
    EXPECT_EQ(guarded("TfrmMain", "SetCaption", []() -> QString { throw std::runtime_error("bad"); }), QString());
    // A thrown value that is not a standard exception, such as an int, is logged as
    // std::runtime_error with the text unknown exception.
    EXPECT_FALSE(guarded("TfrmMain", "Check", []() -> bool { throw 42; }));
    bool ran = false;
    guarded("TfrmMain", "tmrSysTimer", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(guarded("TfrmMain", "Value", [] { return 7; }), 7);

    const QStringList lines = test::readLines(path);
    // Only the three throwing calls write lines; calls that return normally log nothing.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("[E] TnexImpl.GetExchangeTime: std::out_of_range: no such exchange"));
    EXPECT_TRUE(lines[1].endsWith("[E] TfrmMain.SetCaption: std::runtime_error: bad"));
    EXPECT_TRUE(lines[2].endsWith("[E] TfrmMain.Check: std::runtime_error: unknown exception"));
}

TEST_F(GuardedFixture, LogLineGoesToTheApplicationLog) {
    logLine("程序启动", 1);
    const QStringList lines = test::readLines(path);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("[1] 程序启动"));
}

}  // namespace
}  // namespace pravex::logsys
