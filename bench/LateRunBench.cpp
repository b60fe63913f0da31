// Twenty minutes into a run of Map_3 with every ability of the level-up pool at its last level
// (the evolvable ones evolved) and a crowd of 2,000, 5,000 or 10,000 of the map's own enemies,
// its kinds mixed as their waves stand at minute 20. Everything runs as in play: the map's
// spawner sends its waves, the crowd chases the mage, the abilities kill, the killed leave their
// effects and experience, the pick-ups lie round the mage and are collected as it walks a wide
// circle, enemies that leave the spawn circle are put back on its ring (both grown with the crowd
// where the map's would cram it, so every size has the same density). The mage takes every hit
// and has health for all of them. After each frame (not timed) enemies killed in it are sent back
// from the ring where the waves have not made up for them, so the crowd holds its size.
//
// Timed: whole frames. Counters: the median and 95th percentile of frames that carry a physics
// step and their mean (step_*_ms), the mean of frames without one (plain_mean_ms); calls of the
// malloc family per frame and per steady frame (one in which no pool had to grow); kills per
// second; the mean count of active enemies (the map's spawner's, its waves' too) and the step
// mean per enemy (step_us/enemy, the figure to compare across sizes); how many of the crowd
// stand inside the camera's view (in_view: the rest is simulated for nobody to see); touching
// contacts at the end; level-up panels seen (there should be none: nothing is left to offer);
// far: the mean count of crowd bodies simulated simply, out of Box2D; hand-overs/step: how many
// went far or came back per physics step.
//
// The second argument switches the far crowd off (0) or leaves it as the map has it (1): the
// same binary, seed and crowd, side by side.
#include "AllocationCounter.hpp"
#include "FrameTimes.hpp"
#include "MapBench.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "progression/Abilities.hpp"
#include "progression/Ability.hpp"
#include "progression/BonusSpawner.hpp"
#include "run/Enemy.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Player.hpp"
#include "run/Score.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace rw::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kMinute = 20;
constexpr int kWarmUpFrames = 300;  // the crowd closes in, every cooldown has run, kills begin
constexpr int kTimedFrames = 600;
constexpr float kMageHealth = 1e9f;
constexpr float kTurnPerFrame = 0.5f * kFrame;  // radians: a wide circle through the pick-ups

/// Each kind's share of the crowd: the size of its wave at minute 20 (its waves come twice a
/// minute, in one phase in three by night and two by day).
std::vector<float> KindShares(const EnemySpawner& spawner) {
    std::vector<float> shares;
    for (const EnemySettings& kind : spawner._enemies) {
        const float minutes = kMinute - kind.StartTime;
        const float waves = minutes > 0 ? 2 * minutes * (kind.SpawnInNight ? 1.0f / 3 : 2.0f / 3) : 0;
        shares.push_back(kind.Template ? spawner._multiplier * (kind.StartQuantity + kind.Increase * waves)
                                       : 0);
    }
    return shares;
}

struct LateRun {
    MapBench map;
    EnemySpawner* spawner = nullptr;
    const Abilities* panel = nullptr;
    std::vector<Ref<Enemy>> crowd;
    int abilities = 0;

    LateRun(benchmark::State& state, int count) : map(state, true, "Map_3") {
        if (!map.player) return;
        World& world = map.world;
        spawner = world.FindObjectOfType<EnemySpawner>();
        panel = world.FindObjectOfType<Abilities>(true);
        if (!spawner || !panel || !world.FindObjectOfType<BonusSpawner>()) {
            state.SkipWithError("Map_3 lacks its enemy spawner, its pick-ups or the level-up panel");
            map.player = nullptr;
            return;
        }
        Player& mage = *map.player;
        mage.Value = mage._maxHealth = kMageHealth;
        for (const Ref<Ability>& entry : panel->_abilities) {
            if (const Ability* prototype = entry.Get()) {
                TakeToTheTop(world, *prototype, mage.GetTransform());
                ++abilities;
            }
        }
        world.Frame(kFrame);  // the spawner makes its pools and starts its waves
        Score::Time = kMinute * 60;
        Widen(count);
        Fill(count);
    }

    /// The radius of a disc that holds `count` enemies at the density of a packed crowd, with
    /// room for the mage in the middle.
    static float PackedRadius(int count) { return std::sqrt(4 + 252.0f * static_cast<float>(count) / 2000); }

    /// The map's ring and circle, grown in proportion when its circle is too small for the crowd:
    /// else every enemy that leaves it comes back inside, and a large crowd is a pile many times
    /// as dense as a small one, whose cost says nothing about the cost of one more enemy.
    void Widen(int count) {
        CircleCollider* circle = spawner->_spawnCircle.Get();
        const float scale = PackedRadius(count) / spawner->_radius;
        if (!circle || scale <= 1) return;
        spawner->_radius *= scale;
        circle->SetRadius(circle->Radius() * scale);
    }

