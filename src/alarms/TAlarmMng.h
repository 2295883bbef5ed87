#pragma once
// TAlarmMng, the account alarms: evaluates every alarm against a fund record
// or a fund summary text whenever the fund figures change. An alarm fires
// once when its condition becomes true and is re-armed by the first
// evaluation where it is false (or when its value is changed).
//
// Threads: the checks may come from any thread (fund grid refresh, the
// alarm-check message, the profit bar, the plug-in host); the list is walked
// under the manager's lock. What fired is handed to `Announce` after the lock
// is released, on the checking thread: the announcer moves windows and sounds
// to the GUI thread.
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

#include "alarms/AlarmFiles.h"
#include "alarms/AlarmRules.h"

namespace pravex {
class IClock;
}

namespace pravex::alarms {

class TAlarmMng {
public:
    explicit TAlarmMng(const IClock& clock);

    // The record lines of the alarms that fired, and how to announce them
    // (0 sound, 1 the record window).
    std::function<void(const std::vector<AlarmRecord>& fired, int hintType)> Announce;
    // The language of the type texts in the records (2052 Chinese, else English).
    void SetLanguage(int language) { language_ = language; }

    void LoadAlarms(const QString& path);
    bool SaveAlarms(const QString& path) const;
    void ClearAlarms();
    AlarmSettings Settings() const;
    // Replaces the list, the switch and the hint type (the settings window's "确定").
    void SetSettings(AlarmSettings settings);

    // Evaluate every enabled alarm; the returned lines are also announced.
    std::vector<AlarmRecord> CheckFundRecord(const data::TFundRecord& fund);
    std::vector<AlarmRecord> CheckFundText(const QString& summary);

private:
    template <class FigureFn>
    std::vector<AlarmRecord> check(FigureFn figure);

    const IClock& clock_;
    int language_ = 2052;
    mutable std::mutex mutex_;
    AlarmSettings settings_;
};

// The sound output the sound manager plays through (Qt Multimedia in the
// program, a counter in tests).
class IAlarmSoundOut {
public:
    virtual ~IAlarmSoundOut() = default;
    virtual bool FileExists(const QString& path) const = 0;
    virtual void PlayFile(const QString& path) = 0;  // asynchronous
    virtual void Beep(int hz, int ms) = 0;
    virtual void Stop() = 0;
};

// TSoundManager: the three sound entries of Sound.ini and the rate guards of
// the file sounds (the entry's delay) and of the PC speaker (500 ms). GUI thread.
class TSoundManager {
public:
    TSoundManager(IAlarmSoundOut& out, const IClock& clock, QString programDir);

    void LoadSounds(const QString& path);
    bool SaveSounds(const QString& path) const;
    SoundSettings& Settings() { return settings_; }
    const SoundSettings& Settings() const { return settings_; }
    // A relative path ("res\sound\...") below the program folder.
    QString ResolvedPath(const QString& path) const;
    // Plays an entry; true when a sound or a beep was started.
    bool PlayEntry(SoundSlot slot);

private:
    IAlarmSoundOut& out_;
    const IClock& clock_;
    QString programDir_;
    SoundSettings settings_ = SoundSettings::Defaults();
    std::int64_t lastBeepMs_ = -1;
};

}  // namespace pravex::alarms
