// Image: a picture of the interface — icons, bars, panel backgrounds, the joystick. Without a
// sprite it is a plain rectangle of its colour. A filled image shows only part of itself:
// horizontally or vertically from one edge, or radially as a clock hand sweeping from an edge.
// A sliced image keeps its sprite's border (corners and edges) at a fixed size and stretches
// only the middle, so a panel of any size has the same small rounded corners.
//
// fillAmount keeps whatever is written (the experience bar writes values above 1 to mean
// "full"); drawing uses VisibleFill(), clamped to 0..1.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Sprite.hpp"

#include <array>

namespace rw {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: Left/Right; Vertical: Bottom/Top; radial: the edge its
/// sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

/// The visible part of a filled image, in fractions of its rectangle (0,0 bottom-left).
/// A radial fill is a fan: points[0] is the centre, the rest run round the edge.
struct FillShape {
    std::array<Vec2, 12> points{};
    int count = 0;
    bool fan = false;
};

class Image : public Component {
public:
    SpritePtr sprite;
    int frame = 0;
    Color color = Color::White();
    MaterialPtr material;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;
    /// Keeps the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    /// Sliced: the border's width in sprite pixels, and canvas units per sprite pixel.
    float sliceBorder = 0;
    float slicePixelSize = 1;

    float VisibleFill() const;
    /// The visible shape; a whole quad for a simple image.
    FillShape Shape() const;
};

}  // namespace rw
