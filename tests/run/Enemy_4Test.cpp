#include "run/Enemy_4.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// A charger 6 units right of a standing mage: it walks at 2, winds up 3 units away for 0.5 s,
/// dashes at 10 for 0.4 s (4 units, through the mage's place) and rests 0.5 s.
struct ChargeScene : EnemyScene {
    static constexpr Color kGlow{1, 0.5f, 0.4f, 1};
    Player& mage = Mage({0, 0});
    Enemy_4& charger = MakeCharger();

    Enemy_4& MakeCharger() {
        Enemy_4& c = Spawn<Enemy_4>({6, 0}, 30, 2, 9, 3);
        c._chargeRange = 3;
        c._windUpSeconds = 0.5f;
        c._dashSpeed = 10;
        c._dashSeconds = 0.4f;
        c._restSeconds = 0.5f;
        c._windUpColour = kGlow;
        c._windUpSound = c.Object().AddComponent<AudioSource>([](AudioSource& a) {
            a.clip = std::make_shared<AudioClip>(AudioClip{"Growl", 0.3f});
        });
        return c;
    }
    float X() const { return charger.GetTransform().Position().x; }
};

TEST(Enemy_4Test, WalksUpThenStopsGlowingThenRamsAStandingMage) {
    ChargeScene scene;
    scene.Seconds(0.5);
    EXPECT_EQ(scene.charger._stride, Enemy_4::Stride::Walk);
    EXPECT_NEAR(EnemyScene::Velocity(scene.charger).x, -2, 1e-4f);

    scene.Seconds(1.2);  // 3 units walked: within range, winding up where it stopped
    ASSERT_EQ(scene.charger._stride, Enemy_4::Stride::WindUp);
    EXPECT_EQ(EnemyScene::Velocity(scene.charger), Vec2(0, 0));
    EXPECT_EQ(EnemyScene::Sprite(scene.charger).color, ChargeScene::kGlow);
    EXPECT_EQ(scene.charger._windUpSound->PlayCount(), 1);
    const float stoppedAt = scene.X();
    EXPECT_NEAR(stoppedAt, 3, 0.1f);
    scene.Seconds(0.2);
    EXPECT_EQ(scene.X(), stoppedAt);
    EXPECT_EQ(scene.mage.Value, 100);

    scene.Seconds(0.5);  // the dash: the mage that stood still is hit, the charger ends unrewarded
    EXPECT_EQ(scene.mage.Value, 91);
    EXPECT_FALSE(scene.charger.Object().ActiveSelf());
    EXPECT_EQ(Score::enemiesKilled, 0);
}

TEST(Enemy_4Test, TheDashKeepsTheAimOfTheWindUpsEndThenRestsAndWalksAgain) {
    ChargeScene scene;
    scene.Seconds(1.6);
    ASSERT_EQ(scene.charger._stride, Enemy_4::Stride::WindUp);
    // The mage steps aside during the wind-up: aimed at its new place (3 units up)...
    scene.mage.GetTransform().SetPosition({scene.X(), 3, 0});
    scene.Seconds(0.45);
    ASSERT_EQ(scene.charger._stride, Enemy_4::Stride::Dash);
    const Vec2 dash = EnemyScene::Velocity(scene.charger);
    EXPECT_NEAR(dash.x, 0, 1e-3f);
    EXPECT_NEAR(dash.y, 10, 1e-3f);
    EXPECT_EQ(EnemyScene::Sprite(scene.charger).color, Color::White());
    // ...and once launched it does not turn after the mage, which walks on out of the line.
    scene.mage.GetTransform().SetPosition({-3, 0, 0});
    scene.Seconds(0.2);
    EXPECT_EQ(EnemyScene::Velocity(scene.charger), dash);

    scene.Seconds(0.3);
    EXPECT_EQ(scene.charger._stride, Enemy_4::Stride::Rest);
    EXPECT_EQ(EnemyScene::Velocity(scene.charger), Vec2(0, 0));
    EXPECT_EQ(scene.mage.Value, 100);
    scene.Seconds(0.6);
    EXPECT_EQ(scene.charger._stride, Enemy_4::Stride::Walk);
    EXPECT_NEAR(glm::length(EnemyScene::Velocity(scene.charger)), 2, 1e-3f);
}

TEST(Enemy_4Test, AFreezeHalvesTheDash) {
    ChargeScene scene;
    scene.Seconds(2.05);
    ASSERT_EQ(scene.charger._stride, Enemy_4::Stride::Dash);
    scene.charger.Freeze();
    scene.Frames(1);
    EXPECT_NEAR(glm::length(EnemyScene::Velocity(scene.charger)), 5, 1e-3f);
    EXPECT_NEAR(scene.charger._speed, 1, 1e-6f);
}

TEST(Enemy_4Test, AChargerKilledWhileWindingUpIsResetWalkingAndUnlit) {
    ChargeScene scene;
    scene.Seconds(1.6);
    ASSERT_EQ(scene.charger._stride, Enemy_4::Stride::WindUp);
    scene.charger.TakeDamage(30);
    EXPECT_EQ(Score::enemiesKilled, 1);
    scene.Seconds(1.1);  // the death effect's second: reset for the pool
    EXPECT_FALSE(scene.charger.Active);
    EXPECT_EQ(scene.charger._stride, Enemy_4::Stride::Walk);
    EXPECT_EQ(EnemyScene::Sprite(scene.charger).color, Color::White());
}

}  // namespace
}  // namespace rw::test
