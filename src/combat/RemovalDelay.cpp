/*
 * Schedules its object's removal at creation, reading the delay only then.
 */
#include "combat/RemovalDelay.hpp"

#include "platform/core/World.hpp"

namespace rw {

void RemovalDelay::OnCreate() {
    GetWorld().Destroy(Object(), _delayedDestruction);
}

}  // namespace rw
