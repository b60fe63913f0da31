// Box2DMemory: the memory Box2D asks for (Box2DMemory.cpp replaces Box2D's allocation hooks, a
// shared library's or a static one's). Small blocks come from the engine's memory pool; large
// blocks Box2D gives back are kept for its next steps, and Release() hands them to the heap.
// Benchmarks read Grown() beside MemoryPool::Grown() to tell a frame in which Box2D's memory grew
// from a steady one.
#pragma once

#include <cstddef>

namespace rw {

class Box2DMemory {
public:
    /// Gives the blocks kept for Box2D's next steps back to the heap (this thread's).
    static void Release() noexcept;
    /// Whether this build keeps blocks at all (it does where the build replaced Box2D's hooks).
    static bool Active() noexcept;
    /// How many times this thread's large blocks for Box2D, given out and kept together, have
    /// come to more bytes than ever since the last Release (0 where nothing is kept).
    static std::size_t Grown() noexcept;
};

}  // namespace rw
