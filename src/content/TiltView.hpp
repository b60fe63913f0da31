// TiltView: shows a lean about the horizontal axis on the flat interface, which draws no
// rotations. The object it sits on shortens with the cosine of its own lean; the element at its
// top edge grows and the one at its bottom edge shrinks as that edge comes nearer or goes away.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"

namespace rw {
class Transform;
}

namespace rw::content {

class TiltView : public Component {
public:
    Ref<Transform> top;
    Ref<Transform> bottom;
    /// How much nearer the top edge comes per unit of the lean's sine.
    float depth = 0.5f;

    void OnUpdate() override;
};

}  // namespace rw::content
