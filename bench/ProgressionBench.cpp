// The progression's budgets on Map_1: showing the level-up panel (its offer, texts, icons and the
// interface frame that lays them out; budget 1 ms), and a frame of the run's second minute (the
// first waves only, a few dozen enemies) with 60 pick-ups round the mage and the magnet at level
// 5 against the same frame without them. The pick-ups' relocations draw from the world's random,
// so the enemies of the variants spawn in other places: differences below a few per cent are the
// waves', not the pick-ups' (instruction counts under callgrind tell them apart better). The
// pick-ups in a late, crowded run are in LateRunMap3Minute20.
#include "AllocationCounter.hpp"

#include "combat/Magnet.hpp"
#include "content/Content.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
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
#include "progression/Bonus.hpp"
#include "progression/BonusEXP.hpp"
#include "progression/BonusSpawner.hpp"
#include "records/StoreKeys.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Player.hpp"
#include "run/Score.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace rw::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kPickups = 60;

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

/// Map_1 loaded with every ability of the level-up pool unlocked and `maxLevel` level-ups.
struct MapWorld {
    World world;
    std::shared_ptr<MemoryProgressStore> store = std::make_shared<MemoryProgressStore>();
    Input& input = Input::Install(world);
    bool loaded = false;

    explicit MapWorld(int maxLevel) {
        RenderSystem::Install(world);
        UiSystem::Install(world);
        AudioSystem::Install(world);
        AnimationSystem::Install(world);
        PhysicsWorld::Install(world);
        Material::RegisterStandard(world.GetResources());
        world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(Assets() / "sprites");
        world.Provide(std::make_shared<Localization>(Assets() / "locale"));
        world.Provide<ProgressStore>(store);
        world.Provide(std::make_shared<Vibration>());
        store->Set(StoreKeys::kMaxLevel, maxLevel);
        RegisterContent(world, Assets());
        loaded = world.LoadSceneNow("Map_1");
        if (Abilities* panel = Panel()) {
            for (const auto& entry : panel->_abilities) store->Set(entry->Key(), 2);
        }
        world.Frame(kFrame);
    }
    Abilities* Panel() const { return world.FindObjectOfType<Abilities>(true); }
    Player* Mage() const { return world.FindObjectOfType<Player>(); }
};

void LevelUpPanelShowing(benchmark::State& state) {
    MapWorld map(1000);
    Abilities* panel = map.Panel();
    if (!map.loaded || !panel) {
        state.SkipWithError("Map_1 has no level-up panel");
        return;
    }
    GameObject& object = panel->Object();
    std::uint64_t showings = 0;
    AllocationScope allocations;
    for (auto _ : state) {
        object.SetActive(true);   // draws the offer, fills names, texts, levels and icons
        map.world.Frame(kFrame);  // the interface lays the shown panel out
        state.PauseTiming();
        object.SetActive(false);
        map.world.SetTimeScale(1);
        state.ResumeTiming();
        ++showings;
    }
    state.counters["allocations/showing"] =
        showings ? static_cast<double>(allocations.Count()) / showings : 0;
    state.counters["pool"] = static_cast<double>(panel->_abilities.size());
}
BENCHMARK(LevelUpPanelShowing)->Unit(benchmark::kMicrosecond);

enum class Variant { Without, PickupsAndMagnet, NoSpawner };

void Map1SecondMinuteFrameWithPickupsAndMagnet(benchmark::State& state) {
    // No level-ups: the panel would stop the run and make the frames cheap.
    MapWorld map(0);
    Player* mage = map.Mage();
    BonusSpawner* spawner = map.world.FindObjectOfType<BonusSpawner>();
    const GameObject* magnet = map.world.FindPrototype(Ability::PrototypeName("Magnet"));
    if (!map.loaded || !mage || !spawner || !magnet) {
        state.SkipWithError("Map_1 lacks the mage, the pick-ups or the magnet");
        return;
    }
    const auto variant = static_cast<Variant>(state.range(0));
    if (variant == Variant::PickupsAndMagnet) {
        const GameObject* gem = spawner->_bonuses.front().Get();
        for (auto count = map.world.FindObjectsOfType<Bonus>().size(); count < kPickups; ++count) {
            map.world.Instantiate(*gem, &spawner->GetTransform());
        }
        Magnet& reach = map.world.Instantiate(*magnet->GetComponent<Magnet>(), &mage->GetTransform());
        for (int level = 2; level <= 5; ++level) reach.Upgrade();
    } else if (variant == Variant::Without) {
        // The map's circle still follows the mage; only what lies in it is gone.
        for (Bonus* pickup : map.world.FindObjectsOfType<Bonus>()) map.world.Destroy(pickup->Object());
    } else {
        map.world.Destroy(spawner->Object());
    }
    // Unhurt, so the run goes on however long the measurement takes.
    mage->Value = mage->_maxHealth = 1e9f;
    // The mage walks a wide circle, so pick-ups are collected, relocated and left behind.
    float angle = 0;
    auto walk = [&] {
        angle += 0.01f;
        map.input.SetJoystickOverride(Vec2(std::cos(angle), std::sin(angle)));
        map.world.Frame(kFrame);
    };
    // A minute into the run: the first waves are out.
    for (int i = 0; i < 3600; ++i) walk();
    std::uint64_t frames = 0;
    AllocationScope allocations;
    for (auto _ : state) {
        walk();
        ++frames;
    }
    state.counters["malloc_calls/frame"] = frames ? static_cast<double>(allocations.Count()) / frames : 0;
    state.counters["pickups"] = static_cast<double>(map.world.FindObjectsOfType<Bonus>().size());
    state.counters["kills"] = Score::enemiesKilled;
    if (const EnemySpawner* enemies = map.world.FindObjectOfType<EnemySpawner>()) {
        state.counters["enemies"] = enemies->ActiveCount();
    }
    static constexpr const char* kLabels[] = {"no pick-ups, no magnet", "60 pick-ups, magnet level 5",
                                              "no pick-up circle either"};
    state.SetLabel(kLabels[state.range(0)]);
}
// A fixed stretch of the run (20 s of frames), the same for all, so the waves match. The third
// takes the map's pick-up circle away as well, to show what the circle alone costs.
BENCHMARK(Map1SecondMinuteFrameWithPickupsAndMagnet)
    ->Arg(static_cast<int>(Variant::Without))
    ->Arg(static_cast<int>(Variant::PickupsAndMagnet))
    ->Arg(static_cast<int>(Variant::NoSpawner))
    ->Iterations(1200)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rw::bench
