// CameraController: makes the map's camera trail the mage. It moves the rest position of the
// camera-shake helper on its own object, a fixed share of the remaining distance each physics
// step, so that shakes ride on top of the follow.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class CameraShake;
class Transform;

class CameraController : public Behaviour {
public:
    /// Share of the remaining distance covered each physics step; clamped to 0..1 when used.
    float _speed = 0;
    /// The shake helper on this object, taken when the follow first runs.
    Ref<CameraShake> _cameraShake;
    /// The object tagged "Player", found when the follow first runs.
    Ref<Transform> _player;

    void OnStart() override;
    void OnFixedUpdate() override;
};

}  // namespace rw
