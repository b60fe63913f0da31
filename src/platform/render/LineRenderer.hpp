// LineRenderer: a polyline drawn in the world — the lightning bolt, the electric zone's outline.
// Points are in the object's local space unless useWorldSpace is set; colour and width blend
// from start to end along the line.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/LiveList.hpp"
#include "platform/render/Material.hpp"

#include <vector>

namespace rw {

class LineRenderer : public Component {
public:
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    /// Joins the last point back to the first.
    bool loop = false;
    bool useWorldSpace = false;
    MaterialPtr material;
    int sortingOrder = 0;

    int PositionCount() const { return static_cast<int>(_points.size()); }
    /// Resizes the point list; new points are at the origin.
    void SetPositionCount(int count);
    /// Sets point `index`; an index out of range is ignored.
    void SetPosition(int index, const Vec3& point);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { _points = std::move(points); }
    const std::vector<Vec3>& Positions() const { return _points; }
    /// Point `index` in world space, whatever the space setting.
    Vec3 WorldPosition(int index) const;
    /// The colour at `t` (0 start, 1 end) along the line.
    Color ColorAt(float t) const;
    float WidthAt(float t) const;

    bool Visible() const { return IsActiveAndEnabled() && _points.size() >= 2; }
    std::uint64_t DrawSequence() const { return _slot.Sequence(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vec3> _points;
    LiveSlot _slot;
};

}  // namespace rw
