// The eight passive abilities, acquired as the level-up panel does it: a copy of the prototype
// under the mage, then Upgrade for each further pick.
#include "combat/ExperienceGains.hpp"
#include "combat/FastRecharge.hpp"
#include "combat/Haste.hpp"
#include "combat/Intelligence.hpp"
#include "combat/Invulnerability.hpp"
#include "combat/Magnet.hpp"
#include "combat/Projectile_1.hpp"
#include "combat/Regeneration.hpp"
#include "combat/Vitality.hpp"
#include "progression/ProgressionScene.hpp"
#include "run/Enemy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rw::test {
namespace {

struct PassiveScene : ProgressionScene {
    Experience& bar = *experience;

    // DamageModifier is static, so it outlives the scene. It is set to 1 here and again in the
    // destructor, so that a scene neither inherits a raised factor nor hands one on to the next
    // test.
    PassiveScene() { Intelligence::DamageModifier = 1; }
    ~PassiveScene() { Intelligence::DamageModifier = 1; }

    /// The ability at `level`: created under the mage, then upgraded level − 1 times.
    template <class T, class Configure>
    T& Acquire(int level, Configure&& configure) {
        GameObject& prototype = world.CreatePrototype("Prototype");
        T& ability = prototype.AddComponent<T>(std::forward<Configure>(configure));
        T& copy = world.Instantiate(ability, &mage.GetTransform());
        copy.Level = 1;
        for (int l = 2; l <= level; ++l) {
            // Upgrade runs while Level still holds the previous pick, and Level moves on
            // afterwards. For level 3 that is Upgrade at 1, Level 2, Upgrade at 2, Level 3; for
            // level 1 the loop does not run.
            copy.Upgrade();
            copy.Level = l;
        }
        return copy;
    }
    template <class T>
    T& Acquire(int level) {
        return Acquire<T>(level, [](T&) {});
    }
};

TEST(PassiveAbilitiesTest, EachAbilityMovesItsNumberAtLevelOneAndLevelFive) {
    struct Case {
        const char* ability;
        std::function<void(PassiveScene&, int)> acquire;
        std::function<float(PassiveScene&)> value;
        float atOne;
        float atFive;
    };
    // The expected pairs fit an equal step for each pick, not a compounding one: ExperienceGains
    // goes 1 + 5 × 0.2 = 2.0, where 1.2 to the fifth power would be about 2.49. Magnet and
    // Invulnerability keep their configured value at level one, so four upgrades lead from 1.5 to
    // 2.7 and from 2 to 10.
    const Case cases[] = {
        {"ExperienceGains", [](PassiveScene& s, int l) { s.Acquire<ExperienceGains>(l); },
         [](PassiveScene& s) { return s.bar.Multiplier; }, 1.2f, 2.0f},
        {"FastRecharge", [](PassiveScene& s, int l) { s.Acquire<FastRecharge>(l); },
         [](PassiveScene&) { return FastRecharge::Multiplier; }, 0.97f, 0.85f},
        {"Haste", [](PassiveScene& s, int l) { s.Acquire<Haste>(l); },
         [](PassiveScene& s) { return s.mage.Speed; }, 4.4f, 6.0f},
        {"Intelligence", [](PassiveScene& s, int l) { s.Acquire<Intelligence>(l); },
         [](PassiveScene&) { return Intelligence::DamageModifier; }, 1.1f, 1.5f},
        {"Invulnerability",
         [](PassiveScene& s, int l) {
             s.Acquire<Invulnerability>(l, [](Invulnerability& a) { a._duration = 2; });
         },
         [](PassiveScene& s) { return s.world.FindObjectOfType<Invulnerability>()->_duration; }, 2, 10},
        {"Magnet",
         [](PassiveScene& s, int l) {
             // The reach is a circle on the ability's own object.
             GameObject& prototype = s.world.CreatePrototype("Magnet");
             // Acquire would make a prototype holding the ability alone. The circle has to be on
             // the same prototype before it is copied, so that the copy gets a collider of its
             // own.
             prototype.AddComponent<CircleCollider>([](CircleCollider& circle) { circle.SetRadius(1.5f); });
             Magnet& copy = s.world.Instantiate(prototype.AddComponent<Magnet>(), &s.mage.GetTransform());
             for (int n = 2; n <= l; ++n) copy.Upgrade();
         },
         [](PassiveScene& s) { return s.world.FindObjectOfType<Magnet>()->_collider->Radius(); }, 1.5f, 2.7f},
        {"Regeneration", [](PassiveScene& s, int l) { s.Acquire<Regeneration>(l); },
         [](PassiveScene& s) { return s.world.FindObjectOfType<Regeneration>()->_recoveryPercentage; }, 0.25f,
         1.25f},
        {"Vitality", [](PassiveScene& s, int l) { s.Acquire<Vitality>(l); },
         [](PassiveScene& s) { return s.mage._maxHealth; }, 120, 200},
    };
    for (const Case& c : cases) {
        for (const int level : {1, 5}) {
            SCOPED_TRACE(std::string(c.ability) + " at level " + std::to_string(level));
            PassiveScene scene;
            c.acquire(scene, level);
            EXPECT_NEAR(c.value(scene), level == 1 ? c.atOne : c.atFive, 1e-5f);
        }
    }
}

TEST(PassiveAbilitiesTest, HasteAndInvulnerabilityGiveBaseTimesFactorTimesOneAndAHalfInAnyOrder) {
    // H: a Haste pick (the first acquires it, later ones upgrade); I: a 1 s invulnerability
    // period begins; E: the period runs out. The mage's base speed is 4.
    struct Case {
        const char* steps;
        float speed;  // at the end of the steps
    };
    // HHIEHHIHE traced: 4.4, 4.8, then 4.8 × 1.5 = 7.2, back to 4.8, on to 5.2 and 5.6, then 8.4,
    // 6.0 × 1.5 = 9.0, and 6.0 at the end. IHE is the telling short case: restoring the speed
    // saved when the period began would give 4, not 4.4.
    const Case cases[] = {
        {"HI", 4.4f * 1.5f},  {"HIE", 4.4f},       {"IH", 4.4f * 1.5f},     {"IHE", 4.4f},
        {"HIH", 4.8f * 1.5f}, {"HIHE", 4.8f},      {"IHHHHH", 6.0f * 1.5f}, {"IHHHHHE", 6.0f},
        {"IHEHIHE", 5.2f},    {"HHIEHHIHE", 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        PassiveScene scene;
        Haste* haste = nullptr;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'H' && !haste) {
                haste = &scene.Acquire<Haste>(1);
            } else if (*step == 'H') {
                haste->Upgrade();
                haste->Level += 1;
            } else if (*step == 'I') {
                scene.mage.Invulnerability(1, false);
            } else {
                // 1.1 s overshoots the 1 s period, so its end does not hinge on a single frame.
                scene.Seconds(1.1);
            }
        }
        EXPECT_NEAR(scene.mage.Speed, c.speed, 1e-5f);
    }
}

