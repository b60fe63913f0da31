// KeyboardFocus: plays the interface without a pointer. The arrow keys (the pad's d-pad) move a
// visible focus over the buttons and toggles a pointer could reach now — the shown panel's, since
// a panel blocks what lies beneath it — Enter or Space (pad A) presses the focused one through
// the same press as a tap, and Escape (pad B and Start) presses the reachable element marked as
// the way back (Selectable::cancel). A pointer going down hides the focus until the next key.
// UiSystem runs it at the start of each frame, after routing the pointers.
#pragma once

#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/Rect.hpp"

#include <optional>
#include <vector>

namespace rw {

class Input;
class Selectable;
class UiSystem;

class KeyboardFocus {
public:
    /// Reads this frame's keys and acts on the interface.
    void Update(UiSystem& ui, const Input& input);

    /// The focused element, shown or not (null when none).
    Selectable* Focused() const { return _focused.Get(); }
    /// Whether the focus is to be drawn.
    bool Visible() const { return _visible && _focused.Get(); }
    /// Screen rectangle of the drawn focus, when there is one.
    std::optional<Rect> VisibleRect(const UiSystem& ui) const;
    /// Forgets the focused element and the covered ones (the scene is being replaced); a shown
    /// focus stays shown.
    void Clear();

private:
    /// Moves to the reachable element nearest in `direction` (screen axes, y down); stays when
    /// there is none that way.
    void Move(const std::vector<Selectable*>& reachable, const UiSystem& ui, Vec2 direction);
    /// The focused element if it can still be reached, else the first choice of `reachable`:
    /// the one marked firstFocus, or the top-left one.
    Selectable* Current(const std::vector<Selectable*>& reachable, const UiSystem& ui) const;
    /// When the focused element can no longer be reached: the latest covered element that can be
    /// again (a closed panel's opener), forgetting those covered after it; else remembers the
    /// focused one as covered and gives null.
    Selectable* Uncover(const std::vector<Selectable*>& reachable);

    Ref<Selectable> _focused;
    /// Elements that had the focus when something covered them, the latest last.
    std::vector<Ref<Selectable>> _covered;
    bool _visible = false;
    std::vector<Selectable*> _scratch;
};

}  // namespace rw
