/*
 * Owns the scene objects and the prototype library and drives them through each frame: starts,
 * fixed steps, updates, sequences, delayed calls, destructions and then a requested scene change.
 * SyncLifecycle brings components into line with their object's active state, and the stepping
 * bytes kept beside the updater lists decide which ones a walk calls. Removal leaves null holes,
 * closed later by Compact, so indices hold while callbacks run. Two depth counters, for builds and
 * callbacks, make LoadSceneNow fall back to a request; the build counter also holds back lifecycle
 * callbacks.
 */
#include "platform/core/World.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

// Guards the build depth so a builder that throws (bad tuning at load) leaves no trace.
struct BuildScope {
    int& depth;
    explicit BuildScope(int& d) : depth(d) { ++depth; }
    // SyncLifecycle does nothing while the depth is above 0, so a depth left raised by an
    // exception would keep later objects from being created or enabled.
    ~BuildScope() { --depth; }
};

// Makes `remap` the active one while components are copied, so references among the originals can
// be redirected to their copies. The destructor ends this even if a copy throws.
struct RemapScope {
    explicit RemapScope(const detail::CloneRemap& remap) { detail::CloneRemap::SetActive(&remap); }
    ~RemapScope() { detail::CloneRemap::SetActive(nullptr); }
};

// Relies on the parent's stored flag, so callers must bring parents up to date before their
// children. A top-level scene object depends on its own flag alone.
bool ShouldBeActive(const GameObject& object) {
    if (object.IsPrototype() || !object.ActiveSelf()) return false;
    const Transform* parent = object.GetTransform().Parent();
    return !parent || parent->Object().ActiveInHierarchy();
}

}  // namespace

World::World() {
    // Reserving only spares early reallocations. The lists can still outgrow this room, so a
    // reference to an element must not be kept across a callback that may append.
    _updaters.reserve(1024);
    _fixedUpdaters.reserve(1024);
    _updatersStepping.reserve(1024);
    _fixedStepping.reserve(1024);
    _pendingStarts.reserve(256);
    _startsRunning.reserve(256);
    _pendingDestroy.reserve(256);
    _delayedDestroy.reserve(256);
    _changedScratch.reserve(256);
    _dyingScratch.reserve(256);
    _sequences.reserve(1024);
    _invocations.reserve(1024);
}

World::~World() {
    // Systems outlive the world (they are its services or are removed first), so they still
    // hear the last unload, as at any scene change.
    UnloadScene();
    _systems.clear();
    for (auto& prototype : _prototypes) {
        // Prototypes go without OnDisable or OnDestroy: SyncLifecycle skips them, so they had no
        // OnCreate or OnEnable to match.
        if (prototype) ReleaseObject(*prototype);
    }
    _prototypes.clear();
}

// ---- Objects --------------------------------------------------------------------------------

GameObject& World::NewObject(std::string name, Transform* parent, bool prototype) {
    // A child made under a prototype joins the library even when `prototype` is false, so a tree
    // is not split between the two lists.
    const bool inLibrary = prototype || (parent && parent->Object().IsPrototype());
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), inLibrary));
    GameObject& object = *owned;
    object._handle = detail::HandleTable::Objects().Acquire(&object);
    auto& list = inLibrary ? _prototypes : _sceneObjects;
    // Lets ReleaseObject empty the right slot without a search; Compact rewrites it when the
    // object moves up.
    object._listIndex = list.size();
    list.push_back(std::move(owned));
    object._transform.AttachTo(parent, -1);
    // Must follow AttachTo, because the answer depends on the parent.
    object._activeInHierarchy = ShouldBeActive(object);
    return object;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

