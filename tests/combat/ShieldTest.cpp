/*
 * Puts a shield ability under the mage and checks how its charges absorb hits, come back with
 * time, change with upgrades and evolution variants, and colour the sprite. The charge count lives
 * on the mage as ShieldCharge: TakeDamage spends it, the shield refills it as frames run, and some
 * tests set it directly. Where a refill would disturb the result, a recharge of 1000 s keeps it
 * away.
 */
#include "combat/Shield.hpp"

#include "combat/CompanionScene.hpp"
#include "combat/FastRecharge.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

// Indexed by charge count, 0 to 3. The fourth entry serves the variant that holds three charges.
const std::vector<Color> kColours = {Color::Clear(), {0, 0, 1, 0.4f}, {0, 1, 1, 0.7f}, Color::White()};

GameObject& ShieldPrototype(World& world, float recharge) {
    GameObject& ability = world.CreatePrototype("Ability_Shield");
    ability.AddComponent<SpriteRenderer>();
    ability.AddComponent<Shield>([&](Shield& s) {
        s.Title = "Shield";
        s.recharge = recharge;
        s.chargeColors = kColours;
    });
    return ability;
}

TEST(ShieldTest, AFreshShieldAbsorbsTwoHitsAndTheThirdCostsHealth) {
    CompanionScene scene;
    scene.Pick<Shield>(ShieldPrototype(scene.world, 5));
    EXPECT_EQ(scene.mage.ShieldCharge, 2);
    scene.mage.TakeDamage(10);
    scene.mage.TakeDamage(10);
    EXPECT_FLOAT_EQ(scene.mage.Value, 100);
    scene.mage.TakeDamage(10);
    EXPECT_FLOAT_EQ(scene.mage.Value, 90);
    EXPECT_EQ(scene.mage.ShieldCharge, 0);
}

TEST(ShieldTest, ChargesComeBackOneAtATimeAfterTheRechargeTimesTheMultiplier) {
    CompanionScene scene;
    // 5 s × 0.94 = 4.7 s for each charge. The first comes between 4.6 and 4.8 s after the first
    // hit, the second between 9.4 and 9.6 s.
    FastRecharge::Multiplier = 0.94f;
    Shield& shield = scene.Pick<Shield>(ShieldPrototype(scene.world, 5));
    scene.mage.TakeDamage(10);
    scene.Run(2);
    // Lost meanwhile: the progress toward the first charge is kept.
    scene.mage.TakeDamage(10);
    scene.Run(2.6);  // 4.6 s below the maximum
    EXPECT_EQ(scene.mage.ShieldCharge, 0);
    scene.Run(0.2);  // past 4.7 s
    EXPECT_EQ(scene.mage.ShieldCharge, 1);
    scene.Run(4.6);
    EXPECT_EQ(scene.mage.ShieldCharge, 1);
    scene.Run(0.2);
    EXPECT_EQ(scene.mage.ShieldCharge, 2);
    // Full: the clock stands still, so no charge beyond the maximum.
    scene.Run(10);
    EXPECT_EQ(scene.mage.ShieldCharge, shield.maxCharge);
}

TEST(ShieldTest, UpgradesAndTheThirdVariantCutTheRechargeByShareOfItsStart) {
    struct Case {
        int upgrades;
        bool shorter;  // evolution variant 2 after the upgrades
        float recharge;
    };
    // An upgrade takes off a tenth of the starting 10 s, so two give 8 rather than the compounded
    // 8.1. Variant 2 then brings 7 down to 3.5.
    const Case cases[] = {{2, false, 8}, {3, false, 7}, {3, true, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upgrades << " upgrades" << (c.shorter ? " and variant 2" : ""));
        CompanionScene scene;
        Shield& shield = scene.Pick<Shield>(ShieldPrototype(scene.world, 10));
        for (int i = 0; i < c.upgrades; ++i) shield.Upgrade();
        if (c.shorter) shield.Evolution(2);
        EXPECT_NEAR(shield.recharge, c.recharge, 1e-5f);
    }
}

TEST(ShieldTest, TheFirstVariantHoldsThreeCharges) {
    CompanionScene scene;
    Shield& shield = scene.Pick<Shield>(ShieldPrototype(scene.world, 1));
    shield.Evolution(0);
    scene.Run(1.1);
    EXPECT_EQ(scene.mage.ShieldCharge, 3);
    scene.Run(3);
    EXPECT_EQ(scene.mage.ShieldCharge, 3);
    // No frame runs between the hits, so no charge returns and the three held ones must absorb
    // them all.
    for (int i = 0; i < 3; ++i) scene.mage.TakeDamage(10);
    EXPECT_FLOAT_EQ(scene.mage.Value, 100);
}

TEST(ShieldTest, TheSecondVariantHealsHalfAPercentEverySecondOnlyWhileAChargeIsHeld) {
    CompanionScene scene;
    scene.mage.Value = 50;
    Shield& shield = scene.Pick<Shield>(ShieldPrototype(scene.world, 1000));
    shield.Evolution(1);
    scene.Run(1.1);
    EXPECT_FLOAT_EQ(scene.mage.Value, 50.5f);
    scene.Run(0.5);  // 0.58 s toward the next heal
    scene.mage.ShieldCharge = 0;
    scene.Run(3);
    EXPECT_FLOAT_EQ(scene.mage.Value, 50.5f);
    // With a charge again, the progress already made counts.
    scene.mage.ShieldCharge = 1;
    // 0.58 + 0.52 = 1.1 s passes the one-second mark; 0.52 s alone would not, had the progress
    // been dropped with the charge.
    scene.Run(0.52);
    EXPECT_FLOAT_EQ(scene.mage.Value, 51);
}

TEST(ShieldTest, TheSpriteTakesTheColourOfTheChargeCount) {
    CompanionScene scene;
    Shield& shield = scene.Pick<Shield>(ShieldPrototype(scene.world, 1000));
    const SpriteRenderer& sprite = *shield.GetComponent<SpriteRenderer>();
    for (const int charges : {2, 1, 0}) {
        scene.mage.ShieldCharge = charges;
        // The shield applies the colour as frames run, so one is needed after the count is set.
        scene.Frames(1);
        EXPECT_EQ(sprite.color, kColours[static_cast<std::size_t>(charges)]) << charges << " charges";
    }
}

}  // namespace
}  // namespace rw::test
