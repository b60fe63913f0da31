// UiSystem: the interface's screen, pointer and draw order. It keeps the live canvases and the
// window size (the backend sets it), lays elements out, routes each pointer through one
// hit-test — the topmost interactable element under it wins, and a shown blocking panel (or an
// element that cannot be used) stops the search — and gives the backend the draw list.
//
// Pointer events of a frame are routed at the frame's start, after Input has taken them in; a
// click needs the pointer to go down and come up on the same element. Tap() is the script
// runner's way to press a named button or toggle between frames.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/WorldSystem.hpp"
#include "platform/render/LiveList.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/KeyboardFocus.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/Selectable.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace rw {

class GameObject;
class Image;
class RectTransform;
class Text;
class World;

enum class TapResult {
    Pressed,          // the element was clicked
    NotFound,         // no active object of that name with a button or toggle
    NotInteractable,  // found, but it cannot be used now
    Covered,          // something else lies over its centre
    OffScreen,        // its centre is not on the screen
};

/// Words for a script error: "not found", "covered by another element", ...
std::string_view Describe(TapResult result);

class UiSystem : public WorldSystem {
public:
    /// One element to draw; exactly one of image and text is set. Valid until the next frame.
    struct DrawItem {
        const Image* image = nullptr;
        const Text* text = nullptr;
        /// Screen pixels, top-left origin, y down.
        Rect screenRect;
        /// Product of the CanvasGroup alphas above and at the element.
        float alpha = 1;
        /// Screen pixels per canvas unit for this element (canvas scale times element scales).
        Vec2 scale{1, 1};
        /// Multiplies the element's colour (pressed and disabled buttons).
        Color tint = Color::White();
    };

    /// Where an element is and whether the pointer reaches it.
    struct Placement {
        Rect canvasRect;  // canvas units, bottom-left origin
        Rect screenRect;  // pixels, top-left origin
        float canvasScale = 1;
        Vec2 scale{1, 1};
        float alpha = 1;
        bool interactable = true;  // no CanvasGroup above forbids it
        bool reachable = true;     // no CanvasGroup above stops pointers
    };

    static UiSystem& Install(World& world);
    static UiSystem* Of(const World& world);

    void SetScreenSize(const Vec2& pixels);
    Vec2 ScreenSize() const { return _screenSize; }

    /// Layout of an element of an active canvas; empty when it is under none.
    std::optional<Placement> Place(const RectTransform& element) const;
    /// The same for a screen of `screenSize` pixels (used when no UiSystem is installed).
    static std::optional<Placement> PlaceFor(const RectTransform& element, const Vec2& screenSize);

    /// The selectable that a pointer at `screenPoint` would reach, or null (nothing there, or
    /// blocked by a panel or an element that cannot be used).
    Selectable* HitTest(const Vec2& screenPoint) const;
    /// The topmost element under the point that takes or blocks pointers, and null for none.
    GameObject* TopmostAt(const Vec2& screenPoint) const;

    /// Clicks the active, interactable button or toggle on the object named `objectName`, if
    /// nothing covers it. With several of that name, the first one that can be clicked is.
    TapResult Tap(std::string_view objectName);

    /// Fills `out` (cleared first) with the usable buttons and toggles a pointer reaches now —
    /// their centre on screen and over nothing else — front canvas first, later elements first.
    void CollectReachable(std::vector<Selectable*>& out) const;
    /// Whether a pointer at the centre of `selectable` would press it now.
    bool Reachable(const Selectable* selectable) const;
    /// Presses a button or toggle as a click does; taps and the keyboard come this way.
    static void Press(Selectable& selectable);

    /// The keyboard's and the pad's focus.
    const KeyboardFocus& Focus() const { return _focus; }
    KeyboardFocus& Focus() { return _focus; }

    /// Fills `out` (cleared first) with the visible images and texts, in draw order.
    void CollectDrawList(std::vector<DrawItem>& out) const;

    void OnFrameBegin(World& world) override;
    void OnSceneUnloading(World& world) override;

    LiveList<Canvas>& Canvases() { return _canvases; }

private:
    struct Capture {
        int pointerId;
        Ref<Selectable> target;
    };
    void RoutePointers(World& world);
    Selectable* Captured(int pointerId) const;
    void Release(int pointerId);
    PointerEventData EventAt(int pointerId, const Vec2& screenPoint, const Selectable* target) const;
    std::vector<const Canvas*>& SortedCanvases() const;

    LiveList<Canvas> _canvases;
    Vec2 _screenSize{540, 960};
    std::vector<Capture> _captures;
    KeyboardFocus _focus;
    mutable std::vector<const Canvas*> _sortedScratch;
    mutable std::vector<const Canvas*> _frontToBack;
};

}  // namespace rw
