// Box2D takes its memory from b2Alloc_Default and gives it back through b2Free_Default; the
// shared library calls both through its symbol table, so these definitions stand in for its
// own (plain malloc and free). A static Box2D (the browser build's) defines them beside symbols
// the game needs, so there the linker sends Box2D's calls to the __wrap_ forms below instead. The reason is
// the step: Box2D solves a step's islands in a 100 KB stack, and a crowd's island (its bodies, contacts,
// velocities, the contact solver's constraints) needs megabytes, so past the stack every step mallocs and
// frees the same few large blocks again, three to five of them. Here freed blocks are kept, a few at a time,
// and the next step's requests of about the same size take them back: a steady step calls no allocator at
// all. Blocks carry their capacity in a header, and each capacity has some room above its request, so a crowd
// whose contacts come and go a little still fits.
#include "platform/physics/Box2DMemory.hpp"

#if RUNEWAKE_BOX2D_MEMORY_HOOKS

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

/// Requests below this are Box2D's small, long-lived ones (its block allocator's chunks come in
/// 16 KB): handed straight to malloc and back.
constexpr std::size_t kKeptFrom = 1024;
/// Blocks kept for reuse: a step needs at most six at once, and a second world stepped beside
/// the first (the raw crowd of a benchmark, a test's) as many again.
constexpr std::size_t kKept = 16;

struct Kept {
    std::array<Header*, kKept> blocks{};
    /// When each place was last filled: the one filled longest ago goes first, so blocks of
    /// sizes no step asks for any more (a crowd's growth leaves them behind) make room.
    std::array<std::uint64_t, kKept> filled{};
    std::uint64_t clock = 0;

    ~Kept() { Release(); }

    void Release() {
        for (Header*& block : blocks) {
            std::free(block);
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
        if (blocks[place]) std::free(blocks[place]);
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
}

bool Box2DMemory::Active() noexcept {
    return true;
}

namespace {

void* Allocate(int32 size) {
    const std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 1;
    if (wanted >= rw::kKeptFrom) {
        if (rw::Header* block = rw::KeptBlocks().Take(wanted)) return block + 1;
    }
    // An eighth more than asked, so the next steps' slightly larger requests fit as well.
    const std::size_t capacity = wanted >= rw::kKeptFrom ? wanted + wanted / 8 : wanted;
    auto* block = static_cast<rw::Header*>(std::malloc(sizeof(rw::Header) + capacity));
    // Box2D has no way to report a failed allocation and would write through a null pointer.
    if (!block) throw std::bad_alloc();
    block->capacity = capacity;
    return block + 1;
}

void Free(void* mem) {
    if (!mem) return;
    rw::Header* block = static_cast<rw::Header*>(mem) - 1;
    if (block->capacity >= rw::kKeptFrom) {
        rw::KeptBlocks().Keep(block);
        return;
    }
    std::free(block);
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

#endif
