// A frame of Map_1 with the companion and sky-strike abilities held at level 4 (satellites,
// shield, spirits, blizzard, thunderstorm) and 1,000 enemies crowding round the mage where it
// stands, none of them dying. The variants hold all five, none, or one alone, so a variant's time
// over "none" is that ability's share of the frame. The counters also show that the strike pools
// do not grow once the last upgrade is done, and the heap allocations per frame.
//
// The second benchmark puts the five among 1,000 inert targets (on the enemy layer and tagged
// "Enemy", but with no Enemy to hurt), so its allocations are the abilities' own and not those
// of the enemies' hit flashes.
#include "AllocationCounter.hpp"

#include "combat/BlizzardProjectile.hpp"
#include "combat/Projectile.hpp"
#include "combat/ThunderstormProjectile.hpp"
#include "content/Content.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/CircleCollider.hpp"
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

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string_view>

namespace rw::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kEnemies = 1000;
constexpr int kWarmUpFrames = 600;  // the crowd forms round the mage and every cooldown has run

constexpr std::string_view kFive[] = {"Satellite", "Shield", "Spirit", "Blizzard", "Thunderstorm"};
constexpr int kAllFive = 0;
constexpr int kNone = 6;  // 1..5: kFive[arg - 1] alone

bool Held(std::string_view title, int variant) {
    if (variant == kNone) return false;
    if (variant == kAllFive) {
        for (std::string_view t : kFive) {
            if (t == title) return true;
        }
        return false;
    }
    return title == kFive[variant - 1];
}

std::string Label(int variant) {
    if (variant == kAllFive) return "all five";
    if (variant == kNone) return "none";
    return std::string(kFive[variant - 1]) + " alone";
}

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

/// A plain chaser of the map to copy: the first kind that is neither a group nor a dasher.
const GameObject* PlainEnemy(const EnemySpawner& spawner) {
    for (const EnemySettings& kind : spawner._enemies) {
        const GameObject* t = kind.Template.Get();
        const Enemy* enemy = t ? t->GetComponent<Enemy>() : nullptr;
        if (enemy && !dynamic_cast<const Enemy_2*>(enemy) && !dynamic_cast<const Enemy_3*>(enemy)) return t;
    }
    return nullptr;
}

/// Strike objects of the pools, resting or in use.
std::size_t StrikeObjects(const World& world) {
    return world.FindObjectsOfType<BlizzardProjectile>(true).size() +
           world.FindObjectsOfType<ThunderstormProjectile>(true).size();
}

/// Map_1 with its mage made untouchable and its waves stopped; null (and the state skipped) when
/// the content lacks a part.
struct Map1 {
    World world;
    Player* player = nullptr;
    const Abilities* panel = nullptr;
    const GameObject* enemyTemplate = nullptr;

    explicit Map1(benchmark::State& state) {
        RenderSystem::Install(world);
        UiSystem::Install(world);
        Input::Install(world);
        AnimationSystem::Install(world);
        PhysicsWorld::Install(world);
        Material::RegisterStandard(world.GetResources());
        // The game's sounds by name, as the backend registers them: sources then play as in a run
        // (a source without its clip would take the logging path instead).
        for (const auto& entry : std::filesystem::directory_iterator(Assets() / "sounds")) {
            if (entry.path().extension() != ".sound") continue;
            const std::string name = entry.path().stem().string();
            world.GetResources().Add<AudioClip>(name, std::make_shared<AudioClip>(AudioClip{name, 0.5f}));
        }
        world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(Assets() / "sprites");
        world.Provide(std::make_shared<Localization>(Assets() / "locale"));
        world.Provide<ProgressStore>(std::make_shared<MemoryProgressStore>());
        world.Provide(std::make_shared<Vibration>());
        RegisterContent(world, Assets());
        if (!world.LoadSceneNow("Map_1")) {
            state.SkipWithError("Map_1 is not registered");
            return;
        }
        player = world.FindObjectOfType<Player>();
        panel = world.FindObjectOfType<Abilities>(true);
        EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>(true);
        enemyTemplate = spawner ? PlainEnemy(*spawner) : nullptr;
        if (!player || !panel || !enemyTemplate) {
            state.SkipWithError("Map_1 lacks the mage, the level-up panel or a plain enemy kind");
            player = nullptr;
            return;
        }
        // The crowd is made here, not by the waves; and it cannot touch the mage, so nobody dies.
        spawner->Object().SetActive(false);
        player->_defaultLayer = player->_invulnerabilityLayer;
        player->Object().SetLayer(player->_invulnerabilityLayer);
        player->Value = player->_maxHealth = 1e9f;
    }

