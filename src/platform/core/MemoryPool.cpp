#include "platform/core/MemoryPool.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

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
#else
#define RW_POISON(block, size) ((void)(block), (void)(size))
#define RW_UNPOISON(block, size) ((void)(block), (void)(size))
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
    return NewBlock(SizeOfClass(index), line);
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
    for (Heads* heads : {&_heads, &_lineHeads}) {
        const bool line = heads == &_lineHeads;
        for (std::size_t index = 0; index < kClasses; ++index) {
            FreeBlock*& head = (*heads)[index];
            while (head) {
                RW_UNPOISON(head, SizeOfClass(index));
                FreeBlock* next = head->next;
                DeleteBlock(head, line);
                head = next;
            }
        }
    }
    _kept = 0;
}

void* MemoryPool::Allocate(std::size_t size) {
    if (tClosed) return ::operator new(size);
    return tPool.pool.Take(size);
}

void MemoryPool::Free(void* block, std::size_t size) noexcept {
    if (tClosed) {
        ::operator delete(block);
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
        if (block) DeleteLineBlock(block);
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
