/*
 * Places interface elements on the screen, finds what lies under a point, lists what to draw and
 * routes pointers to selectables. Everything rests on Frame, which is carried from a canvas down
 * its tree and gathers scale, alpha and group flags on the way. Drawing visits parents before
 * children and back canvases before front ones; hit tests walk exactly the other way, so what is
 * seen on top is hit first. Each frame the pointer events are routed first and the focus is
 * updated after them. A pointer that goes down on a usable selectable stays captured by it until
 * it comes up.
 */
#include "platform/ui/UiSystem.hpp"

#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace rw {
namespace {

/// How one element's own coordinates map to canvas units (canvas = origin + scale * local), with
/// the rectangle it spans in those coordinates and what the groups above say.
struct Frame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Rect local;
    // Alpha multiplies on the way down, and the two flags can only turn from true to false, so a
    // child never undoes a lock set above it.
    float alpha = 1;
    bool interactable = true;
    bool reachable = true;
};

Frame RootFrame(const GameObject& canvasObject, const Vec2& screenSize, float canvasScale) {
    Frame frame;
    // The root spans the whole screen in canvas units, whatever its own RectTransform says: 1920 x
    // 1080 at scale 2 gives 960 x 540.
    frame.local = {0, 0, screenSize.x / canvasScale, screenSize.y / canvasScale};
    if (const auto* group = canvasObject.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        frame.alpha = group->alpha;
        frame.interactable = group->interactable;
        frame.reachable = group->blocksPointer;
    }
    return frame;
}

/// The frame of `object` inside its parent's frame.
Frame ChildFrame(const GameObject& object, const Frame& parent) {
    Frame frame = parent;
    // An object without a RectTransform hands its parent's rectangle on, so its children are laid
    // out as if they sat directly in that parent.
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect local = rect->LocalRect(parent.local);
        const Vec3 s3 = object.GetTransform().LocalScale();
        const Vec2 s{s3.x, s3.y};
        // Scaling leaves the pivot where it is. With the pivot at 100, scale 0.5 and a parent at
        // origin 0 and scale 1, the origin becomes 50: local 100 still lands on 100, and local 200
        // lands on 150.
        const Vec2 pivot = local.Min() + local.Size() * rect->pivot;
        // Own points p land at pivot + (p - pivot) * s in the parent's coordinates.
        frame.origin = parent.origin + parent.scale * (pivot - pivot * s);
        frame.scale = parent.scale * s;
        frame.local = local;
    }
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        frame.alpha *= group->alpha;
        frame.interactable = frame.interactable && group->interactable;
        frame.reachable = frame.reachable && group->blocksPointer;
    }
    return frame;
}

