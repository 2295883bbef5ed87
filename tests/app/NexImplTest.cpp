/*
 * TnexImpl is built from NexOptions holding the home folder, debug flags, a clock and an optional
 * log factory. Constructing it opens the day log, installs it as the application log and registers
 * the instance; destroying it undoes all three. The fixture's factory hands out the FakeLog, so
 * level, mode, path and reference counts can be checked. OpenOrderLog is covered at the end.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "FakeLog.h"
#include "app/nexImpl.h"
#include "base/Clock.h"
#include "logsys/AppLog.h"
#include "support/TempHome.h"

namespace pravex::app {
namespace {

struct NexFixture : ::testing::Test {
    test::TempHome home;
    FakeClock clock{QDateTime(QDate(2024, 1, 5), QTime(9, 0))};
    test::FakeLog fake;
    QString createdPath;

    NexOptions options(bool debug, int logLevel) {
        NexOptions o;
        o.homeDir = home.path();
        o.Debug = debug;
        o.LogLevel = logLevel;
        o.clock = &clock;
        // Each created log takes one reference on the fake, which the returned LogSysPtr gives
        // back.
        o.createLog = [this](const QString& path) {
            createdPath = path;
            fake.AddRef();
            return LogSysPtr(&fake);
        };
        return o;
    }
};

TEST_F(NexFixture, LogLevelAndModeFollowDebug) {
    struct Case {
        bool debug;
        int logLevel;
        int level;
        int mode;
    } cases[] = {{false, 0, 3, 1}, {false, 5, 3, 1}, {true, 0, 0, 0}, {true, 4, 4, 0}};
    for (const Case& c : cases) {
        TnexImpl nex(options(c.debug, c.logLevel));
        EXPECT_EQ(fake.level, c.level) << c.debug << " " << c.logLevel;
        EXPECT_EQ(fake.mode, c.mode);
    }
}

TEST_F(NexFixture, DayLogUnderHomeInstalledAsApplicationLog) {
    {
        TnexImpl nex(options(false, 0));
        // The file name takes its date from the injected clock, not the system calendar.
        EXPECT_EQ(createdPath, home.path() + "/Log/App20240105.log");
        EXPECT_EQ(TnexImpl::Instance(), &nex);
        EXPECT_EQ(logsys::applicationLog().get(), &fake);
        logsys::logLine("程序启动", 1);
        EXPECT_EQ(fake.lines.back(), "1 程序启动");
    }
    EXPECT_EQ(TnexImpl::Instance(), nullptr);
    EXPECT_FALSE(logsys::applicationLog());
    EXPECT_GE(fake.flushes, 1);
    EXPECT_EQ(fake.refs, 1) << "every reference taken was given back";
}

TEST_F(NexFixture, RealLogFileIsCreated) {
    NexOptions o = options(false, 0);
    // Without a factory the library's own log is used, and its file name follows the system date,
    // so the test only looks for some App*.log.
    o.createLog = nullptr;
    TnexImpl nex(o);
    ASSERT_NE(nex.Log(), nullptr);
    nex.WriteLog("程序启动", 1);
    // The library follows the system calendar from its first line on.
    const QStringList files = QDir(home.path() + "/Log").entryList({"App*.log"}, QDir::Files);
    EXPECT_FALSE(files.isEmpty());
}

TEST_F(NexFixture, ExchangeTimeAndConditionIds) {
    NexOptions o = options(false, 0);
    o.ConditionAdress = "127.0.0.1:7001";
    TnexImpl nex(o);
    nex.Exchanges().SetOffset("F3", 1500);
    // 09:00 is 32,400,000 ms; adding 1500 gives 32,401,500 over 86,400,000.
    EXPECT_DOUBLE_EQ(nex.GetExchangeTime("F3"), (9 * 3'600'000.0 + 1500) / 86'400'000.0);
    EXPECT_TRUE(nex.IsConditionFuncId(338557));
    EXPECT_FALSE(nex.IsConditionFuncId(338202));
    nex.SetConditionAdress("");
    EXPECT_FALSE(nex.IsConditionFuncId(338557));
}

}  // namespace
}  // namespace pravex::app

#include "app/OrderLog.h"

namespace pravex::app {
namespace {

TEST(OrderLog, OpensTheDayFileBelowTheAccountFolder) {
    test::TempHome home;
    // The order log sits in the account folder's Log subfolder and is named by date; an empty
    // folder gives no log.
    LogSysPtr log = OpenOrderLog(home.file("8001"), QDate(2024, 1, 5), false, 4);
    ASSERT_TRUE(log);
    EXPECT_TRUE(QFileInfo::exists(home.file("8001/Log/MyEntrust_20240105.log")));
    EXPECT_FALSE(OpenOrderLog(QString(), QDate(2024, 1, 5), false, 0));
}

}  // namespace
}  // namespace pravex::app
