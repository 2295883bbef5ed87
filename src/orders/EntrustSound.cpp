/*
 * Picks a sound for an order status, limits how often each sound repeats, and plays it or beeps
 * the speaker. The last play time per sound index and the last beep time persist across calls.
 */
#include "orders/EntrustSound.h"

#include <QFileInfo>

namespace pravex::orders {

QString EntrustSoundPlayer::PlayEntrustSound(char status) {
    if (!prefs_.UseSoundHint) return {};
    int index = -1;
    QString file;
    int interval = 0;
    switch (status) {
    case '2':
        index = 0, file = prefs_.EntrustOKSound, interval = prefs_.EntrustOKTime1;
        break;
    case '3': case '4': case '5': case '6':
        index = 3, file = prefs_.WithDrawSound, interval = prefs_.EntrustOKTime4;
        break;
    case '7': case '8':
        index = 2, file = prefs_.RealBackSound, interval = prefs_.EntrustOKTime3;
        break;
    case '9': case 'D':
        index = 1, file = prefs_.EntrustFalseSound, interval = prefs_.EntrustOKTime2;
        break;
    default:
        break;
    }
    const std::int64_t now = clock_.monotonicMs();
    bool play = index >= 0;
    // Each index has its own minimum gap in seconds. With a gap of 3, a play at 0 s blocks a call
    // at 2 s, and the next call at 3 s plays. Only an allowed play stores the time, even when the
    // file is missing or speaker mode is on.
    if (play) {
        auto it = lastPlayed_.find(index);
        if (it != lastPlayed_.end() && now - it->second < std::int64_t(interval) * 1000) play = false;
        else lastPlayed_[index] = now;
    }
    if (speaker_) {
        // The speaker beeps for every status, at most once per 500 ms.
        if (lastBeep_ < 0 || now - lastBeep_ >= 500) {
            lastBeep_ = now;
            output_.beep();
        }
        return {};
    }
    // The file is returned only when playFile reports success.
    if (!play || file.isEmpty() || !QFileInfo::exists(file)) return {};
    return output_.playFile(file) ? file : QString();
}

}  // namespace pravex::orders
