#include "platform/core/MemoryPool.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define RW_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RW_POOL_ASAN 1
#endif
#endif
#if defined(RW_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define RW_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define RW_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
// A poisoned gap after every block cut from a chunk, so an overrun into the next block is caught
// as it is beside a block from the heap.
#define RW_POOL_GAP 32
#else
#define RW_POISON(block, size) ((void)(block), (void)(size))
#define RW_UNPOISON(block, size) ((void)(block), (void)(size))
#define RW_POOL_GAP 0
#endif

namespace rw {
namespace {

// Set once this thread's pool is gone (thread exit); blocks freed after that, by objects that
// outlive it, go straight back to the heap.
thread_local bool tClosed = false;

struct ThreadPool {
    MemoryPool pool;
    ~ThreadPool() { tClosed = true; }  // runs before `pool` gives its blocks back
};
thread_local ThreadPool tPool;

}  // namespace

struct MemoryPool::Chunk {
    Chunk* next;          // the owning pool's next chunk
    Chunk* nextAll;       // every pool's chunks, for FromAnyChunk
    std::size_t cut;      // blocks cut from it
    std::size_t inLists;  // Release's count of those in the owner's free lists
};

namespace {
// The chunk's own record takes its first line, so the blocks after it start on lines.
constexpr std::size_t kChunkHeader = 64;
static_assert(sizeof(void*) * 4 <= kChunkHeader);

// Every pool's chunks, so a block freed after its thread's pool is gone, or kept by another
// pool, is known for one that must not go to the heap. Rarely walked: at a release and at exit.
constinit std::mutex gChunksLock;
MemoryPool::Chunk* gAllChunks = nullptr;

void* NewChunkMemory() {
    void* memory = std::aligned_alloc(MemoryPool::kChunk, MemoryPool::kChunk);
    if (!memory) throw std::bad_alloc();
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(RW_POOL_ASAN)
    // Only a hint: where the system offers no huge pages the chunk is plain memory.
    madvise(memory, MemoryPool::kChunk, MADV_HUGEPAGE);
#endif
    return memory;
}

std::uintptr_t ChunkBase(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{MemoryPool::kChunk} - 1);
}

}  // namespace

constexpr std::size_t MemoryPool::ClassOf(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= kSmallLimit) return (size + kSmallStep - 1) / kSmallStep - 1;
    // 2^(power-1) < size <= 2^power, split into kSubclasses steps.
    const auto power = static_cast<std::size_t>(std::bit_width(size - 1));
    const std::size_t base = std::size_t{1} << (power - 1);
    const std::size_t step = base / kSubclasses;
    const std::size_t sub = (size - base + step - 1) / step;
    constexpr std::size_t kSmallClasses = kSmallLimit / kSmallStep;
    constexpr auto kFirstPower = static_cast<std::size_t>(std::bit_width(kSmallLimit));
    return kSmallClasses + (power - kFirstPower) * kSubclasses + sub - 1;
}

constexpr std::size_t MemoryPool::SizeOfClass(std::size_t index) {
    constexpr std::size_t kSmallClasses = kSmallLimit / kSmallStep;
    if (index < kSmallClasses) return (index + 1) * kSmallStep;
    const std::size_t above = index - kSmallClasses;
    const std::size_t power = static_cast<std::size_t>(std::bit_width(kSmallLimit)) + above / kSubclasses;
    const std::size_t base = std::size_t{1} << (power - 1);
    return base + (above % kSubclasses + 1) * (base / kSubclasses);
}

std::size_t MemoryPool::ClassSize(std::size_t size) {
    static_assert(sizeof(FreeBlock) <= kSmallStep, "the smallest class holds a free-list link");
    static_assert(SizeOfClass(kClasses - 1) == kLargest && ClassOf(kLargest) == kClasses - 1);
    return size > kLargest ? size : SizeOfClass(ClassOf(size));
}

