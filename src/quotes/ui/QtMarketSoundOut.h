#pragma once
// The market open/close sound through Qt Multimedia: asynchronous, silent
// when the build has no Multimedia or the machine has no output device.
#include <memory>

#include "quotes/MarketSound.h"

namespace pravex::quotes::ui {

class QtMarketSoundOut final : public ISoundOut {
public:
    QtMarketSoundOut();
    ~QtMarketSoundOut() override;
    bool FileExists(const QString& path) const override;
    void PlayFile(const QString& path) override;
    void Beep(int hz, int ms) override;
    // True when a file can actually be heard (Multimedia built in, device present).
    bool Audible() const;
    // Stops a file that is playing.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace pravex::quotes::ui
