/*
 * Fills a MenuSettings from the tuning tree, one section after another, with a range check on most
 * numbers as they are read; a failed check throws, so no half-read settings reach the caller.
 */
#include "content/MenuSettings.hpp"

#include "content/TuningChecks.hpp"

namespace rw::content {

MenuSettings MenuSettings::Read(const TuningNode& root) {
    MenuSettings menu;
    const TuningNode unlocking = root.Child("unlocking");
    menu._unlockingStartDelay = NotNegative(unlocking, "_unlockingStartDelay");
    menu._unlockingDelay = NotNegative(unlocking, "_unlockingDelay");
    menu._unlockingDelayStars = NotNegative(unlocking, "_unlockingDelayStars");
    const TuningNode coins = root.Child("coins");
    menu.durationSpawn = NotNegative(coins, "durationSpawn");
    menu.coinMinRange = NotNegative(coins, "minRange");
    menu.coinMaxRange = NotNegative(coins, "maxRange");
    // Equal bounds pass: 60 and 60 are accepted, while a minimum of 140 with a maximum of 60
    // throws.
    if (menu.coinMaxRange < menu.coinMinRange)
        throw TuningError(coins.Where("maxRange") + ": must not be below minRange");
    // Unlike the waits above, which may be zero, a flight time must be above zero.
    menu.coinFlight = Positive(coins, "flight");
    const TuningNode collection = root.Child("collection");
    menu._abilityValue = AtLeast(collection, "_abilityValue", 1);
    menu._defaultAbilities = AbilityTitles::Read(collection, "_defaultAbilities");
    const TuningNode shop = root.Child("shop");
    menu.portraitDelay = Positive(shop, "portraitDelay");
    menu._enoughMoney = shop.Colour("_enoughMoney");
    menu._notEnoughMoney = shop.Colour("_notEnoughMoney");
    menu.background = root.Colour("background");
    return menu;
}

}  // namespace rw::content