namespace {
// A line block is cut from a plain block one line larger, with the plain block's address kept
// just before it. Aligned requests to the heap would leave a sliver of free heap beside every
// block, tens of thousands for a crowd, which every walk of the heap's free lists then visits.
void* NewLineBlock(std::size_t size) {
    constexpr std::uintptr_t kMask = MemoryPool::kLine - 1;
    char* plain = static_cast<char*>(::operator new(size + MemoryPool::kLine));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(plain) + sizeof(void*);
    char* block = plain + (((start + kMask) & ~kMask) - reinterpret_cast<std::uintptr_t>(plain));
    std::memcpy(block - sizeof(void*), &plain, sizeof(void*));
    return block;
}
void DeleteLineBlock(void* block) noexcept {
    void* plain = nullptr;
    std::memcpy(&plain, static_cast<char*>(block) - sizeof(void*), sizeof(void*));
    ::operator delete(plain);
}
void* NewBlock(std::size_t size, bool line) {
    return line ? NewLineBlock(size) : ::operator new(size);
}
void DeleteBlock(void* block, bool line) noexcept {
    if (line) {
        DeleteLineBlock(block);
    } else {
        ::operator delete(block);
    }
}
}  // namespace

void* MemoryPool::TakeFrom(Heads& heads, std::size_t size, bool line) {
    if (size > kLargest) {
        ++_made;
        return NewBlock(size, line);
    }
    const std::size_t index = ClassOf(size);
    if (FreeBlock* block = heads[index]) {
        RW_UNPOISON(block, SizeOfClass(index));
        heads[index] = block->next;
        --_kept;
        return block;
    }
    ++_made;
    return Cut(SizeOfClass(index), line);
}

void* MemoryPool::Cut(std::size_t size, bool line) {
    const std::uintptr_t align = line ? kLine : alignof(std::max_align_t);
    std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(_cursor) + align - 1) & ~(align - 1);
    if (!_cursor || at + size + RW_POOL_GAP > reinterpret_cast<std::uintptr_t>(_limit)) {
        // The rest of the old chunk is left: less than the largest block, under 4 % of a chunk.
        auto* chunk = ::new (NewChunkMemory()) Chunk{_chunks, nullptr, 0, 0};
        {
            const std::lock_guard lock(gChunksLock);
            chunk->nextAll = gAllChunks;
            gAllChunks = chunk;
        }
        _chunks = chunk;
        ++_chunkCount;
        _cursor = reinterpret_cast<char*>(chunk) + kChunkHeader;
        _limit = reinterpret_cast<char*>(chunk) + kChunk;
        RW_POISON(_cursor, static_cast<std::size_t>(_limit - _cursor));
        at = reinterpret_cast<std::uintptr_t>(_cursor);
    }
    char* block = reinterpret_cast<char*>(at);
    _cursor = block + size + RW_POOL_GAP;
    ++_chunks->cut;
    RW_UNPOISON(block, size);
    return block;
}

MemoryPool::Chunk* MemoryPool::OwnChunkOf(const void* block) const noexcept {
    const std::uintptr_t base = ChunkBase(block);
    for (Chunk* chunk = _chunks; chunk; chunk = chunk->next) {
        if (reinterpret_cast<std::uintptr_t>(chunk) == base) return chunk;
    }
    return nullptr;
}

bool MemoryPool::FromAnyChunk(const void* block) noexcept {
    const std::uintptr_t base = ChunkBase(block);
    const std::lock_guard lock(gChunksLock);
    for (Chunk* chunk = gAllChunks; chunk; chunk = chunk->nextAll) {
        if (reinterpret_cast<std::uintptr_t>(chunk) == base) return true;
    }
    return false;
}

void MemoryPool::GiveTo(Heads& heads, void* block, std::size_t size, bool line) noexcept {
    if (!block) return;
    if (size > kLargest) {
        DeleteBlock(block, line);
        return;
    }
    const std::size_t index = ClassOf(size);
    heads[index] = ::new (block) FreeBlock{heads[index]};
    RW_POISON(block, SizeOfClass(index));
    ++_kept;
}

void* MemoryPool::Take(std::size_t size) {
    return TakeFrom(_heads, size, false);
}
void MemoryPool::Give(void* block, std::size_t size) noexcept {
    GiveTo(_heads, block, size, false);
}
void* MemoryPool::TakeLine(std::size_t size) {
    return TakeFrom(_lineHeads, size, true);
}
void MemoryPool::GiveLine(void* block, std::size_t size) noexcept {
    GiveTo(_lineHeads, block, size, true);
}

