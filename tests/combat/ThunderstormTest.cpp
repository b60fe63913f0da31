/*
 * Plays the thunderstorm ability in a small scene and checks which enemies a volley hits, how a
 * bolt looks and fades, and where its parts go. A test builds the prototype, Pick puts the ability
 * into play, StillEnemy places targets, and ToTheVolley runs to just after the first strike. A
 * resting bolt is told from a striking one by its parent: at rest it is a child of the ability,
 * while striking it has none. Targets must therefore stand before the volley, and later times
 * count from about 1 s.
 */
#include "combat/Thunderstorm.hpp"

#include "combat/CompanionScene.hpp"
#include "combat/ThunderstormProjectile.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/LineRenderer.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// Longer than the 0.3 s in which the line fades out, so the sparks outlast the bolt that threw
// them.
constexpr float kSparksSeconds = 0.5f;

struct ThunderstormScene : CompanionScene {
    /// The ability as content lays it out: the bolt template at child 0, its sparks on its first
    /// child. A volley every second.
    GameObject& Prototype(float damage = 10, float radius = 6) {
        GameObject& ability = world.CreatePrototype("Ability_Thunderstorm");
        ability.AddComponent<AudioSource>([](AudioSource& a) {
            a.clip = std::make_shared<AudioClip>(AudioClip{"Thunder", 1.0f});
        });
        GameObject& bolt = world.CreatePrototype("Bolt", &ability.GetTransform());
        bolt.AddComponent<LineRenderer>();
        GameObject& sparks = world.CreatePrototype("Sparks", &bolt.GetTransform());
        sparks.AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.duration = kSparksSeconds;
            // Sparks found playing after a volley were therefore started by the strike, not by
            // their object being switched on.
            p.playOnEnable = false;
        });
        bolt.AddComponent<ThunderstormProjectile>([](ThunderstormProjectile& t) {
            t._scatter = 0.5f;
            t._height = 8;
            t._numberOfBreaks = 4;
        });
        ability.AddComponent<Thunderstorm>([&](Thunderstorm& t) {
            t.Title = "Thunderstorm";
            t._damage = damage;
            t._cooldown = 1;
            t._radius = radius;
            t._shaking = {1, 10, 0.01f, 2};
        });
        return ability;
    }

    /// The bolts striking now.
    std::vector<ThunderstormProjectile*> Striking() const {
        std::vector<ThunderstormProjectile*> bolts = world.FindObjectsOfType<ThunderstormProjectile>();
        // A bolt loses its parent when it strikes and gets it back at the end, so dropping those
        // that have one leaves the bolts in action.
        std::erase_if(bolts,
                      [](const ThunderstormProjectile* b) { return b->GetTransform().Parent() != nullptr; });
        return bolts;
    }

    /// Runs to the first volley (the frame in which the timer reaches 1 s).
    void ToTheVolley() { Run(1.02); }
};

TEST(ThunderstormTest, AVolleyStrikesTheNearestEnemiesOneBoltEachWithTiesToTheEarlier) {
    ThunderstormScene scene;
    Thunderstorm& storm = scene.Pick<Thunderstorm>(scene.Prototype());
    storm.Upgrade();
    storm.Upgrade();  // three bolts; the damage is now 12
    // Distances 2, 1, 3, 3, 4 from the mage: the third place is a tie, the earlier one wins.
    Enemy* enemies[] = {&scene.StillEnemy({2, 0}), &scene.StillEnemy({0, 1}), &scene.StillEnemy({-3, 0}),
                        &scene.StillEnemy({0, -3}), &scene.StillEnemy({4, 0})};
    const bool struck[] = {true, true, true, false, false};
    scene.ToTheVolley();
    // At 12 damage a struck enemy falls from 100 to 88. Two bolts on the same enemy would leave
    // 76, so this also proves one bolt each.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(enemies[i]->Value, struck[i] ? 88 : 100) << "enemy " << i;
    const std::vector<ThunderstormProjectile*> bolts = scene.Striking();
    ASSERT_EQ(bolts.size(), 3u);
    for (const ThunderstormProjectile* bolt : bolts) {
        const Vec2 at = CompanionScene::Position(bolt->Object());
        const bool onAStruckEnemy =
            Near(at, {2, 0}, 0.05f) || Near(at, {0, 1}, 0.05f) || Near(at, {-3, 0}, 0.05f);
        EXPECT_TRUE(onAStruckEnemy) << "a bolt at (" << at.x << ", " << at.y << ")";
    }
    // The three bolts are out striking, so none is left under the ability.
    EXPECT_EQ(storm.GetTransform().ChildCount(), 0);
}

