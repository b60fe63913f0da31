/*
 * Resolves names through the world's sprite library and resources, throwing only for sprites, and
 * makes new materials.
 */
#include "content/Art.hpp"

#include "content/Tuning.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteLibrary.hpp"

namespace rw::content {

SpritePtr RequireSprite(const World& world, std::string_view name) {
    const SpriteLibrary* library = world.Service<SpriteLibrary>();
    SpritePtr sprite = library ? library->Get(name) : nullptr;
    // A world without a SpriteLibrary and a library without this sprite end in the same error.
    if (!sprite)
        throw TuningError("sprites/" + std::string(name) + ".sprite: missing (the game's content draws it)");
    return sprite;
}

AudioClipPtr FindSound(const World& world, std::string_view name) {
    // Resources are reached through a non-const World here, so callers may pass a const one.
    World& mutableWorld = const_cast<World&>(world);
    return mutableWorld.GetResources().Share<AudioClip>(name);
}

const std::vector<std::string_view>& ContentSounds() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::string_view> names = {
        "Choose",   "Click",  "Coin",         "CoinCount", "Flame",      "GameOver", "Hit",
        "Hurt",     "Laser",  "LevelUp",      "MapUnlock", "MenuMusic",  "Music",    "NewAbility",
        "Purchase", "Refuse", "RevivalOffer", "Revive",    "SpiritShot", "Star"};
    return names;
}

MaterialPtr NewMaterial(std::string_view name) {
    return std::make_shared<Material>(std::string(name));
}

}  // namespace rw::content
