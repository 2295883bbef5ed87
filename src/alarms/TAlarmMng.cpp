/*
 * Runs the alarm checks and plays the alarm sounds. TAlarmMng keeps its settings under one mutex.
 * A check walks the items with a figure function that reads either a fund record or a summary
 * text, sets or clears each item's fired flag, and collects records for the items that newly fire.
 * TSoundManager holds the sound entries and plays them through IAlarmSoundOut, using the last play
 * times to hold back repeats.
 */
#include "alarms/TAlarmMng.h"

#include <QDir>
#include <QFileInfo>

#include "base/Clock.h"

namespace pravex::alarms {

TAlarmMng::TAlarmMng(const IClock& clock) : clock_(clock) {}

void TAlarmMng::LoadAlarms(const QString& path) {
    // The file is read before locking, so the lock is held only for the swap.
    AlarmSettings loaded = alarms::LoadAlarms(path);
    std::lock_guard lock(mutex_);
    settings_ = std::move(loaded);
}

bool TAlarmMng::SaveAlarms(const QString& path) const { return alarms::SaveAlarms(path, Settings()); }

void TAlarmMng::ClearAlarms() {
    std::lock_guard lock(mutex_);
    settings_.items.clear();
}

AlarmSettings TAlarmMng::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void TAlarmMng::SetSettings(AlarmSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

template <class FigureFn>
std::vector<AlarmRecord> TAlarmMng::check(FigureFn figure) {
    std::vector<AlarmRecord> fired;
    int hintType = 0;
    {
        std::lock_guard lock(mutex_);
        if (!settings_.enable) return fired;
        hintType = settings_.hintType;
        QString time;  // made only when something fires
        for (TAlarmItem& item : settings_.items) {
            const std::optional<double> value = figure(item.type);
            // A missing figure or a false condition re-arms the item; a true condition fires only
            // from the re-armed state.
            if (!value || !ConditionHolds(item.condition, *value, item.threshold)) {
                item.fired = 0;
                continue;
            }
            if (item.fired == 1) continue;
            item.fired = 1;
            // All records of one check share one time text, read from the clock only when the
            // first item fires.
            if (time.isEmpty()) time = clock_.now().time().toString(QStringLiteral("HH:mm:ss zzz"));
            fired.push_back({item.name, TypeText(item.type, language_), ConditionText(item.condition),
                             ShortestText(item.threshold), ShortestText(*value), time});
        }
    }
    // Announce runs after the lock is released, so it can call Settings or SetSettings without
    // deadlocking the non-recursive mutex.
    if (!fired.empty() && Announce) Announce(fired, hintType);
    return fired;
}

std::vector<AlarmRecord> TAlarmMng::CheckFundRecord(const data::TFundRecord& fund) {
    // Only records whose MoneyType starts with '0' are checked. Any other record returns no lines
    // and leaves the fired flags unchanged.
    if (fund.MoneyType[0] != '0') return {};
    return check([&](int type) { return FigureOf(type, fund); });
}

std::vector<AlarmRecord> TAlarmMng::CheckFundText(const QString& summary) {
    return check([&](int type) { return FigureOf(type, QStringView(summary)); });
}

TSoundManager::TSoundManager(IAlarmSoundOut& out, const IClock& clock, QString programDir)
    : out_(out), clock_(clock), programDir_(std::move(programDir)) {}

void TSoundManager::LoadSounds(const QString& path) {
    const SoundSettings loaded = alarms::LoadSounds(path);
    for (std::size_t i = 0; i < settings_.entries.size(); ++i) {
        const std::int64_t last = settings_.entries[i].lastPlayMs;  // the guard outlives a reload
        settings_.entries[i] = loaded.entries[i];
        settings_.entries[i].lastPlayMs = last;
    }
    settings_.pcSpeaker = loaded.pcSpeaker;
}

bool TSoundManager::SaveSounds(const QString& path) const { return alarms::SaveSounds(path, settings_); }

QString TSoundManager::ResolvedPath(const QString& path) const {
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    if (p.isEmpty() || QFileInfo(p).isAbsolute() || programDir_.isEmpty()) return p;
    return QDir(programDir_).filePath(p);
}

bool TSoundManager::PlayEntry(SoundSlot slot) {
    SoundEntry& e = settings_.entries[std::size_t(slot)];
    if (!e.enabled) return false;
    const std::int64_t now = clock_.monotonicMs();
    if (settings_.pcSpeaker) {
        // With the PC speaker on, one 500 ms guard covers every entry, and the entry's path and
        // delay are not used.
        if (lastBeepMs_ >= 0 && now - lastBeepMs_ < 500) return false;
        out_.Beep(1000, 200);
        lastBeepMs_ = now;
        return true;
    }
    const QString path = ResolvedPath(e.path);
    if (path.isEmpty()) return false;
    // Example: with a 3 s delay, a last play at 10000 ms and now at 12500 ms, 2500 < 3000, so the
    // play is refused. -1 means never played. The file check comes next, so a missing file does
    // not stamp lastPlayMs.
    if (e.lastPlayMs >= 0 && now - e.lastPlayMs < std::int64_t(e.delaySeconds) * 1000) return false;
    if (!out_.FileExists(path)) return false;
    out_.PlayFile(path);
    e.lastPlayMs = now;
    return true;
}

}  // namespace pravex::alarms
