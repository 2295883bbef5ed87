#pragma once
// The alarm sound through the program's Qt Multimedia output: asynchronous,
// silent when the build has no Multimedia or the machine has no audio output
// (offscreen tests). The PC-speaker tone is the platform's beep. GUI thread.
#include "alarms/TAlarmMng.h"
#include "quotes/ui/QtMarketSoundOut.h"

namespace pravex::alarms::ui {

class QtAlarmSoundOut final : public IAlarmSoundOut {
public:
    bool FileExists(const QString& path) const override { return out_.FileExists(path); }
    void PlayFile(const QString& path) override { out_.PlayFile(path); }
    void Beep(int hz, int ms) override { out_.Beep(hz, ms); }
    void Stop() override { out_.Stop(); }

private:
    quotes::ui::QtMarketSoundOut out_;
};

}  // namespace pravex::alarms::ui
