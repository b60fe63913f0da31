// The far crowd: crowd bodies far out of the view leave Box2D and are moved by the bridge. What
// the player sees must not change: the crowd coming into view, its spacing there, the spawn
// circle's returns, every contact report; and the hand-overs must neither report nor flap.
#include "PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace rw::test {
namespace {

constexpr int kCrowdLayer = 6;
constexpr int kMageLayer = 8;
constexpr int kRingLayer = 0;
const Vec2 kHalfView{3.4f, 6.0f};

PhysicsWorld::CrowdDetail Detail(bool enabled) {
    return {enabled, 1.5f, 1.0f, 1.5f};
}

/// The ring the maps simulate in full round the view (data/tuning, camera.farCrowd).
PhysicsWorld::CrowdDetail MapRing(bool enabled) {
    return {enabled, 1.0f, 0.5f, 1.5f};
}

/// Tells the physics world, each physics step, a view round its object.
class ViewFollower : public Behaviour {
public:
    void OnFixedUpdate() override {
        GetWorld().Service<PhysicsWorld>()->SetView(Vec2(GetTransform().Position()), kHalfView);
    }
};

/// Walks a circle of `radius` about the origin at `speed`.
class CircleWalker : public Behaviour {
public:
    float radius = 6, speed = 3, angle = 0;
    void OnFixedUpdate() override {
        angle += speed / radius * GameClock::kFixedDeltaTime;
        GetComponent<Rigidbody>()->SetVelocity(speed * Vec2(-std::sin(angle), std::cos(angle)));
    }
};

/// The spawn circle's return: a crowd member leaving the circle goes back onto the ring.
class Ring : public Behaviour {
public:
    Ref<GameObject> mage;
    float radius = 15;
    std::mt19937 random{3};
    int returns = 0;
    void OnTriggerEnd(Collider& other) override {
        if (!other.Object().ActiveInHierarchy()) return;
        const float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(random);
        const Vec2 at = PhysicsScene::Position(*mage) + radius * Vec2(std::cos(angle), std::sin(angle));
        other.GetTransform().SetPosition(Vec3(at, 0));
        ++returns;
    }
};

struct ChaseFigures {
    double entriesPerSecond = 0;  // crowd members coming into the view
    double overlapInView = 0;     // mean overlap depth of touching pairs inside the view
    double inView = 0;            // mean count inside the view
    double returnsPerSecond = 0;
    int far = 0;              // the largest count of far bodies seen
    std::vector<Vec2> poses;  // at the end
};

void SetCrowdMatrix(PhysicsWorld& physics) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int other = 0; other < kLayerCount; ++other) physics.SetLayersInteract(layer, other, false);
    }
    physics.SetLayersInteract(kCrowdLayer, kCrowdLayer, true);
    physics.SetLayersInteract(kCrowdLayer, kMageLayer, true);
    physics.SetLayersInteract(kCrowdLayer, kRingLayer, true);
}