GameObject& World::CreatePrototype(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

// Only top-level prototypes are found, not their children. Of several with one name the earliest
// created wins, as Compact keeps the order.
GameObject* World::FindPrototype(std::string_view name) const {
    for (const auto& prototype : _prototypes) {
        if (prototype && !prototype->GetTransform().Parent() && prototype->Name() == name)
            return prototype.get();
    }
    return nullptr;
}

// Copies the objects of a tree without their components, parent first, and records each original
// with its copy. Clone fills in the components from `pairs` once the whole tree stands.
GameObject& World::CloneTree(const GameObject& original, Transform* parent, detail::CloneRemap& remap,
                             std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject& copy = NewObject(original.Name(), parent, false);
    copy._tag = original._tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    // Worked out again, because NewObject did so before the original's own flag was copied. The
    // parent's copy is already settled at this point.
    copy._activeInHierarchy = ShouldBeActive(copy);
    Transform& t = copy._transform;
    // Written past the setters, so nothing is invalidated here; Clone invalidates the finished
    // tree once from its root.
    t._localPosition = original._transform._localPosition;
    t._localRotation = original._transform._localRotation;
    t._localScale = original._transform._localScale;
    remap.AddObject(original._handle, copy._handle);
    pairs.emplace_back(&original, &copy);
    t._children.reserve(original._transform._children.size());
    for (const Transform* child : original._transform.Children()) {
        CloneTree(child->Object(), &t, remap, pairs);
    }
    return copy;
}

GameObject& World::Clone(const GameObject& original, Transform* parent, const Vec3* position,
                         const Quat* rotation) {
    // Taken out while in use, so a copy made from inside this one (by a copy constructor) works
    // with lists of its own.
    CloneScratch scratch = std::move(_cloneScratch);
    scratch.remap.Clear();
    scratch.pairs.clear();
    scratch.handles.clear();
    GameObject& root = CloneTree(original, parent, scratch.remap, scratch.pairs);

    // Every copy gets its handle before any field is copied, so references between the copied
    // components (in either direction) can be redirected.
    for (const auto& [from, to] : scratch.pairs) {
        for (const auto& component : from->_components) {
            // Reserved with a null target; the second pass binds it when the copy exists.
            const Handle h = detail::HandleTable::Components().Acquire(nullptr);
            scratch.remap.AddComponent(component->_handle, h);
            scratch.handles.push_back(h);
        }
    }
    {
        RemapScope scope(scratch.remap);
        // Both passes walk pairs and components in the same order, so a running index is enough:
        // objects with 2 and 1 components use handles 0, 1 and then 2. Changing one loop means
        // changing the other.
        std::size_t next = 0;
        for (const auto& [from, to] : scratch.pairs) {
            to->_components.reserve(from->_components.size());
            for (const auto& component : from->_components) {
                std::unique_ptr<Component> copy = component->_cloner(*component);
                Component& c = *copy;
                // Owner and handle are set only after the cloner has returned, so the component's
                // copy constructor cannot count on them.
                c._object = to;
                c._handle = scratch.handles[next++];
                detail::HandleTable::Components().Bind(c._handle, &c);
                to->_components.push_back(std::move(copy));
                // A copy placed under a prototype is itself in the library and must not enter the
                // updater lists.
                if (!to->_prototype) Register(c);
            }
        }
    }
    // Hands the lists back with their capacity, so the next clone can reuse it.
    _cloneScratch = std::move(scratch);
    // A world position, applied after attaching so that SetPosition converts it through the new
    // parent.
    if (position) root._transform.SetPosition(*position);
    if (rotation) root._transform.SetRotation(*rotation);
    root._transform.Invalidate();
    // OnCreate and OnEnable run only now, when the components, the references between them and the
    // pose are complete.
    SyncSubtree(root);
    return root;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    return Clone(original, parent, nullptr, nullptr);
}

GameObject& World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    return Clone(original, parent, &position, &rotation);
}

// Matches by position in the component list, so `copy` must still have the order it was cloned
// with. `original` has to be in its object's list, since the search has no other end.
Component& World::MatchingComponentOf(const Component& original, GameObject& copy) {
    const GameObject& source = original.Object();
    std::size_t index = 0;
    while (source._components[index].get() != &original) ++index;
    return *copy._components[index];
}

// Enters the component in the lists its step bits ask for, possibly both. The pointer list and the
// byte list must grow together, as one index serves both; the byte starts at 0, so nothing is
// called yet.
void World::Register(Component& component) {
    if (component._steps & Component::kUpdates) {
        component._updateIndex = static_cast<std::uint32_t>(_updaters.size());
        _updaters.push_back(&component);
        _updatersStepping.push_back(0);
    }
    if (component._steps & Component::kFixedUpdates) {
        component._fixedIndex = static_cast<std::uint32_t>(_fixedUpdaters.size());
        _fixedUpdaters.push_back(&component);
        _fixedStepping.push_back(0);
    }
}

void World::SetLive(Component& component, bool live) {
    component._live = live;
    MarkStepping(component);
}

void World::MarkStepping(const Component& component) {
    // Zero unless the component is both live and started, which keeps OnUpdate and OnFixedUpdate
    // from coming before OnStart. The prefetch bits travel in the same byte, so the walk can read
    // them without touching the component.
    const std::uint8_t stepping =
        component._live && component._started
            ? static_cast<std::uint8_t>(kSteps | (component._steps & Component::kAheadBits))
            : 0;
    if (component._updateIndex != Component::kNoIndex) _updatersStepping[component._updateIndex] = stepping;
    if (component._fixedIndex != Component::kNoIndex) _fixedStepping[component._fixedIndex] = stepping;
}

// ---- Lifecycle ------------------------------------------------------------------------------

void World::SyncLifecycle(GameObject& object) {
    // Objects made by a scene builder are passed over here; BuildScene syncs them when the builder
    // is done.
    if (object._destroyed || object._prototype || _buildDepth > 0) return;
    // A step that loads a scene at once would free this object under our feet.
    ++_callbackDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{_callbackDepth};
    auto& components = object._components;
    if (object._activeInHierarchy) {
        // Index loop: a step may add components to its own object.
        for (std::size_t i = 0; i < components.size(); ++i) {
            // Checked again for each component, because a callback of the previous one may have
            // hidden or destroyed the object.
            if (!object._activeInHierarchy || object._destroyed) return;
            // Stays valid if a callback adds components: the vector may move, but the components
            // themselves are held by pointer.
            Component& c = *components[i];
            if (!c._created) {
                // Set before the call, so a nested sync started from OnCreate does not create the
                // component twice.
                c._created = true;
                c.OnCreate();
                if (!object._activeInHierarchy || object._destroyed) return;
            }
            // Tested after OnCreate, which may have changed the component's enabled flag.
            if (c._enabled && !c._live) {
                SetLive(c, true);
                c.OnEnable();
                QueueStart(c);
            } else if (!c._enabled && c._live) {
                SetLive(c, false);
                c.OnDisable();
            }
        }
    } else {
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            if (c._live) {
                SetLive(c, false);
                c.OnDisable();
            }
        }
        // Reached only when the object is inactive; disabling a single component in the branch
        // above leaves its sequences running.
        StopSequencesOf(object);
    }
}

