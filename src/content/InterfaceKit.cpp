/*
 * Builds interface objects by composition: Element and FullScreen create an object with its
 * rectangle, and the other helpers put a picture, a text or a localized label on it. MakeButton
 * and MakeOverlay chain these steps, hanging the caption or the card under the object they made
 * first. Nothing is kept here between calls; the helpers hand back references to what was added to
 * the world.
 */
#include "content/InterfaceKit.hpp"

#include "content/Art.hpp"
#include "platform/core/World.hpp"
#include "platform/services/LocalizedLabel.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace rw::content {
namespace {

// Fraction of the asked size down to which a text may shrink: a size of 50 gives a minimum of 30.
constexpr float kSmallestTextScale = 0.6f;

}  // namespace

GameObject& Element(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject& object = world.CreateObject(std::move(name), &parent);
    object.AddComponent<RectTransform>([&](RectTransform& rect) { rect.Pin(anchor, size, offset); });
    return object;
}

GameObject& FullScreen(World& world, std::string name, Transform& parent) {
    GameObject& object = world.CreateObject(std::move(name), &parent);
    object.AddComponent<RectTransform>([](RectTransform& rect) { rect.Stretch(); });
    return object;
}

void SlicePanel(Image& image) {
    // The sprite's stepped corner stays three of its pixels wide at any panel size.
    image.type = ImageType::Sliced;
    image.sliceBorder = 3;
    image.slicePixelSize = 3;
}

void AddPanelImage(World& world, GameObject& object, Color colour) {
    SpritePtr panel = RequireSprite(world, "panel");
    object.AddComponent<Image>([&](Image& image) {
        image.sprite = panel;
        image.color = colour;
        SlicePanel(image);
    });
}

Text& AddText(GameObject& object, float size, Color colour, std::string text) {
    return object.AddComponent<Text>([&](Text& t) {
        t.fontSize = size;
        // Long words (German ones) shrink the text before anything is cut.
        t.minFontSize = size * kSmallestTextScale;
        t.color = colour;
        t.SetText(std::move(text));
    });
}

// The text starts empty; the object's LocalizedLabel gets only the phrase name and is left to
// supply the words.
Text& AddLabel(GameObject& object, std::string phrase, float size, Color colour) {
    Text& text = AddText(object, size, colour);
    object.AddComponent<LocalizedLabel>([&](LocalizedLabel& label) { label.SetName(std::move(phrase)); });
    return text;
}

Button& MakeButton(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size, std::string phrase,
                   Color colour, std::function<void()> onClick) {
    GameObject& object = Element(world, std::move(name), parent, anchor, size);
    AddPanelImage(world, object, colour);
    Button& button = object.AddComponent<Button>([&](Button& b) {
        // AddPanelImage has to run first, because the Image it puts on the object is dereferenced
        // here without a check.
        b.targetGraphic = *object.GetComponent<Image>();
        b.onClick.AddListener(std::move(onClick));
    });
    // The caption size follows the button's height: 76 units give 31.92, which AddText lets shrink
    // to about 19.15.
    GameObject& caption = FullScreen(world, "Caption", object.GetTransform());
    // One line: a caption too long for its button shrinks rather than wrapping over its edges.
    AddLabel(caption, std::move(phrase), size.y * 0.42f, Palette::kText).wrap = false;
    return button;
}

Overlay MakeOverlay(World& world, std::string name, Transform& canvas, Vec2 cardSize) {
    GameObject& panel = FullScreen(world, std::move(name), canvas);
    panel.GetComponent<RectTransform>()->blocksPointer = true;
    panel.AddComponent<Image>([](Image& i) { i.color = Palette::kShade; });
    // The map scene's AddFade looks this group up on the panel and drives its alpha, so it has to
    // exist before a fade is added.
    panel.AddComponent<CanvasGroup>();
    GameObject& card = Element(world, "Card", panel.GetTransform(), {0.5f, 0.5f}, cardSize);
    AddPanelImage(world, card, Palette::kPanel);
    return {panel, card};
}

}  // namespace rw::content
