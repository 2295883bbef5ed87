// 条件单.csv: lines read quoted or not, orders of past trading days dropped,
// every field quoted on saving and the trade date at the end of each line,
// and a file another process holds neither read nor written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/file.h>

#include "app/FakeLog.h"
#include "base/Gbk.h"
#include "logsys/AppLog.h"
#include "plugin/ConditionFile.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::plugin;

namespace {

// Holds 29 unquoted fields ending in trade date 20260105. The field ";F3001" carries the trading
// code after its semicolon.
const char* const kOldLine =  // as older terminals wrote it: no quotes
    "1,2,2026-01-05 09:30:00,,3,4,cu2601,1x,2y,5,text10,71230.5,t12,a,bc,;F3001,t16,t17,6,7,8,0.25,9,10,1.5,2,3.75,11,"
    "20260105";

TEST(ConditionFile, LinesReadQuotedOrNotAndWrittenQuoted) {
    const TConditionItem old = ParseConditionLine(QString::fromLatin1(kOldLine));
    // The unary plus turns each field into a plain temporary before EXPECT_EQ binds it by
    // reference.
    EXPECT_EQ(+old.I0, 1);
    EXPECT_EQ(fieldTrimmed(old.ContractCode, sizeof old.ContractCode), QStringLiteral("cu2601"));
    // "1x" and "2y" come back as "1" and "2", so direction and offset keep only their first
    // character.
    EXPECT_EQ(fieldTrimmed(old.Direction, 2), QStringLiteral("1"));  // first character only
    EXPECT_EQ(fieldTrimmed(old.Offset, 2), QStringLiteral("2"));
    EXPECT_EQ(fieldTrimmed(old.TradingCode, sizeof old.TradingCode), QStringLiteral("F3001"));  // after ";"
    EXPECT_DOUBLE_EQ(old.F11, 71230.5);
    EXPECT_DOUBLE_EQ(old.F26, 3.75);
    EXPECT_EQ(+old.Time3, 0.0);
    EXPECT_EQ(+old.I27, 11);
    EXPECT_EQ(+old.TradeDate, 20260105);

    // The date is written from the argument, 20260106, not from the item, while ";F3001" stays one
    // quoted field.
    const QString written = FormatConditionLine(old, 20260106);
    EXPECT_TRUE(written.startsWith(QStringLiteral("\"1\",\"2\",\"2026-01-05 09:30:00\",\"\",")));
    EXPECT_TRUE(written.endsWith(QStringLiteral(",\"11\",\"20260106\"")));  // today's date, not the line's
    EXPECT_TRUE(written.contains(QStringLiteral("\";F3001\"")));
    EXPECT_EQ(SplitConditionLine(written).size(), 29);
    const TConditionItem again = ParseConditionLine(written);
    // memcmp compares every byte before TradeDate, padding included, so parsing the written line
    // must rebuild each of them exactly.
    EXPECT_EQ(std::memcmp(&again, &old, offsetof(TConditionItem, TradeDate)), 0) << "every field but the date survives";
    EXPECT_EQ(+again.TradeDate, 20260106);

    // A text with the separator or a quote stays one field.
    struct Case {
        const char* text;
    };
    // Each text holds a comma, quotes or both. The line must still split into 29 fields and give
    // T10 back unchanged, so writing must quote in a way the splitter reverses.
    for (const Case c : {Case{"a,b"}, Case{"say \"hi\""}, Case{"\"\""}, Case{","}}) {
        TConditionItem item{};
        copyTextField(item.T10, sizeof item.T10 - 1, QString::fromLatin1(c.text));
        const QString line = FormatConditionLine(item, 20260106);
        EXPECT_EQ(SplitConditionLine(line).size(), 29) << c.text;
        EXPECT_EQ(fieldTrimmed(ParseConditionLine(line).T10, 16), QString::fromLatin1(c.text));
    }
}

TEST(ConditionFile, PastDaysAreDroppedAndTheFileIsReplacedWhole) {
    test::TempHome home;
    const QString path = home.file(QString::fromUtf8(kConditionFileName));
    // Two lines differ only in contract and date, plus a trailing blank line. Reading for 20260106
    // keeps only the rb2601 line.
    QString oldDay = QString::fromLatin1(kOldLine);
    QString today = oldDay;
    today.replace(QStringLiteral("cu2601"), QStringLiteral("rb2601"));
    today.replace(QStringLiteral(",20260105"), QStringLiteral(",20260106"));
    home.write(QString::fromUtf8(kConditionFileName), (oldDay + "\r\n" + today + "\r\n\r\n").toLatin1());

    const auto items = GetCondition(path, 20260106);
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(fieldTrimmed((*items)[0].ContractCode, 129), QStringLiteral("rb2601"));

    // The saved file has exactly one CRLF line ending in the new date, and the folder holds no
    // other file afterwards.
    ASSERT_TRUE(SaveCondition(path, *items, 20260107));
    const QStringList lines = QString::fromLatin1(home.read(QString::fromUtf8(kConditionFileName)))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\"20260107\"")));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 1) << "no temporary file left";

    // An empty path fails to save. A missing file reads as an empty list with a value, unlike the
    // locked file below, which gives no value.
    EXPECT_FALSE(SaveCondition({}, *items, 20260107));
    const auto none = GetCondition(home.file(QStringLiteral("missing.csv")), 20260106);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(ConditionFile, AFileHeldByAnotherProcessIsNeitherReadNorWritten) {
    test::TempHome home;
    test::FakeLog log;
    logsys::setApplicationLog(&log);
    const QString path = home.file(QString::fromUtf8(kConditionFileName));
    home.write(QString::fromUtf8(kConditionFileName), QByteArray(kOldLine) + "\r\n");
    QFile holder(path);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    // A second open handle takes an exclusive non-blocking flock, and both functions must then
    // fail and log.
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    EXPECT_FALSE(GetCondition(path, 20260101).has_value());
    EXPECT_FALSE(SaveCondition(path, {}, 20260101));
    // The failed save leaves the file byte for byte as it was.
    EXPECT_EQ(home.read(QString::fromUtf8(kConditionFileName)), QByteArray(kOldLine) + "\r\n");
    auto logged = [&](const char* text) {
        std::lock_guard l(log.mutex);
        for (const std::string& line : log.lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("GetCondition时文件被占用！"));
    EXPECT_TRUE(logged("SaveCondition时文件被占用！"));
    logsys::setApplicationLog(nullptr);
}

}  // namespace
