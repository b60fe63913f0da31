// The contact rules the game leans on: shots, satellites, zones, spawn circles, pick-ups, the mage.
#include "PhysicsScene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kEnemyLayer = 6;
constexpr int kPlayerLayer = 8;
constexpr int kInvulnerableLayer = 9;

TEST(ContactReports, TriggerWithOffsetSetEveryFrameReportsEndWhenABodyLeavesAndBeginWhenOneComesIn) {
    PhysicsScene s;
    GameObject& mage = s.Object("mage", {0, 0});
    PhysicsScene::AddBody(mage, BodyType::Dynamic, {10, 0});  // 0.2 units per step to the right
    GameObject& spawner = s.Object("spawner", {0, 0});
    PhysicsScene::AddCircle(spawner, 3, true);
    s.AddLog(spawner);
    spawner.AddComponent<FollowByOffset>([&](FollowByOffset& f) { f.target = Ref<GameObject>(mage); });
    // Enemies are children of the spawner, as the spawner makes them.
    s.Actor("behind", {-1, 0}, 0.5f, false, BodyType::Dynamic, &spawner.GetTransform());
    s.Actor("ahead", {12, 0}, 0.5f, false, BodyType::Dynamic, &spawner.GetTransform());

    s.Step();
    EXPECT_THAT(s.Heard("spawner"), ElementsAre("trigger-begin:behind"));
    EXPECT_THAT(s.Heard("behind"), ElementsAre("trigger-begin:spawner"));

    // The circle moves with the mage; "behind" falls out of it once the mage is > 3.5 away.
    s.journal.clear();
    int steps = 0;
    while (s.Heard("spawner").empty() && steps < 100) {
        s.Step();
        ++steps;
    }
    ASSERT_THAT(s.Heard("spawner"), ElementsAre("trigger-end:behind"));
    EXPECT_THAT(s.Heard("behind"), ElementsAre("trigger-end:spawner"));
    // It really left: the circle (which trails the mage by a step) no longer reaches it.
    const float mageX = PhysicsScene::Position(mage).x;
    EXPECT_GT(mageX, 2.5f);
    EXPECT_LT(mageX, 2.5f + 3 * 0.2f);

    // Further on, "ahead" comes in.
    s.journal.clear();
    steps = 0;
    while (s.Heard("spawner").empty() && steps < 100) {
        s.Step();
        ++steps;
    }
    EXPECT_THAT(s.Heard("spawner"), ElementsAre("trigger-begin:ahead"));
    EXPECT_GT(PhysicsScene::Position(mage).x, 12 - 3.5f);
    EXPECT_LT(PhysicsScene::Position(mage).x, 12 - 3.5f + 3 * 0.2f);

    // A body that moves out of a resting circle also ends its contact.
    s.journal.clear();
    mage.GetComponent<Rigidbody>()->SetVelocity({0, 0});
    s.world.FindByName("ahead")->GetComponent<Rigidbody>()->SetVelocity({0, 20});
    s.Step(20);
    EXPECT_THAT(s.Heard("spawner"), ElementsAre("trigger-end:ahead"));
}

/// The base projectile's contact step: the first enemy hit destroys the shot; a second
/// contact reported to it before it is gone does nothing.
class Shot : public Behaviour {
public:
    ContactJournal* journal = nullptr;
    bool collision = false;
    void OnTriggerBegin(Collider& other) override {
        journal->push_back("shot:trigger-begin:" + other.Object().Name());
        if (!other.Object().CompareTag("Enemy") || collision) return;
        collision = true;
        journal->push_back("shot:hit:" + other.Object().Name());
        GetWorld().Destroy(Object());
    }
};

class ProjectileOrder : public ::testing::TestWithParam<bool> {};