// A negative scale mirrors the element and swaps its corners; sorting them keeps width and height
// from going negative.
Rect CanvasRectOf(const Frame& frame) {
    Vec2 a = frame.origin + frame.scale * frame.local.Min();
    Vec2 b = frame.origin + frame.scale * frame.local.Max();
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Rect ToScreen(const Rect& canvasRect, const Vec2& screenSize, float canvasScale) {
    // Canvas y runs up and screen y runs down, so the upper edge becomes the screen y. For y 10,
    // height 20, scale 2 and a screen 600 high, that is 600 - 30 * 2 = 540.
    return {canvasRect.x * canvasScale, screenSize.y - (canvasRect.y + canvasRect.height) * canvasScale,
            canvasRect.width * canvasScale, canvasRect.height * canvasScale};
}

UiSystem::Placement PlacementOf(const Frame& frame, const Vec2& screenSize, float canvasScale) {
    UiSystem::Placement p;
    p.canvasRect = CanvasRectOf(frame);
    p.screenRect = ToScreen(p.canvasRect, screenSize, canvasScale);
    p.canvasScale = canvasScale;
    // Pixels per unit of the element's own coordinates, unlike canvasScale, which leaves the
    // element's scaling out.
    p.scale = frame.scale * canvasScale;
    p.alpha = frame.alpha;
    p.interactable = frame.interactable;
    p.reachable = frame.reachable;
    return p;
}

/// Whether an element takes or stops pointers: a live selectable (usable or not) or a panel.
bool TakesPointer(const GameObject& object, Selectable*& selectable) {
    selectable = nullptr;
    for (const auto& component : object.Components()) {
        // Only Enabled is asked here, not IsInteractable, since an unusable selectable must still
        // cover what lies below. A disabled one is passed over, and the object then counts only if
        // its RectTransform blocks pointers.
        if (auto* s = dynamic_cast<Selectable*>(component.get()); s && s->Enabled()) {
            selectable = s;
            return true;
        }
    }
    const auto* rect = object.GetComponent<RectTransform>();
    return rect && rect->blocksPointer;
}

// Carries the point down the search and the result back up. The fields after canvasPoint are set
// only when the search returns true.
struct HitSearch {
    Vec2 canvasPoint;
    GameObject* object = nullptr;
    Selectable* selectable = nullptr;
    bool usable = false;
};

/// Topmost first: later children over earlier ones, children over their parent.
bool SearchTopmost(GameObject& object, const Frame& frame, HitSearch& search) {
    const auto& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = (*it)->Object();
        // An inactive child takes its whole subtree out of the search.
        if (!child.ActiveInHierarchy()) continue;
        if (SearchTopmost(child, ChildFrame(child, frame), search)) return true;
    }
    // This object's own tests come after its children's, so a child that reaches outside its
    // parent's rectangle can still be hit there.
    if (!frame.reachable || !object.GetComponent<RectTransform>()) return false;
    Selectable* selectable = nullptr;
    if (!TakesPointer(object, selectable)) return false;
    if (!CanvasRectOf(frame).Contains(search.canvasPoint)) return false;
    search.object = &object;
    search.selectable = selectable;
    // The search stops here even when the element is not usable: it covers the ones below rather
    // than letting the pointer through.
    search.usable = selectable && frame.interactable && selectable->IsInteractable();
    return true;
}

/// The topmost object taking the pointer at `screenPoint`, searched from the front canvas back;
/// nothing when the point is over no such object.
std::optional<HitSearch> SearchCanvases(const std::vector<const Canvas*>& canvases, const Vec2& screenSize,
                                        const Vec2& screenPoint) {
    // The list is sorted back to front, so it is read from its end.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        const float k = canvas.ScaleFactor(screenSize);
        HitSearch search;
        // The inverse of ToScreen, worked out per canvas because each may have its own scale
        // factor.
        search.canvasPoint = {screenPoint.x / k, (screenSize.y - screenPoint.y) / k};
        GameObject& root = canvas.Object();
        if (SearchTopmost(root, RootFrame(root, screenSize, k), search)) return search;
    }
    return std::nullopt;
}

// Visits a parent before its children and siblings in order, so later visits belong on top.
// Inactive children are skipped with all they hold.
template <class Visit>
void VisitDrawOrder(const GameObject& object, const Frame& frame, Visit& visit) {
    visit(object, frame);
    for (const Transform* child : object.GetTransform().Children()) {
        const GameObject& c = child->Object();
        if (c.ActiveInHierarchy()) VisitDrawOrder(c, ChildFrame(c, frame), visit);
    }
}

}  // namespace

std::string_view Describe(TapResult result) {
    // There is no default case, so compilers can warn when a new result has no text; the last
    // return covers values outside the enum.
    switch (result) {
        case TapResult::Pressed:
            return "pressed";
        case TapResult::NotFound:
            return "no active button or toggle of that name";
        case TapResult::NotInteractable:
            return "the element cannot be used now";
        case TapResult::Covered:
            return "another element covers it";
        case TapResult::OffScreen:
            return "it is not on the screen";
    }
    return "unknown";
}

UiSystem& UiSystem::Install(World& world) {
    // Calling Install again returns the system already there, so a world does not get a second one
    // routing the same pointers.
    if (UiSystem* existing = Of(world)) return *existing;
    UiSystem& system = world.Provide<UiSystem>(std::make_shared<UiSystem>());
    world.AddSystem(system);
    return system;
}

UiSystem* UiSystem::Of(const World& world) {
    return world.Service<UiSystem>();
}

void UiSystem::SetScreenSize(const Vec2& pixels) {
    // A size that is zero, negative, infinite or not a number is ignored and the last good one
    // stays, which keeps such values out of the scale factors.
    if (pixels.x > 0 && pixels.y > 0 && std::isfinite(pixels.x) && std::isfinite(pixels.y))
        _screenSize = pixels;
}

