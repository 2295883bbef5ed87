#pragma once
// The idle counter behind the automatic screen lock: counts 200 ms ticks
// without keyboard or mouse input.
namespace pravex::app {

class IdleLock {
public:
    static constexpr int kTicksPerSecond = 5;

    void SetEnabled(bool on);  // UseAutoLock
    bool Enabled() const { return enabled_; }
    // AutoLockTime in minutes; a delay below 57 seconds becomes 60 seconds.
    void SetAutoLockMinutes(int minutes);
    int DelaySeconds() const { return delaySeconds_; }

    // One housekeeping tick. True when the lock screen is to open now (the
    // count then starts again).
    bool Tick();
    // Keyboard or mouse input.
    void OnInput() { IdleTicks = 0; }

    // Windows message numbers that count as input: key messages 0x101..0x107
    // and mouse button messages 0x201..0x209.
    static bool IsInputMessage(int message);

    int IdleTicks = 0;

private:
    bool enabled_ = false;
    int delaySeconds_ = 300;
};

}  // namespace pravex::app