TEST(PassiveAbilitiesTest, FastRechargeAtLevelThreeShortensATwoSecondFireIntervalTo182) {
    PassiveScene scene;
    scene.Acquire<FastRecharge>(3);
    EXPECT_NEAR(FastRecharge::Multiplier, 0.91f, 1e-6f);
    GameObject& bolt = scene.world.CreatePrototype("Bolt");
    bolt.AddComponent<Projectile_1>();
    scene.mage._projectile = bolt;
    scene.mage._rateOfFire = 2;
    scene.mage._myTime = 0;
    scene.Target({2, 0}, 1000);
    scene.Frames(90);  // 1.80 s
    // Three picks of 0.03 make the factor 0.91, and 2 s × 0.91 = 1.82 s. The 90 frames stop short
    // of that at 1.80 s, and two more reach 1.84 s. The Bolt prototype does not count as a found
    // object, or the list could not be empty here.
    EXPECT_TRUE(scene.world.FindObjectsOfType<Projectile>().empty());
    scene.Frames(2);
    EXPECT_EQ(scene.world.FindObjectsOfType<Projectile>().size(), 1u);
}

TEST(PassiveAbilitiesTest, IntelligenceAtLevelTwoMakesAHitOfTenRemoveTwelve) {
    PassiveScene scene;
    scene.Acquire<Intelligence>(2);
    GameObject& enemy = scene.Object("Enemy", {5, 5});
    enemy.SetTag("Enemy");
    Enemy& health = enemy.AddComponent<Enemy>([](Enemy& e) { e.Value = 100; });
    // Level two makes the factor 1 + 2 × 0.1 = 1.2, so the hit takes 10 × 1.2 = 12 from 100. The
    // factor is applied inside the enemy's TakeDamage, so the caller passes the plain damage.
    health.TakeDamage(10);
    EXPECT_NEAR(health.Value, 88, 1e-4f);
}

