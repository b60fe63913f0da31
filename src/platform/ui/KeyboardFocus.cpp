#include "platform/ui/KeyboardFocus.hpp"

#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rw {
namespace {

struct Direction {
    const char* key;
    Vec2 screen;  // y down, as screen points are
};

constexpr Direction kDirections[] = {{"Up", {0, -1}}, {"Down", {0, 1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}};

bool PressKey(const Input& input) {
    // "Enter" also stands for the main keyboard's Return and the keypad's Enter.
    return input.GetKeyDown("Enter") || input.GetKeyDown("Space");
}

std::optional<Vec2> CentreOf(const UiSystem& ui, const Selectable& selectable) {
    const auto* rect = selectable.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const auto placement = ui.Place(*rect);
    if (!placement) return std::nullopt;
    return placement->screenRect.Center();
}

}  // namespace

void KeyboardFocus::Update(UiSystem& ui, const Input& input) {
    if (input.PointerPressed()) _visible = false;
    const bool press = PressKey(input);
    const bool back = input.GetKeyDown("Escape");
    const Direction* moved = nullptr;
    for (const Direction& d : kDirections) {
        if (input.GetKeyDown(d.key)) moved = &d;
    }
    // A keyboard player whose focused element went away (its panel closed, another covers it)
    // finds the focus on the first choice of what is shown now.
    const bool lost = _visible && !ui.Reachable(_focused.Get());
    // Most frames have no key of ours and nothing lost: no search, no allocation.
    if (!press && !back && !moved && !lost) return;

    std::vector<Selectable*>& reachable = _scratch;
    ui.CollectReachable(reachable);
    if (back) {
        const auto way =
            std::find_if(reachable.begin(), reachable.end(), [](const Selectable* s) { return s->cancel; });
        if (way != reachable.end()) ui.Press(**way);
        return;  // a press of Escape moves nothing else in this frame
    }
    std::erase_if(reachable, [](const Selectable* s) { return !s->navigable; });
    if (reachable.empty()) return;

    Selectable* current = Uncover(reachable);
    if (!current) current = Current(reachable, ui);
    // The first key after a pointer was used, or after the focus was lost, only shows it.
    const bool shown = _visible && current == _focused.Get();
    _focused = Ref<Selectable>(current);
    if (moved && shown) Move(reachable, ui, moved->screen);
    _visible = true;
    if (press) ui.Press(*_focused.Get());
}

Selectable* KeyboardFocus::Current(const std::vector<Selectable*>& reachable, const UiSystem& ui) const {
    Selectable* focused = _focused.Get();
    if (focused && std::find(reachable.begin(), reachable.end(), focused) != reachable.end()) return focused;
    const auto first =
        std::find_if(reachable.begin(), reachable.end(), [](const Selectable* s) { return s->firstFocus; });
    if (first != reachable.end()) return *first;
    // Else where reading starts: the topmost row, its leftmost element.
    Selectable* start = reachable.front();
    Vec2 best{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    for (Selectable* s : reachable) {
        const std::optional<Vec2> c = CentreOf(ui, *s);
        if (!c) continue;
        const bool above = c->y < best.y - 1;
        const bool sameRowLefter = std::abs(c->y - best.y) <= 1 && c->x < best.x;
        if (above || sameRowLefter) {
            best = *c;
            start = s;
        }
    }
    return start;
}

Selectable* KeyboardFocus::Uncover(const std::vector<Selectable*>& reachable) {
    Selectable* focused = _focused.Get();
    const auto canReach = [&](const Selectable* s) {
        return s && std::find(reachable.begin(), reachable.end(), s) != reachable.end();
    };
    if (!focused || canReach(focused)) return nullptr;
    // Closing a panel hands the focus back to where it stood before the panel opened, as menus
    // do, rather than to the first choice beneath.
    for (std::size_t i = _covered.size(); i-- > 0;) {
        Selectable* s = _covered[i].Get();
        if (!canReach(s)) continue;
        _covered.resize(i);
        return s;
    }
    // Only what is still there is covered; a hidden element (a closed panel's button) would
    // otherwise take the focus from the first choice when its panel opens again.
    if (!focused->IsActiveAndEnabled()) return nullptr;
    // Panels stack only a few deep; a long-lived scene must not grow this without end.
    constexpr std::size_t kDeepest = 8;
    if (_covered.size() == kDeepest) _covered.erase(_covered.begin());
    _covered.push_back(_focused);
    return nullptr;
}

void KeyboardFocus::Move(const std::vector<Selectable*>& reachable, const UiSystem& ui, Vec2 direction) {
    Selectable* from = _focused.Get();
    const std::optional<Vec2> origin = from ? CentreOf(ui, *from) : std::nullopt;
    if (!origin) return;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Selectable* candidate : reachable) {
        if (candidate == from) continue;
        const std::optional<Vec2> centre = CentreOf(ui, *candidate);
        if (!centre) continue;
        const Vec2 offset = *centre - *origin;
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along <= 1) continue;  // not in that direction
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Straight ahead beats nearer but far to the side, as players of menus expect.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) _focused = Ref<Selectable>(best);
}

std::optional<Rect> KeyboardFocus::VisibleRect(const UiSystem& ui) const {
    const Selectable* focused = _focused.Get();
    if (!_visible || !ui.Reachable(focused)) return std::nullopt;
    const auto* rect = focused->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const auto placement = ui.Place(*rect);
    if (!placement) return std::nullopt;
    return placement->screenRect;
}

void KeyboardFocus::Clear() {
    // A keyboard player stays one: the next scene shows the focus on its first choice at once.
    _focused = {};
    _covered.clear();
}

}  // namespace rw
