// ContentScene: what the tests of the game's content share — the real data folder, the message of
// the TuningError an action throws, and the worlds content is built into: a run's scene with the
// game's art and collision matrix for the ability prototypes, and the engine's systems with the
// game's art, texts and a progress store for the whole scenes RegisterContent sets up.
#pragma once

#include "content/Layers.hpp"
#include "content/Tuning.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/ProgressStore.hpp"
#include "platform/ui/UiSystem.hpp"
#include "run/EnemyScene.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rw::test {

inline const std::filesystem::path kData = std::filesystem::path(RUNEWAKE_SOURCE_DIR) / "data";

/// What the TuningError thrown by `action` says; "no error" when it throws none.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const content::TuningError& error) {
        return error.what();
    }
    return "no error";
}

/// The game's sprites, as the prototypes' builders look them up.
inline void ProvideSprites(World& world) {
    world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(kData / "sprites");
}

/// A run's scene with the game's art and collision matrix, for the game's own prototypes.
struct ContentScene : EnemyScene {
    ContentScene() {
        ProvideSprites(world);
        content::ApplyCollisionMatrix(physics);
        MainCamera();
    }
};

/// The engine's systems on `world`, with the game's sprites and texts and `store` as its progress:
/// all RegisterContent needs before the game's scenes can load. Returns the texts.
inline Localization& ProvideGame(World& world, std::shared_ptr<ProgressStore> store) {
    RenderSystem::Install(world);
    UiSystem::Install(world);
    Input::Install(world);
    AudioSystem::Install(world);
    AnimationSystem::Install(world);
    PhysicsWorld::Install(world);
    Material::RegisterStandard(world.GetResources());
    ProvideSprites(world);
    Localization& texts = world.Provide(std::make_shared<Localization>(kData / "locale"));
    world.Provide<ProgressStore>(std::move(store));
    return texts;
}

}  // namespace rw::test
