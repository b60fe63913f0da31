// MemoryPool: free lists by size class for the engine's short-lived blocks — objects and
// components of copies (every shot is a fresh copy of its prototype), their clips and particle
// storage, sequence frames. A block given back is kept and handed out again for the next request
// of its class, so a warmed-up game makes and ends copies without touching the heap.
//
// Allocate/Free use the calling thread's pool; a block may be freed on another thread than the
// one that made it (it then joins that thread's lists). Under AddressSanitizer kept blocks are
// poisoned, so a use after free is still caught until the block is handed out again, and the
// tests run the same recycling the game does. Blocks larger than kLargest always come from the
// heap.
//
// Line blocks (AllocateLine/FreeLine) start on a cache line and have free lists of their own:
// an object that keeps what a crowd reads every step in its first bytes (a GameObject's
// transform) then finds it in one line instead of two.
//
// Blocks are cut from chunks of kChunk bytes, aligned to their size, which ask the system for
// huge pages where it offers them (Linux's transparent huge pages). A crowd of ten thousand
// enemies spreads its objects, components and bodies over megabytes; in 4 KB pages every step's
// walk over them misses the address cache once a page, in 2 MB pages hardly ever. Release gives
// a chunk back to the system once every block cut from it is back in this pool's lists; a chunk
// with a block still in use elsewhere stays, and its free blocks stay kept.
#pragma once

#include <array>
#include <cstddef>

namespace rw {

class MemoryPool {
public:
    /// A chunk's own record, at its start.
    struct Chunk;
    /// Requests above this size are not kept.
    static constexpr std::size_t kLargest = 64 * 1024;

    /// A block of at least `size` bytes, aligned as plain operator new aligns.
    static void* Allocate(std::size_t size);
    /// Gives back a block from Allocate with the same `size`.
    static void Free(void* block, std::size_t size) noexcept;
    /// Size of a cache line: the alignment of line blocks.
    static constexpr std::size_t kLine = 64;
    /// As Allocate, but the block starts on a cache line.
    static void* AllocateLine(std::size_t size);
    /// Gives back a block from AllocateLine with the same `size`.
    static void FreeLine(void* block, std::size_t size) noexcept;
    /// Returns every block kept by this thread's pool to the heap (after a scene is unloaded, so
    /// a big crowd's memory does not stay reserved for the next scene).
    static void Trim() noexcept;

    /// Blocks this thread's pool has had to take from the heap so far (its high-water growth).
    static std::size_t Grown() noexcept;

    /// The size a request of `size` bytes really takes: its class (at most an eighth more above
    /// 128 bytes).
    static std::size_t ClassSize(std::size_t size);

    // One pool; the static functions above use the calling thread's own.
    MemoryPool() = default;
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;
    ~MemoryPool() { Release(); }

    /// A kept block of `size`'s class, or a new one from the heap.
    void* Take(std::size_t size);
    /// Keeps the block for the next request of its class (large ones go back to the heap).
    void Give(void* block, std::size_t size) noexcept;
    /// As Take and Give, for blocks that start on a cache line.
    void* TakeLine(std::size_t size);
    void GiveLine(void* block, std::size_t size) noexcept;
    /// Returns every kept block to the heap.
    void Release() noexcept;
    /// Blocks kept for reuse.
    std::size_t Kept() const { return _kept; }
    /// Blocks taken from the heap: none of their class was kept, or they are too large to keep.
    std::size_t Made() const { return _made; }
    /// Bytes of a chunk, and its alignment.
    static constexpr std::size_t kChunk = std::size_t{2} << 20;
    /// Chunks this pool holds.
    std::size_t Chunks() const { return _chunkCount; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kSmallStep = 16;
    static constexpr std::size_t kSmallLimit = 128;  // up to here, classes are 16 bytes apart
    static constexpr std::size_t kSubclasses = 8;    // above it, eight classes per power of two
    static constexpr std::size_t kClasses = 80;      // 16 .. 128 by 16, then 144 .. kLargest
    static constexpr std::size_t ClassOf(std::size_t size);
    static constexpr std::size_t SizeOfClass(std::size_t index);

    using Heads = std::array<FreeBlock*, kClasses>;
    void* TakeFrom(Heads& heads, std::size_t size, bool line);
    void GiveTo(Heads& heads, void* block, std::size_t size, bool line) noexcept;
    /// A new block of `size` bytes cut from the current chunk, or from a new one.
    void* Cut(std::size_t size, bool line);
    Chunk* OwnChunkOf(const void* block) const noexcept;

    Heads _heads{};
    Heads _lineHeads{};
    std::size_t _kept = 0;
    std::size_t _made = 0;
    Chunk* _chunks = nullptr;  // newest first
    std::size_t _chunkCount = 0;
    char* _cursor = nullptr;  // where the next block is cut from the newest chunk
    char* _limit = nullptr;

public:
    /// Whether the block was cut from any pool's chunk (those are never given to the heap).
    static bool FromAnyChunk(const void* block) noexcept;
};

}  // namespace rw
