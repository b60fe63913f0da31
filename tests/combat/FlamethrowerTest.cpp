/*
 * Steps the flame ability frame by frame to check where it points, how a burst starts, runs and
 * pauses, and what upgrades change. FlameScene builds one flame prototype and makes the ability as
 * a child of the mage; a test then sets the mage's velocity or the time scale, runs frames and
 * counts the ability's children, because flames are released as its children. The flame prototype
 * is shared state: the ability writes its damage into it, and tests adjust its lifetime or speed
 * before they create the ability.
 */
#include "combat/Flamethrower.hpp"

#include "BeamZoneScene.hpp"
#include "combat/FastRecharge.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rw::test {
namespace {

struct FlameScene : BeamZoneScene {
    GameObject& flame = FlamePrototype();
    // Initialised from `flame`, so it has to stay declared below it.
    Projectile& flameProjectile = *flame.GetComponentInChildren<Projectile>(true);

    // `configure` runs after the defaults, so a test overrides only what it names. The method
    // hides the type of the same name inside this struct, which is why the type is written
    // rw::Flamethrower here. What comes back is the component of the copy under the mage, not the
    // prototype's.
    template <class Configure>
    Flamethrower& Flamethrower(Configure&& configure) {
        GameObject& prototype = world.CreatePrototype("Flamethrower");
        prototype.AddComponent<AudioSource>([](AudioSource& a) {
            a.clip = Clip("Flame");
            // A looped clip does not end by itself, so the burst test can tell that the ability
            // stopped it.
            a.loop = true;
        });
        prototype.AddComponent<rw::Flamethrower>([&](rw::Flamethrower& f) {
            f._damage = 6;
            f._cooldown = 1;
            f._amountOfFire = 4;
            f._delay = 0;
            f._randomAngle = 20;
            f._projectile = flame;
            configure(f);
        });
        return world.Instantiate(*prototype.GetComponent<rw::Flamethrower>(), &mage.GetTransform());
    }

    // Works as a flame count only while the ability has no other children.
    static int Flames(const rw::Flamethrower& ability) { return ability.GetTransform().ChildCount(); }
    static Vec2 Aim(const rw::Flamethrower& ability) { return Vec2(ability.GetTransform().Up()); }
    // Gives up after 200 frames of 0.02 s, about 4 s, so the cooldown in use must be shorter. The
    // check also fails if two flames come in the same frame. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void RunUntilTheFirstFlame(const rw::Flamethrower& ability) {
        for (int i = 0; i < 200 && Flames(ability) == 0; ++i) Frames(1);
        ASSERT_EQ(Flames(ability), 1);
    }
    /// Every root at (0, 0, its sibling index).
    static void ExpectRootsInPlace(const rw::Flamethrower& ability) {
        const Transform& self = ability.GetTransform();
        for (int i = 0; i < self.ChildCount(); ++i) {
            EXPECT_EQ(self.Child(i).LocalPosition(), Vec3(0, 0, static_cast<float>(i))) << "root " << i;
        }
    }
};

TEST(FlamethrowerTest, AimsAlongTheMagesVelocityAndKeepsItAtRestAndWhilePaused) {
    FlameScene scene;
    // The long cooldown keeps bursts out of the few frames looked at.
    rw::Flamethrower& ability = scene.Flamethrower([](rw::Flamethrower& f) { f._cooldown = 1000; });
    Rigidbody& body = *scene.mage.GetComponent<Rigidbody>();
    const auto near = [](Vec2 a, Vec2 b) { return glm::length(a - b) < 1e-4f; };

    body.SetVelocity({3, 0});
    scene.Frames(1);
    EXPECT_TRUE(near(FlameScene::Aim(ability), {1, 0}));
    body.SetVelocity({0, 0});
    scene.Frames(3);
    EXPECT_TRUE(near(FlameScene::Aim(ability), {1, 0}));

    scene.world.SetTimeScale(0);
    // Set during the pause, this velocity must have no effect until time runs again; the first
    // running frame then picks it up.
    body.SetVelocity({0, -2});
    scene.Frames(3);
    EXPECT_TRUE(near(FlameScene::Aim(ability), {1, 0}));
    scene.world.SetTimeScale(1);
    scene.Frames(1);
    EXPECT_TRUE(near(FlameScene::Aim(ability), {0, -1}));
    // Turned about the perpendicular axis only, so the flames' angle is read from z alone.
    body.SetVelocity({0, 2});
    scene.Frames(1);
    EXPECT_TRUE(near(FlameScene::Aim(ability), {0, 1}));
    // From down to up is a half turn, for which the shortest rotation has no unique axis. A turn
    // about x or y would also point up, so the aim check alone would not notice it.
    EXPECT_NEAR(ability.GetTransform().EulerAngles().x, 0, 1e-3f);
    EXPECT_NEAR(ability.GetTransform().EulerAngles().y, 0, 1e-3f);
}

