// A full simulated frame of Map_1 with a crowd of 500, 2,000 and 5,000 active enemies (slimes,
// imps and golems from the map's own pools): the spawner, every enemy's chase and facing, the
// crowd's contacts, contact damage with deaths and resets, the mage firing, the walk animations
// and the particles — everything but drawing. Each frame is one fixed physics step (dt 0.02 s).
//
// Beside it, in the same run and timed alternately, a raw Box2D world holding the same crowd
// (same circles, masses and speeds, the mage's body and the spawn circle) is stepped with the
// same iterations after a plain loop that steers every body at the mage. Before each raw step
// (untimed) the raw crowd follows ours: enemies hidden in ours are switched off, those shown
// again are put where ours stand, and the mage and the spawn circle are moved to ours.
// Counters: ours_ms per frame, raw_ms per step, ratio = ours / raw; allocations per frame, all of
// them and in steady frames (those in which neither the spawner had to make an enemy nor the
// engine's memory pool a block: growing_frames counts the others); mage_hit_frames, the share of
// frames with a hit on the mage;
// bytes of heap per pooled enemy (its objects, components, Box2D body and fixture, pool entry);
// active and pooled enemies at the end.
#include "AllocationCounter.hpp"

#include "content/Content.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteLibrary.hpp"
#include "platform/services/Localization.hpp"
#include "platform/services/MemoryProgressStore.hpp"
#include "platform/services/Vibration.hpp"
#include "platform/ui/UiSystem.hpp"
#include "run/Enemy.hpp"
#include "run/EnemySpawner.hpp"
#include "run/Player.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace rw::bench {
namespace {

constexpr float kStep = GameClock::kFixedDeltaTime;
// Long enough for the crowd to reach the mage: hits, kills and death effects have all happened.
constexpr int kWarmUpFrames = 600;
// Far more than any crowd takes in a run of the benchmark, and still exact in a float, so every
// hit shows.
constexpr float kMageHealth = 1e6f;

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

/// The sounds by name, as the game registers them (headless, a clip is its name and length).
void RegisterSounds(World& world) {
    for (const auto& entry : std::filesystem::directory_iterator(Assets() / "sounds")) {
        if (entry.path().extension() != ".sound") continue;
        const std::string name = entry.path().stem().string();
        world.GetResources().Add<AudioClip>(name, std::make_shared<AudioClip>(AudioClip{name, 0.3f}));
    }
}

/// Map_1 as the game builds it, with a mage that outlasts any crowd.
struct Map1 {
    World world;
    Player* mage = nullptr;
    EnemySpawner* spawner = nullptr;
    std::vector<Ref<Enemy>> crowd;

    Map1() {
        RenderSystem::Install(world);
        UiSystem::Install(world);
        Input::Install(world);
        AnimationSystem::Install(world);
        AudioSystem::Install(world);
        PhysicsWorld::Install(world);
        Material::RegisterStandard(world.GetResources());
        RegisterSounds(world);
        world.Provide(std::make_shared<SpriteLibrary>()).LoadDirectory(Assets() / "sprites");
        world.Provide(std::make_shared<Localization>(Assets() / "locale"));
        world.Provide<ProgressStore>(std::make_shared<MemoryProgressStore>());
        world.Provide(std::make_shared<Vibration>());
        RegisterContent(world, Assets());
        if (!world.LoadSceneNow("Map_1")) return;
        mage = world.FindObjectOfType<Player>();
        spawner = world.FindObjectOfType<EnemySpawner>();
        if (mage) mage->Value = mage->_maxHealth = kMageHealth;
        world.Frame(kStep);  // the spawner makes its pools
    }

    int Kind(const std::string& name) const {
        for (std::size_t k = 0; k < spawner->_enemies.size(); ++k) {
            if (spawner->_enemies[k].Template->Name() == "Map_1_" + name) return static_cast<int>(k);
        }
        return 0;
    }

