#pragma once
// Order-status sounds. The output is an interface so the core stays free of
// audio: the widget layer plugs in Qt Multimedia where a device exists, and
// a silent output otherwise. Nothing here blocks.
#include <QString>
#include <cstdint>
#include <map>

#include "base/Clock.h"
#include "orders/TradePreferences.h"

namespace pravex::orders {

class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // Starts playing a file asynchronously; false when it cannot (no file, no device).
    virtual bool playFile(const QString& path) = 0;
    // A short beep (the PC-speaker source).
    virtual void beep() = 0;
};

class NullSoundOutput final : public ISoundOutput {
public:
    bool playFile(const QString&) override { return false; }
    void beep() override {}
};

class EntrustSoundPlayer {
public:
    EntrustSoundPlayer(ISoundOutput& output, const IClock& clock) : output_(output), clock_(clock) {}

    void setPreferences(const SoundPreferences& prefs) { prefs_ = prefs; }
    void setSpeaker(bool pcSpeaker) { speaker_ = pcSpeaker; }

    // Plays the sound of an order status character; returns the file played
    // (empty when nothing was played as a file).
    QString PlayEntrustSound(char status);

private:
    ISoundOutput& output_;
    const IClock& clock_;
    SoundPreferences prefs_;
    bool speaker_ = false;
    std::map<int, std::int64_t> lastPlayed_;  // sound index -> monotonic ms
    std::int64_t lastBeep_ = -1;
};

}  // namespace pravex::orders
