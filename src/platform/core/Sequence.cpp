#include "platform/core/Sequence.hpp"

#include <array>
#include <new>
#include <vector>

namespace rw::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are kept; larger ones are rare

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame goes back to the heap, so a frame used after its
// sequence ended is still caught.
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

std::array<std::vector<void*>, kBuckets>& FreeLists() {
    static std::array<std::vector<void*>, kBuckets> lists;
    return lists;
}

std::size_t BucketOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* AllocateSequenceFrame(std::size_t size) {
    const std::size_t bucket = BucketOf(size);
    if (!kPool || bucket >= kBuckets) return ::operator new(size);
    std::vector<void*>& list = FreeLists()[bucket];
    if (!list.empty()) {
        void* frame = list.back();
        list.pop_back();
        return frame;
    }
    return ::operator new(bucket * kGranule);
}

void FreeSequenceFrame(void* frame, std::size_t size) {
    const std::size_t bucket = BucketOf(size);
    if (!kPool || bucket >= kBuckets) {
        ::operator delete(frame);
        return;
    }
    FreeLists()[bucket].push_back(frame);
}

}  // namespace rw::detail
