// AdBadge: the little picture on a button that shows an advertisement — a play sign while the
// advertisement is ready (the button can be used), an hourglass while it is not.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Handle.hpp"
#include "platform/render/Sprite.hpp"

namespace rw {
class Button;
class Image;
}  // namespace rw

namespace rw::content {

class AdBadge : public Component {
public:
    Ref<Button> button;
    Ref<Image> image;
    SpritePtr ready;
    SpritePtr waiting;

    void OnUpdate() override;
};

}  // namespace rw::content
