// ListLayout: places the children of a list in a grid by their sibling order, left to right and
// top to bottom, so reordering the children (the collection puts unlocked abilities first)
// moves the rows on screen. The cells share the list's rectangle and are never taller than
// `maxCellHeight`, so any number of rows fits.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rw::content {

class ListLayout : public Component {
public:
    int columns = 2;
    float spacing = 8;
    float maxCellHeight = 90;

    /// Places the children now.
    void Arrange();

    void OnEnable() override { Arrange(); }
    void OnUpdate() override { Arrange(); }
};

}  // namespace rw::content