void MemoryPool::Release() noexcept {
    for (Chunk* chunk = _chunks; chunk; chunk = chunk->next) chunk->inLists = 0;
    for (Heads* heads : {&_heads, &_lineHeads}) {
        for (std::size_t index = 0; index < kClasses; ++index) {
            for (FreeBlock* block = (*heads)[index]; block;) {
                RW_UNPOISON(block, sizeof(FreeBlock));
                FreeBlock* next = block->next;
                RW_POISON(block, sizeof(FreeBlock));
                if (Chunk* chunk = OwnChunkOf(block)) ++chunk->inLists;
                block = next;
            }
        }
    }
    const auto goes = [](const Chunk* chunk) { return chunk && chunk->inLists == chunk->cut; };
    // Blocks of a chunk that goes leave the lists; so do blocks from the heap (made while this
    // thread's pool was closed, freed into it later). Blocks of a chunk that stays, or of
    // another pool's chunk, stay kept.
    for (Heads* heads : {&_heads, &_lineHeads}) {
        const bool line = heads == &_lineHeads;
        for (std::size_t index = 0; index < kClasses; ++index) {
            // Rebuilt in the same order, so the next Take hands out what it would have.
            FreeBlock* block = (*heads)[index];
            FreeBlock** tail = &(*heads)[index];
            FreeBlock* tailBlock = nullptr;  // the last kept one, poisoned once its link is final
            *tail = nullptr;
            while (block) {
                RW_UNPOISON(block, SizeOfClass(index));
                FreeBlock* next = block->next;
                Chunk* chunk = OwnChunkOf(block);
                const bool heap = !chunk && !FromAnyChunk(block);
                if (goes(chunk) || heap) {
                    --_kept;
                    if (heap) DeleteBlock(block, line);
                } else {
                    block->next = nullptr;
                    *tail = block;
                    if (tailBlock) RW_POISON(tailBlock, SizeOfClass(index));
                    tailBlock = block;
                    tail = &block->next;
                }
                block = next;
            }
            if (tailBlock) RW_POISON(tailBlock, SizeOfClass(index));
        }
    }
    for (Chunk** link = &_chunks; Chunk* chunk = *link;) {
        if (!goes(chunk)) {
            link = &chunk->next;
            continue;
        }
        *link = chunk->next;
        --_chunkCount;
        if (_cursor && ChunkBase(_cursor - 1) == reinterpret_cast<std::uintptr_t>(chunk)) {
            _cursor = _limit = nullptr;
        }
        {
            const std::lock_guard lock(gChunksLock);
            for (Chunk** all = &gAllChunks; *all; all = &(*all)->nextAll) {
                if (*all == chunk) {
                    *all = chunk->nextAll;
                    break;
                }
            }
        }
        RW_UNPOISON(chunk, kChunk);
        std::free(chunk);
    }
}

void* MemoryPool::Allocate(std::size_t size) {
    if (tClosed) return ::operator new(size);
    return tPool.pool.Take(size);
}

void MemoryPool::Free(void* block, std::size_t size) noexcept {
    if (tClosed) {
        // A block cut from a chunk stays with it: the chunk may still hold blocks in use.
        if (!FromAnyChunk(block)) ::operator delete(block);
        return;
    }
    tPool.pool.Give(block, size);
}

void* MemoryPool::AllocateLine(std::size_t size) {
    if (tClosed) return NewLineBlock(size);
    return tPool.pool.TakeLine(size);
}

void MemoryPool::FreeLine(void* block, std::size_t size) noexcept {
    if (tClosed) {
        if (block && !FromAnyChunk(block)) DeleteLineBlock(block);
        return;
    }
    tPool.pool.GiveLine(block, size);
}

std::size_t MemoryPool::Grown() noexcept {
    return tClosed ? 0 : tPool.pool.Made();
}

void MemoryPool::Trim() noexcept {
    if (!tClosed) tPool.pool.Release();
}

}  // namespace rw
