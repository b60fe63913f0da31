#include "platform/physics/Box2DMemory.hpp"

#include <box2d/b2_settings.h>
#include <gtest/gtest.h>

#include <cstring>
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
    // Small requests pass straight through and are as usable.
    char* small = static_cast<char*>(b2Alloc(48));
    std::memset(small, 1, 48);
    b2Free(small);
}

}  // namespace
}  // namespace rw::test
