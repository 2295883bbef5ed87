#pragma once
// The alarm files of an account folder: alarm.ini (the alarms, the switch and
// the way they are announced), Sound.ini (three sound entries and the
// PC-speaker flag) and the day's record file alarmMsg/YYYYMMDD.csv (newest
// first). Any thread; callers serialise access to one file.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "alarms/AlarmRules.h"

namespace pravex::alarms {

inline constexpr char kAlarmFile[] = "alarm.ini";
inline constexpr char kSoundFile[] = "Sound.ini";
inline constexpr char kRecordFolder[] = "alarmMsg";

struct AlarmSettings {
    std::vector<TAlarmItem> items;
    bool enable = false;
    int hintType = 0;  // 0 sound, 1 the record window
};

// Items come back armed (fired 0). An item key that is missing or does not
// parse gives type and condition −1 and threshold 0.
AlarmSettings LoadAlarms(const QString& path);
// Section "alarm" is rewritten whole; `count` is the number of items, 0 when none.
bool SaveAlarms(const QString& path, const AlarmSettings& settings);
// One item value: type|condition|threshold|name. The name is the last field,
// so a "|" in it stays part of the name; line breaks are dropped.
QString ItemValue(const TAlarmItem& item);
TAlarmItem ItemFromValue(const QString& value);

struct SoundEntry {
    bool enabled = true;
    QString path;
    int delaySeconds = 0;
    std::int64_t lastPlayMs = -1;  // not stored; -1 never played
};
enum SoundSlot : int { TradeDisconnected = 0, QuoteDisconnected = 1, AlarmSound = 2 };

struct SoundSettings {
    std::array<SoundEntry, 3> entries;
    bool pcSpeaker = false;
    static SoundSettings Defaults();
};
SoundSettings LoadSounds(const QString& path);
bool SaveSounds(const QString& path, const SoundSettings& settings);

// One line of the alarm record window.
struct AlarmRecord {
    QString name, typeText, conditionText, threshold, value, time;
    QStringList cells() const { return {name, typeText, conditionText, threshold, value, time}; }
    static AlarmRecord fromCells(const QStringList& cells);
};

// <userDir>/alarmMsg/YYYYMMDD.csv
QString RecordFilePath(const QString& userDir, const QDate& day);
// Every field quoted, inner quotes doubled; rows as given (newest first).
bool SaveRecords(const QString& path, const std::vector<AlarmRecord>& rows);
std::vector<AlarmRecord> LoadRecords(const QString& path);

}  // namespace pravex::alarms
