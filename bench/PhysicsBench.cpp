// Physics bridge vs raw Box2D (issue 3's budget): N dynamic circles crowding round a point, each
// steered every physics step toward it — ours by a behaviour's OnFixedUpdate setting its
// Rigidbody's velocity (the way enemies chase), raw by a loop over the same Box2D calls. Both
// worlds hold the same bodies, are stepped with the same iterations, and are timed alternately
// inside one benchmark, so the reported ratio compares like with like in one run.
//
// Ours is a whole World::Frame of one fixed step: the behaviours' physics steps, the bridge's
// pose sync, Box2D's step, the write-back and contact delivery, plus the frame's own overhead.
// Counters: ours_ms and raw_ms per step, ratio = ours / raw, malloc_calls = calls of the malloc family per
// step in our frame, b2allocs = Box2D's own heap allocations per step (ours, raw).
#include "AllocationCounter.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace rw::bench {
namespace {

constexpr float kStep = GameClock::kFixedDeltaTime;
constexpr float kRadius = 0.4f;  // the maps' slime, the bulk of every crowd
constexpr float kSpeed = 5;

/// Start positions: the N grid points nearest the origin, spread over about four times the
/// area the packed crowd will take, so nothing overlaps at the start.
std::vector<b2Vec2> StartPositions(int count) {
    const float packedArea = static_cast<float>(count) * kPi * kRadius * kRadius / 0.9f;
    const float spacing = std::max(2.2f * kRadius, std::sqrt(4 * packedArea / static_cast<float>(count)));
    const int half = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))) + 2;
    std::vector<b2Vec2> points;
    for (int y = -half; y <= half; ++y) {
        for (int x = -half; x <= half; ++x) points.emplace_back(x * spacing + 0.37f, y * spacing + 0.21f);
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const b2Vec2& a, const b2Vec2& b) { return a.LengthSquared() < b.LengthSquared(); });
    points.resize(static_cast<std::size_t>(count));
    return points;
}

/// Steps until the farthest circle has had time to reach the crowd, plus a settling second.
int WarmUpSteps(const std::vector<b2Vec2>& starts) {
    float farthest = 0;
    for (const b2Vec2& p : starts) farthest = std::max(farthest, p.Length());
    return static_cast<int>(farthest / kSpeed / kStep) + 50;
}

class Chase : public Behaviour {
public:
    Transform* target = nullptr;
    Rigidbody* body = nullptr;
    void OnCreate() override { body = GetComponent<Rigidbody>(); }
    void OnFixedUpdate() override {
        const Vec3 d = target->Position() - GetTransform().Position();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        body->SetVelocity(length > 1e-4f ? Vec2(d.x, d.y) * (kSpeed / length) : Vec2(0, 0));
    }
};

struct Ours {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);

    /// `underSpawner`: the enemies are children of a spawner object, as the game makes them.
    Ours(const std::vector<b2Vec2>& starts, bool underSpawner) {
        Transform& mage = world.CreateObject("mage").GetTransform();
        Transform* spawner = underSpawner ? &world.CreateObject("spawner").GetTransform() : nullptr;
        for (const b2Vec2& p : starts) {
            GameObject& enemy = world.CreateObject("enemy", spawner);
            enemy.SetLayer(6);
            enemy.GetTransform().SetPosition(Vec3(p.x, p.y, 0));
            enemy.AddComponent<Rigidbody>();
            enemy.AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(kRadius); });
            enemy.AddComponent<Chase>([&](Chase& c) { c.target = &mage; });
        }
    }
    void Step() { world.Frame(kStep); }
};

struct Raw {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;

    explicit Raw(const std::vector<b2Vec2>& starts) {
        world.SetAllowSleeping(false);  // as the bridge does
        world.SetContinuousPhysics(false);
        b2CircleShape shape;
        shape.m_radius = kRadius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0;
        fixture.friction = 0;
        for (const b2Vec2& p : starts) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&fixture);
            b2MassData mass;  // mass 1 at the origin, as the bridge gives a default Rigidbody
            mass.mass = 1;
            mass.center.SetZero();
            mass.I = 0;
            body->SetMassData(&mass);
            bodies.push_back(body);
        }
    }
    void Step(int velocityIterations = PhysicsWorld::kVelocityIterations,
              int positionIterations = PhysicsWorld::kPositionIterations) {
        for (b2Body* body : bodies) {
            const b2Vec2 d = -body->GetPosition();
            const float length = d.Length();
            body->SetLinearVelocity(length > 1e-4f ? (kSpeed / length) * d : b2Vec2(0, 0));
        }
        world.Step(kStep, velocityIterations, positionIterations);
    }

    /// Touching pairs, and how deep they overlap on average and at most (in units of the radius).
    struct Overlap {
        int touching = 0;
        double mean = 0, worst = 0;
    };
    Overlap Overlaps() {
        Overlap o;
        double sum = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            const float d = b2Distance(c->GetFixtureA()->GetBody()->GetPosition(),
                                       c->GetFixtureB()->GetBody()->GetPosition());
            const double depth = std::max(0.0f, 2 * kRadius - d) / kRadius;
            ++o.touching;
            sum += depth;
            o.worst = std::max(o.worst, depth);
        }
        o.mean = o.touching ? sum / o.touching : 0;
        return o;
    }
};

