#include "run/CameraController.hpp"

#include "platform/core/World.hpp"
#include "platform/render/CameraShake.hpp"

#include <algorithm>

namespace rw {

void CameraController::OnStart() {
    if (GameObject* mage = GetWorld().FindWithTag("Player")) _player = mage->GetTransform();
    _cameraShake = GetComponent<CameraShake>();
}

void CameraController::OnFixedUpdate() {
    const Transform* mage = _player.Get();
    if (!mage) return;
    CameraShake* shake = _cameraShake.Get();
    const Vec3 rest = shake ? shake->RestPosition() : GetTransform().Position();
    // The camera keeps its own depth.
    const Vec3 mageAt = mage->Position();
    const Vec3 target(mageAt.x, mageAt.y, rest.z);
    const float t = std::clamp(_speed, 0.0f, 1.0f);
    const Vec3 next = rest + (target - rest) * t;
    // The helper places the object at the new rest plus whatever shake is playing.
    if (shake) {
        shake->SetRestPosition(next);
    } else {
        GetTransform().SetPosition(next);
    }
}

}  // namespace rw
