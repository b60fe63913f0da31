/*
 * Keeps one growth counter per thread, shared by all element types.
 */
#include "platform/core/CountedAllocator.hpp"

namespace rw::counted_detail {

std::size_t& ThreadListGrowth() noexcept {
    thread_local std::size_t growth = 0;
    return growth;
}

}  // namespace rw::counted_detail