TEST(PassiveAbilitiesTest, VitalityGrowsHealthInTheSameRatioAsTheMaximum) {
    PassiveScene scene;
    scene.mage.Value = 50;
    Vitality& vitality = scene.Acquire<Vitality>(1);
    EXPECT_FLOAT_EQ(scene.mage.Value, 60);
    EXPECT_FLOAT_EQ(scene.mage._maxHealth, 120);
    // Each pick adds 20 to the maximum, a fifth of _startHealth, which stays at 100; a fifth of
    // the current 120 would lead to 144. Health is scaled by the same ratio: 60 × 140 / 120 = 70.
    vitality.Upgrade();
    EXPECT_FLOAT_EQ(scene.mage.Value, 70);
    EXPECT_FLOAT_EQ(scene.mage._maxHealth, 140);
    EXPECT_FLOAT_EQ(vitality._startHealth, 100);
}

TEST(PassiveAbilitiesTest, RegenerationRestoresAQuarterPercentPerSecondOfGameTimeOnly) {
    PassiveScene scene;
    scene.mage.Value = 50;
    scene.Acquire<Regeneration>(1);
    // 0.25 percent of a maximum of 100 is 0.25 per second, so two seconds restore 0.5.
    scene.Frames(100);  // 2 s
    EXPECT_NEAR(scene.mage.Value, 50.5f, 1e-3f);
    scene.world.SetTimeScale(0);
    scene.Frames(100);
    EXPECT_NEAR(scene.mage.Value, 50.5f, 1e-3f);
    // Clamped at the maximum.
    scene.world.SetTimeScale(1);
    scene.mage.Value = 99.9f;
    // One second would bring 99.9 to 100.15 without the clamp.
    scene.Frames(50);
    EXPECT_FLOAT_EQ(scene.mage.Value, 100);
}

/// Whether the mage is invulnerable at each of `seconds` (sampled in order, from now).
std::vector<bool> InvulnerableAt(PassiveScene& scene, const std::vector<double>& seconds) {
    std::vector<bool> states;
    long frame = 0;
    for (const double t : seconds) {
        // Each time becomes a frame number counted from the start, so rounding does not add up
        // across samples. 9.9 s is frame 495 and 10.1 s is frame 505, so the second sample runs 10
        // frames. The times must ascend, or the difference turns negative.
        const long due = std::lround(t / RunScene::kFrame);
        scene.Frames(static_cast<int>(due - frame));
        frame = due;
        states.push_back(scene.mage._invulnerability);
    }
    return states;
}

