#pragma once
// The main window's order sounds: order-status sounds and the numbered
// sound of a refused order, played from the files the account's trading
// preferences name. Output goes through Qt Multimedia where a device exists;
// without one nothing plays and nothing blocks. GUI thread.
#include <functional>
#include <memory>

#include "base/Clock.h"
#include "orders/EntrustSound.h"
#include "session/SessionPorts.h"

namespace pravex::app {

class OrderSounds final : public session::ISoundPlayer {
public:
    // The preferences in use, read at every sound (they change when the
    // preferences window saves).
    using PreferenceSource = std::function<orders::SoundPreferences()>;
    // The sound the counter's refusal of an order insert asks for.
    static constexpr int kRefusedOrderSound = 57;

    // Null output: Qt Multimedia.
    explicit OrderSounds(PreferenceSource preferences, std::unique_ptr<orders::ISoundOutput> output = nullptr);
    ~OrderSounds() override;

    // Replaces the output (tests record what would play).
    void SetOutput(std::unique_ptr<orders::ISoundOutput> output);
    orders::ISoundOutput& Output() { return *output_; }

    void PlayEntrustSound(char status) override;
    // Numbered sounds with a file in the preferences; the others are silent.
    void PlaySound(int soundId) override;

private:
    PreferenceSource preferences_;
    std::unique_ptr<orders::ISoundOutput> output_;
    std::unique_ptr<orders::EntrustSoundPlayer> player_;
};

}  // namespace pravex::app
