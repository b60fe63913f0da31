// Math: the vector, rotation and colour types every layer shares, with the few helpers the
// game's rules are written in (angles in degrees, positive turning counter-clockwise about z).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

/// An RGBA colour with channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// The identity rotation.
inline Quat IdentityRotation() {
    return Quat(1, 0, 0, 0);
}

/// A rotation of `degrees` about z.
inline Quat RotationZ(float degrees) {
    return glm::angleAxis(degrees * kDegToRad, Vec3(0, 0, 1));
}

/// A rotation from Euler angles in degrees, applied z first, then x, then y (about fixed axes).
Quat EulerRotation(const Vec3& degrees);

/// The Euler angles in degrees of a rotation, each in [0, 360), matching EulerRotation.
Vec3 EulerAngles(const Quat& rotation);

/// The shortest rotation that turns direction `from` onto direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

/// Signed angle in degrees from `from` to `to` in the plane, in (-180, 180].
float SignedAngle(const Vec2& from, const Vec2& to);

/// Length-clamped vector: `v` shortened to `maxLength` when longer.
inline Vec2 ClampLength(const Vec2& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

/// `current` moved toward `target` by at most `maxDelta`, never past it.
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance == 0) return target;
    return current + delta / distance * maxDelta;
}

inline float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// `value` truncated toward zero, as a cast would, but held within 32 bits: beyond them it is the
/// nearest bound, and NaN is 0 (a cast of either is undefined).
inline std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/// a + b, held at the 32-bit bounds instead of wrapping (a wrap would be undefined).
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace rw
