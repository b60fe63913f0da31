#include "meta/Coin.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"

#include <cmath>

namespace rw {
namespace {

Vec2 CentreOf(const RectTransform& rect) {
    const auto shown = rect.CanvasRect();
    return shown ? shown->Center() : Vec2(0, 0);
}

}  // namespace

void Coin::OnCreate() {
    Random& random = GetWorld().GetRandom();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    const float length = std::sqrt(x * x + y * y);
    // Both draws at 0 leave no direction to normalise; straight up is as good as any.
    randomDirection = length > 1e-6f ? Vec3(x / length, y / length, 0) : Vec3(0, 1, 0);
    currentRange = minRange + (maxRange - minRange) * random.Value();
}

void Coin::OnUpdate() {
    // The burst point, round the origin, at the coin's own depth.
    Vec3 burst = randomDirection * (currentRange * Clamp01(rangeLerp));
    burst.z = CurrentPosition().z;
    const Transform* goal = target.Get();
    const Vec3 to = goal ? TargetPosition(*goal) : burst;
    Place(burst + (to - burst) * Clamp01(lerp));
}

Vec3 Coin::CurrentPosition() const {
    if (const auto* rect = GetComponent<RectTransform>()) return Vec3(rect->anchoredPosition, 0);
    return GetTransform().Position();
}

Vec3 Coin::TargetPosition(const Transform& goal) const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return goal.Position();
    // Interface coins fly in their parent's space: the target's centre seen from the centre
    // of the coin's parent rectangle, in canvas units.
    const auto* goalRect = goal.Object().GetComponent<RectTransform>();
    const Transform* parent = GetTransform().Parent();
    const auto* parentRect = parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
    if (!goalRect || !parentRect) return Vec3(rect->anchoredPosition, 0);
    return Vec3(CentreOf(*goalRect) - CentreOf(*parentRect), 0);
}

void Coin::Place(const Vec3& position) {
    if (auto* rect = GetComponent<RectTransform>()) {
        // Anchored at the parent's centre, so the anchored position is the offset from it.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = Vec2(position);
        return;
    }
    GetTransform().SetPosition(position);
}

}  // namespace rw