/// A crowd chasing a mage who walks a circle, with a spawn circle round the mage, as a run.
ChaseFigures Chase(bool far, unsigned seed, int count = 500, int seconds = 16) {
    PhysicsScene s;
    SetCrowdMatrix(s.physics);
    s.physics.SetCrowdDetail(MapRing(far));
    GameObject& mage = s.Object("mage", {6, 0});
    mage.SetLayer(kMageLayer);
    PhysicsScene::AddBody(mage, BodyType::Kinematic);
    PhysicsScene::AddCircle(mage, 0.35f);
    mage.AddComponent<CircleWalker>();
    mage.AddComponent<ViewFollower>();
    GameObject& ring = s.Object("ring", {0, 0});
    ring.SetLayer(kRingLayer);
    PhysicsScene::AddCircle(ring, 17, true);
    ring.AddComponent<FollowByOffset>([&](FollowByOffset& f) { f.target = Ref<GameObject>(mage); });
    Ring& returns = ring.AddComponent<Ring>([&](Ring& r) { r.mage = Ref<GameObject>(mage); });

    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<GameObject*> crowd;
    std::vector<float> radii;
    for (int i = 0; i < count; ++i) {
        const float distance = 2 + 14 * std::sqrt(unit(random));
        const float angle = 6.2831853f * unit(random);
        GameObject& member =
            s.Object("m" + std::to_string(i), Vec2(6, 0) + distance * Vec2(std::cos(angle), std::sin(angle)));
        member.SetLayer(kCrowdLayer);
        PhysicsScene::AddBody(member).SetCrowd(true);
        radii.push_back(0.3f + 0.2f * unit(random));
        PhysicsScene::AddCircle(member, radii.back());
        member.AddComponent<Chaser>([&](Chaser& c) {
            c.follow = Ref<GameObject>(mage);
            c.speed = 1 + unit(random);
        });
        crowd.push_back(&member);
    }

    constexpr int kWarmUp = 150;
    const int steps = seconds * 50;
    ChaseFigures figures;
    std::vector<bool> seen(crowd.size(), false);
    int entries = 0, returnsBefore = 0;
    double overlap = 0, pairs = 0, inView = 0;
    for (int step = 0; step < kWarmUp + steps; ++step) {
        s.Step();
        figures.far = std::max(figures.far, s.physics.FarBodyCount());
        if (step == kWarmUp) returnsBefore = returns.returns;
        const Vec2 centre = PhysicsScene::Position(mage);
        std::vector<std::size_t> inside;
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            const Vec2 d = glm::abs(PhysicsScene::Position(*crowd[i]) - centre);
            const bool now = d.x <= kHalfView.x && d.y <= kHalfView.y;
            if (now) inside.push_back(i);
            if (step >= kWarmUp && now && !seen[i]) ++entries;
            seen[i] = now;
        }
        if (step < kWarmUp || step % 5 != 0) continue;
        inView += static_cast<double>(inside.size()) * 5;
        for (std::size_t a = 0; a < inside.size(); ++a) {
            for (std::size_t b = a + 1; b < inside.size(); ++b) {
                const float d = glm::length(PhysicsScene::Position(*crowd[inside[a]]) -
                                            PhysicsScene::Position(*crowd[inside[b]]));
                const float depth = radii[inside[a]] + radii[inside[b]] - d;
                if (depth <= 0) continue;
                overlap += depth;
                ++pairs;
            }
        }
    }
    figures.entriesPerSecond = entries / static_cast<double>(seconds);
    figures.overlapInView = pairs > 0 ? overlap / pairs : 0;
    figures.inView = inView / steps;
    figures.returnsPerSecond = (returns.returns - returnsBefore) / static_cast<double>(seconds);
    for (const GameObject* member : crowd) figures.poses.push_back(PhysicsScene::Position(*member));
    return figures;
}

TEST(FarCrowd, ACrowdChasingAWalkingMageLooksTheSameInViewWithTheFarCrowdSimplified) {
    // Means over a few crowds: one crowd's figures swing with the smallest change in any step.
    ChaseFigures full, simple;
    constexpr unsigned kSeeds[] = {1, 2, 3};
    for (const unsigned seed : kSeeds) {
        const ChaseFigures off = Chase(false, seed);
        const ChaseFigures on = Chase(true, seed);
        EXPECT_EQ(off.far, 0);
        // Most of the crowd stands far out of the view: the run measures what it should.
        EXPECT_GT(on.far, 250) << "seed " << seed;
        full.entriesPerSecond += off.entriesPerSecond;
        simple.entriesPerSecond += on.entriesPerSecond;
        full.overlapInView += off.overlapInView;
        simple.overlapInView += on.overlapInView;
        full.inView += off.inView;
        simple.inView += on.inView;
        full.returnsPerSecond += off.returnsPerSecond;
        simple.returnsPerSecond += on.returnsPerSecond;
    }
    const auto near = [](double on, double off, double share) { return std::abs(on - off) <= share * off; };
    EXPECT_TRUE(near(simple.entriesPerSecond, full.entriesPerSecond, 0.08))
        << simple.entriesPerSecond << " vs " << full.entriesPerSecond;
    EXPECT_TRUE(near(simple.inView, full.inView, 0.06)) << simple.inView << " vs " << full.inView;
    EXPECT_TRUE(near(simple.overlapInView, full.overlapInView, 0.15))
        << simple.overlapInView << " vs " << full.overlapInView;
    EXPECT_TRUE(near(simple.returnsPerSecond, full.returnsPerSecond, 0.15))
        << simple.returnsPerSecond << " vs " << full.returnsPerSecond;
    EXPECT_GT(full.returnsPerSecond, 1.0);
}