TEST(FlamethrowerTest, GrowsByTruncatedSharesOfTheStartCount) {
    struct Case {
        int start;
        int afterUpgrade;
        int afterEvolution0;
    };
    // The shares are cut to whole flames and taken from the start count, not the current one: 10
    // gains 2, then 5, giving 17, where half of the upgraded 12 would give 18. With 4, a fifth is
    // 0.8 and the upgrade adds nothing.
    for (const Case c : {Case{4, 4, 6}, Case{5, 6, 8}, Case{10, 12, 17}}) {
        FlameScene scene;
        rw::Flamethrower& ability =
            scene.Flamethrower([&](rw::Flamethrower& f) { f._amountOfFire = c.start; });
        ability.Upgrade();
        EXPECT_EQ(ability._amountOfFire, c.afterUpgrade) << "start " << c.start;
        EXPECT_FLOAT_EQ(ability._damage, 6);  // an upgrade never changes the damage
        ability.Evolution(0);
        EXPECT_EQ(ability._amountOfFire, c.afterEvolution0) << "start " << c.start;
    }
}

TEST(FlamethrowerTest, EvolutionsOneAndTwoShortenTheCooldownOrRaiseTheFlamesDamage) {
    FlameScene scene;
    // A value the ability never has, so the 6 read below can only have been written by it.
    scene.flameProjectile.damage = 99;
    rw::Flamethrower& ability = scene.Flamethrower([](rw::Flamethrower&) {});
    EXPECT_FLOAT_EQ(scene.flameProjectile.damage, 6);  // the prototype takes the ability's damage at once

    ability.Evolution(1);
    EXPECT_FLOAT_EQ(ability._cooldown, 0.65f);
    ability.Evolution(2);
    EXPECT_FLOAT_EQ(ability._damage, 9);
    EXPECT_FLOAT_EQ(scene.flameProjectile.damage, 9);
    // An unknown variant must leave cooldown, damage and count as they were.
    ability.Evolution(3);
    EXPECT_FLOAT_EQ(ability._cooldown, 0.65f);
    EXPECT_FLOAT_EQ(ability._damage, 9);
    EXPECT_EQ(ability._amountOfFire, 4);

    scene.RunUntilTheFirstFlame(ability);
    // The raised damage must also reach a flame cloned afterwards, not just the prototype.
    EXPECT_FLOAT_EQ(ability.GetTransform().Child(0).Object().GetComponentInChildren<Projectile>()->damage, 9);
}

TEST(FlamethrowerTest, ABurstReleasesAFlameAFrameWhateverTheDelayAndCanBeLengthened) {
    // A negative delay has to behave like zero: one flame each frame, neither a stall nor the
    // whole burst at once.
    for (const float delay : {0.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "delay " << delay);
        FlameScene scene;
        rw::Flamethrower& ability = scene.Flamethrower([&](rw::Flamethrower& f) { f._delay = delay; });
        const AudioSource& audio = *ability.GetComponent<AudioSource>();
        scene.RunUntilTheFirstFlame(ability);
        EXPECT_TRUE(audio.IsPlaying());
        scene.Frames(1);
        EXPECT_EQ(FlameScene::Flames(ability), 2);
        ability.Evolution(0);  // 4 + 2 flames: the burst under way takes them too
        for (int expected = 3; expected <= 6; ++expected) {
            scene.Frames(1);
            EXPECT_EQ(FlameScene::Flames(ability), expected);
            FlameScene::ExpectRootsInPlace(ability);
        }
        // The burst ends at the raised count of 6: further frames add no flame, and the looping
        // sound has been stopped.
        scene.Frames(3);
        EXPECT_EQ(FlameScene::Flames(ability), 6);
        EXPECT_FALSE(audio.IsPlaying());
    }
}

