#include "content/Art.hpp"

#include "content/Tuning.hpp"
#include "platform/core/World.hpp"
#include "platform/render/SpriteLibrary.hpp"

namespace rw::content {

SpritePtr RequireSprite(const World& world, std::string_view name) {
    const SpriteLibrary* library = world.Service<SpriteLibrary>();
    SpritePtr sprite = library ? library->Get(name) : nullptr;
    if (!sprite) throw TuningError("sprites: no sprite named '" + std::string(name) + "' in data/sprites");
    return sprite;
}

AudioClipPtr FindSound(const World& world, std::string_view name) {
    World& mutableWorld = const_cast<World&>(world);
    return mutableWorld.GetResources().Share<AudioClip>(name);
}

MaterialPtr NewMaterial(std::string_view name) { return std::make_shared<Material>(std::string(name)); }

}  // namespace rw::content
