#include "content/MenuSettings.hpp"

namespace rw::content {
namespace {

float NotBelow(const TuningNode& node, std::string_view field, float minimum) {
    const float value = node.Float(field);
    if (!(value >= minimum))
        throw TuningError(node.Where(field) + ": must not be below " + std::to_string(minimum));
    return value;
}

float Positive(const TuningNode& node, std::string_view field) {
    const float value = node.Float(field);
    if (!(value > 0)) throw TuningError(node.Where(field) + ": must be above 0");
    return value;
}

}  // namespace

MenuSettings MenuSettings::Read(const TuningNode& root) {
    MenuSettings menu;
    const TuningNode unlocking = root.Child("unlocking");
    menu._unlockingStartDelay = NotBelow(unlocking, "_unlockingStartDelay", 0);
    menu._unlockingDelay = NotBelow(unlocking, "_unlockingDelay", 0);
    menu._unlockingDelayStars = NotBelow(unlocking, "_unlockingDelayStars", 0);
    const TuningNode coins = root.Child("coins");
    menu.durationSpawn = NotBelow(coins, "durationSpawn", 0);
    menu.coinMinRange = NotBelow(coins, "minRange", 0);
    menu.coinMaxRange = NotBelow(coins, "maxRange", 0);
    if (menu.coinMaxRange < menu.coinMinRange)
        throw TuningError(coins.Where("maxRange") + ": must not be below minRange");
    menu.coinFlight = Positive(coins, "flight");
    const TuningNode collection = root.Child("collection");
    menu._abilityValue = collection.Int("_abilityValue");
    if (menu._abilityValue < 1) throw TuningError(collection.Where("_abilityValue") + ": must be at least 1");
    menu._defaultAbilities = AbilityTitles::Read(collection, "_defaultAbilities");
    const TuningNode shop = root.Child("shop");
    menu.portraitDelay = Positive(shop, "portraitDelay");
    menu._enoughMoney = shop.Colour("_enoughMoney");
    menu._notEnoughMoney = shop.Colour("_notEnoughMoney");
    menu.background = root.Colour("background");
    return menu;
}

}  // namespace rw::content
