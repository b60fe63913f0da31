// Handle and Ref<T>: the engine's safe references. A handle is an index plus a generation; it
// resolves through a table that the engine clears when the target is destroyed, so a Ref reads
// as empty from then on ("does it still exist?" is `if (ref)`). Game fields that point at other
// objects or components are Refs; raw pointers never outlive a frame.
//
// Copying an object hierarchy redirects every Ref inside the copied components that points into
// the copied hierarchy to the copy's own object (see World::Instantiate). That happens in Ref's
// copy constructor, so any field of Ref type — also inside vectors, arrays or records — follows.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace rw {

class GameObject;
class Transform;
class Component;

/// An opaque reference to a slot in one of the two handle tables; index 0 is empty.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

namespace detail {

/// A process-wide table of live engine objects of one family. Main thread only.
class HandleTable {
public:
    // Inline: every Ref read goes through one, and a call for each costs more than the read.
    static HandleTable& Objects() {
        static HandleTable table;
        return table;
    }
    static HandleTable& Components() {
        static HandleTable table;
        return table;
    }

    Handle Acquire(void* target);
    /// Points an acquired slot at its target (used when the target is made after its handle).
    void Bind(Handle handle, void* target);
    void Release(Handle handle);

    void* Resolve(Handle handle) const {
        if (handle.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[handle.index];
        return slot.generation == handle.generation ? slot.target : nullptr;
    }

private:
    HandleTable();

    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

/// While an object hierarchy is being copied: the handles of the originals and of their copies.
class CloneRemap {
public:
    void AddObject(Handle original, Handle copy) { _objects.push_back({original, copy}); }
    void AddComponent(Handle original, Handle copy) { _components.push_back({original, copy}); }
    /// Forgets every pair, keeping the storage for the next copy.
    void Clear() {
        _objects.clear();
        _components.clear();
    }
    Handle MapObject(Handle h) const noexcept { return Map(_objects, h); }
    Handle MapComponent(Handle h) const noexcept { return Map(_components, h); }

    /// The remap in force on this thread, or null outside a copy.
    static const CloneRemap* Active() noexcept;
    static void SetActive(const CloneRemap* remap);

private:
    struct Pair {
        Handle original;
        Handle copy;
    };
    static Handle Map(const std::vector<Pair>& pairs, Handle h) noexcept;
    std::vector<Pair> _objects;
    std::vector<Pair> _components;
};

template <class T>
inline constexpr bool kIsObjectFamily = std::is_same_v<std::remove_cv_t<T>, GameObject> ||
                                        std::is_same_v<std::remove_cv_t<T>, Transform>;

Handle HandleOf(const GameObject& object);
Handle HandleOf(const Transform& transform);
Handle HandleOf(const Component& component);
Transform* TransformOf(GameObject* object);

}  // namespace detail

/// A safe reference to a GameObject, a Transform or a component of type T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _handle(target ? detail::HandleOf(*target) : Handle{}) {}
    Ref(T& target) : _handle(detail::HandleOf(target)) {}

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) noexcept : _handle(Remapped(other.RawHandle())) {}

    // Never throws, so whatever holds Refs (a lambda a callback keeps) moves without throwing.
    Ref(const Ref& other) noexcept : _handle(Remapped(other._handle)) {}
    Ref& operator=(const Ref& other) = default;

    /// The target, or null once it has been destroyed (or was never set).
    T* Get() const {
        if constexpr (detail::kIsObjectFamily<T>) {
            auto* object = static_cast<GameObject*>(Table().Resolve(_handle));
            if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
                return object ? detail::TransformOf(object) : nullptr;
            } else {
                return object;
            }
        } else {
            return static_cast<T*>(static_cast<Component*>(Table().Resolve(_handle)));
        }
    }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() { _handle = {}; }
    Handle RawHandle() const { return _handle; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static detail::HandleTable& Table() {
        if constexpr (detail::kIsObjectFamily<T>) {
            return detail::HandleTable::Objects();
        } else {
            return detail::HandleTable::Components();
        }
    }

    static Handle Remapped(Handle handle) noexcept {
        const detail::CloneRemap* remap = detail::CloneRemap::Active();
        if (!remap || !handle) return handle;
        if constexpr (detail::kIsObjectFamily<T>) {
            return remap->MapObject(handle);
        } else {
            return remap->MapComponent(handle);
        }
    }

    Handle _handle;
};

}  // namespace rw
