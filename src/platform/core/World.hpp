// World: owns the loaded scene's objects and the prototype library, and runs the frame.
//
// Frame order (one frame of unscaled duration dt, clamped to 1/3 s; scaled dt = dt × scale):
//   - queued reports from other threads, then each system's OnFrameBegin (input);
//   - pending first-run steps (OnStart);
//   - for every whole fixed step of 0.02 s of accumulated scaled time: every behaviour's
//     OnFixedUpdate, then each system's OnFixedStep (the physics world and its contacts);
//   - pending first-run steps of objects created during the fixed steps;
//   - OnUpdate of every active, enabled component, in creation order;
//   - due timed sequences, then due delayed calls; then each system's OnFrameUpdated;
//   - deferred destructions (children first: OnDisable, then OnDestroy), then a requested
//     scene load replaces the scene; then each system's OnFrameEnd.
// Time scale 0 stops physics steps, scaled waits and delayed calls; frames go on.
//
// Lifecycle: a component's OnCreate runs once, the first time its object is active in the
// hierarchy (at once for an active object made outside scene building). OnEnable follows it and
// runs each time the object becomes active with the component enabled; OnDisable each time that
// ends, including before destruction. OnStart runs once before the first OnUpdate/OnFixedUpdate.
// While a scene is built, creation steps wait until the builder returns; then every active
// object of the scene is created (parents first), and objects made during those creation steps
// run theirs at once.
//
// Misuse is harmless: destroying twice is one destruction, starting a sequence on a hidden
// object does nothing, finding with no scene loaded finds nothing, loading an unknown scene is
// ignored with a warning.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameClock.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/WorldSystem.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // ---- Objects ------------------------------------------------------------------------

    /// A new scene object, active, at the origin; under `parent` when given.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new object in the prototype library (never active, never stepped, kept across scenes).
    GameObject& CreatePrototype(std::string name, Transform* parent = nullptr);
    /// A top-level prototype by name, or null.
    GameObject* FindPrototype(std::string_view name) const;

    /// Copies `original` (a prototype or a live object) with its whole hierarchy into the scene.
    /// Without a parent the copy is a top-level object whose world pose is the original's local
    /// pose; under a parent its local pose is the original's. The copy's creation steps run at
    /// once when it is active.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// As above, then placed at a world position and rotation.
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Copies the object of `component` and returns the copy's matching component.
    template <class T>
    T& Instantiate(const T& component, Transform* parent = nullptr) {
        return MatchingComponent(component, Instantiate(component.Object(), parent));
    }
    template <class T>
    T& Instantiate(const T& component, const Vec3& position, const Quat& rotation,
                   Transform* parent = nullptr) {
        return MatchingComponent(component, Instantiate(component.Object(), position, rotation, parent));
    }

    /// Destroys the object and everything below it at the end of this frame, or after
    /// `delaySeconds` of scaled time. Until then it stays usable.
    void Destroy(GameObject& object, float delaySeconds = 0);
    /// Destroys one component at the end of this frame.
    void Destroy(Component& component);

    // ---- Finding (in the loaded scene; creation order) -------------------------------------

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    /// As above, into `found` (cleared first), so a caller that keeps the list allocates only
    /// while it grows.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& found) const;
    GameObject* FindByName(std::string_view name, bool includeHidden = false) const;

    template <class T>
    T* FindObjectOfType(bool includeHidden = false) const {
        for (const auto& object : _sceneObjects) {
            if (!object || (!includeHidden && !object->ActiveInHierarchy())) continue;
            if (auto* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> found;
        FindObjectsOfType(found, includeHidden);
        return found;
    }
    /// As above, into `found` (cleared first), so a caller that keeps the list allocates only
    /// while it grows.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found, bool includeHidden = false) const {
        found.clear();
        for (const auto& object : _sceneObjects) {
            if (!object || (!includeHidden && !object->ActiveInHierarchy())) continue;
            for (const auto& component : object->Components()) {
                if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
            }
        }
    }

    // ---- Scenes -------------------------------------------------------------------------

    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    /// Requests a load at the end of this frame; false (and a warning) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Loads at once; for start-up and tools. Inside a frame, a lifecycle step or a scene build
    /// it acts as LoadScene (the load waits for the end of the frame).
    bool LoadSceneNow(std::string_view name);
    bool LoadSceneNow(int buildIndex);
    void ReloadScene() { LoadScene(_activeSceneIndex); }
    /// "" and -1 before the first load.
    const std::string& ActiveSceneName() const { return _activeSceneName; }
    int ActiveSceneIndex() const { return _activeSceneIndex; }
    std::optional<int> SceneIndexOf(std::string_view name) const;
    bool IsBuildingScene() const { return _buildDepth > 0; }

    // ---- Time and the frame -------------------------------------------------------------

    const GameClock& Time() const { return _clock; }
    void SetTimeScale(float scale) { _clock._timeScale = scale < 0 ? 0 : scale; }

    /// Runs one frame of `dt` seconds of unscaled time.
    void Frame(float dt);
    /// Runs `frames` frames of `dt` each.
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed (rounded up).
    void RunSeconds(double seconds, float dt = 1.0f / 60.0f);

    /// Tells every live component that the application was paused or resumed.
    void SetApplicationPaused(bool paused);

    // ---- Shared parts -------------------------------------------------------------------

    Random& GetRandom() { return _random; }
    Resources& GetResources() { return _resources; }
    MainThreadQueue& Reports() { return _reports; }

    /// Makes `service` reachable as Service<T>() for the life of the world.
    template <class T>
    T& Provide(std::shared_ptr<T> service) {
        T& ref = *service;
        const std::size_t id = TypeSlot<T>();
        if (_services.size() <= id) _services.resize(id + 1);
        _services[id] = std::move(service);
        return ref;
    }
    template <class T>
    T* Service() const {
        const std::size_t id = TypeSlot<T>();
        return id < _services.size() ? static_cast<T*>(_services[id].get()) : nullptr;
    }

    /// Adds a system to the frame (not owned; it must outlive the world or be removed).
    void AddSystem(WorldSystem& system) { _systems.push_back(&system); }
    void RemoveSystem(WorldSystem& system);

    /// Number of scene objects (live or awaiting destruction); for tests and the debug overlay.
    std::size_t SceneObjectCount() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class Behaviour;
    friend void detail::BeginWait(Sequence::promise_type&, Sequence::Handle, WaitKind, double);

    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder build;
    };
    struct SequenceEntry {
        Sequence::Handle root;
        Component* owner;
        std::uint32_t id;
        bool running;
        bool cancelled;
    };
    struct Invocation {
        Behaviour* target;
        Behaviour::Method method;
        double due;
        std::uint64_t frame;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };
    // What making a copy needs for a moment, kept from copy to copy.
    struct CloneScratch {
        detail::CloneRemap remap;
        std::vector<std::pair<const GameObject*, GameObject*>> pairs;
        std::vector<Handle> handles;
    };

    template <class T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = _nextTypeSlot++;
        return slot;
    }
    static inline std::size_t _nextTypeSlot = 0;

    template <class T>
    static T& MatchingComponent(const T& original, GameObject& copy);
    static Component& MatchingComponentOf(const Component& original, GameObject& copy);

    GameObject& NewObject(std::string name, Transform* parent, bool prototype);
    GameObject& Clone(const GameObject& original, Transform* parent, const Vec3* position,
                      const Quat* rotation);
    GameObject& CloneTree(const GameObject& original, Transform* parent, detail::CloneRemap& remap,
                          std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
    void Register(Component& component);
    void OnStructureChanged(GameObject& root);
    void SyncLifecycle(GameObject& object);
    void SyncSubtree(GameObject& root);
    void CollectChangedSubtree(GameObject& root, std::vector<GameObject*>& out);
    void QueueStart(Component& component);
    void RunPendingStarts();
    enum class Walk { Frame, Physics };
    /// Calls `step` on every stepping component of `list`, in its order.
    template <Walk kWalk, class Step>
    void RunSteps(const std::vector<Component*>& list, const std::vector<std::uint8_t>& stepping, Step step);
    void RunFixedSteps();
    void RunUpdates();
    void RunSequences();
    void RunInvocations();
    void RunDestructions();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    /// Takes the component out of the frame and physics step lists.
    void ForgetSteps(const Component& component);
    /// The component's enabled step was delivered (or matched by a disabled step): it gets
    /// its frame and physics steps from now on once started (or no longer).
    void SetLive(Component& component, bool live);
    /// Tells the step lists whether the component steps now (live and started).
    void MarkStepping(const Component& component);
    void ReleaseObject(GameObject& object);
    void UnloadScene();
    bool BuildScene(const SceneEntry& entry);
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;
    void Compact();

    // Sequences and delayed calls (owned by behaviours).
    SequenceId StartSequence(Behaviour& owner, Sequence sequence);
    void StopSequence(Component& owner, SequenceId id);
    void StopSequences(Component& owner);
    void StopSequencesOf(GameObject& object);
    void FinishEntry(SequenceEntry& entry);
    void AddInvocation(Behaviour& target, Behaviour::Method method, float seconds);
    void CancelInvocations(Behaviour& target, Behaviour::Method method);
    bool HasInvocation(const Behaviour& target, Behaviour::Method method) const;
    void DropInvocationsOf(Component& target);

    GameClock _clock;
    Random _random;
    Resources _resources;
    MainThreadQueue _reports;
    std::vector<std::shared_ptr<void>> _services;
    std::vector<WorldSystem*> _systems;

    std::vector<SceneEntry> _scenes;
    std::string _activeSceneName;
    int _activeSceneIndex = -1;
    std::optional<int> _requestedScene;
    int _buildDepth = 0;
    int _callbackDepth = 0;  // lifecycle steps being delivered

    std::vector<std::unique_ptr<GameObject>> _sceneObjects;  // creation order; null where destroyed
    std::vector<std::unique_ptr<GameObject>> _prototypes;    // every object of the library
    std::vector<Component*> _updaters;                       // creation order; null where destroyed
    std::vector<Component*> _fixedUpdaters;
    // Beside each list entry: 0 while it does not step; while it steps (live and started) kSteps
    // with the component's fetch-ahead bits (Component::kAheadBits). A walk reads these and fetches
    // only the components that step, not a crowd's hidden, pooled members.
    static constexpr std::uint8_t kSteps = 1;
    static_assert((kSteps & Component::kAheadBits) == 0);
    std::vector<std::uint8_t> _updatersStepping;
    std::vector<std::uint8_t> _fixedStepping;
    std::vector<Ref<Component>> _pendingStarts;
    std::vector<Ref<Component>> _startsRunning;
    std::vector<Ref<GameObject>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    std::vector<DelayedDestroy> _delayedDestroy;
    std::vector<GameObject*> _changedScratch;
    std::vector<GameObject*> _dyingScratch;
    std::vector<SequenceEntry> _sequences;
    std::vector<Invocation> _invocations;
    CloneScratch _cloneScratch;
    std::uint32_t _nextSequenceId = 1;
    bool _inFrame = false;
    // The first hole in each list since it was last closed: lists are closed from there on, so
    // a shot that lived a moment costs nothing for the crowd made long before it.
    struct Holes {
        std::size_t sceneObjects = kNoHole;
        std::size_t prototypes = kNoHole;
        std::size_t updaters = kNoHole;
        std::size_t fixedUpdaters = kNoHole;
    };
    static constexpr std::size_t kNoHole = static_cast<std::size_t>(-1);
    Holes _holes;
};

template <class T>
T& World::MatchingComponent(const T& original, GameObject& copy) {
    return static_cast<T&>(MatchingComponentOf(original, copy));
}

}  // namespace rw
