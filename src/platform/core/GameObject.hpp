// GameObject: identity (name, tag, layer), the active flag, a transform and the components.
// Nothing else lives here on purpose. Objects are made and destroyed through the World; a
// reference kept across frames is a Ref<GameObject>.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/MemoryPool.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/core/Transform.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rw {

class World;

/// An object's components; their storage is recycled, as copies come and go all the time.
using ComponentList = PooledVector<std::unique_ptr<Component>>;

/// Starts on a cache line, its transform first: what a crowd's steps read of a transform lies
/// in the object's first line.
class alignas(MemoryPool::kLine) GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Copies are made and destroyed all the time (every shot); their memory is recycled.
    static void* operator new(std::size_t size, std::align_val_t) { return MemoryPool::AllocateLine(size); }
    static void operator delete(void* block, std::size_t size, std::align_val_t) noexcept {
        MemoryPool::FreeLine(block, size);
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics layer, 0..31; other values are clamped.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Counts the layer changes of all objects (main thread only): a system that keeps copies of
    /// layers (the physics world) rereads them only when this has moved.
    static std::uint64_t LayerChanges() { return _layerChanges; }

    /// The object's own flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// It and every ancestor are active (never true for a prototype).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    /// Lives in the prototype library, outside every scene.
    bool IsPrototype() const { return _prototype; }
    /// Destruction has been requested and will happen at the end of the frame.
    bool IsDestroying() const { return _destroyQueued; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    World& GetWorld() const { return *_world; }
    Handle GetHandle() const { return _handle; }

    /// Adds a component. `configure` runs before any lifecycle step, so fields set there are in
    /// place when the creation step runs (which it does at once on an active scene object).
    template <class T, class Configure>
    T& AddComponent(Configure&& configure) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>();
        T& ref = *component;
        configure(ref);
        Attach(std::move(component), &CloneAs<T>, StepsOf<T>());
        return ref;
    }
    template <class T>
    T& AddComponent() {
        return AddComponent<T>([](T&) {});
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }

    /// On this object or below it, depth first; hidden objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !ShownForSearch()) return nullptr;
        if (auto* own = GetComponent<T>()) return own;
        for (Transform* child : _transform.Children()) {
            if (auto* found = child->Object().template GetComponentInChildren<T>(includeHidden)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeHidden);
        return found;
    }

    /// On this object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (auto* found = t->Object().template GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const ComponentList& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, std::string name, bool prototype);

    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& original) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(original));
        } else {
            static_assert(std::is_copy_constructible_v<T>, "components are copied with their objects");
            return nullptr;
        }
    }

    template <class T>
    static constexpr bool kOverridesUpdate =
        !std::is_same_v<decltype(&T::OnUpdate), decltype(&Component::OnUpdate)>;
    template <class T>
    static constexpr bool kOverridesFixedUpdate =
        !std::is_same_v<decltype(&T::OnFixedUpdate), decltype(&Component::OnFixedUpdate)>;
    template <class T>
    static constexpr bool kOverridesFetchAhead =
        !std::is_same_v<decltype(&T::FetchAhead), decltype(&Component::FetchAhead)>;
    template <class T>
    static constexpr std::uint8_t StepsOf() {
        return (kOverridesUpdate<T> ? Component::kUpdates : 0) |
               (kOverridesFixedUpdate<T> ? Component::kFixedUpdates : 0) |
               (kOverridesFetchAhead<T> ? Component::kFetchesAhead : 0);
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeHidden) const {
        if (!includeHidden && !ShownForSearch()) return;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (Transform* child : _transform.Children()) {
            child->Object().template CollectInChildren<T>(found, includeHidden);
        }
    }

    // Inside the prototype library nothing is ever active, so there the own flags count.
    bool ShownForSearch() const { return _prototype ? _activeSelf : _activeInHierarchy; }

    void Attach(std::unique_ptr<Component> component, Component::Cloner cloner, std::uint8_t steps);

    Transform _transform;  // first: see the class comment
    World* _world;
    Handle _handle;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline std::uint64_t _layerChanges = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _prototype = false;
    bool _destroyQueued = false;
    bool _destroyed = false;     // destruction steps have begun; nothing is delivered any more
    std::size_t _listIndex = 0;  // place in the world's scene or prototype list
    ComponentList _components;
};

inline Transform* detail::TransformOf(GameObject* object) {
    return &object->GetTransform();
}

inline Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

inline World& Component::GetWorld() const {
    return _object->GetWorld();
}

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace rw