TEST_P(ProjectileOrder, BothBeginsReachTheShotInCreationOrderAndTheFirstDestroysIt) {
    const bool shotFirst = GetParam();
    PhysicsScene s;
    auto makeShot = [&]() -> GameObject& {
        GameObject& shot = s.Object("shot", {-10, 0});
        PhysicsScene::AddBody(shot);
        PhysicsScene::AddCircle(shot, 0.3f, true);
        shot.AddComponent<Shot>([&](Shot& b) { b.journal = &s.journal; });
        return shot;
    };
    GameObject* shot = shotFirst ? &makeShot() : nullptr;
    GameObject& upper = s.Actor("upper", {2, 0.6f}, 0.5f);
    GameObject& lower = s.Actor("lower", {2, -0.6f}, 0.5f);
    upper.SetTag("Enemy");
    lower.SetTag("Enemy");
    if (!shot) shot = &makeShot();
    Ref<GameObject> shotRef(*shot);
    s.Step();
    ASSERT_THAT(s.journal, IsEmpty());

    // Both enemies are touched in the same step.
    shot->GetTransform().SetPosition({2, 0, 0});
    shot->GetComponent<Rigidbody>()->SetVelocity({0, 0});
    s.world.Frame(PhysicsScene::kStep);  // the shot is destroyed at the end of this frame
    EXPECT_THAT(s.Heard("shot"), ElementsAre("trigger-begin:upper", "hit:upper", "trigger-begin:lower"));
    EXPECT_FALSE(shotRef);
    EXPECT_THAT(s.Heard("upper"), ElementsAre("trigger-begin:shot", "trigger-end:shot"));
    EXPECT_THAT(s.Heard("lower"), ElementsAre("trigger-begin:shot", "trigger-end:shot"));
}

