// LiveList: the live members of one kind of presentation component (the enabled sprite
// renderers, the running animators, ...), kept by the system that advances them and read by the
// backend that draws or plays them. Members join in OnEnable and leave in OnDisable through the
// LiveSlot they carry; a slot is never copied with its component, so a copied object joins on
// its own when it is enabled. Order is the order of joining, which draw order uses to break ties (joining
// sequences are comparable across lists).
//
// Leaving only blanks the entry; walks skip blanks and the list closes the gaps once they make
// up half of it, so handlers may hide or destroy anything during a walk and a crowd leaving at
// once costs little. Closing renumbers every member after the first gap, in its own memory: done
// before every walk, a crowd whose members leave now and then was fetched whole each frame.
//
// A member with nothing to do for a while (a health bar standing still) rests: its entry says
// so, and ForEachAwake passes over it without fetching it, in its place in the order, until it
// wakes. A member that joins is awake.
#pragma once

#include "platform/core/PoolAllocator.hpp"

#include <cstdint>
#include <utility>

namespace rw {

namespace detail {
class LiveListBase {
public:
    virtual void Leave(std::uint32_t index) = 0;
    virtual void SetResting(std::uint32_t index, bool resting) = 0;

protected:
    ~LiveListBase() = default;
    // One count for every list (main thread only), so joining order compares across kinds.
    static std::uint64_t NextSequence() {
        static std::uint64_t next = 0;
        return ++next;
    }
};
}  // namespace detail

/// A component's membership in one LiveList; empty when copied.
class LiveSlot {
public:
    LiveSlot() = default;
    LiveSlot(const LiveSlot&) {}
    LiveSlot& operator=(const LiveSlot&) { return *this; }
    ~LiveSlot() { Leave(); }

    bool Joined() const { return _list != nullptr; }
    /// Joining order: smaller joined earlier (0 when never joined).
    std::uint64_t Sequence() const { return _sequence; }
    void Leave() {
        if (_list) _list->Leave(_index);
        _list = nullptr;
    }
    bool Resting() const { return _resting; }
    /// Marks the member resting (passed over by ForEachAwake) or awake; it joins awake.
    void SetResting(bool resting) {
        if (_resting == resting) return;
        _resting = resting;
        if (_list) _list->SetResting(_index, resting);
    }

private:
    template <class T>
    friend class LiveList;
    detail::LiveListBase* _list = nullptr;
    std::uint32_t _index = 0;
    bool _resting = false;
    std::uint64_t _sequence = 0;
};

template <class T>
class LiveList final : public detail::LiveListBase {
public:
    LiveList() {
        _entries.reserve(256);
        _resting.reserve(256);
    }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;
    ~LiveList() {
        for (Entry& e : _entries) {
            if (e.item) e.slot->_list = nullptr;
        }
    }

    /// Adds `item`; a slot that is already in a list leaves it first.
    void Join(T& item, LiveSlot& slot) {
        if (slot._list == this) return;
        slot.Leave();
        slot._list = this;
        slot._index = static_cast<std::uint32_t>(_entries.size());
        slot._sequence = NextSequence();
        slot._resting = false;
        _entries.push_back({&item, &slot});
        _resting.push_back(0);
        ++_count;
    }

    void Leave(std::uint32_t index) override {
        if (index >= _entries.size() || !_entries[index].item) return;
        _entries[index].item = nullptr;
        --_count;
        if (_walking == 0) CompactWhenHalfBlank();
    }

    void SetResting(std::uint32_t index, bool resting) override {
        if (index < _resting.size()) _resting[index] = resting ? 1 : 0;
    }

    std::size_t Count() const { return _count; }

    /// Calls `visit(T&)` for every member, in joining order. Members that join during the walk
    /// are visited too; members that leave are not.
    template <class F>
    void ForEach(F&& visit) {
        Walk(visit, false);
    }
    /// As ForEach, passing over resting members; one that wakes during the walk is visited when
    /// the walk reaches it.
    template <class F>
    void ForEachAwake(F&& visit) {
        Walk(visit, true);
    }
    template <class F>
    void ForEach(F&& visit) const {
        for (const Entry& e : _entries) {
            if (e.item) visit(static_cast<const T&>(*e.item));
        }
    }

    /// The first member for which `match(T&)` holds, or null.
    template <class F>
    T* Find(F&& match) const {
        for (const Entry& e : _entries) {
            if (e.item && match(*e.item)) return e.item;
        }
        return nullptr;
    }

private:
    struct Entry {
        T* item;
        LiveSlot* slot;
    };

    template <class F>
    void Walk(F& visit, bool awakeOnly) {
        ++_walking;
        // A resting member's entry is not read either: only its mark beside it.
        const auto due = [&](std::size_t i) { return !(awakeOnly && _resting[i]) && _entries[i].item; };
        // Members lie all over memory: each is fetched a few visits ahead of its own, its first
        // two cache lines (a component's own fields begin near the end of its first). `ahead`
        // is the first entry not yet looked at for that, `fetched` the members fetched beyond
        // the one visited.
        constexpr std::size_t kAhead = 4;
        std::size_t ahead = 0;
        std::size_t fetched = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (!due(i)) continue;
            if (i >= ahead) {
                ahead = i + 1;
                fetched = 0;
            } else if (fetched > 0) {
                --fetched;
            }
            for (; fetched < kAhead && ahead < _entries.size(); ++ahead) {
                if (!due(ahead)) continue;
                const char* next = reinterpret_cast<const char*>(_entries[ahead].item);
                __builtin_prefetch(next);
                __builtin_prefetch(next + MemoryPool::kLine);
                ++fetched;
            }
            visit(*_entries[i].item);
        }
        if (--_walking == 0) CompactWhenHalfBlank();
    }

    void CompactWhenHalfBlank() {
        if (_count * 2 < _entries.size()) Compact();
    }

    void Compact() {
        if (_count == _entries.size()) return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (!_entries[i].item) continue;
            _entries[i].slot->_index = static_cast<std::uint32_t>(out);
            _resting[out] = _resting[i];
            _entries[out++] = _entries[i];
        }
        _entries.resize(out);
        _resting.resize(out);
    }

    PooledVector<Entry> _entries;  // from the pool, so its growth shows in MemoryPool::Grown
    // Beside each entry: the member rests. A walk over a crowd of resting members reads these
    // bytes, not the entries.
    PooledVector<std::uint8_t> _resting;
    std::size_t _count = 0;
    int _walking = 0;
};

}  // namespace rw
