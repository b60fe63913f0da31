// CountedAllocator: the standard allocator, counting on the calling thread each time a container
// that uses it takes memory. It is for the engine's long-lived lists that only ever grow to a new
// peak and then keep their storage (the physics bridge's slots, free lists, grids and pairs): each
// count is such a peak. Benchmarks read ListGrowth() beside MemoryPool::Grown() to tell a frame in
// which a list grew from a steady one, which must not touch the heap at all.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rw {

namespace counted_detail {
std::size_t& ThreadListGrowth() noexcept;
}

/// How many times this thread's counted lists have taken memory so far.
inline std::size_t ListGrowth() noexcept {
    return counted_detail::ThreadListGrowth();
}

template <class T>
class CountedAllocator {
public:
    using value_type = T;

    CountedAllocator() noexcept = default;
    template <class U>
    CountedAllocator(const CountedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        T* block = std::allocator<T>{}.allocate(count);
        ++counted_detail::ThreadListGrowth();
        return block;
    }
    void deallocate(T* block, std::size_t count) noexcept { std::allocator<T>{}.deallocate(block, count); }

    friend bool operator==(const CountedAllocator&, const CountedAllocator&) noexcept { return true; }
};

/// A vector whose every growth is counted by ListGrowth().
template <class T>
using CountedVector = std::vector<T, CountedAllocator<T>>;

}  // namespace rw
