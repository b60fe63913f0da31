#include "platform/physics/Box2DMemory.hpp"

#include "platform/core/MemoryPool.hpp"

#include <box2d/b2_settings.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace rw::test {
namespace {

class Box2DMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Box2DMemory::Active()) GTEST_SKIP() << "this build leaves Box2D its own allocator";
        Box2DMemory::Release();
    }
    void TearDown() override { Box2DMemory::Release(); }
};

TEST_F(Box2DMemoryTest, AStepsBlocksComeBackForTheNextStepsRequestsOfAboutTheirSize) {
    // A crowd's step: the island's arrays and the contact solver's constraints, given back in
    // reverse order; the next step asks for a little more of some.
    const std::vector<int> sizes = {24000, 16000, 506264, 920480};
    std::vector<void*> first;
    for (const int size : sizes) {
        first.push_back(b2Alloc(size));
        std::memset(first.back(), 0xab, static_cast<std::size_t>(size));
    }
    for (auto it = first.rbegin(); it != first.rend(); ++it) b2Free(*it);
    const std::vector<int> next = {24000, 16000, 506616, 921120};
    for (std::size_t i = 0; i < next.size(); ++i) {
        void* block = b2Alloc(next[i]);
        EXPECT_EQ(block, first[i]) << "request of " << next[i];
        std::memset(block, 0xcd, static_cast<std::size_t>(next[i]));  // the whole request is usable
    }
    for (void* block : first) b2Free(block);
}

TEST_F(Box2DMemoryTest, ABlockIsNotSpentOnARequestLessThanHalfItsSizeNorOnOneLargerThanIt) {
    void* large = b2Alloc(400000);
    b2Free(large);
    void* half = b2Alloc(150000);
    EXPECT_NE(half, large);
    void* larger = b2Alloc(600000);
    EXPECT_NE(larger, large);
    b2Free(half);
    b2Free(larger);
}

TEST_F(Box2DMemoryTest, SizesNoLongerAskedForMakeRoomForTheRecentOnes) {
    // A growing crowd leaves a trail of ever larger blocks; the latest ones must still be kept.
    // Each a fifth larger than the one before, so only the latest holds the latest size.
    std::vector<void*> trail;
    std::vector<int> sizes;
    for (int i = 0; i < 40; ++i) {
        sizes.push_back(i == 0 ? 2000 : sizes.back() * 6 / 5);
        trail.push_back(b2Alloc(sizes.back()));
    }
    for (void* block : trail) b2Free(block);
    EXPECT_EQ(b2Alloc(sizes.back()), trail.back());
    b2Free(trail.back());
    // Small requests come from the engine's pool and are as usable.
    char* small = static_cast<char*>(b2Alloc(48));
    std::memset(small, 1, 48);
    b2Free(small);
}

TEST_F(Box2DMemoryTest, IslandsOfEverySizeTakeTheirBlocksBackOnceEachSizeHasBeenAskedFor) {
    // A crowd's step solves island after island past the stack: a pair of constraint arrays for
    // each, of sizes that differ from island to island and from step to step.
    const std::vector<int> sizes = {88, 976, 160, 4000, 600, 30000, 176, 40, 984, 12000, 280, 60000};
    const auto step = [&] {
        for (std::size_t i = 0; i + 1 < sizes.size(); i += 2) {
            void* positions = b2Alloc(sizes[i]);
            void* velocities = b2Alloc(sizes[i + 1]);
            std::memset(positions, 0xab, static_cast<std::size_t>(sizes[i]));
            std::memset(velocities, 0xcd, static_cast<std::size_t>(sizes[i + 1]));
            b2Free(velocities);
            b2Free(positions);
        }
    };
    MemoryPool::Trim();
    const std::size_t empty = MemoryPool::Grown();
    step();
    const std::size_t pool = MemoryPool::Grown(), large = Box2DMemory::Grown();
    EXPECT_GT(pool, empty) << "the first step's blocks come from the engine's pool";
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(MemoryPool::Grown(), pool);
    EXPECT_EQ(Box2DMemory::Grown(), large);
}

TEST_F(Box2DMemoryTest, AWorldsOwnStepsTakeTheirLargeBlocksFromHere) {
    // Box2D's own calls must reach these hooks, not only the game's: a build that links Box2D so
    // that its calls bypass them (link-time optimisation drops the linker's wrapping) mallocs at
    // every step again. A world of 8,000 bodies sizes its island's arrays past the step's stack
    // and past the engine's pool, so the first step grows what is held here and the next takes
    // the same blocks back.
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    for (int i = 0; i < 8000; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f);
        def.linearVelocity.Set(1.0f, 0.0f);
        world->CreateBody(&def)->CreateFixture(&circle, 1.0f);
    }
    const std::size_t before = Box2DMemory::Grown();
    world->Step(0.02f, 8, 3);
    const std::size_t first = Box2DMemory::Grown();
    EXPECT_GT(first, before) << "the step's island arrays did not come through the hooks";
    world->Step(0.02f, 8, 3);
    EXPECT_EQ(Box2DMemory::Grown(), first);
}

TEST_F(Box2DMemoryTest, GrowthIsCountedWhenLargeBlocksComeToMoreThanEverBefore) {
    const std::size_t before = Box2DMemory::Grown();
    void* island = b2Alloc(300000);
    EXPECT_EQ(Box2DMemory::Grown(), before + 1);
    b2Free(island);
    // Taken back from what is kept: no growth.
    island = b2Alloc(300000);
    EXPECT_EQ(Box2DMemory::Grown(), before + 1);
    // A second block beside it is more than ever.
    void* constraints = b2Alloc(900000);
    EXPECT_EQ(Box2DMemory::Grown(), before + 2);
    b2Free(constraints);
    b2Free(island);
    // Once given back to the heap (a scene's world is gone), the heap is asked again: growth.
    Box2DMemory::Release();
    b2Free(b2Alloc(900000));
    EXPECT_EQ(Box2DMemory::Grown(), before + 3);
}

TEST_F(Box2DMemoryTest, ABlockFromAnotherThreadGivenUpHereLeavesGrowthStillCounted) {
    void* island = nullptr;
    std::thread([&] { island = b2Alloc(300000); }).join();
    b2Free(island);
    Box2DMemory::Release();
    const std::size_t before = Box2DMemory::Grown();
    void* next = b2Alloc(400000);
    EXPECT_EQ(Box2DMemory::Grown(), before + 1);
    b2Free(next);
}

}  // namespace
}  // namespace rw::test