INSTANTIATE_TEST_SUITE_P(ShotCreatedBeforeOrAfterTheEnemies, ProjectileOrder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ShotFirst" : "EnemiesFirst"; });

TEST(ContactReports, AFlyingShotHitsOnlyTheFirstOfTwoEnemiesItReachesInTheSameStep) {
    PhysicsScene s;
    GameObject& upper = s.Actor("upper", {2, 0.6f}, 0.5f);
    GameObject& lower = s.Actor("lower", {2, -0.6f}, 0.5f);
    upper.SetTag("Enemy");
    lower.SetTag("Enemy");
    GameObject& shot = s.Object("shot", {0, 0});
    PhysicsScene::AddBody(shot, BodyType::Dynamic, {50, 0});  // a unit per step, straight on
    PhysicsScene::AddCircle(shot, 0.3f, true);
    shot.AddComponent<Shot>([&](Shot& b) { b.journal = &s.journal; });
    Ref<GameObject> shotRef(shot);
    for (int i = 0; i < 5 && shotRef; ++i) s.Step();
    EXPECT_FALSE(shotRef);
    EXPECT_THAT(s.Heard("shot"), ElementsAre("trigger-begin:upper", "hit:upper", "trigger-begin:lower"));
}

/// Satellite: the behaviour on the ability object, whose kinematic body owns the
/// satellites' colliders.
TEST(ContactReports, SatellitesOnAKinematicBodyUnderTheMageFollowItAndReportToTheBodysObject) {
    PhysicsScene s;
    GameObject& mage = s.Actor("mage", {0, 0}, 0.5f);
    mage.GetComponent<Rigidbody>()->SetVelocity({10, 0});
    GameObject& ability = s.Object("ability", {0, 0}, &mage.GetTransform());
    Rigidbody& abilityBody = PhysicsScene::AddBody(ability, BodyType::Kinematic);
    s.AddLog(ability);
    GameObject& up = s.Object("satellite-up", {0, 2}, &ability.GetTransform());
    PhysicsScene::AddCircle(up, 0.3f, true);
    GameObject& down = s.Object("satellite-down", {0, -2}, &ability.GetTransform());
    PhysicsScene::AddCircle(down, 0.3f, true);
    GameObject& enemy = s.Actor("enemy", {6, 2}, 0.5f);

    EXPECT_EQ(up.GetComponent<Collider>()->AttachedRigidbody(), &abilityBody);
    EXPECT_EQ(mage.GetComponent<Collider>()->AttachedRigidbody(), mage.GetComponent<Rigidbody>());

    int steps = 0;
    while (s.Heard("ability").empty() && steps < 100) {
        s.Step();
        ++steps;
    }
    EXPECT_THAT(s.Heard("ability"), ElementsAre("trigger-begin:enemy"));
    EXPECT_THAT(s.Heard("enemy"), ElementsAre("trigger-begin:satellite-up"));
    EXPECT_THAT(s.Heard("mage"), IsEmpty());  // the mage's own body is not the satellites' body
    const float mageX = PhysicsScene::Position(mage).x;
    EXPECT_NEAR(mageX, 6 - 0.8f, 0.5f);
    // The satellites really are where the mage carried them.
    EXPECT_NEAR(up.GetComponent<Collider>()->WorldCenter().x, mageX, 1e-4f);
    PooledVector<Collider*> found;
    s.physics.SyncTransforms();  // the kinematic body follows the mage's last move at once
    s.physics.OverlapCircleAll({mageX, -2}, 0.01f, kAllLayers, found);
    EXPECT_THAT(found, ElementsAre(down.GetComponent<Collider>()));

    // Moving on, the satellite leaves the enemy again.
    s.journal.clear();
    s.Step(15);
    EXPECT_THAT(s.Heard("ability"), ElementsAre("trigger-end:enemy"));
    EXPECT_THAT(s.Heard("enemy"), ElementsAre("trigger-end:satellite-up"));
    EXPECT_NEAR(PhysicsScene::Position(enemy).x, 6, 1e-4f);  // triggers push nothing
}

TEST(ContactReports, SolidEnemyAndMageBothHearTheCollisionUntilTheMageChangesToANonInteractingLayer) {
    PhysicsScene s;
    s.physics.SetLayersInteract(kInvulnerableLayer, kEnemyLayer, false);
    GameObject& mage = s.Actor("mage", {0, 0}, 0.5f);
    mage.SetLayer(kPlayerLayer);
    GameObject& enemy = s.Actor("enemy", {3, 0}, 0.5f);
    enemy.SetLayer(kEnemyLayer);
    enemy.AddComponent<Chaser>([&](Chaser& c) {
        c.speed = 5;
        c.follow = Ref<GameObject>(mage);
    });

    s.Step(40);
    EXPECT_THAT(s.Heard("mage"), ElementsAre("collision-begin:enemy"));
    EXPECT_THAT(s.Heard("enemy"), ElementsAre("collision-begin:mage"));
    // Solid: the enemy is held off at the sum of the radii.
    EXPECT_GT(glm::distance(PhysicsScene::Position(mage), PhysicsScene::Position(enemy)), 0.95f);

    s.journal.clear();
    mage.SetLayer(kInvulnerableLayer);
    mage.GetComponent<Rigidbody>()->SetVelocity({0, 0});
    enemy.GetTransform().SetPosition(mage.GetTransform().Position() + Vec3(3, 0, 0));
    s.Step(40);
    EXPECT_THAT(s.journal, IsEmpty());
    // Nothing holds the enemy off now: it sits on the mage.
    EXPECT_LT(glm::distance(PhysicsScene::Position(mage), PhysicsScene::Position(enemy)), 0.2f);

    // Back on the player layer, the overlap collides again.
    mage.SetLayer(kPlayerLayer);
    s.Step(2);
    EXPECT_THAT(s.Heard("mage"), ElementsAre("collision-begin:enemy"));
}

TEST(ContactReports, AZoneOnAChildOfTheMageHearsEndsWhenEnemiesInsideAreHiddenDestroyedDisabledOrMoved) {
    PhysicsScene s;
    s.physics.SetLayersInteract(3, 0, false);
    GameObject& mage = s.Actor("mage", {0, 0}, 0.5f);
    GameObject& zone = s.Object("zone", {0, 0}, &mage.GetTransform());
    PhysicsScene::AddCircle(zone, 4, true);
    s.AddLog(zone);
    GameObject& hidden = s.Actor("hidden", {2, 0}, 0.4f);
    GameObject& destroyed = s.Actor("destroyed", {-2, 0}, 0.4f);
    GameObject& disabled = s.Actor("disabled", {0, 2}, 0.4f);
    GameObject& moved = s.Actor("moved", {0, -2}, 0.4f);
    s.Step();
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-begin:hidden", "trigger-begin:destroyed",
                                             "trigger-begin:disabled", "trigger-begin:moved"));
    // The zone's body is the mage's: the mage's behaviours hear the zone's contacts too.
    EXPECT_THAT(s.Heard("mage"), ElementsAre("trigger-begin:hidden", "trigger-begin:destroyed",
                                             "trigger-begin:disabled", "trigger-begin:moved"));

    // Hidden outside a step: reported at once, to both sides (the hidden one included).
    s.journal.clear();
    hidden.SetActive(false);
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-end:hidden"));
    EXPECT_THAT(s.Heard("mage"), ElementsAre("trigger-end:hidden"));
    EXPECT_THAT(s.Heard("hidden"), ElementsAre("trigger-end:zone"));

    // Destroyed: reported when the destruction happens, at the end of the frame.
    s.journal.clear();
    s.world.Destroy(destroyed);
    EXPECT_THAT(s.journal, IsEmpty());
    s.Step();
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-end:destroyed"));

    s.journal.clear();
    disabled.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-end:disabled"));

    // A layer change is seen by the next step.
    s.journal.clear();
    moved.SetLayer(3);
    s.Step();
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-end:moved"));

    // Each comes back (the destroyed one excepted) when it interacts again.
    s.journal.clear();
    hidden.SetActive(true);
    disabled.GetComponent<Collider>()->SetEnabled(true);
    moved.SetLayer(0);
    s.Step(2);
    EXPECT_THAT(s.Heard("zone"),
                ElementsAre("trigger-begin:hidden", "trigger-begin:disabled", "trigger-begin:moved"));
}