TEST(PassiveAbilitiesTest, InvulnerabilityComesForItsDurationAfterEachCooldown) {
    PassiveScene scene;
    GameObject& indicator = *scene.world.FindWithTag("InvulnerabilityAbility");
    Image& fill = *indicator.GetComponent<Image>();
    GameObject& icon = indicator.GetTransform().Child(0).Object();
    ASSERT_FALSE(icon.ActiveSelf());  // until the ability is picked

    Invulnerability& ability = scene.Acquire<Invulnerability>(1, [](Invulnerability& a) {
        a._cooldown = 10;
        a._duration = 2;
    });
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_EQ(ability._indicator.Get(), &fill);
    // The cycle is 12 s long: 10 s of cooldown, then 2 s protected, so the protected spans are 10
    // to 12 and 22 to 24. The samples lie 0.1 s to either side of each edge.
    EXPECT_EQ(InvulnerableAt(scene, {9.9, 10.1, 11.9, 12.1, 21.9, 22.1, 23.9, 24.1}),
              (std::vector<bool>{false, true, true, false, false, true, true, false}));
}

TEST(PassiveAbilitiesTest, TheIndicatorChargesUpThenRunsDownAndStandsStillWhileTheRunDoes) {
    PassiveScene scene;
    Image& fill = *scene.world.FindWithTag("InvulnerabilityAbility")->GetComponent<Image>();
    scene.Acquire<Invulnerability>(1, [](Invulnerability& a) {
        a._cooldown = 10;
        a._duration = 2;
    });
    scene.Frames(250);  // 5 s
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.01f);
    scene.world.SetTimeScale(0);
    scene.Frames(1000);
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.01f);
    scene.world.SetTimeScale(1);
    scene.Frames(300);  // 11 s of game time: half way through the invulnerable phase
    // Charging at 5 s and running down at 11 s both read 0.5, so the flag below is what tells the
    // two phases apart.
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.01f);
    EXPECT_TRUE(scene.mage._invulnerability);
}

TEST(PassiveAbilitiesTest, AnInvulnerabilityUpgradeAddsTheStartingDurationToEachCycle) {
    PassiveScene scene;
    Invulnerability& ability = scene.Acquire<Invulnerability>(2, [](Invulnerability& a) {
        a._cooldown = 10;
        a._duration = 2;
    });
    EXPECT_FLOAT_EQ(ability._duration, 4);
    // With a duration of 2 + 2 = 4 the cycle lasts 14 s: protected from 10 to 14 and from 24 to
    // 28.
    EXPECT_EQ(InvulnerableAt(scene, {9.9, 10.1, 13.9, 14.1, 23.9, 24.1, 27.9, 28.1}),
              (std::vector<bool>{false, true, true, false, false, true, true, false}));
}

TEST(PassiveAbilitiesTest, BothSharedFactorsAreOneAgainInTheNextRun) {
    // A bare World, without PassiveScene's own resets of DamageModifier, leaves the scene change
    // as what must bring the factors back to 1.
    World world;
    Material::RegisterStandard(world.GetResources());
    auto build = [](World& w) {
        GameObject& mage = w.CreateObject("Mage");
        for (GameObject* prototype : {w.FindPrototype("Fast"), w.FindPrototype("Clever")}) {
            w.Instantiate(*prototype, &mage.GetTransform());
        }
    };
    world.CreatePrototype("Fast").AddComponent<FastRecharge>();
    world.CreatePrototype("Clever").AddComponent<Intelligence>();
    world.RegisterScene("Run", 1, build);
    world.RegisterScene("Empty", 2, [](World&) {});
    world.LoadSceneNow("Run");
    world.RunFrames(1);
    EXPECT_NEAR(FastRecharge::Multiplier, 0.97f, 1e-6f);
    EXPECT_NEAR(Intelligence::DamageModifier, 1.1f, 1e-6f);
    world.LoadSceneNow("Empty");
    EXPECT_EQ(FastRecharge::Multiplier, 1);
    EXPECT_EQ(Intelligence::DamageModifier, 1);
    world.LoadSceneNow("Run");
    // No frame has run since this load, so the factors are already set while the scene is built.
    EXPECT_NEAR(FastRecharge::Multiplier, 0.97f, 1e-6f);
    // Ends in the empty scene so that both static factors are left at 1 for later tests.
    world.LoadSceneNow("Empty");
}

}  // namespace
}  // namespace rw::test