// Parents get their callbacks before their children. An inactive root ends the descent, since
// nothing below it can be active; the index loop allows callbacks to add children.
void World::SyncSubtree(GameObject& root) {
    if (!root._activeInHierarchy) return;
    SyncLifecycle(root);
    auto& children = root._transform._children;
    for (std::size_t i = 0; i < children.size(); ++i) SyncSubtree(children[i]->Object());
}

void World::CollectChangedSubtree(GameObject& root, std::vector<GameObject*>& out) {
    const bool active = ShouldBeActive(root);
    // An unchanged state ends the descent, because the children depend on it and their own flags
    // only. When a parent is shown, a child that is switched off itself stays hidden along with
    // its subtree.
    if (active == root._activeInHierarchy) return;
    root._activeInHierarchy = active;
    if (active) root._transform.CountAsMoved();  // being shown counts as a move
    out.push_back(&root);
    for (Transform* child : root._transform._children) CollectChangedSubtree(child->Object(), out);
}

void World::OnStructureChanged(GameObject& root) {
    // Nested changes made by the steps below append past `end` and truncate back to it.
    const std::size_t start = _changedScratch.size();
    // The flags of the whole subtree change first and the callbacks follow, so the first callback
    // already sees the new state everywhere below `root`.
    CollectChangedSubtree(root, _changedScratch);
    const std::size_t end = _changedScratch.size();
    for (std::size_t i = start; i < end; ++i) SyncLifecycle(*_changedScratch[i]);
    _changedScratch.resize(start);
}

void World::QueueStart(Component& component) {
    // A component starts once in its life and waits in the queue at most once, however often it is
    // disabled and enabled before its turn.
    if (component._started || component._startQueued) return;
    component._startQueued = true;
    _pendingStarts.emplace_back(component);
}

void World::RunPendingStarts() {
    while (!_pendingStarts.empty()) {
        // Starts queued by an OnStart land in the emptied list and run in the next round of this
        // same call. If A's OnStart creates B, B starts in round two.
        _startsRunning.swap(_pendingStarts);
        for (std::size_t i = 0; i < _startsRunning.size(); ++i) {
            Component* c = _startsRunning[i].Get();
            if (!c) continue;
            c->_startQueued = false;
            // A component hidden before its turn is queued again when it is next enabled.
            if (c->_live && !c->_started) {
                c->_started = true;
                // Comes before OnStart, so the component takes part in the walks that follow in
                // the same frame.
                MarkStepping(*c);
                c->OnStart();
            }
        }
        _startsRunning.clear();
    }
}

// ---- Destruction ----------------------------------------------------------------------------

void World::Destroy(GameObject& object, float delaySeconds) {
    if (object._destroyed) return;
    // The delay runs on scaled time, so a time scale of 0 holds it. Zero or less means the next
    // RunDestructions.
    if (delaySeconds > 0) {
        _delayedDestroy.push_back({Ref<GameObject>(object), _clock._now + delaySeconds});
        return;
    }
    // A delayed request does not set this flag, so an undelayed Destroy can still overtake it; the
    // delayed entry's reference is then empty and is dropped.
    if (object._destroyQueued) return;
    object._destroyQueued = true;
    _pendingDestroy.emplace_back(object);
}

void World::Destroy(Component& component) {
    // A destroyed object takes its components with it, so a separate request is not needed.
    if (component._destroyQueued || component._object->_destroyed) return;
    component._destroyQueued = true;
    _pendingComponentDestroy.emplace_back(component);
}

void World::RunDestructions() {
    // Due entries are moved into _pendingDestroy first, so they go in this same pass.
    if (!_delayedDestroy.empty()) {
        const double now = _clock._now;
        for (std::size_t i = 0; i < _delayedDestroy.size(); ++i) {
            if (_delayedDestroy[i].due > now) continue;
            if (GameObject* object = _delayedDestroy[i].object.Get()) Destroy(*object);
        }
        std::erase_if(_delayedDestroy, [now](const DelayedDestroy& d) { return d.due <= now || !d.object; });
    }
    // Single components go before whole objects. One queued by the object destructions further
    // down stays in the list until the next call.
    for (std::size_t i = 0; i < _pendingComponentDestroy.size(); ++i) {
        if (Component* c = _pendingComponentDestroy[i].Get()) DestroyComponentNow(*c);
    }
    _pendingComponentDestroy.clear();
    // Index loop: destruction steps may destroy more.
    for (std::size_t i = 0; i < _pendingDestroy.size(); ++i) {
        if (GameObject* object = _pendingDestroy[i].Get()) {
            if (!object->_destroyed) DestroyNow(*object);
        }
    }
    _pendingDestroy.clear();
}

namespace {
// Lists children before their parent, with `root` last, which is the order of the destruction
// callbacks.
void CollectPostOrder(GameObject& root, std::vector<GameObject*>& out) {
    for (Transform* child : root.GetTransform().Children()) CollectPostOrder(child->Object(), out);
    out.push_back(&root);
}
}  // namespace

