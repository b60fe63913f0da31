// Box2DMemory: the memory Box2D asks for (Box2DMemory.cpp replaces the allocation hooks of a
// shared Box2D). Large blocks Box2D gives back are kept for its next steps; Release() hands
// them to the heap.
#pragma once

namespace rw {

class Box2DMemory {
public:
    /// Gives the blocks kept for Box2D's next steps back to the heap (this thread's).
    static void Release() noexcept;
    /// Whether this build keeps blocks at all (it does over a shared Box2D only).
    static bool Active() noexcept;
};

}  // namespace rw
