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
#include "MapBench.hpp"

#include "combat/BlizzardProjectile.hpp"
#include "combat/Projectile.hpp"
#include "combat/ThunderstormProjectile.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "run/Enemy.hpp"
#include "run/Player.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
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

/// Strike objects of the pools, resting or in use.
std::size_t StrikeObjects(const World& world) {
    return world.FindObjectsOfType<BlizzardProjectile>(true).size() +
           world.FindObjectsOfType<ThunderstormProjectile>(true).size();
}

/// The crowd's map, with the game's sounds playing as in a run.
struct Map1 : CrowdMap {
    explicit Map1(benchmark::State& state) : CrowdMap(state, true) {}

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

/// Runs the timed frames and reports their allocations (see FrameAllocations).
void TimeFrames(benchmark::State& state, World& world) {
    FrameAllocations allocations;
    for (auto _ : state) {
        allocations.BeginFrame();
        world.Frame(kFrame);
        allocations.EndFrame();
    }
    allocations.Report(state);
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