void World::DestroyNow(GameObject& object) {
    ++_callbackDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{_callbackDepth};
    // Shared as a stack: a nested call appends behind `start` and cuts the list back to its own
    // beginning, leaving the outer call's entries in place.
    std::vector<GameObject*>& dying = _dyingScratch;
    const std::size_t start = dying.size();
    // Steps may hang new objects under the dying tree; those are found on the next round.
    bool found = true;
    while (found) {
        found = false;
        const std::size_t mark = dying.size();
        CollectPostOrder(object, dying);
        for (std::size_t i = mark; i < dying.size(); ++i) {
            GameObject& o = *dying[i];
            // Objects handled in an earlier round are skipped, which ends the loop. If a tree of
            // three gains one child during its callbacks, round two handles that child and round
            // three finds nothing new.
            if (o._destroyed) continue;
            found = true;
            // Set before the callbacks, so that Destroy, StartSequence and AddInvocation refuse
            // this object from here on.
            o._destroyed = true;
            for (std::size_t k = 0; k < o._components.size(); ++k) {
                Component& c = *o._components[k];
                if (c._live) {
                    SetLive(c, false);
                    c.OnDisable();
                }
            }
            StopSequencesOf(o);
            for (std::size_t k = 0; k < o._components.size(); ++k) {
                Component& c = *o._components[k];
                // Delayed calls hold a plain pointer to the component, so they must be dropped
                // before it is freed.
                DropInvocationsOf(c);
                // A component whose object was never active had no OnCreate and gets no OnDestroy.
                if (c._created) c.OnDestroy();
            }
        }
        dying.resize(mark);
    }
    dying.resize(start);
    // Collected anew, because the rounds above cut the list back and objects hung on during them
    // must be freed too.
    CollectPostOrder(object, dying);
    // Only the root is detached properly, which corrects the sibling list and watched counts of
    // ancestors that live on. Inside the dying tree the links are simply cleared.
    object._transform.DetachFromParent();
    for (std::size_t i = start; i < dying.size(); ++i) {
        dying[i]->_transform._children.clear();
        dying[i]->_transform._parent = nullptr;
    }
    // Freeing waits until every link in the tree is gone, so no object is left pointing at a freed
    // one.
    for (std::size_t i = start; i < dying.size(); ++i) ReleaseObject(*dying[i]);
    dying.resize(start);
}

// Callbacks come first, while the component is still complete; then its handle and list entries
// go, and the erase at the end frees it. The reference passed in is dangling afterwards.
void World::DestroyComponentNow(Component& component) {
    GameObject& object = *component._object;
    if (component._live) {
        SetLive(component, false);
        component.OnDisable();
    }
    StopSequences(component);
    DropInvocationsOf(component);
    if (component._created) component.OnDestroy();
    detail::HandleTable::Components().Release(component._handle);
    // Needs the component's indices and clears the plain pointers in the updater lists, so it must
    // precede the erase.
    ForgetSteps(component);
    auto& components = object._components;
    components.erase(std::find_if(components.begin(), components.end(),
                                  [&](const auto& c) { return c.get() == &component; }));
}

// Frees an object and its components without running callbacks; those are the caller's task. The
// slot is set to null rather than erased, so the indices of other objects and running index loops
// hold.
void World::ReleaseObject(GameObject& object) {
    for (auto& component : object._components) {
        detail::HandleTable::Components().Release(component->_handle);
        ForgetSteps(*component);
    }
    detail::HandleTable::Objects().Release(object._handle);
    object._destroyed = true;
    auto& list = object._prototype ? _prototypes : _sceneObjects;
    std::size_t& hole = object._prototype ? _holes.prototypes : _holes.sceneObjects;
    // Only the lowest hole is remembered, since Compact examines everything after it anyway.
    hole = std::min(hole, object._listIndex);
    list[object._listIndex].reset();
}

// The stepping byte must be cleared with the pointer: RunSteps tests the byte alone before it
// follows the pointer.
void World::ForgetSteps(const Component& component) {
    if (component._updateIndex != Component::kNoIndex) {
        _updaters[component._updateIndex] = nullptr;
        _updatersStepping[component._updateIndex] = 0;
        _holes.updaters = std::min<std::size_t>(_holes.updaters, component._updateIndex);
    }
    if (component._fixedIndex != Component::kNoIndex) {
        _fixedUpdaters[component._fixedIndex] = nullptr;
        _fixedStepping[component._fixedIndex] = 0;
        _holes.fixedUpdaters = std::min<std::size_t>(_holes.fixedUpdaters, component._fixedIndex);
    }
}