TEST(FarCrowd, TheSameSeedGivesTheSamePoses) {
    const ChaseFigures a = Chase(true, 5, 300, 4);
    const ChaseFigures b = Chase(true, 5, 300, 4);
    ASSERT_GT(a.far, 100);
    ASSERT_EQ(a.poses.size(), b.poses.size());
    for (std::size_t i = 0; i < a.poses.size(); ++i) {
        EXPECT_EQ(a.poses[i].x, b.poses[i].x) << i;
        EXPECT_EQ(a.poses[i].y, b.poses[i].y) << i;
    }
}

/// A scene with a view that stays at the origin and logs for everyone.
struct StillView : PhysicsScene {
    explicit StillView(bool far) {
        SetCrowdMatrix(physics);
        physics.SetCrowdDetail(Detail(far));
        physics.SetView({0, 0}, kHalfView);
    }

    GameObject& Member(const std::string& name, const Vec2& at, float radius, bool trigger = false) {
        GameObject& member = Actor(name, at, radius, trigger);
        member.SetLayer(kCrowdLayer);
        member.GetComponent<Rigidbody>()->SetCrowd(true);
        return member;
    }

    void Drive(GameObject& object, const Vec2& velocity) {
        object.GetComponent<Rigidbody>()->SetVelocity(velocity);
    }
};

/// Two crowd bodies side by side and a trigger crowd body inside a third walk out of the view
/// and back; a static trigger ring lies across their way out. Returns the journal with the far
/// count of each step.
ContactJournal OutAndBack(bool far) {
    StillView s(far);
    GameObject& a = s.Member("a", {0, 0}, 0.4f);
    GameObject& b = s.Member("b", {0.79f, 0}, 0.4f);
    GameObject& bat = s.Member("bat", {0, 2}, 0.35f, true);
    GameObject& host = s.Member("host", {0.2f, 2}, 0.4f);
    GameObject& ring = s.Object("ring", {0, 0});
    ring.SetLayer(kRingLayer);
    PhysicsScene::AddCircle(ring, 9, true);
    s.AddLog(ring);
    for (int step = 0; step < 400; ++step) {
        const Vec2 way(step < 200 ? 4.0f : -4.0f, 0);
        for (GameObject* member : {&a, &b, &bat, &host}) s.Drive(*member, way);
        s.Step();
        s.journal.push_back("far " + std::to_string(s.physics.FarBodyCount()));
    }
    return s.journal;
}

TEST(FarCrowd, GoingFarAndComingBackReportsNothingAndTheStaticTriggersStillSeeFarBodies) {
    const ContactJournal full = OutAndBack(false);
    const ContactJournal simple = OutAndBack(true);
    const auto reports = [](const ContactJournal& journal) {
        ContactJournal out;
        for (const std::string& entry : journal) {
            if (entry.rfind("far ", 0) != 0) out.push_back(entry);
        }
        return out;
    };
    // The pairs began once at the start; the ring saw all four leave and come back.
    const ContactJournal expected = reports(full);
    EXPECT_EQ(reports(simple), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "ring:trigger-end:a"), 1);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "ring:trigger-begin:a"), 2);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "a:collision-begin:b"), 1);
    // The trigger pair went far too: the bridge kept it, and it reported nothing either.
    EXPECT_NE(std::find(simple.begin(), simple.end(), "far 4"), simple.end());
}