    /// `count` enemies of the map's kinds by their shares, on a disc round the mage at the
    /// density of a packed crowd, as far as the spawn ring reaches.
    void Fill(int count) {
        const std::vector<float> shares = KindShares(*spawner);
        std::vector<float> owed(shares.size(), 0);
        float total = 0;
        for (float s : shares) total += s;
        const Vec2 centre(map.player->GetTransform().Position());
        const float outer = std::min(PackedRadius(count), spawner->_radius);
        for (int i = 0; i < count; ++i) {
            // The kind furthest behind its share goes next, so every prefix of the crowd is mixed.
            std::size_t kind = 0;
            for (std::size_t k = 0; k < shares.size(); ++k) {
                owed[k] += shares[k] / total;
                if (owed[k] > owed[kind]) kind = k;
            }
            owed[kind] -= 1;
            GameObject& enemy = spawner->GetEnemy(static_cast<int>(kind));
            const float radius = std::sqrt(4 + (outer * outer - 4) * (i + 0.5f) / static_cast<float>(count));
            const float angle = 2.39996f * static_cast<float>(i);
            enemy.GetTransform().SetPosition(
                Vec3(centre + radius * Vec2(std::cos(angle), std::sin(angle)), 0));
            enemy.SetActive(true);
            crowd.emplace_back(enemy.GetComponent<Enemy>());
        }
    }

    /// How many enemies of the crowd stand inside the camera's view now.
    int InView() const {
        const Camera* camera = Camera::Main(map.world);
        if (!camera) return 0;
        const Vec2 centre(camera->GetTransform().Position());
        const Vec2 half = camera->HalfExtents();
        int seen = 0;
        for (const Ref<Enemy>& ref : crowd) {
            const Enemy* enemy = ref.Get();
            if (!enemy || !enemy->Active) continue;
            const Vec2 offset = glm::abs(Vec2(enemy->GetTransform().Position()) - centre);
            seen += offset.x <= half.x && offset.y <= half.y ? 1 : 0;
        }
        return seen;
    }

    /// Enemies of the crowd killed since the last call come back on the ring, as many as the
    /// map's waves have not already brought back: the waves take the killed ones out of the
    /// pools first, so the pools stop growing once the crowd stands, as in a run.
    int TopUp() {
        int missing = static_cast<int>(crowd.size()) - spawner->ActiveCount();
        int back = 0;
        for (const Ref<Enemy>& ref : crowd) {
            if (missing <= 0) break;
            Enemy* enemy = ref.Get();
            if (!enemy || enemy->Active) continue;
            enemy->GetTransform().SetPosition(Vec3(spawner->GetNewEnemyPosition(), 0));
            enemy->Object().SetActive(true);
            --missing;
            ++back;
        }
        return back;
    }
};

void LateRunMap3Minute20(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LateRun run(state, count);
    if (!run.map.player) return;
    World& world = run.map.world;
    PhysicsWorld& physics = *world.Service<PhysicsWorld>();
    if (state.range(1) == 0) {
        PhysicsWorld::CrowdDetail off = physics.GetCrowdDetail();
        off.enabled = false;
        physics.SetCrowdDetail(off);
    }
    Input& input = *Input::Of(world);
    float heading = 0;
    int panels = 0;
    const auto steer = [&] {
        heading += kTurnPerFrame;
        input.SetJoystickOverride(Vec2(std::cos(heading), std::sin(heading)));
        if (run.panel->Object().ActiveInHierarchy()) ++panels;
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        steer();
        world.Frame(kFrame);
        run.TopUp();
    }
    const int killsBefore = Score::enemiesKilled;
    panels = 0;
    FrameTimes times(kTimedFrames);
    double enemyFrames = 0, inViewFrames = 0, farFrames = 0;
    FrameAllocations allocations;
    const long long handOversBefore = physics.HandOverCount();
    const std::uint64_t stepsBefore = world.Time().FixedStepCount();
    for (auto _ : state) {
        steer();
        const int pooled = run.spawner->PooledCount();
        allocations.BeginFrame();
        state.SetIterationTime(times.Frame(world, kFrame));
        allocations.EndFrame(run.spawner->PooledCount() != pooled);
        run.TopUp();
        enemyFrames += run.spawner->ActiveCount();
        inViewFrames += run.InView();
        farFrames += physics.FarBodyCount();
    }
    times.Report(state);
    allocations.Report(state);
    const double seconds = static_cast<double>(state.iterations()) * kFrame;
    state.counters["kills/s"] = (Score::enemiesKilled - killsBefore) / seconds;
    const double enemies = enemyFrames / static_cast<double>(state.iterations());
    state.counters["enemies"] = enemies;
    state.counters["step_us/enemy"] = enemies > 0 ? times.StepMean() * 1e6 / enemies : 0;
    state.counters["in_view"] = inViewFrames / static_cast<double>(state.iterations());
    state.counters["far"] = farFrames / static_cast<double>(state.iterations());
    const double steps = static_cast<double>(world.Time().FixedStepCount() - stepsBefore);
    state.counters["hand-overs/step"] =
        steps > 0 ? static_cast<double>(physics.HandOverCount() - handOversBefore) / steps : 0;
    state.counters["contacts"] = physics.TouchingContactCount();
    state.counters["abilities"] = run.abilities;
    state.counters["panels"] = panels;
}
BENCHMARK(LateRunMap3Minute20)
    ->ArgNames({"enemies", "far_crowd"})
    ->ArgsProduct({{2000, 5000, 10000}, {0, 1}})
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw::bench
