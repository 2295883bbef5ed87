// The alarm conditions at their tolerance edges, fire-once and re-arm, the
// switch, the summary-text figures, alarm.ini (a "|" in a name, deleting the
// only alarm), the record file and the sound guards on an injected clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "alarms/AlarmFiles.h"
#include "alarms/AlarmSettingsLogic.h"
#include "alarms/TAlarmMng.h"
#include "base/Clock.h"
#include "base/IniFile.h"

using namespace pravex;
using namespace pravex::alarms;

namespace {

// Builds a zero-initialised fund record with the currency code '0' and the given CurrentBalance.
// The last step of the fires-once test shows that a record whose code is '1' is not evaluated.
data::TFundRecord fundWithEquity(double equity) {
    data::TFundRecord f{};
    f.MoneyType[0] = '0';
    f.CurrentBalance = equity;
    return f;
}

// Builds an alarm item from a UTF-8 name, a type, a condition and a threshold, and sets its
// trailing field to 0.
TAlarmItem item(const char* name, int type, int condition, double threshold) {
    return {QString::fromUtf8(name), type, condition, threshold, 0};
}

// A sound output double that keeps the path of each played file and counts beeps and stops.
// Setting exists to false makes FileExists report a missing file. Beep fails the test unless the
// tone is 1000 Hz for 200 ms.
struct CountingOut final : IAlarmSoundOut {
    QStringList played;
    int beeps = 0, stops = 0;
    bool exists = true;
    bool FileExists(const QString&) const override { return exists; }
    void PlayFile(const QString& path) override { played << path; }
    void Beep(int hz, int ms) override {
        EXPECT_EQ(hz, 1000);
        EXPECT_EQ(ms, 200);
        ++beeps;
    }
    void Stop() override { ++stops; }
};

}  // namespace

// The table pins a tolerance band of 1e-5 around the threshold. 1000 - 2e-5 is Less and not Equal,
// while 1000 - 1e-5 is already Equal and so not Less. On the other side, 1000 + 2e-5 is Greater
// and no longer Equal.
TEST(Alarms, ConditionsAtTheToleranceEdges) {
    const double t = 1000;
    struct Case {
        double value;
        bool less, lessEq, eq, greaterEq, greater;
    } cases[] = {
        {t - 2e-5, true, true, false, false, false},
        {t - 1e-5, false, true, true, true, false},  // exactly 1e-5 below is not "<"
        {t - 0.5e-5, false, true, true, true, false},
        {t, false, true, true, true, false},
        {t + 0.5e-5, false, true, true, true, false},
        {t + 2e-5, false, false, false, true, true},
    };
    // Every row also checks that the codes 7 and -1, which name no condition, give false for any
    // value.
    for (const Case& c : cases) {
        EXPECT_EQ(ConditionHolds(Less, c.value, t), c.less) << c.value;
        EXPECT_EQ(ConditionHolds(LessOrEqual, c.value, t), c.lessEq) << c.value;
        EXPECT_EQ(ConditionHolds(Equal, c.value, t), c.eq) << c.value;
        EXPECT_EQ(ConditionHolds(GreaterOrEqual, c.value, t), c.greaterEq) << c.value;
        EXPECT_EQ(ConditionHolds(Greater, c.value, t), c.greater) << c.value;
        EXPECT_FALSE(ConditionHolds(7, c.value, t));
        EXPECT_FALSE(ConditionHolds(-1, c.value, t));
    }
}