TEST(FarCrowd, ABodyOnTheEdgeDoesNotGoAndComeBackEveryStep) {
    StillView s(true);
    // Beyond margin + hysteresis at first, then swaying 0.6 about it for 4 s.
    GameObject& body = s.Member("swayer", {kHalfView.x + 2.6f, 0}, 0.3f);
    int handOvers = 0;
    bool wasFar = false;
    for (int step = 0; step < 200; ++step) {
        s.Drive(body, {(step / 10) % 2 == 0 ? -3.0f : 3.0f, 0});
        s.Step();
        const bool isFar = body.GetComponent<Rigidbody>()->IsFar();
        handOvers += isFar != wasFar ? 1 : 0;
        wasFar = isFar;
    }
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(wasFar);
    // Into the margin: it comes back.
    s.Drive(body, {-3, 0});
    s.Step(30);
    EXPECT_FALSE(body.GetComponent<Rigidbody>()->IsFar());
}

TEST(FarCrowd, FarBodiesAreFoundByQueriesAndKeepVelocityAndPoseWhenTheyComeBack) {
    StillView s(true);
    GameObject& body = s.Member("far", {20, 0}, 0.4f);
    s.Drive(body, {1, 0.5f});
    s.Step(5);
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    ASSERT_TRUE(rb.IsFar());
    const Vec2 at = PhysicsScene::Position(body);
    EXPECT_NEAR(at.x, 20.1f, 1e-4f);  // five steps of 0.02 s at 1 unit a second
    EXPECT_NEAR(at.y, 0.05f, 1e-4f);
    EXPECT_EQ(rb.Velocity(), Vec2(1, 0.5f));
    const Vec2 edge = at + Vec2(0, 0.5f);
    EXPECT_EQ(s.physics.OverlapCircle(edge, 0.1f), body.GetComponent<Collider>());
    EXPECT_TRUE(s.physics.AnyOverlap(edge, 0.1f, MaskOf(kCrowdLayer)));
    EXPECT_FALSE(s.physics.AnyOverlap(edge, 0.1f, MaskOf(kMageLayer)));
    EXPECT_EQ(s.physics.OverlapCircleAll(at, 3).size(), 1u);
    EXPECT_TRUE(s.physics.OverlapCircleAll(at + Vec2(0, 0.6f), 0.1f).empty());

    // Changing its type brings it back at once, where it was, with its velocity; found once.
    rb.SetType(BodyType::Kinematic);
    EXPECT_FALSE(rb.IsFar());
    EXPECT_EQ(rb.Velocity(), Vec2(1, 0.5f));
    EXPECT_EQ(s.physics.OverlapCircleAll(at, 3).size(), 1u);
    s.Step();
    EXPECT_NEAR(PhysicsScene::Position(body).x, at.x + 0.02f, 1e-4f);
    EXPECT_FALSE(rb.IsFar());  // kinematic: never far
    // A crowd body that is hidden while far leaves the queries with it.
    rb.SetType(BodyType::Dynamic);
    s.Step();
    ASSERT_TRUE(rb.IsFar());
    body.SetActive(false);
    EXPECT_EQ(s.physics.OverlapCircle(at, 3), nullptr);
    EXPECT_EQ(s.physics.FarBodyCount(), 0);
}

