// The shots of the shop's mages, built from the game's tuning and fired into a few enemies: the
// first mage's bolt strikes one, the pyromancer's ember bursts among those round its target, the
// frost sage's shard breaks into splinters that pierce what they meet and fly on to enemies beyond.
#include "combat/Projectile_5.hpp"
#include "combat/RemovalDelay.hpp"
#include "content/ContentScene.hpp"
#include "content/MageSettings.hpp"
#include "content/Prototypes.hpp"
#include "run/Enemy_1.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rw::content {
namespace {

struct ShotScene : test::ContentScene {
    std::vector<MageSettings> mages =
        MageSettings::ReadAll(TuningFile::Load(test::kData / "tuning" / "mages.json"));
    PrototypeSet prototypes = BuildPrototypes(world, mages);

    /// An enemy standing still, with `health` far above any shot's damage.
    Enemy_1& Standing(Vec2 at) { return Spawn(at, 1000, 0, 0, 0); }
    static float Lost(const Enemy_1& enemy) { return 1000 - enemy.Value; }

    /// Mage `index`'s shot from the origin, flying straight up.
    void Fire(std::size_t index) {
        const GameObject& shot = *prototypes.mages.at(index)->GetComponent<Player>()->_projectile.Get();
        world.Instantiate(shot, {0, 0, 0}, RotationZ(0));
    }
    template <class T>
    int Count() const {
        return static_cast<int>(world.FindObjectsOfType<T>(true).size());
    }
};

TEST(MageShots, TheFirstMagesBoltStrikesOnlyTheEnemyItMeets) {
    ShotScene scene;
    Enemy_1& target = scene.Standing({0, 1.5f});
    Enemy_1& beside = scene.Standing({0.6f, 1.7f});
    scene.Fire(0);
    scene.Seconds(0.5);
    EXPECT_FLOAT_EQ(ShotScene::Lost(target), scene.mages[0].projectile.damage);
    EXPECT_FLOAT_EQ(ShotScene::Lost(beside), 0);
}

TEST(MageShots, AnEmberBurstsOnItsTargetAndScorchesTheEnemiesRoundIt) {
    ShotScene scene;
    const ShotSettings& ember = scene.mages[1].projectile;
    ASSERT_TRUE(ember.blast);
    Enemy_1& target = scene.Standing({0, 1.5f});
    // The impact lies at the target's near edge; one enemy inside the blast, one well outside.
    const float impact = 1.5f - 0.3f - ember.radius;
    Enemy_1& inside = scene.Standing({ember.blast->radius * 0.8f, impact});
    Enemy_1& outside = scene.Standing({ember.blast->radius + 1.0f, impact});
    scene.Fire(1);
    scene.Seconds(0.5);
    EXPECT_FLOAT_EQ(ShotScene::Lost(target), ember.damage);  // once, though it lies in the blast too
    EXPECT_FLOAT_EQ(ShotScene::Lost(inside), ember.damage);
    EXPECT_FLOAT_EQ(ShotScene::Lost(outside), 0);
}

TEST(MageShots, AFrostShardBreaksIntoSplintersThatFlyOnToTheEnemiesBeyondAndThenGo) {
    ShotScene scene;
    const ShotSettings& frost = scene.mages[2].projectile;
    ASSERT_TRUE(frost.split);
    const SplitSettings& split = *frost.split;
    Enemy_1& target = scene.Standing({0, 1.5f});
    // Along the line of the second splinter, nearly at the end of its flight from the impact.
    const float impact = 1.5f - 0.3f - frost.radius;
    const float angle = (split._angleOffset + 360.0f / static_cast<float>(split._quantity)) * kDegToRad;
    const float reach = split.start + split.speed * split.lifetime;
    const Vec2 along{-std::sin(angle), std::cos(angle)};
    Enemy_1& beyond = scene.Standing(Vec2{0, impact} + along * (reach - 0.2f));
    Enemy_1& aside = scene.Standing(Vec2{0, impact} + Vec2{along.y, -along.x} * 1.5f);  // between two lines

    scene.Fire(2);
    scene.Seconds(0.3);
    EXPECT_EQ(scene.Count<RemovalDelay>(), split._quantity);
    scene.Seconds(0.7);
    EXPECT_GE(ShotScene::Lost(target), frost.damage);
    EXPECT_FLOAT_EQ(ShotScene::Lost(beyond), split.damage);
    EXPECT_FLOAT_EQ(ShotScene::Lost(aside), 0);
    EXPECT_EQ(scene.Count<RemovalDelay>(), 0);  // spent splinters leave nothing behind
    EXPECT_EQ(scene.Count<Projectile_5>(), 0);
}

}  // namespace
}  // namespace rw::content
