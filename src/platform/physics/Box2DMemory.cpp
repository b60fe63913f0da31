// Box2D takes its memory from b2Alloc_Default and gives it back through b2Free_Default; the
// shared library calls both through its symbol table, so these definitions stand in for its
// own (plain malloc and free). A static Box2D (the browser build's, and the desktop's where
// scripts/native-deps built one) defines them beside symbols the game needs, so there the linker
// sends Box2D's calls to the __wrap_ forms below instead. The reason is the step: Box2D solves a step's
// islands in a 100 KB stack, and a crowd's island (its bodies, contacts, velocities, the contact solver's
// constraints) needs megabytes, so past the stack every step mallocs and frees the same few large blocks
// again, and then a pair for every further island (its contact solver's constraints, of every size the
// crowd's islands come in). Blocks up to 64 KB come from the engine's memory pool, whose size classes keep
// each size once it has been asked for. Larger ones are kept here, a few at a time, and the next step's
// requests of about the same size take them back; each has some room above its request, so a crowd whose
// contacts come and go a little still fits. So a steady step calls no allocator at all.
#include "platform/physics/Box2DMemory.hpp"

#if RUNEWAKE_BOX2D_MEMORY_HOOKS

#include "platform/core/MemoryPool.hpp"

#include <box2d/b2_settings.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace rw {
namespace {

/// The header before each block: its capacity, padded to keep malloc's alignment.
struct alignas(std::max_align_t) Header {
    std::size_t capacity;
};

/// Blocks (header included) up to the largest the memory pool keeps come from it: its size
/// classes hold every size a step's many islands ask for, where a few places for the large ones
/// would be taken by them in turn. Box2D's block allocator asks for chunks of 16 KB there too.
bool Pooled(std::size_t capacity) {
    return sizeof(Header) + capacity <= MemoryPool::kLargest;
}
/// Large blocks kept for reuse: a step needs at most seven at once, and a second world stepped
/// beside the first (the raw crowd of a benchmark, a test's) as many again.
constexpr std::size_t kKept = 16;

/// The bytes of large blocks this thread holds from the heap, given out or kept, and the most it
/// has held since the kept ones were last released: a request that raises the most is growth, one
/// that only takes back what was let go for a newer size is not (a step that keeps doing that
/// calls malloc in frames that count as steady, where it shows).
struct Held {
    std::size_t now = 0, most = 0, grown = 0;

    void Took(std::size_t bytes) {
        now += bytes;
        if (now > most) {
            most = now;
            ++grown;
        }
    }
    // A block taken on another thread may be given back on this one.
    void Gave(std::size_t bytes) { now = bytes < now ? now - bytes : 0; }
};

Held& HeldBytes() {
    thread_local Held held;
    return held;
}

void Drop(Header* block) {
    HeldBytes().Gave(block->capacity);
    std::free(block);
}

struct Kept {
    std::array<Header*, kKept> blocks{};
    /// When each place was last filled: the one filled longest ago goes first, so blocks of
    /// sizes no step asks for any more (a crowd's growth leaves them behind) make room.
    std::array<std::uint64_t, kKept> filled{};
    std::uint64_t clock = 0;

    ~Kept() { Release(); }

    void Release() {
        for (Header*& block : blocks) {
            if (block) Drop(block);
            block = nullptr;
        }
    }

    /// The smallest kept block that holds `size` without wasting more than as much again.
    Header* Take(std::size_t size) {
        std::size_t best = kKept;
        for (std::size_t i = 0; i < kKept; ++i) {
            const Header* b = blocks[i];
            if (!b || b->capacity < size || b->capacity > 2 * size) continue;
            if (best == kKept || b->capacity < blocks[best]->capacity) best = i;
        }
        if (best == kKept) return nullptr;
        Header* block = blocks[best];
        blocks[best] = nullptr;
        return block;
    }

    /// Keeps `block`, giving the block kept longest back to malloc when all places are taken.
    void Keep(Header* block) {
        std::size_t place = 0;
        for (std::size_t i = 0; i < kKept; ++i) {
            if (!blocks[i]) {
                place = i;
                break;
            }
            if (filled[i] < filled[place]) place = i;
        }
        if (blocks[place]) Drop(blocks[place]);
        blocks[place] = block;
        filled[place] = ++clock;
    }
};

Kept& KeptBlocks() {
    thread_local Kept kept;
    return kept;
}

}  // namespace

void Box2DMemory::Release() noexcept {
    KeptBlocks().Release();
    Held& held = HeldBytes();
    held.most = held.now;
}

bool Box2DMemory::Active() noexcept {
    return true;
}

std::size_t Box2DMemory::Grown() noexcept {
    return HeldBytes().grown;
}

namespace {

void* Allocate(int32 size) {
    const std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 1;
    if (Pooled(wanted)) {
        // The pool throws bad_alloc itself when the heap is out.
        auto* block = static_cast<Header*>(MemoryPool::Allocate(sizeof(Header) + wanted));
        block->capacity = wanted;
        return block + 1;
    }
    if (Header* block = KeptBlocks().Take(wanted)) return block + 1;
    // An eighth more than asked, so the next steps' slightly larger requests fit as well.
    const std::size_t capacity = wanted + wanted / 8;
    auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + capacity));
    // Box2D has no way to report a failed allocation and would write through a null pointer.
    if (!block) throw std::bad_alloc();
    block->capacity = capacity;
    HeldBytes().Took(capacity);
    return block + 1;
}

void Free(void* mem) {
    if (!mem) return;
    Header* block = static_cast<Header*>(mem) - 1;
    if (Pooled(block->capacity)) {
        MemoryPool::Free(block, sizeof(Header) + block->capacity);
        return;
    }
    KeptBlocks().Keep(block);
}

}  // namespace
}  // namespace rw

#if RUNEWAKE_BOX2D_MEMORY_HOOKS == 2
// The mangled names of b2Alloc_Default(int32) and b2Free_Default(void*), which the build wraps.
extern "C" void* __wrap__Z15b2Alloc_Defaulti(int32 size) {
    return rw::Allocate(size);
}
extern "C" void __wrap__Z14b2Free_DefaultPv(void* mem) {
    rw::Free(mem);
}
#else
void* b2Alloc_Default(int32 size) {
    return rw::Allocate(size);
}
void b2Free_Default(void* mem) {
    rw::Free(mem);
}
#endif

#else

// A build that cannot replace Box2D's hooks (see CMakeLists.txt) keeps nothing here.
void rw::Box2DMemory::Release() noexcept {}
bool rw::Box2DMemory::Active() noexcept {
    return false;
}
std::size_t rw::Box2DMemory::Grown() noexcept {
    return 0;
}

#endif