TEST(FarCrowd, FarBodiesKeepTheirOwnVelocityDampingAndPlaceWhileOthersLeaveTheCrowd) {
    StillView s(true);
    // Far apart, so the spacing leaves them alone; the first to come leaves first.
    std::vector<GameObject*> far;
    for (int i = 0; i < 4; ++i) far.push_back(&s.Member("f" + std::to_string(i), {20, 4.0f * i}, 0.4f));
    s.Step(3);
    ASSERT_EQ(s.physics.FarBodyCount(), 4);
    far[0]->SetActive(false);
    far[1]->GetComponent<Rigidbody>()->SetCrowd(false);  // back in Box2D, and out of the crowd
    EXPECT_FALSE(far[1]->GetComponent<Rigidbody>()->IsFar());
    EXPECT_EQ(s.physics.FarBodyCount(), 2);

    Rigidbody& last = *far[3]->GetComponent<Rigidbody>();
    Rigidbody& other = *far[2]->GetComponent<Rigidbody>();
    ASSERT_TRUE(last.IsFar());
    last.SetVelocity({2, 0});
    other.SetVelocity({0, -1});
    other.SetLinearDamping(5);
    EXPECT_EQ(last.Velocity(), Vec2(2, 0));
    EXPECT_EQ(other.Velocity(), Vec2(0, -1));
    const Vec2 lastFrom = PhysicsScene::Position(*far[3]);
    const Vec2 otherFrom = PhysicsScene::Position(*far[2]);
    s.Step();
    EXPECT_NEAR(PhysicsScene::Position(*far[3]).x, lastFrom.x + 0.04f, 1e-5f);
    // Damped as Box2D damps: v / (1 + dt * damping) before the move.
    const float damped = -1.0f / (1.0f + 0.02f * 5);
    EXPECT_NEAR(other.Velocity().y, damped, 1e-6f);
    EXPECT_NEAR(PhysicsScene::Position(*far[2]).y, otherFrom.y + 0.02f * damped, 1e-5f);
    EXPECT_TRUE(last.IsFar());
    EXPECT_TRUE(other.IsFar());

    // The static triggers find the moved bodies where they are: a gate 0.1 ahead of the last
    // is met on the third step, and the other, walking away, meets nothing.
    GameObject& gate = s.Object("gate", PhysicsScene::Position(*far[3]) + Vec2(0.4f + 0.2f + 0.1f, 0));
    gate.SetLayer(kRingLayer);
    PhysicsScene::AddCircle(gate, 0.2f, true);
    s.AddLog(gate);
    s.Step(2);
    EXPECT_TRUE(s.Heard("gate").empty());
    s.Step();
    EXPECT_EQ(s.Heard("gate"), (std::vector<std::string>{"trigger-begin:f3"}));
    EXPECT_TRUE(last.IsFar());
}

TEST(FarCrowd, FarBodiesShownAgainOutOfTheirOrderEachKeepTheirOwnVelocityPlaceAndCollider) {
    // Pooled enemies: hidden at their death and shown again in another order, so far bodies
    // change places in the crowd's lists (the last fills a gap, one shown again joins at the end).
    StillView s(true);
    // One in view, so the far bodies' places and the queries' circles of them are not counted alike.
    GameObject& near = s.Member("near", {0, 0}, 0.4f);
    std::vector<GameObject*> far;
    for (int i = 0; i < 6; ++i) far.push_back(&s.Member("f" + std::to_string(i), {20, 4.0f * i}, 0.4f));
    s.Step(3);
    ASSERT_EQ(s.physics.FarBodyCount(), 6);
    ASSERT_FALSE(near.GetComponent<Rigidbody>()->IsFar());
    for (const int i : {3, 1, 0}) far[static_cast<std::size_t>(i)]->SetActive(false);
    for (const int i : {1, 3, 0}) far[static_cast<std::size_t>(i)]->SetActive(true);
    s.Step();
    ASSERT_EQ(s.physics.FarBodyCount(), 6);

    for (int round = 0; round < 2; ++round) {
        std::vector<Vec2> from;
        for (std::size_t i = 0; i < far.size(); ++i) {
            Rigidbody& rb = *far[i]->GetComponent<Rigidbody>();
            ASSERT_TRUE(rb.IsFar()) << i;
            rb.SetVelocity({0.5f * static_cast<float>(i + 1), -static_cast<float>(i)});
            from.push_back(PhysicsScene::Position(*far[i]));
        }
        s.Step();
        for (std::size_t i = 0; i < far.size(); ++i) {
            const Vec2 want =
                from[i] + 0.02f * Vec2(0.5f * static_cast<float>(i + 1), -static_cast<float>(i));
            const Vec2 at = PhysicsScene::Position(*far[i]);
            EXPECT_NEAR(at.x, want.x, 1e-5f) << i;
            EXPECT_NEAR(at.y, want.y, 1e-5f) << i;
            EXPECT_EQ(far[i]->GetComponent<Rigidbody>()->Velocity(),
                      Vec2(0.5f * static_cast<float>(i + 1), -static_cast<float>(i)))
                << i;
            EXPECT_EQ(s.physics.OverlapCircle(at, 0.1f), far[i]->GetComponent<Collider>()) << i;
        }
        // Shown again once more between the rounds: the second round runs on lists put in order anew.
        far[2]->SetActive(false);
        far[2]->SetActive(true);
        s.Step();
    }
}

