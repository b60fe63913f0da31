#include "platform/core/Math.hpp"

namespace rw {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // fmod can hand back 360 for tiny negative inputs after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quat EulerRotation(const Vec3& degrees) {
    const Quat x = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
    const Quat y = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
    const Quat z = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
    return y * x * z;
}

Vec3 EulerAngles(const Quat& q) {
    // Decomposition of R = Ry * Rx * Rz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength == 0 || toLength == 0) return IdentityRotation();
    const Vec3 a = from / fromLength;
    const Vec3 b = to / toLength;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite directions: turn half way about z when both lie in the plane, so a 2D object
        // stays in it; otherwise about any axis normal to `a`.
        if (std::abs(a.z) < 1e-6f) return glm::angleAxis(kPi, Vec3(0, 0, 1));
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const Vec3 axis = glm::cross(a, b);
    return glm::normalize(Quat(1 + cosine, axis.x, axis.y, axis.z));
}

float SignedAngle(const Vec2& from, const Vec2& to) {
    const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    return angle * kRadToDeg;
}

}  // namespace rw