// Language id 2052 picks the Chinese type text and 1033 the English one. TypeFromText accepts
// either language, and unknown text gives kNoCode. A condition must be spelled exactly, so "=>" is
// rejected.
TEST(Alarms, TextsBothWaysAndFiguresWithSeparators) {
    EXPECT_EQ(TypeText(FloatingPL, 2052), QStringLiteral("持仓浮动盈亏"));
    EXPECT_EQ(TypeText(FloatingPL, 1033), QStringLiteral("Floating P&L"));
    EXPECT_EQ(TypeFromText(QStringLiteral("Market-to-market P&L")), MarkToMarketPL);
    EXPECT_EQ(TypeFromText(QStringLiteral("可用资金")), Balance);
    EXPECT_EQ(TypeFromText(QStringLiteral("x")), kNoCode);
    EXPECT_EQ(ConditionFromText(QStringLiteral(">=")), GreaterOrEqual);
    EXPECT_EQ(ConditionFromText(QStringLiteral("=>")), kNoCode);
    // FigureFromText drops thousands separators and surrounding spaces. Text that does not parse
    // as a whole, such as "abc" or "12.5x", gives 0.
    EXPECT_DOUBLE_EQ(FigureFromText(QStringLiteral("-1,234.50")), -1234.5);
    EXPECT_DOUBLE_EQ(FigureFromText(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(FigureFromText(QStringLiteral("12.5x")), 0);
    EXPECT_DOUBLE_EQ(FigureFromText(QStringLiteral(" 7 ")), 7);
    // FigureOf picks a '|'-separated field by alarm type. "1|2" has only two fields, so the
    // available-funds field at index 8 is absent and the result is nullopt.
    EXPECT_EQ(FigureOf(Balance, QStringView(u"1|2")), std::nullopt);  // a short text has no such field
    // Summary fields: 0 floating, 1 mark-to-market, 4 equity, 8 available.
    const QString fields =
        QStringLiteral("-1,000.00|-900.00|-500.00|-400.00|1,001,500.00|10.00%|5.00%|1,001,500.00|901,500.00|10.00%|0.00|");
    // Field 0, "-1,000.00", becomes -1000 once the separator is dropped.
    EXPECT_EQ(FigureOf(FloatingPL, fields), -1000.0);
    EXPECT_EQ(FigureOf(MarkToMarketPL, fields), -900.0);
    EXPECT_EQ(FigureOf(CurrentEquity, fields), 1001500.0);
    EXPECT_EQ(FigureOf(Balance, fields), 901500.0);
}

TEST(Alarms, FiresOnceUntilFalseAgainAndOnlyWhenEnabled) {
    FakeClock clock;
    TAlarmMng mng(clock);
    std::vector<int> announced;
    // Each announcement is stored as the record count times 10 plus the hint, so 11 means one
    // record announced with hint 1.
    mng.Announce = [&](const std::vector<AlarmRecord>& fired, int hint) { announced.push_back(int(fired.size()) * 10 + hint); };
    AlarmSettings s;
    // Two alarms on the same figure: equity below 1,000,000 and equity at or above 1,200,000.
    s.items = {item("低权益", CurrentEquity, Less, 1000000), item("高权益", CurrentEquity, GreaterOrEqual, 1200000)};
    s.enable = false;
    mng.SetSettings(s);
    // The switch is off, so 900000 fires nothing even though it is below the line. Because nothing
    // fired, the first enabled step can still fire.
    EXPECT_TRUE(mng.CheckFundRecord(fundWithEquity(900000)).empty());  // switched off: nothing
    s.enable = true;
    s.hintType = 1;
    mng.SetSettings(s);

    struct Step {
        double equity;
        int fires;  // record lines of this evaluation
    } steps[] = {{990000, 1}, {980000, 0}, {970000, 0}, {1000000, 0}, {990000, 1}, {1300000, 1}, {1300000, 0}};
    for (const Step& step : steps) {
        const std::vector<AlarmRecord> fired = mng.CheckFundRecord(fundWithEquity(step.equity));
        EXPECT_EQ(int(fired.size()), step.fires) << step.equity;
    }
    // Evaluations that fired nothing are not announced, so only the three firing steps appear.
    EXPECT_EQ(announced, (std::vector<int>{11, 11, 11}));
    // The 1300000 steps made the low condition false and re-armed it, so 800000 fires it once.
    const std::vector<AlarmRecord> last = mng.CheckFundRecord(fundWithEquity(800000));
    ASSERT_EQ(last.size(), 1u);
    // A record's cells are: name, type text (Chinese here), condition, threshold and value written
    // without decimals, then the time from the fake clock.
    EXPECT_EQ(last[0].cells(), (QStringList{QStringLiteral("低权益"), QStringLiteral("当前权益"), QStringLiteral("<"),
                                            QStringLiteral("1000000"), QStringLiteral("800000"), QStringLiteral("09:00:00 000")}));
    // Another currency is not an account figure.
    data::TFundRecord dollars = fundWithEquity(1);
    // Changing only the currency code makes even an equity far below the line fire nothing.
    dollars.MoneyType[0] = '1';
    EXPECT_TRUE(mng.CheckFundRecord(dollars).empty());
}

TEST(Alarms, AlarmIniKeepsABarInANameAndSavesCountZeroWhenEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(kAlarmFile));
    AlarmSettings s;
    s.enable = true;
    s.hintType = 1;
    // The first name contains '|', which is also the field separator of the stored line.
    s.items = {item("a|b|c", FloatingPL, Greater, -1234.5), item("二", Balance, Equal, 0.1)};
    ASSERT_TRUE(SaveAlarms(path, s));
    const AlarmSettings read = LoadAlarms(path);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].name, QStringLiteral("a|b|c"));
    EXPECT_EQ(read.items[0].type, FloatingPL);
    EXPECT_EQ(read.items[0].condition, Greater);
    EXPECT_DOUBLE_EQ(read.items[0].threshold, -1234.5);
    EXPECT_DOUBLE_EQ(read.items[1].threshold, 0.1);
    EXPECT_TRUE(read.enable);
    EXPECT_EQ(read.hintType, 1);
    // The stored line reads type|condition|threshold|name with the name last, so the bars inside
    // "a|b|c" survive a reload.
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("alarm"), QStringLiteral("item1")), QStringLiteral("1|2|0.1|二"));

    // A value that does not parse: type and condition −1, threshold 0.
    IniFile(path).writeString(QStringLiteral("alarm"), QStringLiteral("item1"), QStringLiteral("x|2|0.1|二"));
    // A type field that does not parse loads the item with type -1 and condition -1.
    EXPECT_EQ(LoadAlarms(path).items[1].type, -1);
    EXPECT_EQ(LoadAlarms(path).items[1].condition, -1);

    // Deleting the only alarm: count 0 and no item keys left.
    s.items.clear();
    // Saving an empty list writes count 0. The read uses a default of -1 so that a missing key
    // would fail here.
    ASSERT_TRUE(SaveAlarms(path, s));
    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("common"), QStringLiteral("count"), -1), 0);
    EXPECT_FALSE(ini.valueExists(QStringLiteral("alarm"), QStringLiteral("item0")));
    EXPECT_TRUE(LoadAlarms(path).items.empty());
}

