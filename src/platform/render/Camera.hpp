// Camera: the orthographic view of the world. Its object's position is the centre of the view;
// orthographicSize is half the visible height in world units (the zoom animates it). The
// backend sets aspect from the window. The main camera is the enabled one tagged "MainCamera",
// else the first enabled one.
//
// Screen points are in pixels, origin at the top-left, y down.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/LiveList.hpp"

namespace rw {

class World;

class Camera : public Component {
public:
    float orthographicSize = 5;
    /// Width over height of the view.
    float aspect = 540.0f / 960.0f;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    /// Half the visible width and height in world units.
    Vec2 HalfExtents() const { return {orthographicSize * aspect, orthographicSize}; }
    /// World point under a screen point, for a screen of `screenSize` pixels (z = 0).
    Vec3 ScreenToWorld(const Vec2& screenPoint, const Vec2& screenSize) const;
    /// Screen point of a world point.
    Vec2 WorldToScreen(const Vec3& worldPoint, const Vec2& screenSize) const;

    /// The main camera of `world`, or null.
    static Camera* Main(const World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot _slot;
};

}  // namespace rw
