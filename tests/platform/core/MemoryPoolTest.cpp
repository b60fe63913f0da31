#include "platform/core/MemoryPool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace rw::test {
namespace {

TEST(MemoryPool, ClassesHoldTheRequestWithLittleWaste) {
    struct Case {
        std::size_t size;
        std::size_t classSize;
    };
    constexpr std::size_t kLargest = MemoryPool::kLargest;
    for (const Case c : {Case{0, 16}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{128, 128}, Case{129, 144},
                         Case{256, 256}, Case{257, 288}, Case{4000, 4096}, Case{kLargest, kLargest},
                         Case{kLargest + 1, kLargest + 1}}) {
        EXPECT_EQ(MemoryPool::ClassSize(c.size), c.classSize) << c.size;
    }
    std::size_t previous = 0;
    for (std::size_t size = 1; size <= MemoryPool::kLargest; ++size) {
        const std::size_t taken = MemoryPool::ClassSize(size);
        ASSERT_GE(taken, size);
        ASSERT_LE(taken, size <= 128 ? size + 15 : size + size / 8) << size;
        ASSERT_GE(taken, previous) << size;
        previous = taken;
    }
}

TEST(MemoryPool, GivenBlockIsTakenAgainOnlyForItsOwnClass) {
    MemoryPool pool;
    void* block = pool.Take(40);
    std::memset(block, 0xab, MemoryPool::ClassSize(40));  // the whole class is usable
    pool.Give(block, 40);
    EXPECT_EQ(pool.Kept(), 1u);

    void* other = pool.Take(100);  // another class: a new block
    EXPECT_NE(other, block);
    EXPECT_EQ(pool.Kept(), 1u);
    EXPECT_EQ(pool.Made(), 2u);
    EXPECT_EQ(pool.Take(48), block);  // same class as 40
    EXPECT_EQ(pool.Kept(), 0u);
    EXPECT_EQ(pool.Made(), 2u);  // reuse is not growth

    // Last given, first taken: the block a destroyed copy left is the next copy's.
    std::vector<void*> blocks{pool.Take(48), pool.Take(48)};
    pool.Give(blocks[0], 48);
    pool.Give(blocks[1], 48);
    EXPECT_EQ(pool.Take(48), blocks[1]);
    EXPECT_EQ(pool.Take(48), blocks[0]);

    pool.Give(other, 100);
    for (void* b : {block, blocks[0], blocks[1]}) pool.Give(b, 48);
    EXPECT_EQ(pool.Kept(), 4u);
    pool.Release();
    EXPECT_EQ(pool.Kept(), 0u);
}

TEST(MemoryPool, LargeBlocksGoBackToTheHeap) {
    MemoryPool pool;
    const std::size_t large = MemoryPool::kLargest + 1;
    void* block = pool.Take(large);
    std::memset(block, 0, large);
    pool.Give(block, large);
    EXPECT_EQ(pool.Kept(), 0u);
    EXPECT_EQ(pool.Made(), 1u);  // still growth: it came from the heap
}

TEST(MemoryPool, LineBlocksStartOnALineAndAreKeptApartFromPlainOnes) {
    MemoryPool pool;
    const auto onALine = [](const void* block) {
        return reinterpret_cast<std::uintptr_t>(block) % MemoryPool::kLine == 0;
    };
    // Sizes that are no multiple of the line, a large one too: each still starts on a line.
    std::vector<void*> lines;
    for (const std::size_t size :
         {std::size_t{24}, std::size_t{200}, std::size_t{320}, MemoryPool::kLargest + 8}) {
        void* block = pool.TakeLine(size);
        EXPECT_TRUE(onALine(block)) << size;
        std::memset(block, 0xcd, MemoryPool::ClassSize(size));
        lines.push_back(block);
    }
    pool.GiveLine(lines[1], 200);
    // A plain request of the same class does not get the line block, nor a line request the
    // plain block.
    void* plain = pool.Take(200);
    EXPECT_NE(plain, lines[1]);
    pool.Give(plain, 200);
    EXPECT_EQ(pool.TakeLine(200), lines[1]);
    EXPECT_EQ(pool.Take(200), plain);
    EXPECT_EQ(pool.Kept(), 0u);

    pool.GiveLine(lines[0], 24);
    pool.GiveLine(lines[1], 200);
    pool.GiveLine(lines[2], 320);
    pool.GiveLine(lines[3], MemoryPool::kLargest + 8);  // large: straight back to the heap
    pool.Give(plain, 200);
    EXPECT_EQ(pool.Kept(), 4u);
    // Each goes back as it came (aligned or not); the sanitizer build checks the pairing.
    pool.Release();
    EXPECT_EQ(pool.Kept(), 0u);
}

std::uintptr_t ChunkOf(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{MemoryPool::kChunk} - 1);
}

