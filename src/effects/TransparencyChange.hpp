// TransparencyChange: the key T makes every image and text on its object and below it invisible,
// and the next T gives each back the colour it had when the scene started (hidden elements
// included), e.g. to take clean screenshots of the field.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

#include <vector>

namespace rw {

class Image;
class Text;

class TransparencyChange : public Behaviour {
public:
    std::vector<Ref<Image>> _images;
    std::vector<Ref<Text>> _texts;
    /// Each element's colour at creation, index for index.
    std::vector<Color> _colorsImage;
    std::vector<Color> _colorsText;
    /// The elements are invisible now.
    bool _transparency = false;

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace rw
