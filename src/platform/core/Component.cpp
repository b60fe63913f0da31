#include "platform/core/Component.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace rw {

Component::Component(const Component& other)
    : _cloner(other._cloner),
      _enabled(other._enabled),
      _updates(other._updates),
      _fixedUpdates(other._fixedUpdates) {}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_object) _object->GetWorld().SyncLifecycle(*_object);
}

}  // namespace rw
