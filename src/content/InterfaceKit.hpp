// InterfaceKit: the few shapes every screen of the game is made of — rectangles pinned to their
// parent, panels, labels (localized or plain), and buttons named for the script's `tap`.
#pragma once

#include "platform/core/Math.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace rw {
class GameObject;
class Transform;
class World;
class Button;
class Text;
class Image;
}  // namespace rw

namespace rw::content {

/// Fonts and colours shared by the screens.
struct Palette {
    // Opaque: nothing behind a panel shows through its text.
    static constexpr Color kPanel{0.09f, 0.07f, 0.16f, 1};
    static constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr Color kButton{0.33f, 0.24f, 0.72f, 1};
    static constexpr Color kButtonDanger{0.7f, 0.2f, 0.25f, 1};
    static constexpr Color kText{0.96f, 0.94f, 1.0f, 1};
    static constexpr Color kGold{1.0f, 0.82f, 0.24f, 1};
};

/// An interface object under `parent`, pinned at `anchor` (0..1 of the parent) with `size`
/// canvas units, moved by `offset`.
GameObject& Element(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size,
                    Vec2 offset = {0, 0});
/// An interface object that fills its parent.
GameObject& FullScreen(World& world, std::string name, Transform& parent);
/// Draws `image` (showing the panel sprite) with small corners whatever its size.
void SlicePanel(Image& image);
/// A tinted, rounded panel picture on `object`.
void AddPanelImage(World& world, GameObject& object, Color colour);
/// A text on `object`.
Text& AddText(GameObject& object, float size, Color colour, std::string text = {});
/// A text whose words come from the translation name `phrase`.
Text& AddLabel(GameObject& object, std::string phrase, float size, Color colour);
/// A panel over the whole screen that blocks what lies under it, with a card in the middle.
struct Overlay {
    GameObject& panel;
    GameObject& card;
};
Overlay MakeOverlay(World& world, std::string name, Transform& canvas, Vec2 cardSize);

/// A panel-shaped button named `name` with a localized caption, running `onClick`.
Button& MakeButton(World& world, std::string name, Transform& parent, Vec2 anchor, Vec2 size,
                   std::string phrase, Color colour, std::function<void()> onClick);

}  // namespace rw::content
