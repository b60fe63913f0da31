/*
 * Keeps progress values in a hash map, where setting a key overwrites it and erasing an absent one
 * does nothing.
 */
#include "platform/services/MemoryProgressStore.hpp"

namespace rw {

void MemoryProgressStore::Set(std::string_view key, std::int32_t value) {
    const auto it = _values.find(key);
    if (it != _values.end()) {
        it->second = value;
    } else {
        // Only a new key needs a std::string built from the view.
        _values.emplace(std::string(key), value);
    }
}

void MemoryProgressStore::Erase(std::string_view key) {
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

std::optional<std::int32_t> MemoryProgressStore::Find(std::string_view key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

}  // namespace rw
