/*
 * Checks each tick whether any exchange clock lies within a minute after a configured open or
 * close time, and sounds the match. Check works only on the settings and the four clocks it is
 * given; Tick gathers the clocks, calls Check, then beeps or plays a file.
 */
#include "quotes/MarketSound.h"

namespace pravex::quotes {

namespace {
// Checks run every 500 ms, and a time matches for 60 s after it.
constexpr int kPeriodMs = 500;
constexpr int kWindowMs = 60000;
}  // namespace

std::optional<int> ParseMarketTime(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2) return std::nullopt;
    bool okH = false, okM = false;
    const int h = parts[0].trimmed().toInt(&okH);
    const int m = parts[1].trimmed().toInt(&okM);
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
    // "09:30" gives (9*60+30)*60000 = 34,200,000 ms after midnight.
    return (h * 60 + m) * 60000;
}

MarketCheck MarketSound::Check(const MarketSoundSettings& s, const std::array<int, 4>& exchangeMs) {
    MarketCheck c;
    c.nextCheckMs = kPeriodMs;
    // Opens are checked before closes, and exchanges 1 to 4 in order; the first match is returned.
    for (MarketEvent ev : {MarketEvent::Open, MarketEvent::Close}) {
        const auto& times = ev == MarketEvent::Open ? s.openTimes : s.closeTimes;
        for (int i = 0; i < 4; ++i) {
            const std::optional<int> t = ParseMarketTime(times[std::size_t(i)]);
            if (!t) continue;
            const int diff = exchangeMs[std::size_t(i)] - *t;
            if (diff >= 0 && diff < kWindowMs) {
                c.event = ev;
                c.exchange = i + 1;
                c.sinceMs = diff;
                // The next check comes at the window's end: a diff of 20,000 ms gives 40,000.
                c.nextCheckMs = kWindowMs - diff;
                return c;
            }
        }
    }
    return c;
}

MarketCheck MarketSound::Tick() {
    if (!settings_.on) return {};
    std::array<int, 4> ms{};
    // Exchanges are numbered from 1; without a clock provider each time is 0.
    for (int i = 0; i < 4; ++i) ms[std::size_t(i)] = exchangeMs_ ? exchangeMs_(i + 1) : 0;
    const MarketCheck c = Check(settings_, ms);
    if (c.event == MarketEvent::None) return c;
    const QString file = c.event == MarketEvent::Open ? settings_.openSound : settings_.closeSound;
    if (settings_.pcSpeaker) {
        const std::int64_t now = clock_.monotonicMs();
        // Beeps at most once every 500 ms; a negative lastBeep_ means no beep has sounded yet.
        if (lastBeep_ < 0 || now - lastBeep_ >= 500) {
            out_.Beep(1000, 200);
            lastBeep_ = now;
        }
    } else if (!file.isEmpty() && out_.FileExists(file)) {
        out_.PlayFile(file);
    }
    return c;
}

}  // namespace pravex::quotes
