#pragma once
// Market open and close sounds by the exchange clock: every 500 ms the
// exchange time of F1..F4 is compared with its open and close time; within
// the first minute after one of them the sound plays once and the check
// pauses for the rest of that minute.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/Clock.h"

namespace pravex::quotes {

// "HH:MM" as two numbers ("9:0" reads 9:00); anything else disables the time.
std::optional<int> ParseMarketTime(const QString& text);  // ms of the day

struct MarketSoundSettings {
    bool on = false;  // Quotation/UseQuoSound
    QString openSound;
    QString closeSound;
    bool pcSpeaker = false;
    // F1..F4 open and close times (Quotation/ZZOT ... ZJCT).
    std::array<QString, 4> openTimes{QStringLiteral("09:00"), QStringLiteral("09:00"), QStringLiteral("09:00"),
                                     QStringLiteral("09:15")};
    std::array<QString, 4> closeTimes{QStringLiteral("15:00"), QStringLiteral("15:00"), QStringLiteral("15:00"),
                                      QStringLiteral("15:15")};
};

class ISoundOut {
public:
    virtual ~ISoundOut() = default;
    virtual bool FileExists(const QString& path) const = 0;
    virtual void PlayFile(const QString& path) = 0;  // asynchronous
    virtual void Beep(int hz, int ms) = 0;
};

enum class MarketEvent { None, Open, Close };

struct MarketCheck {
    MarketEvent event = MarketEvent::None;
    int exchange = 0;     // 1..4
    int sinceMs = 0;      // time past the open/close
    int nextCheckMs = 0;  // when the timer runs again
};

class MarketSound {
public:
    // exchangeMs(n): the exchange's time of day in ms for F1..F4.
    MarketSound(ISoundOut& out, const IClock& clock, std::function<int(int)> exchangeMs)
        : out_(out), clock_(clock), exchangeMs_(std::move(exchangeMs)) {}
    void setSettings(const MarketSoundSettings& s) { settings_ = s; }
    const MarketSoundSettings& settings() const { return settings_; }
    // One tick of the 500 ms timer; plays the sound on a hit.
    MarketCheck Tick();
    static MarketCheck Check(const MarketSoundSettings& s, const std::array<int, 4>& exchangeMs);

private:
    ISoundOut& out_;
    const IClock& clock_;
    std::function<int(int)> exchangeMs_;
    MarketSoundSettings settings_;
    std::int64_t lastBeep_ = -1;
};

}  // namespace pravex::quotes
