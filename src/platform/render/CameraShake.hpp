// CameraShake: the camera-shake helper. It places its object (the camera, or the camera's
// carrier) at a rest position plus the sum of the shakes playing; the camera follow moves the
// rest position, so shakes ride on top of the follow. Each shake wanders as smooth noise whose
// strength grows over fadeInTime and dies over fadeOutTime; when none plays the object sits
// exactly at the rest position. RenderSystem advances it after the frame's behaviours.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/LiveList.hpp"
#include "platform/render/Shaking.hpp"

#include <array>
#include <cstdint>

namespace rw {

class World;

class CameraShake : public Component {
public:
    static constexpr int kMaxShakes = 16;

    /// World units of offset per unit of magnitude at full strength.
    float unitsPerMagnitude = 0.1f;
    /// Shakes play in real time, so a shake started just before a pause still ends.
    bool useUnscaledTime = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays one shake; a magnitude of 0 or less (or not a number) plays nothing. With every
    /// slot taken, the weakest playing shake gives way.
    void Shake(const Shaking& shaking);
    /// Ends every shake; the object returns to the rest position.
    void StopAll();
    int PlayingCount() const;

    Vec3 RestPosition() const { return _rest; }
    /// Moves the rest position; the object moves with it at once (keeping the shake offset).
    void SetRestPosition(const Vec3& position);
    /// The current offset from the rest position.
    Vec3 Offset() const { return _offset; }

    /// Advances the shakes by `dt` seconds and places the object.
    void Advance(float dt);

    /// The helper on the main camera's object or, failing that, the first live one; null when none.
    static CameraShake* Find(const World& world);
    /// Plays `shaking` on Find(world), if there is one and the magnitude is above 0.
    static void ShakeOnce(const World& world, const Shaking& shaking);

private:
    struct Playing {
        Shaking settings;
        float time = 0;
        std::uint32_t seed = 0;
        bool active = false;
    };
    static float Strength(const Playing& shake);
    void Place();

    Vec3 _rest{0, 0, 0};
    Vec3 _offset{0, 0, 0};
    bool _restTaken = false;
    std::uint32_t _nextSeed = 1;
    std::array<Playing, kMaxShakes> _shakes{};
    LiveSlot _slot;
};

}  // namespace rw
