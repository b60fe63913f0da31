#include "AllocationCounter.hpp"

#include "platform/core/CountedAllocator.hpp"
#include "platform/core/MemoryPool.hpp"
#include "platform/physics/Box2DMemory.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <malloc.h>
#include <unistd.h>

// The whole malloc family is replaced in this program, so every call is counted, whoever makes
// it: operator new (libstdc++ takes its memory from malloc), Box2D's own allocator, the C library
// itself (glibc routes its internal allocations through these symbols once a program defines
// them). The memory still comes from glibc's allocator, through its exported entry points.
#ifdef __EMSCRIPTEN__
// The browser build's C library (dlmalloc) exports its entry points under these names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* emscripten_builtin_memalign(std::size_t alignment, std::size_t size);
}
namespace {
void* LibcMemalign(std::size_t alignment, std::size_t size) {
    return emscripten_builtin_memalign(alignment, size);
}
std::size_t Page() {
    return static_cast<std::size_t>(getpagesize());
}
void* LibcValloc(std::size_t size) {
    return emscripten_builtin_memalign(Page(), size);
}
void* LibcPvalloc(std::size_t size) {
    return emscripten_builtin_memalign(Page(), (size + Page() - 1) / Page() * Page());
}
}  // namespace
// musl declares the family without noexcept, glibc with it: the definitions must match.
#define RUNEWAKE_LIBC_NOEXCEPT
#else
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}
namespace {
void* LibcMemalign(std::size_t alignment, std::size_t size) {
    return __libc_memalign(alignment, size);
}
void* LibcValloc(std::size_t size) {
    return __libc_valloc(size);
}
void* LibcPvalloc(std::size_t size) {
    return __libc_pvalloc(size);
}
}  // namespace
#define RUNEWAKE_LIBC_NOEXCEPT noexcept
#endif

namespace {
std::atomic<std::uint64_t> gCalls{0};

void Count() {
    gCalls.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return LibcMemalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return LibcMemalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = LibcMemalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return LibcValloc(size);
}
void* pvalloc(std::size_t size) RUNEWAKE_LIBC_NOEXCEPT {
    Count();
    return LibcPvalloc(size);
}
}

namespace rw::bench {
namespace {
/// The engine's pool, Box2D's large blocks and the engine's counted lists: any of them growing
/// makes a frame that needed more memory than any before it.
std::size_t Grown() {
    return MemoryPool::Grown() + Box2DMemory::Grown() + ListGrowth();
}
}  // namespace

std::uint64_t AllocationCount() {
    return gCalls.load(std::memory_order_relaxed);
}

std::int64_t HeapBytesInUse() {
#ifdef __EMSCRIPTEN__
    return static_cast<std::int64_t>(mallinfo().uordblks);
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

void FrameAllocations::BeginFrame() {
    _before = AllocationCount();
    _grown = Grown();
    _heapBefore = HeapBytesInUse();
}

std::uint64_t FrameAllocations::EndFrame(bool grewElsewhere) {
    const std::uint64_t made = AllocationCount() - _before;
    ++_frames;
    _all += made;
    _allocating += made != 0 ? 1 : 0;
    if (!grewElsewhere && Grown() == _grown) {
        ++_steadyFrames;
        _steady += made;
        _steadyHeapGrowth += HeapBytesInUse() - _heapBefore;
    }
    return made;
}

void FrameAllocations::Report(benchmark::State& state) const {
    const auto ratio = [](std::uint64_t part, std::uint64_t whole) {
        return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    state.counters["malloc_calls/frame"] = ratio(_all, _frames);
    state.counters["mallocFrames%"] = 100 * ratio(_allocating, _frames);
    state.counters["malloc_calls/steady_frame"] = ratio(_steady, _steadyFrames);
    state.counters["heap_bytes/steady_frame"] =
        _steadyFrames ? static_cast<double>(_steadyHeapGrowth) / static_cast<double>(_steadyFrames) : 0.0;
    state.counters["growing_frames"] = static_cast<double>(_frames - _steadyFrames);
}
}  // namespace rw::bench
