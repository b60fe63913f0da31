// ProgressStore: everything the game remembers between launches, as text keys mapped to 32-bit
// signed integers. Game behaviours read and write it directly whenever they need a value; key
// names come from records/StoreKeys. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rw {

class ProgressStore {
public:
    virtual ~ProgressStore() = default;

    /// Creates or overwrites the entry.
    virtual void Set(std::string_view key, std::int32_t value) = 0;

    /// Removes the entry; a key that is absent is left absent.
    virtual void Erase(std::string_view key) = 0;

    /// The stored value, or nothing when the key is absent.
    virtual std::optional<std::int32_t> Find(std::string_view key) const = 0;

    /// The stored value, 0 when the key is absent.
    std::int32_t Get(std::string_view key) const { return Find(key).value_or(0); }

    /// The stored value, `fallback` when the key is absent.
    std::int32_t Get(std::string_view key, std::int32_t fallback) const {
        return Find(key).value_or(fallback);
    }

    /// Whether the key is present (how flag keys are tested).
    bool Has(std::string_view key) const { return Find(key).has_value(); }

    /// Between BeginBatch and its EndBatch, Sets and Erases hold in memory at once and reach the
    /// disk together when the batch ends, in one write instead of one each. Meant for writes that
    /// are made again at every start (a scene seeding its defaults, the command line's values), so
    /// a start cut short loses nothing the next one does not write again. Batches nest: the
    /// outermost end writes. A store that writes each change as it comes may ignore them.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    /// A batch for the life of the scope.
    class Batch {
    public:
        explicit Batch(ProgressStore& store) : _store(store) { _store.BeginBatch(); }
        ~Batch() { _store.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProgressStore& _store;
    };
};

}  // namespace rw
