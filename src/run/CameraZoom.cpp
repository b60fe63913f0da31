/*
 * Copies an animated size to the main camera, while static calls trigger the animation.
 */
#include "run/CameraZoom.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"

namespace rw {

void CameraZoom::OnCreate() {
    // Shared by the static triggers, so the zoom object created last receives them.
    _animator = GetComponent<Animator>();
    _camera = Camera::Main(GetWorld());
}

void CameraZoom::OnUpdate() {
    if (!_camera) _camera = Camera::Main(GetWorld());
    if (Camera* camera = _camera.Get()) camera->orthographicSize = _size;
}

void CameraZoom::ZoomOut() {
    // With no animator the call does nothing.
    if (Animator* animator = _animator.Get()) animator->SetTrigger("ZoomOut");
}

void CameraZoom::ZoomIn() {
    if (Animator* animator = _animator.Get()) animator->SetTrigger("ZoomIn");
}

}  // namespace rw
