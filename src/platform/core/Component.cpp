/*
 * Copies component state, maps fields to memory lines and tells the world about enabled changes.
 */
#include "platform/core/Component.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace rw {

Component::Component(const Component& other)
    : _cloner(other._cloner), _enabled(other._enabled), _steps(other._steps) {}

std::uint8_t Component::LineOf(const void* field) const {
    const auto offset =
        static_cast<std::size_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(this));
    const std::size_t line = offset / MemoryPool::kLine;
    return line == 0 || line > 3 ? 0 : static_cast<std::uint8_t>(1u << (line - 1));
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already set when the world syncs; without an object it is only recorded.
    if (_object) _object->GetWorld().SyncLifecycle(*_object);
}

}  // namespace rw
