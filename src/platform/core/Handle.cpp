/*
 * Backs Refs with two process-wide slot tables and a per-thread remap used while copying. Acquire
 * pairs a slot's index with its current generation; Release raises that generation, so older
 * handles stop matching even once the slot is reused.
 */
#include "platform/core/Handle.hpp"

namespace rw::detail {
namespace {
thread_local const CloneRemap* gActiveRemap = nullptr;
}

HandleTable::HandleTable(HandleSlots& published) : _published(&published) {
    _slots.reserve(4096);
    _slots.push_back({});  // index 0 stays empty
    Publish();
}

// Empties the published view, so a Ref read after this resolves to null instead of reaching into
// freed slots.
HandleTable::~HandleTable() {
    *_published = {};
}

HandleTable& HandleTable::Objects() {
    static HandleTable table(gObjectSlots);
    return table;
}

HandleTable& HandleTable::Components() {
    static HandleTable table(gComponentSlots);
    return table;
}

Handle HandleTable::Acquire(void* target) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
        // Growth may move the slots and changes their count, so Refs need the new view before the
        // handle is used.
        Publish();
    }
    _slots[index].target = target;
    return {index, _slots[index].generation};
}

void HandleTable::Bind(Handle handle, void* target) {
    if (handle.index < _slots.size() && _slots[handle.index].generation == handle.generation) {
        _slots[handle.index].target = target;
    }
}

void HandleTable::Release(Handle handle) {
    if (handle.index == 0 || handle.index >= _slots.size()) return;
    HandleSlot& slot = _slots[handle.index];
    // A second release of one handle stops here, which keeps an index from entering the free list
    // twice.
    if (slot.generation != handle.generation) return;
    slot.target = nullptr;
    // Generation 0 is never handed out, so a default Handle can never match a slot.
    if (++slot.generation == 0) slot.generation = 1;
    _free.push_back(handle.index);
}

const CloneRemap* CloneRemap::Active() noexcept { return gActiveRemap; }
void CloneRemap::SetActive(const CloneRemap* remap) { gActiveRemap = remap; }

Handle CloneRemap::Map(const std::vector<Pair>& pairs, Handle h) noexcept {
    for (const Pair& pair : pairs) {
        if (pair.original == h) return pair.copy;
    }
    // Handles outside the copied hierarchy stay as they are, so those Refs keep their target.
    return h;
}

}  // namespace rw::detail