// One upgrade gives two bolts. With nobody in range both stay under the ability; with one enemy a
// single bolt leaves, so 2 - 1 = 1 child remains, and the shake and the sound count 1. The enemy
// at distance 9 lies outside the radius of 6 and must not change these numbers.
TEST(ThunderstormTest, OneEnemyTakesOneBoltAndNoEnemyMeansNoShakeAndNoSound) {
    for (const int enemies : {0, 1}) {
        SCOPED_TRACE(testing::Message() << enemies << " enemies");
        ThunderstormScene scene;
        Thunderstorm& storm = scene.Pick<Thunderstorm>(scene.Prototype());
        storm.Upgrade();
        if (enemies == 1) scene.StillEnemy({3, 0});
        scene.StillEnemy({0, 9});  // out of range
        scene.ToTheVolley();
        EXPECT_EQ(scene.Striking().size(), static_cast<std::size_t>(enemies));
        EXPECT_EQ(storm.GetTransform().ChildCount(), 2 - enemies);
        EXPECT_EQ(scene.Shake().PlayingCount(), enemies);
        EXPECT_EQ(storm.GetComponent<AudioSource>()->PlayCount(), enemies);
    }
}

TEST(ThunderstormTest, TheLineIsOpaqueForAFifthOfASecondAndFadesOutByThreeTenths) {
    const float times[] = {0, 0.1f, 0.2f, 0.25f, 0.3f, 0.6f};
    // At 0.25 s, halfway through the fade, half the opacity is left. The time of 0.6 s checks that
    // the value stays at 0 and does not turn negative.
    const float alphas[] = {1, 1, 1, 0.5f, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(ThunderstormProjectile::Alpha(times[i]), alphas[i], 1e-5f) << "at " << times[i] << " s";
    }
    ThunderstormScene scene;
    scene.Pick<Thunderstorm>(scene.Prototype());
    scene.StillEnemy({3, 0}, 1000);
    scene.ToTheVolley();
    ASSERT_EQ(scene.Striking().size(), 1u);
    // These references are used after the strike has ended too. The bolt is then switched off and
    // put back under the ability, not destroyed, so they stay valid.
    ThunderstormProjectile& bolt = *scene.Striking()[0];
    const LineRenderer& line = *bolt.GetComponent<LineRenderer>();
    EXPECT_FLOAT_EQ(line.startColor.a, 1);
    EXPECT_EQ(line.endColor, line.startColor);
    // The volley came at about 1 s, so this brings the bolt to roughly 0.25 s, inside the fade
    // from 0.2 to 0.3 s. The bounds are loose because the exact value depends on the frame.
    scene.Run(0.24);
    EXPECT_GT(line.startColor.a, 0);
    EXPECT_LT(line.startColor.a, 1);
    scene.Run(0.08);  // past 0.3 s: resting again, the template back as the last child
    EXPECT_TRUE(scene.Striking().empty());
    EXPECT_FALSE(bolt.Object().ActiveSelf());
}

