// RowLayout: lays its children out side by side in its rectangle — an icon, a label, a value —
// so they can never overlap. Pictures keep their width; a text is as wide as it reads on one
// line (measured with the world's TextMetrics at its font size), and when the row is too
// short the texts share what is left and shrink to fit it. The row is centred, or pinned to
// its start or end. Only the horizontal placement is the row's: children keep their height
// and vertical anchors.
#pragma once

#include "platform/core/Component.hpp"

namespace rw {

enum class RowAlignment { Start, Center, End };

class RowLayout : public Component {
public:
    float spacing = 8;
    /// Canvas units kept free at both ends.
    float padding = 0;
    RowAlignment alignment = RowAlignment::Center;

    /// Places the children now.
    void Arrange();

    void OnEnable() override { Arrange(); }
    void OnUpdate() override { Arrange(); }
};

}  // namespace rw
