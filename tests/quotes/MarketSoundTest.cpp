/*
 * Tests the market open/close sound: parsing "hours:minutes" into milliseconds since midnight, the
 * static Check that compares four exchange clocks with the configured open and close times, and
 * the MarketSound object that plays through an ISoundOut fake while a FakeClock paces its beeps.
 * Each exchange matches only during the first minute after its configured time.
 */
#include <gtest/gtest.h>

#include "quotes/MarketSound.h"

using namespace pravex;
using namespace pravex::quotes;

namespace {

// Milliseconds in one minute, so 9 * 60 * kMin is 09:00 as 32,400,000 ms since midnight.
constexpr int kMin = 60000;

TEST(MarketSound, TimeParsing) {
    EXPECT_EQ(ParseMarketTime("09:00").value_or(-1), 9 * 60 * kMin);
    // Single-digit hour and minute fields parse the same as padded ones.
    EXPECT_EQ(ParseMarketTime("9:0").value_or(-1), 9 * 60 * kMin);
    EXPECT_FALSE(ParseMarketTime("0900"));
    EXPECT_FALSE(ParseMarketTime("25:00"));
    EXPECT_FALSE(ParseMarketTime(""));
}

// Records what would be played; FileExists knows only the two names, so any other sound file
// counts as missing.
struct Out final : ISoundOut {
    QStringList played;
    int beeps = 0;
    bool FileExists(const QString& p) const override { return p == "open.wav" || p == "close.wav"; }
    void PlayFile(const QString& p) override { played.append(p); }
    void Beep(int, int) override { ++beeps; }
};

TEST(MarketSound, OpenAndCloseWithinTheFirstMinute) {
    MarketSoundSettings s;
    s.on = true;
    s.openSound = "open.wav";
    s.closeSound = "close.wav";
    const int nine = 9 * 60 * kMin;
    struct {
        std::array<int, 4> ms;
        MarketEvent event;
        // Reported exchanges are 1-based: index 0 of the clock array reports as exchange 1, and 0
        // means no match.
        int exchange;
    } cases[] = {
        {{nine - 1, nine - 1, nine - 1, 0}, MarketEvent::None, 0},
        {{nine, 0, 0, 0}, MarketEvent::Open, 1},
        {{0, 0, nine + 59999, 0}, MarketEvent::Open, 3},
        {{nine + 60000, 0, 0, 0}, MarketEvent::None, 0},
        {{0, 0, 0, 15 * 60 * kMin + 15 * kMin + 10}, MarketEvent::Close, 4},
    };
    // The open window is [09:00, 09:01): nine + 59999 still matches, nine + 60000 does not.
    for (const auto& c : cases) {
        const MarketCheck r = MarketSound::Check(s, c.ms);
        EXPECT_EQ(r.event, c.event);
        EXPECT_EQ(r.exchange, c.exchange);
    }
    s.openTimes[0] = "0900";  // unparsable: that exchange never matches
    EXPECT_EQ(MarketSound::Check(s, {nine, 0, 0, 0}).event, MarketEvent::None);
}

TEST(MarketSound, TickPlaysAndPausesForTheRestOfTheMinute) {
    Out out;
    FakeClock clock;
    int f3 = 9 * 60 * kMin + 1000;
    // Only exchange 3 sees a time, 09:00:01; the 59,000 ms next check below is the rest of that
    // minute.
    MarketSound sound(out, clock, [&](int n) { return n == 3 ? f3 : 0; });
    MarketSoundSettings s;
    s.openSound = "open.wav";
    sound.setSettings(s);
    EXPECT_EQ(sound.Tick().event, MarketEvent::None);  // sounds off
    s.on = true;
    sound.setSettings(s);
    const MarketCheck c = sound.Tick();
    EXPECT_EQ(c.event, MarketEvent::Open);
    EXPECT_EQ(c.nextCheckMs, 59000);
    EXPECT_EQ(out.played, QStringList{"open.wav"});
    s.openSound = "missing.wav";
    sound.setSettings(s);
    sound.Tick();
    EXPECT_EQ(out.played.size(), 1);  // a missing file plays nothing
    s.pcSpeaker = true;
    sound.setSettings(s);
    sound.Tick();
    // FakeClock has not moved, so the second beep is held back.
    sound.Tick();  // at most one beep per 500 ms
    EXPECT_EQ(out.beeps, 1);
    clock.advanceMs(500);
    sound.Tick();
    EXPECT_EQ(out.beeps, 2);
}

}  // namespace
