// AllocationCounter: counts the calls of the malloc family made by this benchmark program, by
// anyone (malloc, calloc, realloc, free and the aligned forms are replaced in
// AllocationCounter.cpp; operator new and Box2D reach them too), so a benchmark can report them
// per steady frame next to its time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace rw::bench {

/// Calls of the malloc family made by the program so far (a free counts as one, too).
std::uint64_t AllocationCount();

/// Counts the calls of the malloc family made during its lifetime.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - _start; }

private:
    std::uint64_t _start;
};

/// Counts the malloc-family calls of timed frames one by one, and apart those of steady frames: frames
/// in which neither the engine's memory pool (more copies or longer lists alive than ever before)
/// nor Box2D's large blocks (more contacts or a larger island than ever before) had to grow, and the
/// caller saw no growth of its own (a game pool that made an object).
class FrameAllocations {
public:
    void BeginFrame();
    /// Ends the frame begun last; returns its calls.
    std::uint64_t EndFrame(bool grewElsewhere = false);
    /// Sets malloc_calls/frame, malloc_calls/steady_frame, growing_frames, mallocFrames% and
    /// heap_bytes/steady_frame (the mean change of the bytes malloc has handed out and not got back).
    void Report(benchmark::State& state) const;

private:
    std::uint64_t _before = 0;
    std::size_t _grown = 0;
    std::uint64_t _frames = 0, _all = 0, _allocating = 0, _steadyFrames = 0, _steady = 0;
    std::int64_t _heapBefore = 0, _steadyHeapGrowth = 0;
};

}  // namespace rw::bench
