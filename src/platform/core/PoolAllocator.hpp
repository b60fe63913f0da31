// PoolAllocator: a standard allocator drawing on MemoryPool, for the containers a component
// carries and copies with its object (an animation player's clips, a particle effect's storage),
// so copying a prototype and destroying the copy again reuses the same memory.
#pragma once

#include "platform/core/MemoryPool.hpp"

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace rw {

template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{alignof(T)}));
        } else {
            return static_cast<T*>(MemoryPool::Allocate(count * sizeof(T)));
        }
    }

    void deallocate(T* block, std::size_t count) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(block, std::align_val_t{alignof(T)});
        } else {
            MemoryPool::Free(block, count * sizeof(T));
        }
    }

    friend bool operator==(const PoolAllocator&, const PoolAllocator&) noexcept { return true; }
};

/// A vector whose storage is recycled through MemoryPool.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace rw
