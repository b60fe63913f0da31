// PhysicsView: tells the physics world, before each physics step, the rectangle the camera on its
// object shows, so that the crowd far outside it is simulated simply (PhysicsWorld.hpp). The map
// builds it on its camera, after the follow, with the map's settings for the far crowd; the
// camera's size, zoom and the screen's shape are read every step.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rw {

class Camera;

class PhysicsView : public Behaviour {
public:
    /// Handed to the physics world when the view first runs.
    PhysicsWorld::CrowdDetail _detail;
    Ref<Camera> _camera;

    void OnStart() override;
    void OnFixedUpdate() override;
    /// No view: nothing stays far while the camera is gone.
    void OnDisable() override;
};

}  // namespace rw
