/*
 * Forwards the frame allocation hooks of sequence coroutines to MemoryPool, passing size and
 * pointer unchanged.
 */
#include "platform/core/Sequence.hpp"

#include "platform/core/MemoryPool.hpp"

namespace rw::detail {

void* AllocateSequenceFrame(std::size_t size) { return MemoryPool::Allocate(size); }

void FreeSequenceFrame(void* frame, std::size_t size) { MemoryPool::Free(frame, size); }

}  // namespace rw::detail
