/*
 * Exercises the file logger: concurrent writers, the day rollover driven by a fake clock, mode and
 * level filtering, line-break escaping, console-only lines, password masking through secrets
 * shared across the process, and the exported factory with its reference counting. LogFixture
 * opens a log at a daily path dated 2026-01-05 under a temporary home, so rollover can be checked
 * against the next date's file. Secrets are process-wide, so the fixture clears them at teardown
 * to keep one test's secrets from masking another's lines.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <stdexcept>
#include <thread>
#include <vector>

#include "LogTestUtil.h"
#include "base/Clock.h"
#include "logsys/DailyPath.h"
#include "logsys/FileLogSys.h"
#include "logsys/Redactor.h"
#include "support/TempHome.h"

namespace pravex::logsys {
namespace {

using test::readLines;
using test::TempHome;

struct LogFixture : ::testing::Test {
    TempHome home;
    // The clock starts at 09:30 on the date in the file name, so ordinary lines land in that file
    // and no rollover happens.
    FakeClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 30, 0))};
    LogSysPtr log;
    QString path = home.file("Log/App20260105.log");

    void SetUp() override {
        QString error;
        log = LogSysPtr(FileLogSys::open(path, clock, &error));
        ASSERT_TRUE(log) << error.toStdString();
    }
    void TearDown() override { clearSecrets(); }
};

// Eight threads write 1500 lines each; every line must match the full shape and each thread's
// numbers must rise by one, so lines are neither torn apart nor reordered within a thread.
TEST_F(LogFixture, ConcurrentWritersProduceWholeLinesInPerThreadOrder) {
    constexpr int kThreads = 8;
    constexpr int kLines = 1500;
    // The 180 bytes of padding and a multi-byte ending make each line long enough that interleaved
    // writes would leave broken lines.
    const std::string padding(180, 'x');
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int n = 0; n < kLines; ++n) {
                const std::string text = "T" + std::to_string(t) + " N" + std::to_string(n) + " " + padding + " 结束";
                log->WriteLog(text.c_str(), 1, 1, 0, 0);
            }
        });
    }
    for (auto& w : writers) w.join();

    const QStringList lines = readLines(path);
    // A count of exactly 12000 also proves no line was lost or split in two.
    ASSERT_EQ(lines.size(), kThreads * kLines);
    const QRegularExpression shape(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[1\\] T(\\d) N(\\d+) x{180} 结束$"));
    // next[t] is the number expected from thread t; it must equal N exactly, so any skip or swap
    // fails.
    std::vector<int> next(kThreads, 0);
    for (const QString& line : lines) {
        const auto m = shape.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int t = m.captured(1).toInt();
        EXPECT_EQ(m.captured(2).toInt(), next[t]) << "lines of one thread out of order";
        ++next[t];
    }
}

// A line at 23:59:59.500 stays in the 0105 file and one at 00:00:00.200 goes to a new 0106 file;
// each file holds exactly one line, stamped by the fake clock.
TEST_F(LogFixture, MovesToTheNextDayFileAtMidnight) {
    clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 59, 500)));
    log->WriteLog("before midnight", 1);
    clock.setNow(QDateTime(QDate(2026, 1, 6), QTime(0, 0, 0, 200)));
    log->WriteLog("after midnight", 1);

    const QStringList first = readLines(path);
    const QStringList second = readLines(home.file("Log/App20260106.log"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(first[0].startsWith("2026-01-05 23:59:59.500 [1] before midnight"));
    EXPECT_TRUE(second[0].startsWith("2026-01-06 00:00:00.200 [1] after midnight"));
}

TEST(DailyPath, RecognisesDateBeforeExtension) {
    struct Case {
        const char* path;
        bool daily;
        const char* nextDay;  // path for 2026-02-01
    } cases[] = {
        {"/h/Log/App20240105.log", true, "/h/Log/App20260201.log"},
        {"/h/acc/Log/MyEntrust_20240105.LOG", true, "/h/acc/Log/MyEntrust_20260201.LOG"},
        {"/h/Log/App2024015.log", false, "/h/Log/App2024015.log"},
        {"/h/Log/App20241305.log", false, "/h/Log/App20241305.log"},  // month 13
        {"/h/Log/App20240105.txt", false, "/h/Log/App20240105.txt"},
        {"/h/Log/plain.log", false, "/h/Log/plain.log"},
    };
    for (const Case& c : cases) {
        DailyPath p(QString::fromUtf8(c.path));
        EXPECT_EQ(p.isDaily(), c.daily) << c.path;
        EXPECT_EQ(p.forDay(QDate(2026, 2, 1)).toStdString(), c.nextDay) << c.path;
    }
    // appLogPath puts App plus the date under Log; orderLogPath puts MyEntrust_ plus the date
    // under the account folder's Log.
    EXPECT_EQ(appLogPath("/h", QDate(2024, 1, 5)).toStdString(), "/h/Log/App20240105.log");
    EXPECT_EQ(orderLogPath("/h/8001", QDate(2024, 1, 5)).toStdString(), "/h/8001/Log/MyEntrust_20240105.log");
}

// With mode 1 every line is written whatever the level; with mode 0 a line is written only when
// its level is at least the set level, so level 3 drops lines of level 1 and 2 but keeps 3 and 6,
// and level 0 keeps all.
TEST_F(LogFixture, LevelFiltersOnlyInDebugMode) {
    struct Step {
        int mode;
        int level;
        int lineLevel;
        bool written;
    } steps[] = {
        {1, 3, 1, true},  {1, 3, 2, true},  {1, 1, 5, true},  {1, 1, 6, true},
        {0, 0, 1, true},  {0, 3, 1, false}, {0, 3, 2, false}, {0, 3, 3, true}, {0, 3, 6, true},
    };
    // expected counts the lines written so far; re-reading the file after every step proves both
    // that a kept line landed and that a dropped one did not.
    int expected = 0;
    for (const Step& s : steps) {
        log->SetMode(s.mode);
        log->SetLevel(s.level);
        const std::string text = "m" + std::to_string(s.mode) + "l" + std::to_string(s.level) + "x" +
                                 std::to_string(s.lineLevel);
        log->WriteLog(text.c_str(), s.lineLevel);
        const QStringList lines = readLines(path);
        if (s.written) ++expected;
        ASSERT_EQ(lines.size(), expected) << text;
        if (s.written) {
            EXPECT_TRUE(lines.last().endsWith(QString::fromStdString(text)));
        }
    }
    // The mode stays 0 from the last step and level 99 would drop any normal line, yet
    // WriteException still writes, tagged [E] with a thread tag and ending in class.method,
    // exception type and message.
    log->SetLevel(99);
    log->WriteException(std::runtime_error("boom"), "TfrmMain", "ClearEnvironment");
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), expected + 1);
    EXPECT_TRUE(lines.last().contains("[E]")) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains("[T")) << "debug mode names the thread";
    EXPECT_TRUE(lines.last().endsWith("TfrmMain.ClearEnvironment: std::runtime_error: boom"));
}

// Both \n and \r\n become a literal backslash-n, so one entry stays one file line and the line
// counts in these tests stay exact.
TEST_F(LogFixture, EmbeddedLineBreaksStayInOneLine) {
    log->WriteLog("first\nsecond\r\nthird", 1);
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("first\\nsecond\\nthird"));
}

// These trailing arguments keep the line out of the file, so the file stays empty.
TEST_F(LogFixture, ConsoleOnlyLineDoesNotReachTheFile) {
    log->WriteLog("console only", 1, 0, 0, 0);
    EXPECT_TRUE(readLines(path).isEmpty());
}

// Masking has two sources: a registered secret is replaced wherever it appears, and the value
// after a password-like key (password, FundPassword, Pwd, pin, 密码, with = or a colon) becomes
// ******. A quoted value is masked whole, an empty value or a key with no separator stays as it
// is, and keys such as mapping are left alone. In the full-width colon case the line ends right
// after the mask.
TEST_F(LogFixture, PasswordsNeverReachTheFile) {
    log->AddSecret("S3cr3t!x");
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"login 8001 with S3cr3t!x done", "login 8001 with ****** done"},
        {"password=abc123 account=8001", "password=****** account=8001"},
        {"FundPassword : 'a b c' next", "FundPassword : ****** next"},
        {"Pwd=xyz;site=2", "Pwd=******;site=2"},
        {"pin=1234 mapping=keep", "pin=****** mapping=keep"},
        {"密码：abc123，请确认", "密码：******"},
        {"密码=abc 账号=8001", "密码=****** 账号=8001"},
        {"password is empty", "password is empty"},
        {"password=", "password="},
    };
    for (const Case& c : cases) log->WriteLog(c.text, 1);
    // The exception's message goes through the same masking, so the password inside it never
    // reaches the file.
    log->WriteException(std::invalid_argument("bad login: password=hunter2"), "CTraderMode", "ReqFuncClientLogin");
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), int(std::size(cases)) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(lines[int(i)].endsWith(QString::fromUtf8(cases[i].expected))) << lines[int(i)].toStdString();
    }
    EXPECT_FALSE(lines.last().contains("hunter2"));
    EXPECT_FALSE(readLines(path).join('\n').contains("S3cr3t"));
}

// A secret added through one log masks a line in the other log's file, and removing it through the
// first log lets later order-log lines show it again, so both logs use one set.
TEST_F(LogFixture, SecretsAreSharedByEveryLogOfTheProcess) {
    LogSysPtr orderLog(FileLogSys::open(home.file("8001/Log/MyEntrust_20260105.log"), clock));
    ASSERT_TRUE(orderLog);
    log->AddSecret("TopKey99");
    orderLog->WriteLog("key TopKey99", 5);
    EXPECT_EQ(readLines(home.file("8001/Log/MyEntrust_20260105.log")).value(0).right(10).toStdString(), "key ******");
    log->RemoveSecret("TopKey99");
    orderLog->WriteLog("key TopKey99", 5);
    EXPECT_TRUE(readLines(home.file("8001/Log/MyEntrust_20260105.log")).value(1).endsWith("TopKey99"));
}

// Each bad call returns a negative code: a null or empty path, a second argument of 7, a null out
// pointer, and a path whose folder cannot be made because a file stands in its place. out starts
// as a non-null value so the test can see it reset to null on failure.
TEST(CreateLogSysExport, RefusesBadArgumentsAndUnwritablePaths) {
    TempHome home;
    ILogSys* out = reinterpret_cast<ILogSys*>(0x1);
    EXPECT_LT(CreateLogSys(nullptr, 0, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_LT(CreateLogSys("", 0, &out), 0);
    EXPECT_LT(CreateLogSys(home.file("Log/a.log").toUtf8().constData(), 7, &out), 0);
    EXPECT_LT(CreateLogSys(home.file("a.log").toUtf8().constData(), 0, nullptr), 0);
    home.write("blocker", "not a folder");
    EXPECT_LT(CreateLogSys(home.file("blocker/Log/a.log").toUtf8().constData(), 0, &out), 0);
    EXPECT_EQ(out, nullptr);
}

// The factory creates the missing Log folder and returns an object already holding one reference;
// QueryInterface by the ILogSys name returns the same pointer and adds one, so the first Release
// returns 1, writing still works, and the second returns 0.
TEST(CreateLogSysExport, CreatesFoldersAndWritesUntilLastRelease) {
    TempHome home;
    const QString path = home.file("Log/App20260105.log");
    ILogSys* raw = nullptr;
    ASSERT_EQ(CreateLogSys(path.toUtf8().constData(), 0, &raw), 0);
    ASSERT_NE(raw, nullptr);
    void* again = nullptr;
    EXPECT_EQ(raw->QueryInterface("ILogSys", &again), 0);
    EXPECT_EQ(again, raw);
    EXPECT_NE(raw->QueryInterface("IOther", &again), 0);
    raw->WriteLog("程序启动", 1, 1, 0, 0);
    EXPECT_EQ(raw->Release(), 1);
    raw->WriteLog("程序退出", 1, 1, 0, 0);
    EXPECT_EQ(raw->Release(), 0);
    // The file read back is the first three letters of the given name plus today's real date,
    // because this log follows the system clock rather than the date in the name.
    const QStringList lines = readLines(QFileInfo(path).absolutePath() + "/" + QFileInfo(path).fileName().left(3) +
                                        QDate::currentDate().toString("yyyyMMdd") + ".log");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("[1] 程序启动"));
    EXPECT_TRUE(lines[1].endsWith("[1] 程序退出"));
    EXPECT_TRUE(pravex::test::isOwnerOnly(QFileInfo(path).absolutePath() + "/" + QFileInfo(path).fileName().left(3) +
                                          QDate::currentDate().toString("yyyyMMdd") + ".log"));
}

}  // namespace
}  // namespace pravex::logsys