TEST(FarCrowd, QueriesFindAFarBodyWhereverTheStepCarriedIt) {
    StillView s(true);
    // A crowd to give the grid small cells, and one body rushing through it: it leaves the
    // cells it stood in at the step's start by more than a cell each step.
    for (int i = 0; i < 40; ++i) {
        s.Member("c" + std::to_string(i),
                 {20 + 1.2f * static_cast<float>(i % 8), 1.2f * static_cast<float>(i / 8)}, 0.3f);
    }
    GameObject& rusher = s.Member("rusher", {20, -3}, 0.3f);
    s.Step(3);
    ASSERT_TRUE(rusher.GetComponent<Rigidbody>()->IsFar());
    Collider* collider = rusher.GetComponent<Collider>();
    for (const Vec2 velocity : {Vec2(90, 0), Vec2(0, 90), Vec2(-90, 0), Vec2(0, -90)}) {
        for (int step = 0; step < 4; ++step) {
            s.Drive(rusher, velocity);
            const Vec2 before = PhysicsScene::Position(rusher);
            s.Step();
            const Vec2 at = PhysicsScene::Position(rusher);
            ASSERT_GT(glm::length(at - before), 1.5f);
            ASSERT_TRUE(rusher.GetComponent<Rigidbody>()->IsFar());
            const Vec2 edge = at + 0.29f * glm::normalize(velocity);
            EXPECT_EQ(s.physics.OverlapCircle(edge, 0.005f, MaskOf(kCrowdLayer)), collider)
                << at.x << "," << at.y;
            EXPECT_TRUE(s.physics.AnyOverlap(edge, 0.005f, MaskOf(kCrowdLayer)));
            const auto all = s.physics.OverlapCircleAll(at, 0.01f, MaskOf(kCrowdLayer));
            EXPECT_NE(std::find(all.begin(), all.end(), collider), all.end());
        }
    }
}

TEST(FarCrowd, AShotFlyingOutOfTheViewStillHitsTheFarCrowd) {
    for (const bool far : {false, true}) {
        StillView s(far);
        s.physics.SetLayersInteract(kMageLayer, kCrowdLayer, true);
        GameObject& target = s.Member("target", {15, 0}, 0.4f);
        s.Step(3);
        EXPECT_EQ(target.GetComponent<Rigidbody>()->IsFar(), far);
        GameObject& shot = s.Actor("shot", {0, 0}, 0.15f, true, BodyType::Kinematic);
        shot.SetLayer(kMageLayer);
        s.Drive(shot, {12, 0});
        for (int step = 0; step < 80; ++step) {
            s.Step();
            // A shot pushes nobody: it holds nobody in Box2D.
            ASSERT_EQ(target.GetComponent<Rigidbody>()->IsFar(), far) << step;
        }
        EXPECT_EQ(s.Heard("shot"), ContactJournal({"trigger-begin:target", "trigger-end:target"})) << far;
    }
}

struct Crossing {
    ContactJournal journal;  // with a line after each step and when r2 is hidden
    int bothFarFrom = -1;    // the first step after which the dasher and its host were far
};