// The newer row holds a comma, double quotes and a bar. All of its cells, and those of the older
// row, come back unchanged and in the order they were saved.
TEST(Alarms, RecordFileIsQuotedAndReadsBackNewestFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20260105.csv"));
    const std::vector<AlarmRecord> rows{
        {QStringLiteral("新的,\"引号\"|名"), QStringLiteral("当前权益"), QStringLiteral("<"), QStringLiteral("1000000"),
         QStringLiteral("990000"), QStringLiteral("09:31:00 120")},
        {QStringLiteral("旧"), QStringLiteral("可用资金"), QStringLiteral(">"), QStringLiteral("5"), QStringLiteral("6"),
         QStringLiteral("09:30:00 000")},
    };
    ASSERT_TRUE(SaveRecords(path, rows));
    const std::vector<AlarmRecord> read = LoadRecords(path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].cells(), rows[0].cells());
    EXPECT_EQ(read[1].cells(), rows[1].cells());
    // The record file path is the user directory, then alarmMsg, then the date as yyyyMMdd with a
    // .csv extension.
    EXPECT_EQ(RecordFilePath(QStringLiteral("/u"), QDate(2026, 1, 5)), QStringLiteral("/u/alarmMsg/20260105.csv"));
}

TEST(Alarms, SoundGuardsOnAnInjectedClock) {
    FakeClock clock;
    CountingOut out;
    TSoundManager sounds(out, clock, QStringLiteral("/prog"));
    SoundEntry& alarm = sounds.Settings().entries[AlarmSound];
    // The default path is relative and is resolved against the program directory given to the
    // manager.
    EXPECT_EQ(sounds.ResolvedPath(alarm.path), QStringLiteral("/prog/res/sound/预警声.wav"));
    alarm.delaySeconds = 2;
    EXPECT_TRUE(sounds.PlayEntry(AlarmSound));
    // With a two-second delay, a second play 1999 ms later is refused and one at 2000 ms is
    // allowed.
    clock.advanceMs(1999);
    EXPECT_FALSE(sounds.PlayEntry(AlarmSound));  // within the entry's interval
    clock.advanceMs(1);
    EXPECT_TRUE(sounds.PlayEntry(AlarmSound));
    EXPECT_EQ(out.played.size(), 2);

    // A missing file refuses the play. So does a disabled entry, even when its file exists.
    out.exists = false;
    clock.advanceMs(5000);
    EXPECT_FALSE(sounds.PlayEntry(AlarmSound));  // no file, no sound
    alarm.enabled = false;
    out.exists = true;
    EXPECT_FALSE(sounds.PlayEntry(AlarmSound));

    // The PC speaker: a short tone at most every 500 ms, whatever the entry's interval.
    alarm.enabled = true;
    // With the PC speaker on, a beep replaces the file: beeps reach 2 while played stays at 2. The
    // 500 ms spacing applies instead of the entry's two seconds.
    sounds.Settings().pcSpeaker = true;
    EXPECT_TRUE(sounds.PlayEntry(AlarmSound));
    clock.advanceMs(499);
    EXPECT_FALSE(sounds.PlayEntry(AlarmSound));
    clock.advanceMs(1);
    EXPECT_TRUE(sounds.PlayEntry(AlarmSound));
    EXPECT_EQ(out.beeps, 2);
    EXPECT_EQ(out.played.size(), 2);
}

