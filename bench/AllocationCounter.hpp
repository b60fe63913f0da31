// AllocationCounter: counts heap allocations made by this benchmark program (global operator
// new is replaced in AllocationCounter.cpp), so a benchmark can report allocations per steady
// frame next to its time.
#pragma once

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

}  // namespace rw::bench
