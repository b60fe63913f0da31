// Overlap-circle queries (the mage's aim, spirits, thunderstorms, spawn places): exactly the
// overlapping colliders, by mask, in creation order.
#include "PhysicsScene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace rw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The expected list is built by a plain scan over `all`, which is filled in creation order, so
// comparing whole lists checks membership and order together. No step runs first: colliders must
// be found as soon as they are added.
TEST(OverlapQueries, AllReturnsEveryColliderWhoseCircleOverlapsAndNoneOther) {
    PhysicsScene s;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10, 10);
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    std::uniform_int_distribution<int> kind(0, 3);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        GameObject& object = s.Object("c" + std::to_string(i), {coordinate(random), coordinate(random)});
        object.SetLayer(i % 2 == 0 ? 6 : 0);
        switch (kind(random)) {
            case 0:
                break;  // static
            case 1:
                PhysicsScene::AddBody(object);
                break;
            case 2:
                PhysicsScene::AddBody(object, BodyType::Kinematic);
                break;
            default:
                object.GetTransform().SetLocalScale({2, 0.5f, 1});
                break;  // scaled static
        }
        // The offset keeps each circle's centre away from its object's position, so a query that
        // measured from the object would give wrong results here.
        all.push_back(&PhysicsScene::AddCircle(object, size(random), i % 3 == 0, {0.1f, -0.2f}));
    }

    // Reused by all 200 queries and not cleared here, so a query that appended to old results
    // would fail the comparison.
    PooledVector<Collider*> found;
    for (int q = 0; q < 200; ++q) {
        const Vec2 center(coordinate(random), coordinate(random));
        // Query 0 is a bare point; the others have radii from 0.15 to 4.5.
        const float radius = q == 0 ? 0.0f : size(random) * 3;
        const LayerMask mask = q % 3 == 0 ? kAllLayers : MaskOf(6);
        PooledVector<Collider*> expected;
        for (Collider* c : all) {
            if ((mask & MaskOf(c->Object().Layer())) == 0) continue;
            // Circles that just touch count as overlapping. Centre and radius come from the
            // collider itself, so scale and offset are already in them.
            if (glm::distance(c->WorldCenter(), center) <= radius + c->WorldRadius()) expected.push_back(c);
        }
        s.physics.OverlapCircleAll(center, radius, mask, found);
        EXPECT_EQ(found, expected) << "query " << q;
        // The single-result query must return the first created match, not the nearest one.
        EXPECT_EQ(s.physics.OverlapCircle(center, radius, mask),
                  expected.empty() ? nullptr : expected.front());
    }
}

TEST(OverlapQueries, TheBoundaryIsExact) {
    PhysicsScene s;
    GameObject& a = s.Object("a", {3, 0});
    PhysicsScene::AddCircle(a, 1);
    // The circle spans x = 2 to 4, so from the origin a radius of 2 would just touch it; 1.999
    // falls short and 2.001 reaches in.
    EXPECT_FALSE(s.physics.AnyOverlap({0, 0}, 1.999f));
    EXPECT_TRUE(s.physics.AnyOverlap({0, 0}, 2.001f));
    EXPECT_TRUE(s.physics.AnyOverlap({3.5f, 0}, 0));  // a point inside
}