TEST(MemoryPool, BlocksAreCutFromChunksThatGoBackOnlyWhenAllTheirBlocksDo) {
    MemoryPool pool;
    // The largest class fills a chunk with a few dozen blocks, so a second chunk follows.
    std::vector<void*> large;
    for (int i = 0; i < 40; ++i) large.push_back(pool.Take(MemoryPool::kLargest));
    EXPECT_EQ(pool.Chunks(), 2u);
    void* line = pool.TakeLine(200);
    void* small = pool.Take(24);
    EXPECT_EQ(ChunkOf(line), ChunkOf(large.back()));  // the newest chunk serves every class
    EXPECT_EQ(ChunkOf(small), ChunkOf(line));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line) % MemoryPool::kLine, 0u);
    for (void* block : large) EXPECT_TRUE(MemoryPool::FromAnyChunk(block));
    int inFirst = 0;
    for (void* block : large) inFirst += ChunkOf(block) == ChunkOf(large.front()) ? 1 : 0;

    // All of the first chunk's blocks back, one of the second's still out: only the first goes,
    // and the second's free blocks stay kept.
    for (void* block : large) pool.Give(block, MemoryPool::kLargest);
    pool.GiveLine(line, 200);
    pool.Release();
    EXPECT_EQ(pool.Chunks(), 1u);
    EXPECT_EQ(pool.Kept(), large.size() - static_cast<std::size_t>(inFirst) + 1);
    EXPECT_FALSE(MemoryPool::FromAnyChunk(large.front()));
    // The kept blocks are handed out again as before.
    EXPECT_EQ(pool.TakeLine(200), line);
    pool.GiveLine(line, 200);

    pool.Give(small, 24);
    pool.Release();
    EXPECT_EQ(pool.Chunks(), 0u);
    EXPECT_EQ(pool.Kept(), 0u);
    EXPECT_FALSE(MemoryPool::FromAnyChunk(small));
}

TEST(MemoryPool, ABlockFreedIntoAnotherPoolKeepsItsChunkAlive) {
    MemoryPool maker, other;
    void* block = maker.Take(64);
    other.Give(block, 64);  // as when a block dies on another thread than the one that made it
    maker.Release();
    other.Release();
    EXPECT_EQ(maker.Chunks(), 1u);  // its block is not back in its own lists
    EXPECT_EQ(other.Kept(), 1u);    // another pool's chunk is not this pool's to give back
    EXPECT_EQ(other.Take(64), block);
    std::memset(block, 0, 64);
    maker.Give(block, 64);
    maker.Release();
    EXPECT_EQ(maker.Chunks(), 0u);
}

// The suite runs under AddressSanitizer with the pool recycling as in the game, so a block kept
// for reuse must still trap a stale pointer.
TEST(MemoryPoolDeathTest, AKeptBlockTrapsAUseAfterFreeUnderTheSanitizer) {
#if defined(__SANITIZE_ADDRESS__)
    MemoryPool pool;
    auto* block = static_cast<volatile char*>(pool.Take(64));
    pool.Give(const_cast<char*>(block), 64);
    EXPECT_DEATH(block[8] = 1, "use-after-poison");
    // Handed out again, it is usable as a whole.
    auto* again = static_cast<char*>(pool.Take(64));
    std::memset(again, 0, MemoryPool::ClassSize(64));
    pool.Give(again, 64);
    pool.Release();
#else
    GTEST_SKIP() << "only an AddressSanitizer build poisons kept blocks";
#endif
}

}  // namespace
}  // namespace rw::test
