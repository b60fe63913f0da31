// CameraZoom: the zoom that marks death and revival. ZoomOut (the mage's death) and ZoomIn (the
// revival) fire triggers on the zoom object's animator; its animation drives _size, which is
// copied into the main camera's orthographic size each frame.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class Animator;
class Camera;

class CameraZoom : public Behaviour {
public:
    /// The camera's orthographic size; written by the animation, scene value at the start.
    float _size = 5;
    /// The zoom object of the loaded map scene, published at its creation.
    static inline Ref<Animator> _animator;
    /// The main camera, taken at creation (and again while missing, so scene order is free).
    Ref<Camera> _camera;

    void OnCreate() override;
    void OnUpdate() override;

    static void ZoomOut();
    static void ZoomIn();
};

}  // namespace rw