    /// Shows `count` enemies on a spiral round the mage, about four times as spread as packed,
    /// with `spares` more hidden in the pools for the spawner's own waves.
    void Fill(int count, int spares) {
        const int slime = Kind("Slime"), imp = Kind("Imp"), golem = Kind("Golem");
        const float outer = std::sqrt(static_cast<float>(count) * 2.2f / kPi + 4);
        std::vector<GameObject*> shown;
        for (int i = 0; i < count + spares; ++i) {
            const int kind = i % 10 < 7 ? slime : i % 10 < 9 ? imp : golem;
            GameObject& enemy = spawner->GetEnemy(kind);
            enemy.SetActive(true);
            shown.push_back(&enemy);
            crowd.emplace_back(enemy.GetComponent<Enemy>());
        }
        // Every enemy dies once, so its death effect has its storage as in a long run.
        for (const Ref<Enemy>& enemy : crowd) enemy->TakeDamage(1e12f);
        world.RunFrames(60, kStep);
        for (int i = 0; i < count; ++i) {
            const float radius = std::sqrt(4 + (outer * outer - 4) * (i + 0.5f) / static_cast<float>(count));
            const float angle = 2.39996f * static_cast<float>(i);
            shown[static_cast<std::size_t>(i)]->GetTransform().SetPosition(
                {radius * std::cos(angle), radius * std::sin(angle), 0});
            shown[static_cast<std::size_t>(i)]->SetActive(true);
        }
    }

    /// Sends reset enemies back from the ring until `count` are active again; the spares stay.
    void TopUp(int count) {
        int active = spawner->ActiveCount();
        for (std::size_t i = 0; i < static_cast<std::size_t>(count) && active < count; ++i) {
            Enemy* enemy = crowd[i].Get();
            if (!enemy || enemy->Active) continue;
            enemy->GetTransform().SetPosition(Vec3(spawner->GetNewEnemyPosition(), 0));
            enemy->Object().SetActive(true);
            ++active;
        }
    }
};

/// The same crowd in a bare Box2D world: a body for every enemy of the crowd, switched off while
/// ours is hidden and put where ours stands when ours comes back elsewhere (Mirror, before each
/// step and not timed). So both steps work on one crowd: enemies that die at the mage and come back on the
/// ring in ours do so in the raw world too, instead of the raw crowd piling up round the mage.
struct Raw {
    b2World world{b2Vec2(0, 0)};
    std::vector<Ref<Enemy>> enemies;  // ours, index for index with bodies
    std::vector<b2Body*> bodies;
    std::vector<float> speeds;
    b2Body* mage = nullptr;
    b2Body* circle = nullptr;
    Vec2 circleOffset{0, 0};  // the spawn circle's offset when the raw world was made

    b2Body* Add(b2BodyType type, const Vec2& at, const Vec2& offset, float radius, float mass, bool sensor) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(at.x, at.y);
        def.fixedRotation = true;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        shape.m_p.Set(offset.x, offset.y);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0;
        fixture.friction = 0;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
        if (type == b2_dynamicBody) {
            b2MassData data;
            data.mass = mass;
            data.center.SetZero();
            data.I = 0;
            body->SetMassData(&data);
        }
        return body;
    }

    static bool Shown(const Enemy* enemy) { return enemy && enemy->Object().ActiveInHierarchy(); }

    explicit Raw(const Map1& map) {
        world.SetAllowSleeping(false);  // the settings of our physics world
        world.SetContinuousPhysics(false);
        const Collider& mageCircle = *map.mage->GetComponent<CircleCollider>();
        const Vec2 centre(map.mage->GetTransform().Position());
        mage = Add(b2_dynamicBody, centre, mageCircle.Offset(), mageCircle.WorldRadius(), 1, false);
        const CircleCollider& spawnCircle = *map.spawner->GetComponent<CircleCollider>();
        circleOffset = spawnCircle.Offset();
        circle = Add(b2_staticBody, {0, 0}, circleOffset, spawnCircle.Radius(), 0, true);
        for (const Ref<Enemy>& ref : map.crowd) {
            const Enemy* enemy = ref.Get();
            if (!enemy) continue;
            const Collider& collider = *enemy->GetComponent<CircleCollider>();
            b2Body* body = Add(b2_dynamicBody, Vec2(enemy->GetTransform().Position()), collider.Offset(),
                               collider.WorldRadius(), enemy->GetComponent<Rigidbody>()->Mass(), false);
            body->SetEnabled(Shown(enemy));
            enemies.push_back(ref);
            bodies.push_back(body);
            speeds.push_back(enemy->_speed);
        }
    }