    /// Level 4 as the level-up panel makes it: the first pick's copy, then three upgrades.
    int HoldAtLevel4(int variant) {
        int held = 0;
        for (const Ref<Ability>& entry : panel->_abilities) {
            const Ability* prototype = entry.Get();
            if (!prototype || !Held(prototype->Title, variant)) continue;
            Ability& ability =
                *world.Instantiate(prototype->Object(), &player->GetTransform()).GetComponent<Ability>();
            for (ability.Level = 1; ability.Level < 4; ++ability.Level) ability.Upgrade();
            ++held;
        }
        return held;
    }

    /// Place `i` of kEnemies on a sunflower disc from 1.5 to 12 units round the mage: inside every
    /// ability's reach.
    Vec3 Place(int i) const {
        const float radius = 1.5f + 10.5f * std::sqrt((static_cast<float>(i) + 0.5f) / kEnemies);
        const float angle = 2.39996f * static_cast<float>(i);
        return Vec3(Vec2(player->GetTransform().Position()) + radius * Vec2(std::cos(angle), std::sin(angle)),
                    0);
    }
};

/// Runs the timed frames and reports the allocations per frame and the share of frames that
/// allocate at all.
void TimeFrames(benchmark::State& state, World& world) {
    std::uint64_t frames = 0;
    std::uint64_t allocatingFrames = 0;
    AllocationScope allocations;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        world.Frame(kFrame);
        allocatingFrames += AllocationCount() != before ? 1 : 0;
        ++frames;
    }
    const double count = static_cast<double>(frames);
    state.counters["allocations/frame"] = frames ? static_cast<double>(allocations.Count()) / count : 0;
    state.counters["allocatingFrames%"] = frames ? 100.0 * static_cast<double>(allocatingFrames) / count : 0;
}

void CompanionAndSkyStrikeFrame(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    Map1 map(state);
    if (!map.player) return;
    World& world = map.world;
    const int held = map.HoldAtLevel4(variant);
    const std::size_t pooled = StrikeObjects(world);
    for (int i = 0; i < kEnemies; ++i) {
        Enemy& enemy =
            *world.Instantiate(*map.enemyTemplate, map.Place(i), IdentityRotation()).GetComponent<Enemy>();
        enemy.Value = enemy._maxHealth = 1e9f;
    }
    world.RunFrames(kWarmUpFrames, kFrame);
    TimeFrames(state, world);
    state.counters["strikePoolGrowth"] =
        static_cast<double>(StrikeObjects(world)) - static_cast<double>(pooled);
    state.counters["abilities"] = held;
    int active = 0;
    for (const Enemy* enemy : world.FindObjectsOfType<Enemy>())
        active += enemy->Object().ActiveInHierarchy() ? 1 : 0;
    state.counters["enemies"] = active;
    state.SetLabel(Label(variant));
}
BENCHMARK(CompanionAndSkyStrikeFrame)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void CompanionAndSkyStrikeOwnAllocations(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    Map1 map(state);
    if (!map.player) return;
    World& world = map.world;
    map.HoldAtLevel4(variant);
    for (int i = 0; i < kEnemies; ++i) {
        GameObject& target = world.CreateObject("Target");
        target.SetTag("Enemy");
        target.SetLayer(6);
        target.GetTransform().SetPosition(map.Place(i));
        target.AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(0.3f); });
    }
    world.RunFrames(kWarmUpFrames, kFrame);
    TimeFrames(state, world);
    state.SetLabel(Label(variant));
}
BENCHMARK(CompanionAndSkyStrikeOwnAllocations)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
}  // namespace rw::bench