TEST(ContactReports, ASideWithTheBodyOnItsOwnObjectHearsEachReportOnceDisabledBehavioursIncluded) {
    PhysicsScene s;
    s.Actor("a", {0, 0}, 0.5f, true);
    GameObject& b = s.Actor("b", {0.5f, 0}, 0.5f);
    b.GetComponent<ContactLog>()->SetEnabled(false);  // as in Unity, reports reach it anyway
    s.Step();
    EXPECT_THAT(s.Heard("a"), ElementsAre("trigger-begin:b"));
    EXPECT_THAT(s.Heard("b"), ElementsAre("trigger-begin:a"));
}

TEST(ContactReports, TwoCollidersOfOneObjectOnATargetLayerAreListedTwice) {
    // The conveyor's rule: one report per collider pair.
    PhysicsScene s;
    GameObject& conveyor = s.Object("conveyor", {0, 0});
    PhysicsScene::AddCircle(conveyor, 3, true);
    s.AddLog(conveyor);
    GameObject& crate = s.Object("crate", {0, 0});
    PhysicsScene::AddBody(crate);
    PhysicsScene::AddCircle(crate, 0.2f, false, {-0.5f, 0});
    PhysicsScene::AddCircle(crate, 0.2f, false, {0.5f, 0});
    s.Step();
    EXPECT_THAT(s.Heard("conveyor"), ElementsAre("trigger-begin:crate", "trigger-begin:crate"));
}

TEST(ContactReports, StaticAndKinematicCollidersNeverTouchEachOther) {
    PhysicsScene s;
    s.Actor("kinematic", {0, 0}, 0.5f, true, BodyType::Kinematic);
    GameObject& still = s.Object("static", {0, 0});
    PhysicsScene::AddCircle(still, 1, true);
    s.AddLog(still);
    s.Step(3);
    EXPECT_THAT(s.journal, IsEmpty());
}

TEST(ContactReports, ATriggerOnAMovingBodyPushesNothingWhileASolidBodyCrossesIt) {
    PhysicsScene s;
    // The pick-ups' circle rides a dynamic body; a solid enemy runs through it and out again.
    GameObject& circle = s.Actor("circle", {0, 0}, 1, true);
    GameObject& enemy = s.Actor("enemy", {-1.5f, 0}, 0.25f);
    enemy.GetComponent<Rigidbody>()->SetVelocity({5, 0});
    s.Step(30);  // 0.6 s: from x = -1.5 to x = 1.5
    EXPECT_NEAR(PhysicsScene::Position(enemy).x, 1.5f, 1e-4f);
    EXPECT_NEAR(PhysicsScene::Position(enemy).y, 0, 1e-6f);
    EXPECT_NEAR(PhysicsScene::Position(circle).x, 0, 1e-6f);
    EXPECT_THAT(s.Heard("circle"), ElementsAre("trigger-begin:enemy", "trigger-end:enemy"));
    EXPECT_THAT(s.Heard("enemy"), ElementsAre("trigger-begin:circle", "trigger-end:circle"));
}

/// Hides the other side (the enemy's own Death hides itself; a pick-up moves itself away).
class HideOther : public Behaviour {
public:
    void OnTriggerBegin(Collider& other) override { other.Object().SetActive(false); }
};

