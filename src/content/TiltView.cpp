#include "content/TiltView.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

#include <cmath>

namespace rw::content {

void TiltView::OnUpdate() {
    Transform& transform = GetTransform();
    // The lean is a rotation about x alone: half its angle sits in the quaternion's x part.
    const Quat rotation = transform.LocalRotation();
    const float lean = 2 * std::atan2(rotation.x, rotation.w);
    transform.SetLocalScale({1, std::cos(lean), 1});
    const float nearer = depth * std::sin(lean);
    if (Transform* t = top.Get()) t->SetLocalScale({1 + nearer, 1 + nearer, 1});
    if (Transform* b = bottom.Get()) b->SetLocalScale({1 - nearer, 1 - nearer, 1});
}

}  // namespace rw::content