std::optional<UiSystem::Placement> UiSystem::Place(const RectTransform& element) const {
    return PlaceFor(element, _screenSize);
}

// Takes the screen size as an argument, so a placement can be worked out for a screen other than
// the current one.
std::optional<UiSystem::Placement> UiSystem::PlaceFor(const RectTransform& element, const Vec2& screenSize) {
    const Canvas* canvas = element.GetCanvas();
    if (!canvas) return std::nullopt;
    const float canvasScale = canvas->ScaleFactor(screenSize);
    // The chain from the canvas down to the element; interface trees are shallow.
    const GameObject* chain[64];
    int depth = 0;
    for (const Transform* t = &element.GetTransform(); t && depth < 64; t = t->Parent()) {
        chain[depth++] = &t->Object();
        if (&t->Object() == &canvas->Object()) break;
    }
    Frame frame = RootFrame(canvas->Object(), screenSize, canvasScale);
    // The chain runs from the element up, with the canvas in its last slot, which RootFrame has
    // already handled. For a button in a panel on a canvas, depth is 3, and the loop applies the
    // panel at 1, then the button at 0.
    for (int i = depth - 2; i >= 0; --i) frame = ChildFrame(*chain[i], frame);
    return PlacementOf(frame, screenSize, canvasScale);
}

// Returns a member that the next call clears and refills, so the reference must not be held across
// a hit test, which calls this too.
std::vector<const Canvas*>& UiSystem::SortedCanvases() const {
    _sortedScratch.clear();
    _canvases.ForEach([&](const Canvas& c) { _sortedScratch.push_back(&c); });
    std::sort(_sortedScratch.begin(), _sortedScratch.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Breaks ties between equal sorting orders; std::sort alone promises no order for equal
        // elements.
        return a->DrawSequence() < b->DrawSequence();
    });
    return _sortedScratch;
}

// Unlike HitTest, this also reports panels that merely block and selectables that cannot be used
// now.
GameObject* UiSystem::TopmostAt(const Vec2& screenPoint) const {
    const std::optional<HitSearch> hit = SearchCanvases(SortedCanvases(), _screenSize, screenPoint);
    return hit ? hit->object : nullptr;
}

Selectable* UiSystem::HitTest(const Vec2& screenPoint) const {
    const std::optional<HitSearch> hit = SearchCanvases(SortedCanvases(), _screenSize, screenPoint);
    // Null does not mean the point is empty: the topmost object may be a panel or an unusable
    // selectable, and nothing beneath it is tried.
    return hit && hit->usable ? hit->selectable : nullptr;
}

// Presses the first button or toggle of that name that a pointer could click at its centre. Other
// kinds of selectable are not considered. If several share the name and none can be pressed, the
// reason with the highest rank is returned.
TapResult UiSystem::Tap(std::string_view objectName) {
    // Candidates in draw order, from every live canvas.
    std::vector<Selectable*> candidates;
    for (const Canvas* canvas : SortedCanvases()) {
        auto collect = [&](const GameObject& object, const Frame&) {
            if (object.Name() != objectName) return;
            for (const auto& component : object.Components()) {
                auto* s = dynamic_cast<Selectable*>(component.get());
                if (s && (dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s))) candidates.push_back(s);
            }
        };
        const float k = canvas->ScaleFactor(_screenSize);
        VisitDrawOrder(canvas->Object(), RootFrame(canvas->Object(), _screenSize, k), collect);
    }
    if (candidates.empty()) return TapResult::NotFound;

    // Stays NotFound only until the first candidate fails, because every failure noted below ranks
    // above it.
    TapResult best = TapResult::NotFound;
    auto note = [&](TapResult r) {
        // Tell the most telling reason: covered, then off screen, then unusable.
        auto rank = [](TapResult t) {
            return t == TapResult::Covered           ? 3
                   : t == TapResult::OffScreen       ? 2
                   : t == TapResult::NotInteractable ? 1
                                                     : 0;
        };
        if (rank(r) > rank(best)) best = r;
    };
    for (Selectable* candidate : candidates) {
        std::optional<Placement> placement;
        if (const auto* rect = candidate->GetComponent<RectTransform>()) placement = Place(*rect);
        // The placement is empty without a RectTransform or a canvas, and such an element counts
        // as unusable rather than off screen.
        if (!candidate->Enabled() || !candidate->IsInteractable() || !placement || !placement->interactable) {
            note(TapResult::NotInteractable);
            continue;
        }
        // Only the centre is tested, so an element partly off screen or partly covered can still
        // be tapped.
        const Vec2 centre = placement->screenRect.Center();
        if (!(Rect{0, 0, _screenSize.x, _screenSize.y}.Contains(centre))) {
            note(TapResult::OffScreen);
            continue;
        }
        // HitTest refills the sorted canvas list, which is why the candidates were all gathered
        // before this loop.
        if (HitTest(centre) != candidate) {
            note(TapResult::Covered);
            continue;
        }
        Press(*candidate);
        // Returns straight after the press: a click may run listeners that change the scene, and
        // the remaining candidates are raw pointers.
        return TapResult::Pressed;
    }
    return best;
}