// Closes the holes while keeping the order. It shifts indices, so it must not run during a walk
// over these lists.
void World::Compact() {
    // Everything before the first hole keeps its place: only what follows it moves up.
    auto compactObjects = [](std::vector<std::unique_ptr<GameObject>>& list, std::size_t& hole) {
        if (hole >= list.size()) {
            hole = kNoHole;
            return;
        }
        // For [A, null, B, null, C] with the hole at 1, B moves to 1, C moves to 2 and the list
        // shrinks to 3.
        std::size_t out = hole;
        for (std::size_t i = hole; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->_listIndex = out;
            if (i != out) list[out] = std::move(list[i]);
            ++out;
        }
        list.resize(out);
        hole = kNoHole;
    };
    compactObjects(_sceneObjects, _holes.sceneObjects);
    compactObjects(_prototypes, _holes.prototypes);
    auto compactSteps = [](std::vector<Component*>& list, std::vector<std::uint8_t>& stepping,
                           std::uint32_t Component::*index, std::size_t& hole) {
        if (hole >= list.size()) {
            hole = kNoHole;
            return;
        }
        std::size_t out = hole;
        for (std::size_t i = hole; i < list.size(); ++i) {
            if (!list[i]) continue;
            // The member pointer selects _updateIndex or _fixedIndex, so one routine serves both
            // lists. The byte moves with its component.
            list[i]->*index = static_cast<std::uint32_t>(out);
            stepping[out] = stepping[i];
            list[out++] = list[i];
        }
        list.resize(out);
        stepping.resize(out);
        hole = kNoHole;
    };
    compactSteps(_updaters, _updatersStepping, &Component::_updateIndex, _holes.updaters);
    compactSteps(_fixedUpdaters, _fixedStepping, &Component::_fixedIndex, _holes.fixedUpdaters);
}

// ---- Finding --------------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
    // Searches in creation order and the first match wins. Slots emptied since the last Compact
    // are null and must be skipped.
    for (const auto& object : _sceneObjects) {
        if (object && object->_activeInHierarchy && !object->_destroyed && object->_tag == tag)
            return object.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    FindAllWithTag(tag, found);
    return found;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& found) const {
    // Clears but keeps the caller's storage, so a list used again and again need not allocate each
    // time.
    found.clear();
    for (const auto& object : _sceneObjects) {
        if (object && object->_activeInHierarchy && !object->_destroyed && object->_tag == tag) {
            found.push_back(object.get());
        }
    }
}

GameObject* World::FindByName(std::string_view name, bool includeHidden) const {
    for (const auto& object : _sceneObjects) {
        // Prototypes live in their own list and are not found here, even with `includeHidden`.
        if (!object || object->_destroyed || (!includeHidden && !object->_activeInHierarchy)) continue;
        if (object->_name == name) return object.get();
    }
    return nullptr;
}

std::size_t World::SceneObjectCount() const {
    // Holes are left out, but an object that is only queued for destruction still counts.
    return static_cast<std::size_t>(std::count_if(_sceneObjects.begin(), _sceneObjects.end(),
                                                  [](const auto& o) { return o != nullptr; }));
}

// ---- Scenes ---------------------------------------------------------------------------------

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    // Removes whatever shares the name or the index, so both stay unique. With (A, 0) and (B, 1)
    // registered, adding (A, 1) drops both.
    std::erase_if(_scenes, [&](const SceneEntry& e) { return e.name == name || e.buildIndex == buildIndex; });
    _scenes.push_back({std::move(name), buildIndex, std::move(builder)});
}

