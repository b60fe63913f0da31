#include "AllocationCounter.hpp"

#include "platform/core/MemoryPool.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace rw::bench {
std::uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void FrameAllocations::BeginFrame() {
    _before = AllocationCount();
    _grown = MemoryPool::Grown();
}

std::uint64_t FrameAllocations::EndFrame(bool grewElsewhere) {
    const std::uint64_t made = AllocationCount() - _before;
    ++_frames;
    _all += made;
    _allocating += made != 0 ? 1 : 0;
    if (!grewElsewhere && MemoryPool::Grown() == _grown) {
        ++_steadyFrames;
        _steady += made;
    }
    return made;
}

void FrameAllocations::Report(benchmark::State& state) const {
    const auto ratio = [](std::uint64_t part, std::uint64_t whole) {
        return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    state.counters["allocations/frame"] = ratio(_all, _frames);
    state.counters["allocatingFrames%"] = 100 * ratio(_allocating, _frames);
    state.counters["allocs/steady_frame"] = ratio(_steady, _steadyFrames);
    state.counters["growing_frames"] = static_cast<double>(_frames - _steadyFrames);
}
}  // namespace rw::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
