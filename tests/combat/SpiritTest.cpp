#include "combat/Spirit.hpp"

#include "combat/CompanionScene.hpp"
#include "combat/Projectile_1.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// Layout k: k + 1 spirits on a row at y = 1, x = 0, 1, 2, ... (each layout distinct by its y
/// for k > 0, so a wrong layout shows).
std::vector<SpiritPositions> Layouts() {
    std::vector<SpiritPositions> layouts;
    for (int k = 0; k < 6; ++k) {
        SpiritPositions layout;
        for (int m = 0; m <= k; ++m) layout.positions.emplace_back(static_cast<float>(m), 1 + 0.1f * k);
        layouts.push_back(layout);
    }
    return layouts;
}

struct SpiritScene : CompanionScene {
    /// A shot that stays where it is made (no speed, no collider), so each shot shows where it
    /// was fired from and which way it points.
    GameObject& shot = [this]() -> GameObject& {
        GameObject& s = world.CreatePrototype("TestSpiritShot");
        s.AddComponent<Projectile_1>([](Projectile_1& p) { p.damage = 1; });
        return s;
    }();

    GameObject& Prototype(float rateOfFire, float damage, float detectionRadius = 6) {
        GameObject& ability = world.CreatePrototype("Ability_Spirit");
        world.CreatePrototype("Spirit", &ability.GetTransform());
        ability.AddComponent<Spirit>([&](Spirit& s) {
            s.Title = "Spirit";
            s.rateOfFire = rateOfFire;
            s.damage = damage;
            s.detectionRadius = detectionRadius;
            s.projectile = shot;
            s.spiritPositions = Layouts();
        });
        return ability;
    }

    /// The shots fired so far, oldest first.
    std::vector<Projectile*> Shots() const { return world.FindObjectsOfType<Projectile>(); }
};

TEST(SpiritTest, TwoSpiritsFireInTurnTwiceAsOftenAsOne) {
    SpiritScene scene;
    Spirit& spirit = scene.Pick<Spirit>(scene.Prototype(1, 10));
    spirit.Upgrade();
    scene.StillEnemy({0, 5});
    scene.Run(0.48);
    EXPECT_TRUE(scene.Shots().empty());
    scene.Run(1.54);  // shots at 0.5, 1.0, 1.5 and 2.0 s
    const std::vector<Projectile*> shots = scene.Shots();
    ASSERT_EQ(shots.size(), 4u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Transform& from = *spirit.spirits[i % 2];
        EXPECT_TRUE(Near(CompanionScene::Position(shots[i]->Object()), Vec2(from.Position())))
            << "shot " << i;
    }
}

TEST(SpiritTest, AfterAWhileWithoutEnemiesTheFirstOneInRangeIsShotAtOnce) {
    SpiritScene scene;
    scene.Pick<Spirit>(scene.Prototype(1, 10));
    scene.StillEnemy({0, 20});  // out of range
    scene.Run(3);
    EXPECT_TRUE(scene.Shots().empty());
    scene.StillEnemy({0, 4});
    scene.Frames(1);
    EXPECT_EQ(scene.Shots().size(), 1u);
    scene.Run(0.9);
    EXPECT_EQ(scene.Shots().size(), 1u);
}

TEST(SpiritTest, SpiritsSpreadTheirShotsNearestFirstAndEachShotPointsAtItsTarget) {
    SpiritScene scene;
    Spirit& spirit = scene.Pick<Spirit>(scene.Prototype(0.15f, 10));
    spirit.Upgrade();
    spirit.Upgrade();  // three spirits at (0, 1.2), (1, 1.2), (2, 1.2)
    // The first spirit takes its nearest (b), the second its next-nearest (c, after b), the
    // third its third-nearest (a, after c and b).
    const Vec2 a(-3, 1.2f), b(0, 4), c(2, -1.8f);
    for (const Vec2& at : {a, b, c}) scene.StillEnemy(at);
    scene.Frames(10);  // a shot every 0.05 s: at frames 3, 6 and 9
    const std::vector<Projectile*> shots = scene.Shots();
    ASSERT_EQ(shots.size(), 3u);
    const Vec2 expectedTargets[] = {b, c, a};
    for (std::size_t i = 0; i < 3; ++i) {
        const Transform& t = shots[i]->GetTransform();
        const Vec2 toTarget = glm::normalize(expectedTargets[i] - Vec2(t.Position()));
        EXPECT_TRUE(Near(Vec2(t.Up()), toTarget)) << "shot " << i;
    }
}

TEST(SpiritTest, EachNumberOfSpiritsTakesItsOwnLayoutUpToSix) {
    SpiritScene scene;
    Spirit& spirit = scene.Pick<Spirit>(scene.Prototype(1, 10));
    for (int n = 1; n <= 6; ++n) {
        if (n == 5) {
            spirit.Evolution(0);  // two at once
            n = 6;
        } else if (n > 1) {
            spirit.Upgrade();
        }
        SCOPED_TRACE(testing::Message() << n << " spirits");
        ASSERT_EQ(spirit.spirits.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(spirit.GetTransform().ChildCount(), n);
        for (int m = 0; m < n; ++m) {
            const Vec2 place =
                Layouts()[static_cast<std::size_t>(n - 1)].positions[static_cast<std::size_t>(m)];
            EXPECT_TRUE(Near(CompanionScene::Local(*spirit.spirits[static_cast<std::size_t>(m)]), place))
                << "spirit " << m;
        }
    }
}

TEST(SpiritTest, TheThirdVariantRaisesTheDamageOfEveryLaterShotByHalfForThisRunOnly) {
    SpiritScene scene;
    GameObject& prototype = scene.Prototype(1, 10);
    Spirit& spirit = scene.Pick<Spirit>(prototype);
    scene.StillEnemy({0, 4});
    scene.Run(1.1);
    spirit.Evolution(2);
    scene.Run(1.1);
    const std::vector<Projectile*> shots = scene.Shots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0]->damage, 10);
    EXPECT_FLOAT_EQ(shots[1]->damage, 15);
    // The next run's spirit sets the shared shot prototype back from its own damage.
    scene.Pick<Spirit>(prototype);
    EXPECT_FLOAT_EQ(scene.shot.GetComponent<Projectile>()->damage, 10);
}

}  // namespace
}  // namespace rw::test