const World::SceneEntry* World::FindScene(std::string_view name) const {
    for (const SceneEntry& entry : _scenes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const World::SceneEntry* World::FindScene(int buildIndex) const {
    for (const SceneEntry& entry : _scenes) {
        if (entry.buildIndex == buildIndex) return &entry;
    }
    return nullptr;
}

std::optional<int> World::SceneIndexOf(std::string_view name) const {
    const SceneEntry* entry = FindScene(name);
    return entry ? std::optional<int>(entry->buildIndex) : std::nullopt;
}

bool World::LoadScene(std::string_view name) {
    const SceneEntry* entry = FindScene(name);
    if (!entry) {
        log::Warnf("no scene named \"{}\" to load", name);
        return false;
    }
    // Only a request: Frame carries it out after the destructions. A later request replaces it,
    // while a failed lookup leaves it standing.
    _requestedScene = entry->buildIndex;
    return true;
}

bool World::LoadScene(int buildIndex) {
    if (!FindScene(buildIndex)) {
        log::Warnf("no scene with build index {} to load", buildIndex);
        return false;
    }
    _requestedScene = buildIndex;
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    const SceneEntry* entry = FindScene(name);
    // Within a frame, a callback or a build, unloading would free objects still in use, so the
    // load becomes a request and true means only that it was accepted. An unknown name also goes
    // to LoadScene, which logs the warning.
    if (!entry || _inFrame || _callbackDepth > 0 || _buildDepth > 0) return LoadScene(name);
    return BuildScene(*entry);
}

bool World::LoadSceneNow(int buildIndex) {
    const SceneEntry* entry = FindScene(buildIndex);
    if (!entry || _inFrame || _callbackDepth > 0 || _buildDepth > 0) return LoadScene(buildIndex);
    return BuildScene(*entry);
}

void World::UnloadScene() {
    // Systems are told first, while the scene's objects still exist.
    for (WorldSystem* system : _systems) system->OnSceneUnloading(*this);
    // Index loop: destruction steps may create objects, which go too.
    for (std::size_t i = 0; i < _sceneObjects.size(); ++i) {
        GameObject* object = _sceneObjects[i].get();
        // Only top-level objects are taken here, as each brings its whole subtree with it.
        if (object && !object->_destroyed && !object->_transform._parent) DestroyNow(*object);
    }
    for (auto& object : _sceneObjects) {
        if (object && !object->_destroyed) DestroyNow(*object);  // orphans hung under dying trees
    }
    // Cleared after the destructions, because their callbacks may have queued more. A scene
    // request made by the dying scene is dropped too.
    _pendingDestroy.clear();
    _pendingComponentDestroy.clear();
    _delayedDestroy.clear();
    _pendingStarts.clear();
    _requestedScene.reset();
    // Sets each hole to the front, so Compact goes through the lists from their first entry.
    _holes = Holes{0, 0, 0, 0};
    Compact();
    std::erase_if(_sequences, [](const SequenceEntry& e) { return !e.root; });
    std::erase_if(_invocations, [](const Invocation& i) { return !i.target; });
    // What the old scene's copies kept for reuse is not held for a scene that may need none of it.
    MemoryPool::Trim();
}

bool World::BuildScene(const SceneEntry& entry) {
    // Copy: the builder may register scenes and so move the entry.
    const SceneEntry scene = entry;
    // Runs before the build depth is raised, so the old scene's callbacks are not held back with
    // the new one's.
    UnloadScene();
    _activeSceneName = scene.name;
    _activeSceneIndex = scene.buildIndex;
    log::Infof("loading scene {} ({})", scene.name, scene.buildIndex);
    {
        BuildScope building(_buildDepth);
        scene.build(*this);
    }
    // The lifecycle callbacks held back during the build run now, when the scene is complete. The
    // index loop also reaches top-level objects that those callbacks create.
    for (std::size_t i = 0; i < _sceneObjects.size(); ++i) {
        GameObject* object = _sceneObjects[i].get();
        if (object && !object->_transform._parent) SyncSubtree(*object);
    }
    return true;
}

// ---- The frame ------------------------------------------------------------------------------

void World::Frame(float dt) {
    // While this is set, LoadSceneNow only files a request.
    _inFrame = true;
    // NaN, infinite and negative times become 0, and a long stall is cut to kMaxDeltaTime, which
    // also bounds the fixed steps it can bring about.
    dt = std::clamp(std::isfinite(dt) ? dt : 0.0f, 0.0f, GameClock::kMaxDeltaTime);
    ++_clock._frame;
    _clock._unscaledDeltaTime = dt;
    // With a time scale of 0, _now stands still while _realNow runs on, which is what separates
    // scaled waits from real ones.
    _clock._deltaTime = dt * _clock._timeScale;
    _clock._now += _clock._deltaTime;
    _clock._realNow += dt;

    _reports.Drain();  // 1
    for (WorldSystem* system : _systems) system->OnFrameBegin(*this);
    RunPendingStarts();  // 2
    RunFixedSteps();     // 3
    // Runs a second time for components enabled during the fixed steps, so they start before this
    // frame's updates. Those enabled in the updates wait for the next frame.
    RunPendingStarts();  // 4
    RunUpdates();        // 5
    RunSequences();      // 6
    RunInvocations();
    for (WorldSystem* system : _systems) system->OnFrameUpdated(*this);
    // Objects destroyed earlier in the frame stay allocated up to here, so pointers taken during
    // the updates and sequences still hold.
    RunDestructions();  // 7
    if (_requestedScene) {
        const int index = *_requestedScene;
        // Reset before building, so a request made by the new scene's own code is kept for the
        // next frame.
        _requestedScene.reset();
        if (const SceneEntry* entry = FindScene(index)) BuildScene(*entry);
    }
    Compact();
    for (WorldSystem* system : _systems) system->OnFrameEnd(*this);
    _inFrame = false;
}

namespace {
// Crowds of behaviours lie all over memory. A walk fetches each stepping component's first
// line, and the lines its StepLines name, kFetchAhead entries ahead of its call, and its object's
// first line (its transform) half as far ahead, so the loads overlap instead of stalling one
// call after the other. There too the physics walk lets a component that fetches ahead fetch
// what lies behind its Refs, its own lines being in by then.
constexpr std::size_t kFetchAhead = 10;
// At entry 20 the walk fetches component 30 and the object of component 25, whose own line it
// asked for at entry 15. Reading that component for its object pointer should then not stall.
constexpr std::size_t kObjectAhead = kFetchAhead / 2;
}  // namespace

template <World::Walk kWalk, class Step>
void World::RunSteps(const std::vector<Component*>& list, const std::vector<std::uint8_t>& stepping,
                     Step step) {
    // Entries added during the walk wait for the next one, as their first-run step does.
    const std::size_t count = list.size();
    // The stepping byte is tested before a pointer is followed, since a removed component leaves
    // null with a byte of 0. Near the end, an index past the list counts as 0.
    const auto visit = [&](std::size_t i, bool nearEnd) {
        const auto mark = [&](std::size_t k) -> std::uint8_t {
            return nearEnd && k >= count ? 0 : stepping[k];
        };
        if (const std::uint8_t ahead = mark(i + kFetchAhead)) {
            const char* component = reinterpret_cast<const char*>(list[i + kFetchAhead]);
            __builtin_prefetch(component);
            for (int line = 1; line <= 3; ++line) {
                if ((ahead >> Component::kStepLinesShift) & (1 << (line - 1)))
                    __builtin_prefetch(component + line * MemoryPool::kLine);
            }
        }
        if (const std::uint8_t ahead = mark(i + kObjectAhead)) {
            const Component& component = *list[i + kObjectAhead];
            __builtin_prefetch(&component.Object());
            if (kWalk == Walk::Physics && (ahead & Component::kFetchesAhead)) component.FetchAhead();
        }
        // The byte is read again at the moment of the call, so a component disabled by an earlier
        // one in the same walk is not called.
        if (stepping[i]) step(*list[i]);
    };
    // Every distance lies inside the list until its last entries.
    std::size_t i = 0;
    // With 100 entries, 0 to 89 look ahead without a bounds test, since 89 + 10 = 99 is still
    // inside; 90 to 99 need it.
    for (; i + kFetchAhead < count; ++i) visit(i, false);
    for (; i < count; ++i) visit(i, true);
}

void World::RunFixedSteps() {
    constexpr double kStep = GameClock::kFixedDeltaTime;
    // Collects scaled time, so nothing steps at time scale 0. With two and a half steps collected,
    // two run and the half is kept for the next frame.
    _clock._fixedAccumulator += _clock._deltaTime;
    // The tolerance absorbs float frame times that sum to a whole step a hair short.
    while (_clock._fixedAccumulator >= kStep - 1e-6) {
        _clock._fixedAccumulator -= kStep;
        ++_clock._fixedSteps;
        _clock._inFixedStep = true;
        RunSteps<Walk::Physics>(_fixedUpdaters, _fixedStepping, [](Component& c) { c.OnFixedUpdate(); });
        // Systems step after the components, so they see what this step's OnFixedUpdate calls have
        // set.
        for (WorldSystem* system : _systems) system->OnFixedStep(*this, GameClock::kFixedDeltaTime);
        _clock._inFixedStep = false;
    }
    // The tolerance can let a step start slightly early and leave up to 1e-6 below zero; that
    // remainder is dropped.
    if (_clock._fixedAccumulator < 0) _clock._fixedAccumulator = 0;
}

void World::RunUpdates() {
    RunSteps<Walk::Frame>(_updaters, _updatersStepping, [](Component& c) { c.OnUpdate(); });
}

void World::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void World::RunSeconds(double seconds, float dt) {
    if (dt <= 0) return;
    // Rounds up to whole frames, with a small allowance for rounding error: a quotient of 2.3
    // gives 3 frames, and 50.0000000005 gives 50 rather than 51. Frame still caps a large `dt`, so
    // the game may then advance by less than `seconds`.
    const auto frames = static_cast<long long>(std::ceil(seconds / dt - 1e-9));
    for (long long i = 0; i < frames; ++i) Frame(dt);
}

void World::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < _sceneObjects.size(); ++i) {
        GameObject* object = _sceneObjects[i].get();
        if (!object || !object->_activeInHierarchy) continue;
        for (std::size_t k = 0; k < object->_components.size(); ++k) {
            Component& c = *object->_components[k];
            // Only live components are told, so a disabled one hears of neither the pause nor its
            // end.
            if (c._live) c.OnApplicationPause(paused);
        }
    }
}