TEST(OverlapQueries, FollowTheMaskAndSkipHiddenOrDisabledColliders) {
    PhysicsScene s;
    GameObject& enemy = s.Object("enemy", {0, 0});
    enemy.SetLayer(6);
    Collider& enemyCollider = PhysicsScene::AddCircle(enemy, 0.5f);
    GameObject& pickUp = s.Object("pick-up", {0.5f, 0});
    Collider& pickUpCollider = PhysicsScene::AddCircle(pickUp, 0.5f, true);
    GameObject& hidden = s.Object("hidden", {0, 0.5f});
    hidden.SetLayer(6);
    PhysicsScene::AddCircle(hidden, 0.5f);
    hidden.SetActive(false);
    GameObject& off = s.Object("off", {0, -0.5f});
    off.SetLayer(6);
    PhysicsScene::AddCircle(off, 0.5f).SetEnabled(false);

    // 64 is 1 << 6, the bit of layer 6. The hidden and the disabled circle share that layer and
    // lie in range, so only their state keeps them out.
    EXPECT_THAT(s.physics.OverlapCircleAll({0, 0}, 1, 64), ElementsAre(&enemyCollider));
    // The pick-up was given no layer and is found on layer 0; being a trigger does not exclude it.
    EXPECT_THAT(s.physics.OverlapCircleAll({0, 0}, 1, MaskOf(0)), ElementsAre(&pickUpCollider));
    EXPECT_THAT(s.physics.OverlapCircleAll({0, 0}, 1), ElementsAre(&enemyCollider, &pickUpCollider));
    EXPECT_THAT(s.physics.OverlapCircleAll({0, 0}, 1, 0), IsEmpty());
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, 1, MaskOf(7)), nullptr);
    // A layer change counts at once in queries.
    enemy.SetLayer(7);
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, 1, MaskOf(7)), &enemyCollider);
}

TEST(OverlapQueries, ResultsAreInCreationOrderAndReuseTheCallersStorage) {
    PhysicsScene s;
    PooledVector<Collider*> made;
    for (int i = 0; i < 10; ++i) {
        // Created far from each other's Box2D order: alternate sides, bodies and not.
        GameObject& object = s.Object("c" + std::to_string(i), {i % 2 == 0 ? -0.1f * i : 0.1f * i, 0});
        if (i % 3 == 0) PhysicsScene::AddBody(object);
        made.push_back(&PhysicsScene::AddCircle(object, 0.2f));
    }
    PooledVector<Collider*> found;
    // Room for 64 is more than the ten results need, so a changed data pointer would mean the
    // query replaced the caller's storage.
    found.reserve(64);
    const auto* storage = found.data();
    s.physics.OverlapCircleAll({0, 0}, 5, kAllLayers, found);
    EXPECT_EQ(found, made);
    EXPECT_EQ(found.data(), storage);
    // Some of the solid circles overlap, so these steps may push bodies about; the order must
    // still be that of creation.
    s.Step(3);
    s.physics.OverlapCircleAll({0, 0}, 5, kAllLayers, found);
    EXPECT_EQ(found, made);
}

TEST(OverlapQueries, SeeMovedObjectsAfterTheNextStepOrSyncTransforms) {
    PhysicsScene s;
    GameObject& enemy = s.Object("enemy", {0, 0});
    PhysicsScene::AddBody(enemy);
    Collider& collider = PhysicsScene::AddCircle(enemy, 0.5f);
    enemy.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, 0.1f), &collider);  // last step's pose
    s.physics.SyncTransforms();
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, 0.1f), nullptr);
    EXPECT_EQ(s.physics.OverlapCircle({10, 0}, 0.1f), &collider);
    // The second move is picked up by a step instead of SyncTransforms, covering the other way a
    // pose reaches the queries.
    enemy.GetTransform().SetPosition({-10, 0, 0});
    s.Step();
    EXPECT_EQ(s.physics.OverlapCircle({-10, 0}, 0.1f), &collider);
}

TEST(OverlapQueries, BadInputFindsNothing) {
    PhysicsScene s;
    PhysicsScene::AddCircle(s.Object("a", {0, 0}), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The plain distance test would accept this one, as 0 <= -1 + 1 holds, so a negative radius
    // has to be refused on its own.
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, -1), nullptr);
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, nan), nullptr);
    EXPECT_EQ(s.physics.OverlapCircle({nan, 0}, 1), nullptr);
    // An infinite radius would cover everything, yet it must find nothing.
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, inf), nullptr);
    EXPECT_THAT(s.physics.OverlapCircleAll({inf, 0}, 1), IsEmpty());
}

}  // namespace
}  // namespace rw::test