/// Roots at the origin, one unit deeper each. A root removed since the last flame leaves the
/// others one unit deeper than their new index until the next flame puts them back.
void ExpectRootsInOrder(const rw::Flamethrower& ability) {
    const Transform& self = ability.GetTransform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        const Vec3 at = self.Child(i).LocalPosition();
        EXPECT_EQ(Vec2(at), Vec2(0, 0));
        // Only the step between neighbours is compared. If roots at depths 0, 1, 2, 3 lose the
        // first, the rest stand at 1, 2, 3 under indexes 0, 1, 2, and the steps are still 1.
        if (i > 0) {
            EXPECT_EQ(at.z, self.Child(i - 1).LocalPosition().z + 1);
        }
    }
}

TEST(FlamethrowerTest, FlamesLeaveTurnedOffTheAimAsChildrenWithTheirRootsPutBackInOrder) {
    FlameScene scene;
    scene.flame.GetComponent<RemovalDelay>()->_delayedDestruction = 0.07f;  // spent roots go
    rw::Flamethrower& ability = scene.Flamethrower([](rw::Flamethrower& f) {
        // One flame is out before the loop and its 11 passes release the other 11, so each pass
        // finds a new flame as the last child.
        f._amountOfFire = 12;
        f._randomAngle = 20;
    });
    scene.mage.GetComponent<Rigidbody>()->SetVelocity({0, 5});  // aim straight up (angle 0)
    scene.RunUntilTheFirstFlame(ability);
    std::vector<float> angles;
    for (int i = 0; i < 11; ++i) {
        const Transform& newest = ability.GetTransform().Child(FlameScene::Flames(ability) - 1);
        EXPECT_EQ(newest.Parent(), &ability.GetTransform());
        float angle = newest.EulerAngles().z;
        // Euler angles here may run from 0 to 360, so a turn to the other side is brought below
        // zero: 350 becomes -10.
        angles.push_back(angle > 180 ? angle - 360 : angle);
        ExpectRootsInOrder(ability);
        // A root lives 0.07 s, roughly four frames of 0.02 s, so no more than a handful can exist
        // at once.
        EXPECT_LE(FlameScene::Flames(ability), 5);  // older roots have been removed
        scene.Frames(1);
    }
    for (float angle : angles) {
        EXPECT_LE(angle, 20.01f);
        EXPECT_GE(angle, -20.01f);
    }
    // Without this spread check, flames that all left at the same angle would pass the limits
    // above.
    EXPECT_GT(
        *std::max_element(angles.begin(), angles.end()) - *std::min_element(angles.begin(), angles.end()), 1);
}

TEST(FlamethrowerTest, APausedRunHoldsTheBurstAndMutesTheSound) {
    FlameScene scene;
    rw::Flamethrower& ability = scene.Flamethrower([](rw::Flamethrower& f) { f._cooldown = 0.5f; });
    const AudioSource& audio = *ability.GetComponent<AudioSource>();
    scene.RunUntilTheFirstFlame(ability);
    EXPECT_FALSE(audio.mute);

    scene.world.SetTimeScale(0);
    scene.Frames(1);
    EXPECT_TRUE(audio.mute);
    scene.Frames(60);
    EXPECT_EQ(FlameScene::Flames(ability), 1);
    EXPECT_TRUE(audio.mute);
    // Muted but not stopped, so the sound can simply go on when the run resumes.
    EXPECT_TRUE(audio.IsPlaying());

    scene.world.SetTimeScale(1);
    scene.Frames(1);
    EXPECT_FALSE(audio.mute);
    EXPECT_EQ(FlameScene::Flames(ability), 2);
}

