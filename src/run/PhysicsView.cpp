/*
 * Passes the camera's centre and half extents to the physics world on each fixed step, and
 * withdraws them once the camera is gone or this behaviour is disabled.
 */
#include "run/PhysicsView.hpp"

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"

#include <limits>

namespace rw {

void PhysicsView::OnStart() {
    _camera = GetComponent<Camera>();
    if (PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>()) physics->SetCrowdDetail(_detail);
}

void PhysicsView::OnFixedUpdate() {
    PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics) return;
    const Camera* camera = _camera.Get();
    if (!camera) {
        OnDisable();
        return;
    }
    physics->SetView(Vec2(camera->GetTransform().Position()), camera->HalfExtents());
}

void PhysicsView::OnDisable() {
    // Half extents of minus infinity stand for no view; zeros would describe a point at the
    // origin.
    constexpr float kNone = -std::numeric_limits<float>::infinity();
    if (PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>()) physics->SetView({0, 0}, {kNone, kNone});
}

}  // namespace rw
