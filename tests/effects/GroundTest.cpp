#include "effects/Ground.hpp"

#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

TEST(GroundTest, FollowsTheMageInWholeTilesWithHalvesToEven) {
    const struct {
        float tiles;  // the mage's offset from the ground's centre, in tiles
        float moved;  // tiles the ground moves
    } cases[] = {{0.4f, 0}, {0.5f, 0}, {1.4f, 1}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-0.6f, -1}};
    constexpr float kTile = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiles);
        RunScene scene;
        GameObject& mage = scene.Object("Mage", {10 + c.tiles * kTile, -4 + c.tiles * kTile});
        mage.SetTag("Player");
        GameObject& ground = scene.Object("Ground", {10, -4});
        ground.AddComponent<Ground>([&](Ground& g) { g.scale = kTile; });
        scene.Frames(1);
        EXPECT_EQ(RunScene::Position(ground), Vec2(10, -4) + c.moved * kTile);
        // Once it has moved, it stays put while the mage stays.
        scene.Frames(1);
        EXPECT_EQ(RunScene::Position(ground), Vec2(10, -4) + c.moved * kTile);
    }
}

}  // namespace
}  // namespace rw::test