TEST(ThunderstormTest, ABoltShowsTheSameJaggedShapeAtEveryStrike) {
    ThunderstormScene scene;
    Thunderstorm& storm = scene.Pick<Thunderstorm>(scene.Prototype());
    const LineRenderer& line = *storm.GetTransform().Child(0).Object().GetComponent<LineRenderer>();
    const std::vector<Vec3> shape = line.Positions();
    // Four breaks from the top at 8 down one step above 3, then straight down for 3.
    ASSERT_EQ(shape.size(), 6u);
    // Each step is (8 - 3) / 4 = 1.25, which gives the first five heights; the foot at 0 makes the
    // sixth point.
    const float heights[] = {8, 6.75f, 5.5f, 4.25f, 3, 0};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(shape[i].y, heights[i], 1e-5f) << "point " << i;
        EXPECT_LE(std::abs(shape[i].x), 0.5f) << "point " << i;
    }
    // The last two points do not scatter, so the bolt comes down exactly over the place it
    // strikes.
    EXPECT_EQ(shape[4].x, 0);
    EXPECT_EQ(shape[5].x, 0);
    scene.StillEnemy({3, 0}, 1000);
    for (int strike = 0; strike < 2; ++strike) {
        // The second pass ends near 2.04 s, just after the volley that the cooldown of 1 s puts at
        // 2 s.
        scene.ToTheVolley();
        EXPECT_EQ(line.Positions(), shape) << "strike " << strike;
    }
}

TEST(ThunderstormTest, TheSparksPlayWhereTheBoltStruckAndReturnToItAfterTheirDuration) {
    ThunderstormScene scene;
    Thunderstorm& storm = scene.Pick<Thunderstorm>(scene.Prototype());
    Transform& bolt = storm.GetTransform().Child(0);
    const ParticleSystem& sparks = *bolt.Child(0).Object().GetComponent<ParticleSystem>();
    scene.StillEnemy({3, 0}, 1000);
    scene.ToTheVolley();
    EXPECT_EQ(sparks.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_TRUE(Near(Vec2(sparks.GetTransform().Position()), {3, 0}, 0.05f));
    // The sparks start with the strike at about 1 s and last 0.5 s. This run ends near 1.02 + 0.46
    // = 1.48 s, just before they are due back, and the next near 1.54 s, just after.
    scene.Run(kSparksSeconds - 0.04f);
    EXPECT_EQ(sparks.GetTransform().Parent(), nullptr);
    scene.Run(0.06);
    EXPECT_EQ(sparks.GetTransform().Parent(), &bolt);
}

TEST(ThunderstormTest, ABoltAddedByAnUpgradeStrikesAtItsFirstVolley) {
    ThunderstormScene scene;
    Thunderstorm& storm = scene.Pick<Thunderstorm>(scene.Prototype());
    storm.Evolution(0);  // two clones of the resting template
    scene.StillEnemy({3, 0}, 1000);
    scene.StillEnemy({0, 3}, 1000);
    scene.StillEnemy({-3, 0}, 1000);
    // Three enemies in range call out all three bolts at once, so neither clone can stay at rest
    // unnoticed.
    scene.ToTheVolley();
    const std::vector<ThunderstormProjectile*> bolts = scene.Striking();
    ASSERT_EQ(bolts.size(), 3u);
    for (const ThunderstormProjectile* bolt : bolts) {
        EXPECT_TRUE(bolt->Object().ActiveSelf());
        EXPECT_TRUE(bolt->GetComponent<LineRenderer>()->Visible());
    }
}

TEST(ThunderstormTest, WhileTheRunIsPausedStrikingBoltsNeitherFadeNorEnd) {
    ThunderstormScene scene;
    scene.Pick<Thunderstorm>(scene.Prototype());
    scene.StillEnemy({3, 0}, 1000);
    scene.ToTheVolley();
    // Some 0.24 s into its strike the line is partly faded, so in the two seconds that follow both
    // a further fade and an end at 0.3 s would show.
    scene.Run(0.22);
    ASSERT_EQ(scene.Striking().size(), 1u);
    const LineRenderer& line = *scene.Striking()[0]->GetComponent<LineRenderer>();
    const float alpha = line.startColor.a;
    scene.world.SetTimeScale(0);
    scene.Run(2);
    EXPECT_EQ(scene.Striking().size(), 1u);
    EXPECT_FLOAT_EQ(line.startColor.a, alpha);
}

}  // namespace
}  // namespace rw::test
