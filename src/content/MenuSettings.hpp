// MenuSettings: the menu's own tuning (data/tuning/menu.json): the waits of the unlocking
// sequence, the coin flight, the level cap per unlocked ability and the default abilities, the
// portraits' frame time and the colours of the price and the background.
#pragma once

#include "content/AbilityTitles.hpp"
#include "content/Tuning.hpp"

namespace rw::content {

struct MenuSettings {
    float _unlockingStartDelay = 0.6f;
    float _unlockingDelay = 0.8f;
    float _unlockingDelayStars = 0.5f;
    /// The wallet's release time and one coin's burst radius range and flight time.
    float durationSpawn = 1;
    float coinMinRange = 60;
    float coinMaxRange = 140;
    float coinFlight = 1;
    int _abilityValue = 1;
    AbilityTitles _defaultAbilities;
    /// Seconds each frame of a mage portrait is shown.
    float portraitDelay = 0.15f;
    Color background;
    Color _enoughMoney;
    Color _notEnoughMoney;

    /// Reads menu.json; throws TuningError naming the file and field.
    static MenuSettings Read(const TuningNode& root);
};

}  // namespace rw::content
