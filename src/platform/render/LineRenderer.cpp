/*
 * Stores a polyline's points and answers what a renderer needs at a point or at a fraction of the
 * line, with index checks that make bad indices harmless.
 */
#include "platform/render/LineRenderer.hpp"

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"

namespace rw {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line instead of wrapping to a huge size.
    _points.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
    if (index >= 0 && index < PositionCount()) _points[static_cast<std::size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _points[static_cast<std::size_t>(index)] : Vec3(0, 0, 0);
}

Vec3 LineRenderer::WorldPosition(int index) const {
    const Vec3 point = GetPosition(index);
    // An index out of range yields the zero vector, which in local space is still transformed like
    // a real point.
    return useWorldSpace ? point : GetTransform().TransformPoint(point);
}

Color LineRenderer::ColorAt(float t) const {
    return Lerp(startColor, endColor, Clamp01(t));
}

float LineRenderer::WidthAt(float t) const {
    // Widths 0.1 and 0.3 give 0.2 at t = 0.5; t outside 0 to 1 takes the nearer end's width.
    return startWidth + (endWidth - startWidth) * Clamp01(t);
}

void LineRenderer::OnEnable() {
    if (auto* system = RenderSystem::Of(GetWorld())) system->Lines().Join(*this, _slot);
}

void LineRenderer::OnDisable() {
    _slot.Leave();
}

}  // namespace rw
