// Component: what an object carries — engine parts (colliders, renderers) and game behaviours.
// The world calls the lifecycle steps below (see World for the exact order); a component only
// overrides the ones it needs. A component that is copied with its object starts with every
// field of the original as it is at that moment (its copy constructor); the engine's own
// bookkeeping here is never copied. A crowd's component may name the lines its steps read
// (StepLines) and fetch what lies behind its Refs (FetchAhead), so the step walks load them a
// few entries ahead; neither changes what runs or when.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/MemoryPool.hpp"

#include <cstdint>
#include <memory>
#include <new>

namespace rw {

class GameObject;
class Transform;
class World;
class Collider;

class Component {
public:
    Component() = default;
    /// Copies only the enabled flag; the copy is a fresh, not yet created component.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Every copy of a prototype makes its components anew (each shot, flame and beam), so their
    // memory is recycled; the virtual destructor hands the real size back. A component starts on
    // a cache line: the engine's fields below fill most of the first, and a component's own
    // fields that every step reads can be placed to share it or the next.
    static void* operator new(std::size_t size) { return MemoryPool::AllocateLine(size); }
    static void operator delete(void* block, std::size_t size) noexcept { MemoryPool::FreeLine(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    GameObject& Object() const { return *_object; }
    /// False while a component is configured before AddComponent attaches it.
    bool IsAttached() const { return _object != nullptr; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    Handle GetHandle() const { return _handle; }

    template <class T>
    T* GetComponent() const;

    /// The component's own switch; a disabled component gets no frame or physics steps.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    /// The engine's creation step has run (it waits for the object's first activation).
    bool IsCreated() const { return _created; }

    /// Enabled and on an object that is active in the hierarchy: the steps run.
    bool IsActiveAndEnabled() const { return _live; }

    // Lifecycle steps. OnCreate is public because game code may call it by hand as an ordinary
    // call; the engine still calls it once itself at the object's first activation.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnTriggerEnd(Collider& /*other*/) {}
    virtual void OnCollisionBegin(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Ahead of a crowd's physics steps: the physics walk calls this some entries before the
    /// component's physics step, on classes that override it, once the lines StepLines names are
    /// in. It fetches ahead (prefetches) what the step reads behind the component's Refs, so the
    /// loads of many components overlap. It changes nothing; the step runs as ever.
    virtual void FetchAhead() const {}

protected:
    /// The lines past its first that the component's steps read, as a mask (bit k: line k + 1, up
    /// to the fourth); asked once, when the component is added. The step walks fetch those lines
    /// ahead with its first.
    virtual std::uint8_t StepLines() const { return 0; }
    /// StepLines' bit for the line of this component that holds `field` (0 for the first line).
    std::uint8_t LineOf(const void* field) const;

private:
    friend class World;
    friend class GameObject;
    friend class Behaviour;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;

    GameObject* _object = nullptr;
    Handle _handle;
    Cloner _cloner = nullptr;
    std::uint32_t _updateIndex = kNoIndex;  // place in the world's frame-step list
    std::uint32_t _fixedIndex = kNoIndex;   // place in the world's physics-step list
    std::uint32_t _sequences = 0;           // running timed sequences owned by this component
    std::uint32_t _invocations = 0;         // pending delayed calls on this component
    bool _enabled = true;
    bool _created = false;  // the engine's creation step has run
    bool _live = false;     // enabled step delivered and not yet matched by a disabled step
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    // Which steps the class overrides (StepFlag bits) and what the walks fetch ahead for it
    // (kFetchesAhead, its StepLines from kStepLinesShift up); set when attached. The fetch-ahead
    // bits (kAheadBits) are the very ones the world keeps beside each stepping entry.
    enum StepFlag : std::uint8_t { kFetchesAhead = 2, kUpdates = 64, kFixedUpdates = 128 };
    static constexpr int kStepLinesShift = 2;
    static constexpr std::uint8_t kStepLinesMask = 7;
    static constexpr std::uint8_t kAheadBits = kFetchesAhead | (kStepLinesMask << kStepLinesShift);
    std::uint8_t _steps = 0;
};

}  // namespace rw

// GetComponent's body needs the whole GameObject; every user of a component gets it with this.
#include "platform/core/GameObject.hpp"  // IWYU pragma: export