// Sends the click alone, with no down or up event and no pressed state. It checks nothing, so
// callers must first make sure the element can be used, as Tap does.
void UiSystem::Press(Selectable& selectable) {
    selectable.OnPointerClick();
}

// Applies the same conditions as Tap to one element: usable, centre on the screen, and topmost
// there.
bool UiSystem::Reachable(const Selectable* selectable) const {
    if (!selectable || !selectable->IsInteractable()) return false;
    const auto* rect = selectable->GetComponent<RectTransform>();
    const std::optional<Placement> placement = rect ? Place(*rect) : std::nullopt;
    if (!placement || !placement->interactable) return false;
    const Vec2 centre = placement->screenRect.Center();
    return Rect{0, 0, _screenSize.x, _screenSize.y}.Contains(centre) && HitTest(centre) == selectable;
}

void UiSystem::CollectReachable(std::vector<Selectable*>& out) const {
    out.clear();
    const std::vector<const Canvas*>& canvases = SortedCanvases();
    // SortedCanvases' scratch is reused by the hit tests below, so the order is copied first.
    _frontToBack.assign(canvases.rbegin(), canvases.rend());
    for (const Canvas* canvas : _frontToBack) {
        const std::size_t start = out.size();
        auto collect = [&](const GameObject& object, const Frame&) {
            for (const auto& component : object.Components()) {
                auto* s = dynamic_cast<Selectable*>(component.get());
                if (s && (dynamic_cast<Button*>(s) || dynamic_cast<Toggle*>(s))) out.push_back(s);
            }
        };
        const float k = canvas->ScaleFactor(_screenSize);
        VisitDrawOrder(canvas->Object(), RootFrame(canvas->Object(), _screenSize, k), collect);
        // Turns this canvas's share from draw order into topmost first. With a1, a2 on the back
        // canvas and b1, b2 on the front one, the list ends as b2, b1, a2, a1.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    }
    // Filtering keeps the order. Each check runs a hit test of its own, so the cost grows with
    // both the number of elements and the size of the trees.
    std::erase_if(out, [&](const Selectable* s) { return !Reachable(s); });
}

// Lists images and texts back to front, so drawing them in sequence puts the right ones on top.
// The items point at live components and must not outlast them.
void UiSystem::CollectDrawList(std::vector<DrawItem>& out) const {
    out.clear();
    for (const Canvas* canvas : SortedCanvases()) {
        const float k = canvas->ScaleFactor(_screenSize);
        auto visit = [&](const GameObject& object, const Frame& frame) {
            const auto* rect = object.GetComponent<RectTransform>();
            if (!rect) return;
            // Where the element lands on screen, the same for its images and its texts.
            const auto placed = [&] {
                // Built only once an image or text is found, so objects with neither cost no
                // placement.
                DrawItem item;
                const Placement p = PlacementOf(frame, _screenSize, k);
                item.screenRect = p.screenRect;
                item.alpha = p.alpha;
                item.scale = p.scale;
                return item;
            };
            for (const auto& component : object.Components()) {
                const Component* c = component.get();
                if (!c->Enabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(c)) {
                    DrawItem item = placed();
                    item.image = image;
                    const auto* selectable = object.GetComponent<Selectable>();
                    // With no targetGraphic, every enabled image on the selectable's object takes
                    // the tint; otherwise only the target does.
                    if (selectable &&
                        (!selectable->targetGraphic || selectable->targetGraphic.Get() == image)) {
                        item.tint = selectable->Tint();
                    }
                    out.push_back(item);
                } else if (const auto* text = dynamic_cast<const Text*>(c)) {
                    DrawItem item = placed();
                    item.text = text;
                    out.push_back(item);
                }
            }
        };
        VisitDrawOrder(canvas->Object(), RootFrame(canvas->Object(), _screenSize, k), visit);
    }
}

// ---- Pointer routing ------------------------------------------------------------------------

Selectable* UiSystem::Captured(int pointerId) const {
    for (const Capture& c : _captures) {
        if (c.pointerId == pointerId) return c.target.Get();
    }
    return nullptr;
}

void UiSystem::Release(int pointerId) {
    std::erase_if(_captures, [&](const Capture& c) { return c.pointerId == pointerId; });
}

PointerEventData UiSystem::EventAt(int pointerId, const Vec2& screenPoint, const Selectable* target) const {
    PointerEventData data;
    data.pointerId = pointerId;
    data.screenPosition = screenPoint;
    // Without a target or a canvas above it the scale is 1, and canvas units are then pixels with
    // y turned up. At scale 2 on a screen 1080 high, a screen y of 80 becomes (1080 - 80) / 2 =
    // 500.
    const Canvas* canvas = target ? target->Object().GetComponentInParent<Canvas>() : nullptr;
    const float k = canvas ? canvas->ScaleFactor(_screenSize) : 1;
    data.canvasScale = k;
    data.canvasPosition = {screenPoint.x / k, (_screenSize.y - screenPoint.y) / k};
    return data;
}

void UiSystem::OnFrameBegin(World& world) {
    // Pointers go first, so the focus update sees whatever their clicks have changed.
    RoutePointers(world);
    if (const Input* input = Input::Of(world)) _focus.Update(*this, *input);
}

void UiSystem::RoutePointers(World& world) {
    Input* input = Input::Of(world);
    if (!input) return;
    input->BeginFrame(world.Time().FrameCount());
    for (const Input::PointerEvent& event : input->PointerEvents()) {
        switch (event.kind) {
            case Input::PointerEvent::Kind::Down: {
                // A scripted Down captures nothing, and a scripted Up below never clicks.
                if (event.scripted) break;
                // Captured returns the first match for an id, so an older capture must go before a
                // new one is added.
                Release(event.id);
                Selectable* target = HitTest(event.position);
                if (!target) break;
                // The capture and the pressed flag are set before the callback, so a handler
                // already sees IsPressed as true.
                _captures.push_back({event.id, Ref<Selectable>(target)});
                target->_pressed = true;
                target->OnPointerDown(EventAt(event.id, event.position, target));
                break;
            }
            case Input::PointerEvent::Kind::Move:
                // Drags go to the element that was pressed, wherever the pointer is now, so a drag
                // can leave its rectangle.
                if (Selectable* target = Captured(event.id))
                    target->OnPointerDrag(EventAt(event.id, event.position, target));
                break;
            case Input::PointerEvent::Kind::Up: {
                // Read before Release, which removes the entry it comes from. Releasing ahead of
                // the callbacks means they run with the capture already gone.
                Selectable* target = Captured(event.id);
                Release(event.id);
                if (!target) break;
                target->_pressed = false;
                target->OnPointerUp(EventAt(event.id, event.position, target));
                // Tested after OnPointerUp, so a handler that disables or covers the element
                // prevents the click. Coming up elsewhere also gives no click.
                if (!event.scripted && target->IsInteractable() && HitTest(event.position) == target) {
                    target->OnPointerClick();
                }
                break;
            }
        }
    }
}

void UiSystem::OnSceneUnloading(World&) {
    for (const Capture& c : _captures) {
        // Once the captures are cleared, no Up event can reach these targets, so any that still
        // exist are unpressed here.
        if (Selectable* s = c.target.Get()) s->_pressed = false;
    }
    _captures.clear();
    _focus.Clear();
}

}  // namespace rw
