// Canvas: the root of one interface tree drawn over the world. Its children are laid out with
// RectTransforms against a reference resolution (portrait 540x960) scaled to the window, and
// drawn in hierarchy order: parents before children, earlier siblings before later ones.
// Canvases with a higher sortingOrder are drawn over lower ones.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/LiveList.hpp"

namespace rw {

enum class CanvasScaleMode {
    Expand,       // the whole reference area fits on screen (the smaller of the two ratios)
    MatchWidth,   // reference width fills the screen width
    MatchHeight,  // reference height fills the screen height
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{540, 960};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for a screen of `screenSize` pixels (1 for an empty screen).
    float ScaleFactor(const Vec2& screenSize) const;
    std::uint64_t DrawSequence() const { return _slot.Sequence(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot _slot;
};

}  // namespace rw