void CrowdStepOursVersusRawBox2D(benchmark::State& state) {
    const auto starts = StartPositions(static_cast<int>(state.range(0)));
    Ours ours(starts, state.range(1) != 0);
    Raw raw(starts);
    for (int i = WarmUpSteps(starts); i > 0; --i) {
        ours.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    std::uint64_t allocations = 0, rawAllocations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            AllocationScope scope;
            ours.Step();
            allocations += scope.Count();
        }
        const auto t1 = Clock::now();
        {
            AllocationScope scope;
            raw.Step();
            rawAllocations += scope.Count();
        }
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += o;
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursSeconds * 1e3 / steps;
    state.counters["raw_ms"] = rawSeconds * 1e3 / steps;
    state.counters["ratio"] = oursSeconds / rawSeconds;
    state.counters["malloc_calls"] = static_cast<double>(allocations) / steps;
    state.counters["malloc_calls_raw"] = static_cast<double>(rawAllocations) / steps;
    state.counters["contacts"] = ours.physics.TouchingContactCount();
    int rawContacts = 0;
    for (b2Contact* c = raw.world.GetContactList(); c; c = c->GetNext())
        rawContacts += c->IsTouching() ? 1 : 0;
    state.counters["contacts_raw"] = rawContacts;
}
// Arguments: circles, and whether they are children of a spawner object (1) or top-level (0).
BENCHMARK(CrowdStepOursVersusRawBox2D)
    ->ArgNames({"circles", "underSpawner"})
    ->ArgsProduct({{500, 2000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

/// The solver's iterations as a lever: the same crowd in two raw Box2D worlds, one stepped with
/// the bridge's iterations and one with fewer (arguments: velocity, position), stepped
/// alternately in one run from the same start. Counters: each world's ms per step and their
/// ratio, touching contacts, and the crowd's overlap (mean and worst depth of touching pairs, as
/// a share of the radius): what the cheaper step gives up, side by side.
void CrowdStepSolverIterations(benchmark::State& state) {
    const int velocity = static_cast<int>(state.range(1)), position = static_cast<int>(state.range(2));
    const auto starts = StartPositions(static_cast<int>(state.range(0)));
    Raw ours(starts), fewer(starts);
    for (int i = WarmUpSteps(starts); i > 0; --i) {
        ours.Step();
        fewer.Step(velocity, position);
    }
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, fewerSeconds = 0, oursOverlap = 0, fewerOverlap = 0, oursWorst = 0,
           fewerWorst = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours.Step();
        const auto t1 = Clock::now();
        fewer.Step(velocity, position);
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += o;
        fewerSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
        state.PauseTiming();
        const Raw::Overlap a = ours.Overlaps(), b = fewer.Overlaps();
        oursOverlap += a.mean;
        fewerOverlap += b.mean;
        oursWorst = std::max(oursWorst, a.worst);
        fewerWorst = std::max(fewerWorst, b.worst);
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursSeconds * 1e3 / steps;
    state.counters["fewer_ms"] = fewerSeconds * 1e3 / steps;
    state.counters["fewer/ours"] = fewerSeconds / oursSeconds;
    state.counters["ours_overlap"] = oursOverlap / steps;
    state.counters["fewer_overlap"] = fewerOverlap / steps;
    state.counters["ours_worst"] = oursWorst;
    state.counters["fewer_worst"] = fewerWorst;
    state.counters["ours_contacts"] = ours.Overlaps().touching;
    state.counters["fewer_contacts"] = fewer.Overlaps().touching;
}
BENCHMARK(CrowdStepSolverIterations)
    ->ArgNames({"circles", "velocity", "position"})
    ->ArgsProduct({{2000, 10000}, {4, 6}, {2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace rw::bench