TEST(Alarms, SoundIniDefaultsAndRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(kSoundFile));
    // Loading from a file that does not exist gives the defaults, with backslash-relative paths
    // and the speaker off.
    SoundSettings s = LoadSounds(path);
    EXPECT_TRUE(s.entries[TradeDisconnected].enabled);
    EXPECT_EQ(s.entries[QuoteDisconnected].path, QStringLiteral("res\\sound\\行情断开.wav"));
    EXPECT_FALSE(s.pcSpeaker);
    s.entries[AlarmSound].path = QStringLiteral("/sounds/bell.wav");
    s.entries[AlarmSound].delaySeconds = 7;
    s.entries[AlarmSound].enabled = false;
    s.pcSpeaker = true;
    ASSERT_TRUE(SaveSounds(path, s));
    const SoundSettings read = LoadSounds(path);
    EXPECT_EQ(read.entries[AlarmSound].path, QStringLiteral("/sounds/bell.wav"));
    EXPECT_EQ(read.entries[AlarmSound].delaySeconds, 7);
    EXPECT_FALSE(read.entries[AlarmSound].enabled);
    EXPECT_TRUE(read.pcSpeaker);
}

// The checks run in order: empty name, name already in the list, empty value, invalid value. The
// second case shows the duplicate check comes before the empty-value check. With editable false, a
// name already in the list is accepted.
TEST(Alarms, EditChecksInOrderAndValueKeys) {
    const QStringList names{QStringLiteral("甲")};
    struct Case {
        const char *name, *value;
        bool editable;
        const char* error;
    } cases[] = {
        {"", "", true, "请输入预警名称！"},
        {"甲", "", true, "该预警名称已存在！"},
        {"甲", "5", false, nullptr},  // modifying keeps its own name
        {"乙", "", true, "请输入预警值！"},
        {"乙", "1.2.3", true, "预警值非法！"},
        {"乙", "-12.5", true, nullptr},
    };
    for (const Case& c : cases) {
        const char* e = CheckAlarmEdit(QString::fromUtf8(c.name), c.editable, names, QString::fromUtf8(c.value));
        if (c.error)
            EXPECT_STREQ(e, c.error) << c.name << c.value;
        else
            EXPECT_EQ(e, nullptr) << c.name << c.value;
    }
    // AcceptValueKey refuses a second '.' and letters, and accepts '-' into empty text.
    EXPECT_TRUE(AcceptValueKey(QStringLiteral("12"), u'.'));
    EXPECT_FALSE(AcceptValueKey(QStringLiteral("1.2"), u'.'));
    EXPECT_FALSE(AcceptValueKey(QStringLiteral("12"), u'a'));
    EXPECT_TRUE(AcceptValueKey(QString(), u'-'));
}

TEST(Alarms, GridRowsDeleteTheOnlyRowAndModifyResetsFired) {
    std::vector<AlarmRow> rows = RowsOf({item("甲", CurrentEquity, Less, 100)}, 2052);
    // Column 4 is set to "1" so the test can watch whether ModifyValue clears it.
    rows[0][4] = QStringLiteral("1");
    // The values are compared as numbers: "100.0" equals the threshold 100, so column 4 keeps "1".
    // "90" differs and resets it to "0".
    ModifyValue(rows[0], QStringLiteral("100.0"));
    EXPECT_EQ(rows[0][4], QStringLiteral("1"));  // same number: still fired
    ModifyValue(rows[0], QStringLiteral("90"));
    EXPECT_EQ(rows[0][4], QStringLiteral("0"));
    ASSERT_EQ(ItemsOf(rows).size(), 1u);
    EXPECT_EQ(ItemsOf(rows)[0].threshold, 90);
    // Deleting the only row leaves one emptied row, and ItemsOf gives no item for it.
    DeleteRow(rows, 0);
    ASSERT_EQ(rows.size(), 1u);  // the only row is emptied, not removed
    EXPECT_TRUE(ItemsOf(rows).empty());
}
