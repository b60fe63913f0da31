/*
 * Converts between screen pixels and world units for an orthographic view, and picks the camera
 * that counts as main. Both conversions pass through coordinates running from -1 to 1 across the
 * view, flipping y because screen y points down. Enabled cameras sit in the RenderSystem's list,
 * which the choice of main camera consults before it searches the world.
 */
#include "platform/render/Camera.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

namespace rw {
namespace {

Vec2 HalfExtentsFor(const Camera& camera, const Vec2& screenSize) {
    // A screen without a positive size has no ratio to take, so the camera's own aspect stands in.
    const float aspect = screenSize.x > 0 && screenSize.y > 0 ? screenSize.x / screenSize.y : camera.aspect;
    return {camera.orthographicSize * aspect, camera.orthographicSize};
}

}  // namespace

Vec3 Camera::ScreenToWorld(const Vec2& screenPoint, const Vec2& screenSize) const {
    if (screenSize.x <= 0 || screenSize.y <= 0) return GetTransform().Position() * Vec3(1, 1, 0);
    const Vec3 centre = GetTransform().Position();
    const Vec2 half = HalfExtentsFor(*this, screenSize);
    // On a screen 540 wide, x = 0 gives -1, 270 gives 0 and 540 gives 1.
    const float nx = screenPoint.x / screenSize.x * 2 - 1;
    const float ny = 1 - screenPoint.y / screenSize.y * 2;
    return {centre.x + nx * half.x, centre.y + ny * half.y, 0};
}

Vec2 Camera::WorldToScreen(const Vec3& worldPoint, const Vec2& screenSize) const {
    const Vec3 centre = GetTransform().Position();
    const Vec2 half = HalfExtentsFor(*this, screenSize);
    // A view with no extent would divide by zero below, so every point maps to the middle of the
    // screen.
    if (half.x == 0 || half.y == 0) return screenSize * 0.5f;
    const float nx = (worldPoint.x - centre.x) / half.x;
    const float ny = (worldPoint.y - centre.y) / half.y;
    return {(nx + 1) * 0.5f * screenSize.x, (1 - ny) * 0.5f * screenSize.y};
}

Camera* Camera::Main(const World& world) {
    if (const RenderSystem* system = RenderSystem::Of(world)) {
        if (Camera* live = system->MainCamera()) return live;
    }
    // While a scene is being created, a camera may be shown but not yet enabled; search then.
    if (GameObject* tagged = world.FindWithTag("MainCamera")) {
        if (auto* camera = tagged->GetComponent<Camera>(); camera && camera->Enabled()) return camera;
    }
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->Enabled()) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    if (auto* system = RenderSystem::Of(GetWorld())) system->Cameras().Join(*this, _slot);
}

void Camera::OnDisable() {
    _slot.Leave();
}

}  // namespace rw