/// A shot flying through a row of far bodies, one of them hidden while the shot is in it; a
/// dasher of the crowd flying out of a slower host, the pair leaving the view before it parts.
Crossing Crossings(bool far) {
    StillView s(far);
    s.physics.SetLayersInteract(kMageLayer, kCrowdLayer, true);
    std::vector<GameObject*> row;
    for (int i = 0; i < 5; ++i) {
        row.push_back(&s.Member("r" + std::to_string(i), {14 + 1.2f * static_cast<float>(i), 0}, 0.4f));
    }
    GameObject& shot = s.Actor("shot", {0, 0.1f}, 0.15f, true, BodyType::Kinematic);
    shot.SetLayer(kMageLayer);
    s.Drive(shot, {12, 0});
    GameObject& host = s.Member("host", {3, 3}, 0.4f);
    GameObject& dasher = s.Member("dasher", {3, 3}, 0.35f, true);
    s.Drive(host, {2.5f, 0});
    s.Drive(dasher, {3, 0});
    Crossing out;
    for (int step = 0; step < 120; ++step) {
        if (step == 68) {
            row[2]->SetActive(false);
            s.journal.push_back("hidden");
        }
        s.Step();
        s.journal.push_back("step " + std::to_string(step));
        const bool bothFar =
            host.GetComponent<Rigidbody>()->IsFar() && dasher.GetComponent<Rigidbody>()->IsFar();
        if (bothFar && out.bothFarFrom < 0) out.bothFarFrom = step;
    }
    out.journal = s.journal;
    return out;
}

TEST(FarCrowd, TriggerPairsWithFarBodiesReportAsInBox2DAndHoldNobodyThere) {
    const Crossing full = Crossings(false);
    const Crossing simple = Crossings(true);
    EXPECT_EQ(simple.journal, full.journal);
    EXPECT_EQ(full.bothFarFrom, -1);

    const ContactJournal& j = full.journal;
    const auto at = [&](const std::string& entry) { return std::find(j.begin(), j.end(), entry); };
    const auto count = [&](const std::string& entry) { return std::count(j.begin(), j.end(), entry); };
    // The shot went through the far row (nobody held in Box2D: they were far all along, see the
    // shot's own test) and heard each body once; hiding r2 ended its pair at once.
    for (const char* body : {"r0", "r1", "r2", "r3", "r4"}) {
        EXPECT_EQ(count(std::string("shot:trigger-begin:") + body), 1) << body;
        EXPECT_EQ(count(std::string("shot:trigger-end:") + body), 1) << body;
    }
    EXPECT_LT(at("step 67"), at("shot:trigger-end:r2"));
    EXPECT_LT(at("shot:trigger-end:r2"), at("hidden"));
    // The dasher's pair began in view and ended while both were far, when it ended in Box2D.
    ASSERT_GE(simple.bothFarFrom, 0);
    EXPECT_EQ(count("dasher:trigger-begin:host"), 1);
    ASSERT_EQ(count("dasher:trigger-end:host"), 1);
    EXPECT_GT(at("dasher:trigger-end:host"), at("step " + std::to_string(simple.bothFarFrom)));
}

TEST(FarCrowd, FarBodiesKeepApartAndSwitchingTheDetailOffBringsThemAllBack) {
    StillView s(true);
    std::vector<GameObject*> pile;
    for (int i = 0; i < 30; ++i) {
        pile.push_back(&s.Member("p" + std::to_string(i),
                                 {20 + 0.05f * static_cast<float>(i % 6), 0.05f * static_cast<float>(i / 6)},
                                 0.4f));
    }
    s.Step(60);
    EXPECT_EQ(s.physics.FarBodyCount(), 30);
    float worst = 0;
    for (std::size_t a = 0; a < pile.size(); ++a) {
        for (std::size_t b = a + 1; b < pile.size(); ++b) {
            const float d = glm::length(PhysicsScene::Position(*pile[a]) - PhysicsScene::Position(*pile[b]));
            worst = std::max(worst, 0.8f - d);
        }
    }
    // A pile spread out: no pair overlaps by more than a tenth of a body.
    EXPECT_LT(worst, 0.08f);
    s.physics.SetCrowdDetail(Detail(false));
    s.Step();
    EXPECT_EQ(s.physics.FarBodyCount(), 0);
    for (GameObject* member : pile) EXPECT_FALSE(member->GetComponent<Rigidbody>()->IsFar());
}

}  // namespace
}  // namespace rw::test