    /// Follows ours: hidden enemies, enemies back on the ring, the mage and the spawn circle.
    void Mirror(const Map1& map) {
        // Farther apart than this, ours has died and come back (within one frame, perhaps).
        constexpr float kBackOnTheRing = 0.5f;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Enemy* enemy = enemies[i].Get();
            const bool shown = Shown(enemy);
            if (shown != bodies[i]->IsEnabled()) bodies[i]->SetEnabled(shown);
            if (!shown) continue;
            const Vec3 at = enemy->GetTransform().Position();
            const b2Vec2 ours(at.x, at.y);
            if (b2Distance(ours, bodies[i]->GetPosition()) > kBackOnTheRing) bodies[i]->SetTransform(ours, 0);
        }
        const Vec3 at = map.mage->GetTransform().Position();
        if (mage->GetPosition() != b2Vec2(at.x, at.y)) mage->SetTransform(b2Vec2(at.x, at.y), 0);
        const Vec2 shift = map.spawner->GetComponent<CircleCollider>()->Offset() - circleOffset;
        if (circle->GetPosition() != b2Vec2(shift.x, shift.y))
            circle->SetTransform(b2Vec2(shift.x, shift.y), 0);
    }

    void Step() {
        const b2Vec2 target = mage->GetPosition();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!bodies[i]->IsEnabled()) continue;
            const b2Vec2 d = target - bodies[i]->GetPosition();
            const float length = d.Length();
            bodies[i]->SetLinearVelocity(length > 0 ? (speeds[i] / length) * d : b2Vec2(0, 0));
        }
        world.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    }
};

void Map1FrameWithActiveEnemies(benchmark::State& state) {
    Map1 map;
    if (!map.mage || !map.spawner) {
        state.SkipWithError("Map_1 has no mage or no enemy spawner");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const int spares = 64;
    const std::size_t heapBefore = HeapInUse();
    map.Fill(count, spares);
    const double bytesPerEnemy = static_cast<double>(HeapInUse() - heapBefore) / (count + spares);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        map.world.Frame(kStep);
        map.TopUp(count);
    }
    Raw raw(map);

    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    std::uint64_t hits = 0;
    FrameAllocations allocations;
    for (auto _ : state) {
        const int pooled = map.spawner->PooledCount();
        const auto t0 = Clock::now();
        allocations.BeginFrame();
        map.world.Frame(kStep);
        // A frame in which the spawner had to make a new enemy (none of its pool could be
        // reused) grows a pool too.
        allocations.EndFrame(map.spawner->PooledCount() != pooled);
        const auto t1 = Clock::now();
        raw.Mirror(map);
        const auto t2 = Clock::now();
        raw.Step();
        const auto t3 = Clock::now();
        const bool hit = map.mage->Value < kMageHealth;
        hits += hit ? 1 : 0;
        map.mage->Value = kMageHealth;
        map.TopUp(count);
        const double ours = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += ours;
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(ours);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursSeconds * 1e3 / frames;
    state.counters["raw_ms"] = rawSeconds * 1e3 / frames;
    state.counters["ratio"] = oursSeconds / rawSeconds;
    allocations.Report(state);
    state.counters["mage_hit_frames"] = static_cast<double>(hits) / frames;
    state.counters["bytes/enemy"] = bytesPerEnemy;
    state.counters["active"] = map.spawner->ActiveCount();
    state.counters["pooled"] = map.spawner->PooledCount();
}
BENCHMARK(Map1FrameWithActiveEnemies)
    ->ArgName("enemies")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace rw::bench
