// What each ability family adds to a frame: every ability of the level-up pool held at its last
// level (the evolvable ones evolved) and 2,000 enemies of one plain kind that cannot die (health
// 1e9), round a mage on its invulnerability layer that dodges in a tight circle, on Map_1 with
// its waves stopped. No kills, deaths, gems or spawns: a narrow slice of a late run, kept because
// it holds everything but the abilities still; the late run itself is LateRunMap3Minute20. The
// variants leave one ability family out (or one of the beam and zone abilities), so the
// difference to the full frame is that family's share of it. With the crowd chasing the mage
// the crowd's own physics dominates the frame; with it standing still (second argument 0) the
// abilities' work stands out. Times are of frames with a physics step (step_*_ms); the
// benchmark's own mean includes the cheap frames without one.
#include "AllocationCounter.hpp"
#include "FrameTimes.hpp"
#include "MapBench.hpp"

#include "combat/ElectricZone.hpp"
#include "combat/Projectile.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "run/Enemy.hpp"
#include "run/Player.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace rw::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kEnemies = 2000;
constexpr int kWarmUpFrames = 600;  // the crowd forms round the mage and every cooldown has run
constexpr float kMageSpeed = 6;
constexpr float kTurnPerFrame = 4 * kFrame;  // radians: a circle of 1.5 units at kMageSpeed

/// The ability families by Title; an ability of no family counts as the last one's neighbour.
struct Family {
    std::string_view name;
    std::array<std::string_view, 8> titles;
};
constexpr Family kFamilies[] = {
    {"passive",
     {"ExperienceGains", "FastRecharge", "Haste", "Intelligence", "Invulnerability", "Magnet", "Regeneration",
      "Vitality"}},
    {"companion", {"Satellite", "Shield", "Spirit"}},
    {"sky-strike", {"Blizzard", "Thunderstorm"}},
    {"beam-zone", {"ElectricZone", "Flamethrower", "Laser"}},
};
constexpr std::string_view kBeamZone[] = {"ElectricZone", "Flamethrower", "Laser"};

/// What a variant leaves out.
enum Variant : int {
    kAll = 0,
    kWithoutFamily0 = 1,  // 1..4: without kFamilies[arg - 1]
    kNoAbilities = 5,
    kWithoutBeamZone0 = 6,  // 6..8: without kBeamZone[arg - 6]
};

bool InFamily(std::string_view title, const Family& family) {
    for (std::string_view t : family.titles) {
        if (!t.empty() && t == title) return true;
    }
    return false;
}

bool LeftOut(std::string_view title, int variant) {
    if (variant == kNoAbilities) return true;
    if (variant >= kWithoutFamily0 && variant < kNoAbilities) return InFamily(title, kFamilies[variant - 1]);
    if (variant >= kWithoutBeamZone0) return title == kBeamZone[variant - kWithoutBeamZone0];
    return false;
}

std::string Label(int variant) {
    if (variant == kAll) return "all abilities";
    if (variant == kNoAbilities) return "no abilities";
    if (variant < kNoAbilities) return "without " + std::string(kFamilies[variant - 1].name);
    return "without " + std::string(kBeamZone[variant - kWithoutBeamZone0]);
}

void AbilityFamiliesOverUndyingCrowd(benchmark::State& state) {
    const int variant = static_cast<int>(state.range(0));
    const bool chasing = state.range(1) != 0;
    CrowdMap map(state);
    if (!map.player) return;
    World& world = map.world;
    Player* player = map.player;
    Input& input = *Input::Of(world);
    Transform& mage = player->GetTransform();
    int held = 0;
    for (const Ref<Ability>& entry : map.panel->_abilities) {
        const Ability* prototype = entry.Get();
        if (!prototype || LeftOut(prototype->Title, variant)) continue;
        TakeToTheTop(world, *prototype, mage);
        ++held;
    }
    // One pace in every variant (Haste would change it), so the crowd takes the same shape.
    player->Speed = kMageSpeed;
    const Vec2 centre(mage.Position());
    for (int i = 0; i < kEnemies; ++i) {
        // A sunflower disc from 2 to 16 units round the mage.
        const float radius = 2 + 14 * std::sqrt((i + 0.5f) / kEnemies);
        const float angle = 2.39996f * static_cast<float>(i);
        const Vec3 at(centre + radius * Vec2(std::cos(angle), std::sin(angle)), 0);
        Enemy& enemy = *world.Instantiate(*map.enemyTemplate, at, IdentityRotation()).GetComponent<Enemy>();
        enemy.Value = enemy._maxHealth = 1e9f;
        if (!chasing) enemy._speed = 0;
    }
    // The mage dodges round in a tight circle, pressed on all sides by the crowd.
    float heading = 0;
    const auto steer = [&] {
        heading += kTurnPerFrame;
        input.SetJoystickOverride(Vec2(std::cos(heading), std::sin(heading)));
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        steer();
        world.Frame(kFrame);
    }

    FrameTimes times(1 << 16);
    FrameAllocations allocations;
    for (auto _ : state) {
        steer();
        allocations.BeginFrame();
        times.Frame(world, kFrame);
        allocations.EndFrame();
    }
    times.Report(state);
    allocations.Report(state);
    state.counters["abilities"] = held;
    int active = 0;
    for (const Enemy* enemy : world.FindObjectsOfType<Enemy>())
        active += enemy->Object().ActiveInHierarchy() ? 1 : 0;
    state.counters["enemies"] = active;
    state.counters["projectiles"] = static_cast<double>(world.FindObjectsOfType<Projectile>().size());
    if (const ElectricZone* zone = world.FindObjectOfType<ElectricZone>()) {
        state.counters["inZone"] = static_cast<double>(zone->Listed().size());
    }
    state.SetLabel(Label(variant) + (chasing ? ", chasing crowd" : ", standing crowd"));
}
BENCHMARK(AbilityFamiliesOverUndyingCrowd)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(9)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rw::bench
