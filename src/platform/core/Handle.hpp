// Handle and Ref<T>: the engine's safe references. A handle is an index plus a generation; it
// resolves through a table that the engine clears when the target is destroyed, so a Ref reads
// as empty from then on ("does it still exist?" is `if (ref)`). Game fields that point at other
// objects or components are Refs; raw pointers never outlive a frame.
//
// Copying an object hierarchy redirects every Ref inside the copied components that points into
// the copied hierarchy to the copy's own object (see World::Instantiate). That happens in Ref's
// copy constructor, so any field of Ref type — also inside vectors, arrays or records — follows.
#pragma once

#include <cstddef>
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

struct HandleSlot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};

/// Where a table's slots lie: plain data, set before any code runs, so every Ref read finds the
/// slots without passing the guard of the table's construction (no table yet: no slots).
struct HandleSlots {
    const HandleSlot* slots = nullptr;
    std::size_t count = 0;

    void* Resolve(Handle handle) const {
        if (handle.index >= count) return nullptr;
        const HandleSlot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.target : nullptr;
    }
};
inline constinit HandleSlots gObjectSlots{};
inline constinit HandleSlots gComponentSlots{};

/// A process-wide table of live engine objects of one family. Main thread only.
class HandleTable {
public:
    static HandleTable& Objects();
    static HandleTable& Components();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable();

    Handle Acquire(void* target);
    /// Points an acquired slot at its target (used when the target is made after its handle).
    void Bind(Handle handle, void* target);
    void Release(Handle handle);

    void* Resolve(Handle handle) const { return _published->Resolve(handle); }

private:
    explicit HandleTable(HandleSlots& published);
    /// Tells the Refs where the slots lie now.
    void Publish() {
        _published->slots = _slots.data();
        _published->count = _slots.size();
    }

    std::vector<HandleSlot> _slots;
    std::vector<std::uint32_t> _free;
    HandleSlots* _published;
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
/// Inline (defined with GameObject): every Ref<Transform> read passes here.
inline Transform* TransformOf(GameObject* object);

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
            auto* object = static_cast<GameObject*>(detail::gObjectSlots.Resolve(_handle));
            if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
                return object ? detail::TransformOf(object) : nullptr;
            } else {
                return object;
            }
        } else {
            return static_cast<T*>(static_cast<Component*>(detail::gComponentSlots.Resolve(_handle)));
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