TEST(ContactReports, AHandlerThatHidesALaterPartnerCancelsThatPairsBeginAndEnd) {
    PhysicsScene s;
    GameObject& zone = s.Object("zone", {0, 0});
    PhysicsScene::AddCircle(zone, 3, true);
    s.AddLog(zone);
    GameObject& first = s.Actor("first", {1, 0}, 0.3f);
    first.AddComponent<HideOther>();
    GameObject& second = s.Actor("second", {-1, 0}, 0.3f);
    s.Step();
    // "first" hears its begin with the zone and hides the zone. The zone's pair with "second",
    // whose begin was still waiting, is dropped on both sides; "first"'s pair ends once.
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-begin:first", "trigger-end:first"));
    EXPECT_THAT(s.Heard("first"), ElementsAre("trigger-begin:zone", "trigger-end:zone"));
    EXPECT_THAT(s.Heard("second"), IsEmpty());
    EXPECT_FALSE(zone.ActiveInHierarchy());
    (void)second;
}

/// An enemy's contact: hurt the mage and die (hide) at once, inside the report.
class DiesOnContact : public Behaviour {
public:
    void OnCollisionBegin(Collider& other) override {
        if (other.Object().CompareTag("Player")) Object().SetActive(false);
    }
};

TEST(ContactReports, AnEnemyThatHidesItselfInItsCollisionHandlerEndsItsTriggerPairsOnce) {
    PhysicsScene s;
    GameObject& mage = s.Actor("mage", {0, 0}, 0.5f);
    mage.SetTag("Player");
    GameObject& zone = s.Object("zone", {0, 0}, &mage.GetTransform());
    PhysicsScene::AddCircle(zone, 3, true);
    s.AddLog(zone);
    GameObject& enemy = s.Actor("enemy", {2, 0}, 0.5f);
    enemy.AddComponent<DiesOnContact>();
    enemy.AddComponent<Chaser>([&](Chaser& c) {
        c.speed = 5;
        c.follow = Ref<GameObject>(mage);
    });
    s.Step(30);
    EXPECT_THAT(s.Heard("zone"), ElementsAre("trigger-begin:enemy", "trigger-end:enemy"));
    EXPECT_THAT(s.Heard("enemy"),
                ElementsAre("trigger-begin:zone", "collision-begin:mage", "trigger-end:zone"));
    EXPECT_FALSE(enemy.ActiveInHierarchy());
}

/// Runs the same small crowd twice: the reports and the poses match exactly.
std::pair<ContactJournal, std::vector<Vec2>> RunCrowd() {
    PhysicsScene s;
    GameObject& zone = s.Object("zone", {0, 0});
    PhysicsScene::AddCircle(zone, 1.5f, true);
    s.AddLog(zone);
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 40; ++i) {
        const float angle = static_cast<float>(i) * 0.7f;
        GameObject& e = s.Actor("e" + std::to_string(i),
                                {std::cos(angle) * (4 + i % 5), std::sin(angle) * (4 + i % 5)}, 0.3f);
        e.AddComponent<Chaser>([](Chaser& c) { c.speed = 3; });
        crowd.push_back(&e);
    }
    s.Step(120);
    std::vector<Vec2> poses;
    for (GameObject* e : crowd) poses.push_back(PhysicsScene::Position(*e));
    return {s.journal, poses};
}

TEST(ContactReports, AreDeterministic) {
    const auto first = RunCrowd();
    const auto second = RunCrowd();
    EXPECT_FALSE(first.first.empty());
    EXPECT_EQ(first.first, second.first);
    ASSERT_EQ(first.second.size(), second.second.size());
    for (std::size_t i = 0; i < first.second.size(); ++i) EXPECT_EQ(first.second[i], second.second[i]);
}

TEST(ContactReports, ASceneUnloadTellsNobody) {
    PhysicsScene s;
    s.world.RegisterScene("Map_1", 1, [&](World&) {
        s.Actor("a", {0, 0}, 0.5f, true);
        s.Actor("b", {0.5f, 0}, 0.5f);
    });
    s.world.RegisterScene("Menu", 0, [](World&) {});
    ASSERT_TRUE(s.world.LoadSceneNow("Map_1"));
    s.Step();
    EXPECT_EQ(s.journal.size(), 2u);
    s.world.LoadScene("Menu");
    s.Step();
    EXPECT_EQ(s.journal.size(), 2u);
    EXPECT_EQ(s.physics.BodyCount(), 0);
}

}  // namespace
}  // namespace rw::test
