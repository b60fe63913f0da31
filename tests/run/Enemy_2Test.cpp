/*
 * Takes an Enemy_2 group through its whole cycle: members hidden inside it, released when it dies,
 * then taken back when it is shown again. The group and its members are the same class, linked by
 * _enemies one way and _enemyParent the other. A group becomes reusable only once its members have
 * died and been reset, so the second test kills them in stages and watches Active.
 */
#include "run/Enemy_2.hpp"

#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

struct GroupScene : EnemyScene {
    // The mage stands 50 units from the group, too far to be touched during these tests; a touch
    // would end an enemy without counting a kill.
    Player& mage = Mage({-30, 0});
    GameObject& prototype = GroupPrototype();
    Enemy_2& group =
        *world.Instantiate(prototype, Vec3(20, 0, 0), IdentityRotation()).GetComponent<Enemy_2>();

    Enemy_2& Member(int i) const { return *group._enemies.at(static_cast<std::size_t>(i)); }
};

TEST(Enemy_2Test, AGroupHidesItsMembersAndReleasesThemAtItsDeathWhereTheyStoodAtTheirInGroupScale) {
    GroupScene scene;
    ASSERT_EQ(scene.group._enemies.size(), 3u);
    ASSERT_EQ(scene.group._positionEnemies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(scene.Member(i).Object().ActiveSelf());
        // The members must point to this copy of the group, not to the prototype it was made from.
        EXPECT_EQ(scene.Member(i)._enemyParent, &scene.group);
    }
    scene.group.TakeDamage(20);

    // The group stands at x = 20, so a member at local x -0.3 appears at 20 - 0.3 × 2 = 19.4.
    const Vec2 expected[] = {{19.4f, 0}, {20.6f, 0}, {20, 0.6f}};  // local place × the group's scale 2
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Enemy_2& member = scene.Member(i);
        EXPECT_TRUE(member.Object().ActiveSelf());
        EXPECT_TRUE(member.Active);
        EXPECT_EQ(member.GetTransform().Parent(), nullptr);
        EXPECT_NEAR(RunScene::Position(member.Object()).x, expected[i].x, 1e-5f);
        EXPECT_NEAR(RunScene::Position(member.Object()).y, expected[i].y, 1e-5f);
        // Inside the group its world scale was 0.5 × 2 = 1; once released it keeps its local 0.5,
        // so it appears at half that size.
        EXPECT_FLOAT_EQ(member.GetTransform().LossyScale().x, 0.5f);
    }
    EXPECT_EQ(Score::enemiesKilled, 1);
}

TEST(Enemy_2Test, TheGroupIsReusableOnlyAfterItsLastMemberWasResetAndTakesItsMembersBackHidden) {
    GroupScene scene;
    scene.group.TakeDamage(20);
    // This outlasts the one-second death effect, after which an enemy without members would
    // already be reusable.
    scene.Seconds(1.1);
    EXPECT_TRUE(scene.group.Active);  // its own reset waits for the members

    scene.Member(0).TakeDamage(5);
    scene.Member(1).TakeDamage(5);
    scene.Seconds(1.1);
    EXPECT_FALSE(scene.Member(0).Active);
    EXPECT_TRUE(scene.group.Active);

    scene.Member(2).TakeDamage(5);
    scene.Seconds(1.1);
    EXPECT_FALSE(scene.group.Active);
    EXPECT_EQ(scene.group.Value, 20);
    // One kill for the group and one for each of its three members.
    EXPECT_EQ(Score::enemiesKilled, 4);

    // Shown again somewhere else: members back inside at their places, hidden and inactive.
    scene.group.GetTransform().SetPosition({15, 5, 0});
    // No frame runs before the checks below, so showing the group must itself bring the members
    // back.
    scene.group.Object().SetActive(true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Enemy_2& member = scene.Member(i);
        EXPECT_EQ(member.GetTransform().Parent(), &scene.group.GetTransform());
        EXPECT_EQ(Vec2(member.GetTransform().LocalPosition()),
                  scene.group._positionEnemies[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(member.Object().ActiveSelf());
        EXPECT_FALSE(member.Active);
        EXPECT_EQ(member.Value, 5);
    }
    // The third member's local y of 0.3 is doubled by the group's scale: 5 + 0.3 × 2 = 5.6.
    EXPECT_FLOAT_EQ(scene.Member(2).GetTransform().Position().y, 5.6f);

    // And it splits again.
    scene.group.TakeDamage(20);
    EXPECT_TRUE(scene.Member(1).Object().ActiveSelf());
}

}  // namespace
}  // namespace rw::test