void World::RemoveSystem(WorldSystem& system) {
    // Only the pointer is removed; the system itself is not deleted. One that was not added
    // changes nothing.
    std::erase(_systems, &system);
}

// ---- Timed sequences ------------------------------------------------------------------------

namespace detail {
// The wait is stored on the root, so RunSequences checks one promise per started sequence however
// deep the nesting, and `leaf` tells it which coroutine to resume. The sequence must have been
// started, as the clock is reached through root.world.
void BeginWait(Sequence::promise_type& waiting, Sequence::Handle self, WaitKind kind, double seconds) {
    Sequence::promise_type& root = *waiting.root;
    const GameClock& clock = root.world->Time();
    root.leaf = self;
    root.wait = kind;
    root.frame = clock.FrameCount();
    // A scaled wait of 0.5 begun at 5.0 ends at 5.5. A frame wait uses root.frame instead and
    // leaves this at 0.
    root.until = kind == WaitKind::Scaled     ? clock.Now() + seconds
                 : kind == WaitKind::Unscaled ? clock.RealNow() + seconds
                                              : 0;
}
}  // namespace detail

SequenceId World::StartSequence(Behaviour& owner, Sequence sequence) {
    // On refusal the untouched Sequence parameter frees its coroutine frame when it is destroyed.
    if (!owner._object || !owner._object->_activeInHierarchy || owner._object->_destroyed) return {};
    Sequence::Handle handle = sequence.Release();
    if (!handle) return {};
    auto& promise = handle.promise();
    promise.world = this;
    promise.root = &promise;
    promise.leaf = handle;
    // An id of 0 means none, so it is skipped when the counter wraps around.
    if (_nextSequenceId == 0) _nextSequenceId = 1;
    const std::uint32_t id = _nextSequenceId++;
    // Entered as running before the first resume, so a stop issued from inside the sequence finds
    // the entry and marks it cancelled.
    _sequences.push_back({handle, &owner, id, true, false});
    ++owner._sequences;
    const std::size_t index = _sequences.size() - 1;
    handle.resume();
    // Looked up by index again, because the resumed code may have started other sequences and made
    // the vector move.
    SequenceEntry& entry = _sequences[index];
    entry.running = false;
    if (entry.root && (entry.root.done() || entry.cancelled)) FinishEntry(entry);
    return {id};
}

