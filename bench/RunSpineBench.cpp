// The run spine's hot paths: the mage's closest-enemy search over 1,000 colliders in range
// (budget 50 µs), and a whole frame of Map_1 with the mage firing at 300 targets in range, at the
// mage's tuned rate of fire and with a shot every frame.
#include "AllocationCounter.hpp"
#include "MapBench.hpp"

#include "combat/Projectile.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "run/Health.hpp"
#include "run/Player.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace rw::bench {
namespace {

constexpr int kEnemyLayer = 6;
constexpr float kFrame = 1.0f / 60;

/// A target on the enemy layer at polar position (radius, angle) round `centre`.
Health& Target(World& world, const Vec2& centre, float radius, float angle, float health) {
    GameObject& target = world.CreateObject("Target");
    target.SetTag("Enemy");
    target.SetLayer(kEnemyLayer);
    target.GetTransform().SetPosition(Vec3(centre + radius * Vec2(std::cos(angle), std::sin(angle)), 0));
    target.AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(0.3f); });
    return target.AddComponent<Health>([&](Health& h) { h.Value = health; });
}

void ClosestEnemyOver1000Colliders(benchmark::State& state) {
    World world;
    PhysicsWorld::Install(world);
    GameObject& mage = world.CreateObject("Mage");
    Player& player = mage.AddComponent<Player>([](Player& p) {
        p.Value = 100;
        p._detectionRadius = 60;
    });
    for (int i = 0; i < 1000; ++i) Target(world, {0, 0}, 2 + 0.05f * static_cast<float>(i), 2.39996f * i, 10);
    world.Frame(kFrame);
    for (auto _ : state) benchmark::DoNotOptimize(player.ClosestEnemy());
    AllocationScope allocations;
    benchmark::DoNotOptimize(player.ClosestEnemy());
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(ClosestEnemyOver1000Colliders)->Unit(benchmark::kMicrosecond);

void Map1FrameFiringAt300Targets(benchmark::State& state) {
    MapBench map(state);
    if (!map.player) return;
    World& world = map.world;
    Player* player = map.player;
    // Arg 1: a shot every frame, the worst case of the search and the copy.
    if (state.range(0) == 1) player->_rateOfFire = 0;
    // The map's waves reach the mage within a minute or so; it must outlive every timed frame,
    // or most of them would time the game-over screen.
    player->Value = player->_maxHealth = 1e9f;
    const Vec2 centre(player->GetTransform().Position());
    // Targets that outlast every hit, spread over the mage's detection circle.
    for (int i = 0; i < 300; ++i) {
        const float radius = 1 + (player->_detectionRadius - 1.5f) * std::sqrt((i + 0.5f) / 300.0f);
        // On a dynamic body, as enemies are, so the shots touch them.
        Target(world, centre, radius, 2.39996f * i, 1e9f).Object().AddComponent<Rigidbody>();
    }
    world.RunFrames(120, kFrame);
    std::uint64_t frames = 0;
    AllocationScope allocations;
    for (auto _ : state) {
        world.Frame(kFrame);
        ++frames;
    }
    state.counters["malloc_calls/frame"] = frames ? static_cast<double>(allocations.Count()) / frames : 0;
    state.counters["liveShots"] = static_cast<double>(world.FindObjectsOfType<Projectile>().size());
    state.counters["mageAlive"] = player->Object().ActiveInHierarchy() && player->Value > 0 ? 1 : 0;
    state.SetLabel(state.range(0) == 1 ? "a shot every frame" : "tuned rate of fire");
}
BENCHMARK(Map1FrameFiringAt300Targets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::bench
