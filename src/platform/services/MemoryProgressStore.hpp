// MemoryProgressStore: a progress store that lives only as long as the process. Tests use it
// directly; the SQLite store keeps one as its read cache.
#pragma once

#include "platform/services/ProgressStore.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

namespace rw {

class MemoryProgressStore final : public ProgressStore {
public:
    void Set(std::string_view key, std::int32_t value) override;
    void Erase(std::string_view key) override;
    std::optional<std::int32_t> Find(std::string_view key) const override;

    std::size_t Size() const { return _values.size(); }

private:
    // Transparent so a lookup by string_view builds no std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, std::int32_t, KeyHash, std::equal_to<>> _values;
};

}  // namespace rw