void World::FinishEntry(SequenceEntry& entry) {
    if (!entry.root) return;
    Sequence::Handle root = entry.root;
    // The entry is emptied and the owner's count lowered before the frame is destroyed:
    // destructors in it may start sequences and move the vector, so `entry` must not be touched
    // after that.
    entry.root = {};
    --entry.owner->_sequences;
    root.destroy();
}

void World::StopSequence(Component& owner, SequenceId id) {
    if (!id || owner._sequences == 0) return;
    for (SequenceEntry& entry : _sequences) {
        if (entry.id != id.value || entry.owner != &owner || !entry.root) continue;
        if (entry.running) {
            // A coroutine may be destroyed only while suspended. Whoever resumed it sees this mark
            // once control returns and finishes the entry then.
            entry.cancelled = true;
        } else {
            FinishEntry(entry);
        }
        // Leaving at once matters, as FinishEntry may have run destructors that made the vector
        // grow under this loop.
        return;
    }
}

void World::StopSequences(Component& owner) {
    if (owner._sequences == 0) return;
    // Index loop: destroying a sequence's frame runs destructors, which may start others.
    for (std::size_t i = 0; i < _sequences.size(); ++i) {
        SequenceEntry& entry = _sequences[i];
        if (entry.owner != &owner || !entry.root) continue;
        if (entry.running) {
            entry.cancelled = true;
        } else {
            FinishEntry(entry);
        }
    }
}

void World::StopSequencesOf(GameObject& object) {
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._sequences > 0) StopSequences(c);
    }
}

void World::RunSequences() {
    // Sequences started during the walk lie past `count` and are not looked at until the next
    // frame.
    const std::size_t count = _sequences.size();
    const std::uint64_t frame = _clock._frame;
    bool finished = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!_sequences[i].root) {
            finished = true;
            continue;
        }
        Sequence::promise_type& promise = _sequences[i].root.promise();
        // A wait begun in this frame does not end in it, not even WaitSeconds with 0 seconds.
        if (promise.frame >= frame) continue;
        const bool due = promise.wait == WaitKind::Frame ||
                         (promise.wait == WaitKind::Scaled && _clock._now >= promise.until) ||
                         (promise.wait == WaitKind::Unscaled && _clock._realNow >= promise.until);
        if (!due) continue;
        promise.wait = WaitKind::None;
        _sequences[i].running = true;
        // Resumes the innermost sequence. When that one ends, its final suspend passes control
        // straight to the one awaiting it, so this single call can carry on up to the root.
        promise.leaf.resume();
        SequenceEntry& entry = _sequences[i];  // the vector may have grown meanwhile
        entry.running = false;
        if (entry.root.done() || entry.cancelled) {
            FinishEntry(entry);
            finished = true;
        }
    }
    // Erased only after the walk, so the indices in use during it stay valid.
    if (finished) std::erase_if(_sequences, [](const SequenceEntry& e) { return !e.root; });
}

// ---- Delayed calls --------------------------------------------------------------------------

void World::AddInvocation(Behaviour& target, Behaviour::Method method, float seconds) {
    if (!target._object || target._object->_destroyed) return;
    // Negative delays count as 0. Such a call added in OnUpdate runs later in the same frame, but
    // one added by another delayed call waits for the next.
    _invocations.push_back({&target, method, _clock._now + std::max(0.0f, seconds), _clock._frame});
    ++target._invocations;
}

void World::CancelInvocations(Behaviour& target, Behaviour::Method method) {
    if (target._invocations == 0) return;
    for (Invocation& invocation : _invocations) {
        // A null method matches every pending call of the target. Entries are only emptied, not
        // erased, because RunInvocations may be walking the list.
        if (invocation.target == &target && (!method || invocation.method == method)) {
            invocation.target = nullptr;
            --target._invocations;
        }
    }
}

bool World::HasInvocation(const Behaviour& target, Behaviour::Method method) const {
    if (target._invocations == 0) return false;
    return std::any_of(_invocations.begin(), _invocations.end(), [&](const Invocation& i) {
        return i.target == &target && (!method || i.method == method);
    });
}

void World::DropInvocationsOf(Component& target) {
    if (target._invocations == 0) return;
    for (Invocation& invocation : _invocations) {
        if (invocation.target == &target) invocation.target = nullptr;
    }
    target._invocations = 0;
}

void World::RunInvocations() {
    const std::size_t count = _invocations.size();
    const double now = _clock._now;
    bool ran = false;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, since the method called below may add calls and so move the vector.
        const Invocation invocation = _invocations[i];
        if (!invocation.target) {
            ran = true;
            continue;
        }
        // Calls due in the same frame run in the order they were added: one due at 1.2 goes before
        // one due at 1.1 if it was added first.
        if (invocation.due > now) continue;
        // Emptied before the call, so the method can schedule itself again, and HasInvocation no
        // longer counts the call being made.
        _invocations[i].target = nullptr;
        --invocation.target->_invocations;
        ran = true;
        (invocation.target->*invocation.method)();
    }
    if (ran) std::erase_if(_invocations, [](const Invocation& i) { return !i.target; });
}

}  // namespace rw
