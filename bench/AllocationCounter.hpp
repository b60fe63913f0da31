// AllocationCounter: counts heap allocations made by this benchmark program (global operator
// new is replaced in AllocationCounter.cpp), so a benchmark can report allocations per steady
// frame next to its time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace rw::bench {

/// Allocations made by the program so far.
std::uint64_t AllocationCount();

/// Counts the allocations made during its lifetime.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - _start; }

private:
    std::uint64_t _start;
};

/// Counts the allocations of timed frames one by one, and apart those of steady frames: frames
/// in which the engine's memory pool did not have to grow (more copies or longer lists alive
/// than ever before) and the caller saw no growth of its own (a game pool that made an object).
class FrameAllocations {
public:
    void BeginFrame();
    /// Ends the frame begun last; returns its allocations.
    std::uint64_t EndFrame(bool grewElsewhere = false);
    /// Sets allocations/frame, allocs/steady_frame, growing_frames and allocatingFrames%.
    void Report(benchmark::State& state) const;

private:
    std::uint64_t _before = 0;
    std::size_t _grown = 0;
    std::uint64_t _frames = 0, _all = 0, _allocating = 0, _steadyFrames = 0, _steady = 0;
};

}  // namespace rw::bench
