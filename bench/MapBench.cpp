/*
 * Builds the worlds that the map benchmarks run in. Systems go in first, then resources and
 * services, then the content, and the scene is loaded last. A null player tells the caller that
 * the set-up failed and the benchmark is already marked as skipped. The crowd variant builds on a
 * loaded map and changes its spawner and mage.
 */
#include "MapBench.hpp"

#include "content/Content.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/Vibration.hpp"
#include "platform/ui/UiSystem.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "run/Enemy.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Enemy_2.hpp"
#include "run/Enemy_3.hpp"
#include "run/Player.hpp"

#include <memory>
#include <string>

namespace rw::bench {
namespace {

/// A plain chaser of the map to copy: the first kind that is neither a group nor a dasher.
const GameObject* PlainEnemy(const EnemySpawner& spawner) {
    for (const EnemySettings& kind : spawner._enemies) {
        const GameObject* t = kind.Template.Get();
        const Enemy* enemy = t ? t->GetComponent<Enemy>() : nullptr;
        // The casts also turn away classes derived from these two, and a kind with no template or
        // no Enemy component is passed over.
        if (enemy && !dynamic_cast<const Enemy_2*>(enemy) && !dynamic_cast<const Enemy_3*>(enemy)) return t;
    }
    return nullptr;
}

void NameSounds(World& world) {
    for (const auto& entry : std::filesystem::directory_iterator(Assets() / "sounds")) {
        if (entry.path().extension() != ".sound") continue;
        // The clip's name is the file name without its extension: hit.sound is registered as hit.
        const std::string name = entry.path().stem().string();
        world.GetResources().Add<AudioClip>(name, std::make_shared<AudioClip>(AudioClip{name, 0.5f}));
    }
}

}  // namespace

std::filesystem::path Assets() {
    // The path is fixed when this source is compiled, so the data folder must still be where the
    // source tree was then.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

void InstallSystems(World& world, bool mixer) {
    RenderSystem::Install(world);
    UiSystem::Install(world);
    Input::Install(world);
    if (mixer) AudioSystem::Install(world);
    AnimationSystem::Install(world);
    PhysicsWorld::Install(world);
    Material::RegisterStandard(world.GetResources());
}

MapBench::MapBench(benchmark::State& state, bool namedSounds, std::string_view scene) {
    InstallSystems(world, false);
    if (namedSounds) NameSounds(world);
    world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(Assets() / "sprites");
    world.Provide(std::make_shared<Localization>(Assets() / "locale"));
    world.Provide<ProgressStore>(std::make_shared<MemoryProgressStore>());
    world.Provide(std::make_shared<Vibration>());
    RegisterContent(world, Assets());
    if (!world.LoadSceneNow(scene)) {
        state.SkipWithError((std::string(scene) + " is not registered").c_str());
        return;
    }
    player = world.FindObjectOfType<Player>();
    if (!player) state.SkipWithError((std::string(scene) + " has no mage").c_str());
}

void TakeToTheTop(World& world, const Ability& prototype, Transform& mage) {
    Ability& ability = *world.Instantiate(prototype.Object(), &mage).GetComponent<Ability>();
    ability.Level = 1;
    // Upgrade runs while Level is still the one being left: three calls, at 1, 2 and 3, and the
    // loop ends with Level at 4.
    for (; ability.Level < 4; ++ability.Level) ability.Upgrade();
    if (ability.EvolutionB) {
        ability.Evolution(0);
    } else {
        // The fourth Upgrade sees Level 4, so the level is raised to 5 only after it.
        ability.Upgrade();
        ability.Level = 5;
    }
}

CrowdMap::CrowdMap(benchmark::State& state, bool namedSounds) : MapBench(state, namedSounds) {
    // The base constructor has already given its reason for skipping, so nothing is reported
    // again.
    if (!player) return;
    panel = world.FindObjectOfType<Abilities>(true);
    EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>(true);
    // A borrowed pointer to the spawner's own template, not a copy; it must not outlive the world.
    enemyTemplate = spawner ? PlainEnemy(*spawner) : nullptr;
    if (!panel || !enemyTemplate) {
        state.SkipWithError("Map_1 lacks the level-up panel or a plain enemy kind");
        player = nullptr;
        return;
    }
    spawner->Object().SetActive(false);
    // The default layer is replaced as well as the current one, so code that puts the mage back on
    // its default layer leaves it invulnerable.
    player->_defaultLayer = player->_invulnerabilityLayer;
    player->Object().SetLayer(player->_invulnerabilityLayer);
    player->Value = player->_maxHealth = 1e9f;
}

}  // namespace rw::bench
