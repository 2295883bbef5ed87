#include "app/ui/OrderSounds.h"

#include "orders/ui/QtOrderPorts.h"

namespace pravex::app {

OrderSounds::OrderSounds(PreferenceSource preferences, std::unique_ptr<orders::ISoundOutput> output)
    : preferences_(std::move(preferences)) {
    SetOutput(output ? std::move(output) : std::make_unique<orders::ui::QtSoundOutput>());
}

OrderSounds::~OrderSounds() = default;

void OrderSounds::SetOutput(std::unique_ptr<orders::ISoundOutput> output) {
    player_.reset();  // holds the old output
    output_ = std::move(output);
    player_ = std::make_unique<orders::EntrustSoundPlayer>(*output_, SystemClock::instance());
}

void OrderSounds::PlayEntrustSound(char status) {
    if (preferences_) player_->setPreferences(preferences_());
    player_->PlayEntrustSound(status);
}

void OrderSounds::PlaySound(int soundId) {
    // A refused insert is an invalid order: the "委托失败" sound of status "9".
    if (soundId == kRefusedOrderSound) PlayEntrustSound('9');
}

}  // namespace pravex::app
