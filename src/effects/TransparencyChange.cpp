/*
 * Records the colour of each image and text once at creation, then switches them all between
 * invisible and that record on a key press. Elements added later are not in the lists and stay as
 * they are.
 */
#include "effects/TransparencyChange.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rw {
namespace {
constexpr Color kInvisible{1, 1, 1, 0};
}

void TransparencyChange::OnCreate() {
    // Hidden elements too: they must come back with their own colour when they are shown later.
    for (Image* image : Object().GetComponentsInChildren<Image>(true)) {
        // Reference and colour are appended together, since OnUpdate pairs them by index.
        _images.emplace_back(image);
        _colorsImage.push_back(image->color);
    }
    for (Text* text : Object().GetComponentsInChildren<Text>(true)) {
        _texts.emplace_back(text);
        _colorsText.push_back(text->color);
    }
}

void TransparencyChange::OnUpdate() {
    const Input* input = Input::Of(GetWorld());
    if (!input || !input->GetKeyDown("T")) return;
    _transparency = !_transparency;
    for (std::size_t i = 0; i < _images.size(); ++i) {
        // A destroyed element is skipped but keeps its slot, so the indices after it still match.
        if (Image* image = _images[i].Get()) image->color = _transparency ? kInvisible : _colorsImage[i];
    }
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        if (Text* text = _texts[i].Get()) text->color = _transparency ? kInvisible : _colorsText[i];
    }
}

}  // namespace rw
