/*
 * Applies changes to an object's layer, active flag and components, and tells the world where it
 * has to react. Attach fills in a component's engine fields before the world registers it and runs
 * its lifecycle; on a prototype both are skipped.
 */
#include "platform/core/GameObject.hpp"

#include "platform/core/World.hpp"

#include <algorithm>

namespace rw {

GameObject::GameObject(World& world, std::string name, bool prototype)
    : _transform(*this), _world(&world), _name(std::move(name)), _prototype(prototype) {}

GameObject::~GameObject() = default;

// Line blocks hold the object's alignment; the transform's first bytes open the object.
static_assert(alignof(GameObject) == MemoryPool::kLine);

void GameObject::SetLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    // Compares after clamping, so setting 40 on layer 31 counts as no change.
    if (clamped == _layer) return;
    _layer = clamped;
    ++_layerChanges;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_destroyed) return;
    _world->OnStructureChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner, std::uint8_t steps) {
    Component& added = *component;
    added._object = this;
    added._cloner = cloner;
    // The three StepLines bits land on bits 2 to 4, clear of the step flags: a mask of 5 adds 20.
    added._steps = static_cast<std::uint8_t>(
        steps | ((added.StepLines() & Component::kStepLinesMask) << Component::kStepLinesShift));
    added._handle = detail::HandleTable::Components().Acquire(&added);
    _components.push_back(std::move(component));
    if (!_prototype) {
        _world->Register(added);
        _world->SyncLifecycle(*this);
    }
}

namespace detail {

Handle HandleOf(const GameObject& object) { return object.GetHandle(); }
// A transform shares its object's handle, which is why Ref<Transform> resolves through the object
// table.
Handle HandleOf(const Transform& transform) { return transform.Object().GetHandle(); }
Handle HandleOf(const Component& component) { return component.GetHandle(); }

}  // namespace detail
}  // namespace rw