TEST(FlamethrowerTest, TheCooldownIsShortenedByFastRecharge) {
    FlameScene scene;
    FastRecharge::Multiplier = 0.5f;
    rw::Flamethrower& ability = scene.Flamethrower([](rw::Flamethrower& f) {
        f._cooldown = 1;
        f._delay = 1;  // one flame in the window looked at
    });
    // 1 s × 0.5 is 25 frames of 0.02 s: nothing after 24, one flame after 26. The two-frame step
    // leaves room for rounding, and an unshortened cooldown would still show none.
    scene.Frames(24);
    EXPECT_EQ(FlameScene::Flames(ability), 0);
    scene.Frames(2);
    EXPECT_EQ(FlameScene::Flames(ability), 1);
}

/// Where a burst's flames go from a mage that looks one way (`mirrored`: its sprite turned to the
/// left), last ran with `before` (zero: never) and runs with `during` while it breathes.
struct Heading {
    const char* what;
    bool mirrored;
    Vec2 before;
    Vec2 during;
    // Must have length 1, since the dot and cross products below are read as distances.
    Vec2 expected;
};

TEST(FlamethrowerTest, FlamesGoWhereTheMageLooksOrLastRanAndKeepTheirReachAheadOfARunningMage) {
    for (const Heading c : {
             Heading{"never moved, looking right", false, {0, 0}, {0, 0}, {1, 0}},
             Heading{"never moved, looking left", true, {0, 0}, {0, 0}, {-1, 0}},
             Heading{"stopped after running down", false, {0, -4}, {0, 0}, {0, -1}},
             Heading{"running to the right", false, {4, 0}, {4, 0}, {1, 0}},
             Heading{"running up and to the left", true, {-3, 3}, {-3, 3}, glm::normalize(Vec2{-1, 1})},
         }) {
        SCOPED_TRACE(c.what);
        FlameScene scene;
        scene.mage.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.flipX = c.mirrored; });
        scene.flameProjectile.speed = 5;
        scene.flameProjectile.delayedDestruction = 0.5f;  // 2.5 units of its own flight
        // Matches the projectile's lifetime, so the root's removal does not cut the flight short.
        scene.flame.GetComponent<RemovalDelay>()->_delayedDestruction = 0.5f;
        rw::Flamethrower& ability = scene.Flamethrower([](rw::Flamethrower& f) {
            f._randomAngle = 0;
            f._cooldown = 0.3f;
            f._amountOfFire = 1;
        });
        Rigidbody& body = *scene.mage.GetComponent<Rigidbody>();
        // The "never moved" cases must not run a frame for this step; their direction has to come
        // from the sprite alone.
        if (glm::length(c.before) > 0) {
            body.SetVelocity(c.before);
            scene.Frames(1);
        }
        body.SetVelocity(c.during);
        scene.RunUntilTheFirstFlame(ability);
        // The root stays at the ability; its child is what flies. The Ref turns empty once the
        // flame is destroyed, which ends the loop.
        const Ref<Transform> fire = ability.GetTransform().Child(0).Child(0);
        float ahead = 0, aside = 0;
        // Its half-second life is 30 frames; a flame still there after a second would never go.
        for (int frame = 0; fire && frame < 60; ++frame) {
            const Vec2 offset = Vec2(fire->Position() - scene.mage.GetTransform().Position());
            // Overwritten each frame, so it ends as the last reach seen, while `aside` keeps the
            // largest sideways drift. Measured from the moving mage, a flame flying free at 5
            // ahead of a mage running at 4 would gain only 0.5 in half a second and miss the 2.2
            // limit.
            ahead = glm::dot(offset, c.expected);
            aside = std::max(aside, std::abs(offset.x * c.expected.y - offset.y * c.expected.x));
            scene.Frames(1);
        }
        EXPECT_FALSE(fire);
        EXPECT_GT(ahead, 2.2f);
        EXPECT_LT(aside, 0.01f);
    }
}

}  // namespace
}  // namespace rw::test
