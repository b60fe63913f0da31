// The bridge's own lists grow only to a new peak of what they hold, and keep their storage: a
// steady game must not touch the heap in a physics step (ListGrowth counts every growth).
#include "PhysicsScene.hpp"

#include "platform/core/CountedAllocator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw::test {
namespace {

TEST(ListGrowth, MoreBodiesGoneAtOnceThanEverBeforeTakesNoMemory) {
    PhysicsScene s;
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 300; ++i) {
        crowd.push_back(&s.Actor("m" + std::to_string(i),
                                 {static_cast<float>(i % 20), static_cast<float>(i / 20)}, 0.3f));
    }
    s.Step();
    const std::size_t before = ListGrowth();
    for (GameObject* member : crowd) s.world.Destroy(*member);
    s.Step();
    EXPECT_EQ(ListGrowth(), before) << "freeing every slot at once grew a list";
}

TEST(ListGrowth, AFarCrowdCreepingUpOneBodyAStepGrowsTheListsOnlyAFewTimes) {
    PhysicsScene s;
    s.physics.SetCrowdDetail({true, 1.5f, 1.0f, 1.5f});
    s.physics.SetView({0, 0}, {3.4f, 6.0f});
    int made = 0;
    auto add = [&] {
        // Far out and spread a little wider each time, so both the count and the grid's extent
        // reach a new high every step.
        const float at = 30 + 0.05f * static_cast<float>(made);
        GameObject& member = s.Actor("m" + std::to_string(made), {at, static_cast<float>(made % 17)}, 0.4f);
        member.GetComponent<Rigidbody>()->SetCrowd(true);
        ++made;
    };
    while (made < 300) add();
    s.Step(5);
    ASSERT_EQ(s.physics.FarBodyCount(), 300);
    // From 300 to 500 bodies no slot list reaches a power of two; what is left to grow are lists
    // that double now and then.
    const std::size_t before = ListGrowth();
    while (made < 500) {
        add();
        s.Step();
    }
    EXPECT_EQ(s.physics.FarBodyCount(), 500);
    EXPECT_LE(ListGrowth() - before, 12u);
}

}  // namespace
}  // namespace rw::test
