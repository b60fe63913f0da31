/*
 * Works out the canvas-to-screen scale, and keeps the canvas in its world's interface list from
 * enable to disable.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

namespace rw {

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    const float byWidth = screenSize.x / referenceResolution.x;
    const float byHeight = screenSize.y / referenceResolution.y;
    switch (scaleMode) {
        case CanvasScaleMode::MatchWidth:
            return byWidth;
        case CanvasScaleMode::MatchHeight:
            return byHeight;
        case CanvasScaleMode::Expand:
            break;
    }
    // Expand ends up here: a 1080x1200 screen over 540x960 gives ratios 2 and 1.25, and 1.25 keeps
    // both sides on screen.
    return std::min(byWidth, byHeight);
}

void Canvas::OnEnable() {
    if (auto* system = UiSystem::Of(GetWorld())) system->Canvases().Join(*this, _slot);
}

void Canvas::OnDisable() {
    _slot.Leave();
}

}  // namespace rw
