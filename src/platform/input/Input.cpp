/*
 * Gathers key and pointer reports in two queues and turns them, once per frame number, into the
 * state game code reads: held keys, keys that went down or up, pointers and the frame's events.
 * The reporting calls append to the queues, BeginFrame ends the last frame's edges before
 * replaying them in order, and the const getters read the result. The stick and the joystick
 * override have no queue and take effect at once.
 */
#include "platform/input/Input.hpp"

#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

constexpr float kStickDeadZone = 0.2f;

// Folds ASCII A to Z only; other bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

/// SDL calls the main Enter key "Return" and the keypad's "Keypad Enter"; scripts say "Enter".
bool IsEnter(std::string_view key) {
    return SameText(key, "Enter") || SameText(key, "Return") || SameText(key, "Keypad Enter");
}

// Lookups and the release in BeginFrame both compare through this, so a key held as "Return" is
// found, and released, as "Keypad Enter".
bool SameKey(std::string_view a, std::string_view b) {
    return SameText(a, b) || (IsEnter(a) && IsEnter(b));
}

bool Contains(const std::vector<std::string>& keys, std::string_view key) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKey(k, key); });
}

// Each axis is checked on its own: (NaN, 5) becomes (0, 5).
Vec2 Finite(const Vec2& v) {
    return {std::isfinite(v.x) ? v.x : 0, std::isfinite(v.y) ? v.y : 0};
}

}  // namespace

// Starting room, not a limit; the vectors are cleared or swapped rather than replaced, so they
// keep their capacity.
Input::Input() {
    _queuedKeys.reserve(32);
    _queuedPointers.reserve(64);
    _events.reserve(64);
    _held.reserve(16);
    _downThisFrame.reserve(16);
    _upThisFrame.reserve(16);
    _pointers.reserve(16);
}

Input& Input::Install(World& world) {
    // A second call returns the Input already provided, so it is not added to the systems twice.
    if (Input* existing = Of(world)) return *existing;
    Input& input = world.Provide<Input>(std::make_shared<Input>());
    world.AddSystem(input);
    return input;
}

Input* Input::Of(const World& world) {
    return world.Service<Input>();
}

// ---- Reported between frames ----------------------------------------------------------------

void Input::KeyDown(std::string_view key) {
    // The name is copied, so the caller's text need not outlive the call.
    if (!key.empty()) _queuedKeys.push_back({std::string(key), true});
}

void Input::KeyUp(std::string_view key) {
    if (!key.empty()) _queuedKeys.push_back({std::string(key), false});
}

void Input::MouseMoved(const Vec2& position) {
    _queuedPointers.push_back({PointerEvent::Kind::Move, kMouse, Finite(position)});
}
void Input::MouseButtonDown(const Vec2& position) {
    _queuedPointers.push_back({PointerEvent::Kind::Down, kMouse, Finite(position)});
}
void Input::MouseButtonUp(const Vec2& position) {
    _queuedPointers.push_back({PointerEvent::Kind::Up, kMouse, Finite(position)});
}
void Input::TouchDown(int finger, const Vec2& position) {
    // Finger 0 becomes id 1, which keeps touches apart from kMouse.
    _queuedPointers.push_back({PointerEvent::Kind::Down, finger + 1, Finite(position)});
}
void Input::TouchMoved(int finger, const Vec2& position) {
    _queuedPointers.push_back({PointerEvent::Kind::Move, finger + 1, Finite(position)});
}
void Input::TouchUp(int finger, const Vec2& position) {
    _queuedPointers.push_back({PointerEvent::Kind::Up, finger + 1, Finite(position)});
}

void Input::SetGamepadStick(const Vec2& stick) {
    // Non-finite values go first, because std::clamp would pass a NaN through.
    const Vec2 v = Finite(stick);
    _stick = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

void Input::ReleasePrimaryPointer() {
    const Pointer* primary = Primary();
    const int id = primary ? primary->id : kMouse;
    const Vec2 at = primary ? primary->position : Vec2(0, 0);
    // A touch already up is erased in BeginFrame before this release is applied; the scripted mark
    // lets Apply add it again for that frame instead of ignoring it. With no pointer known yet,
    // the mouse is released at (0, 0).
    _queuedPointers.push_back({PointerEvent::Kind::Up, id, at, true});
}

void Input::ReleaseAll() {
    // These releases are queued, so keys and pointers still read as held until the next
    // BeginFrame, while the stick drops to zero here.
    for (const std::string& key : _held) _queuedKeys.push_back({key, false});
    for (const Pointer& p : _pointers) {
        if (p.held) _queuedPointers.push_back({PointerEvent::Kind::Up, p.id, p.position});
    }
    _stick = {0, 0};
}

void Input::SetJoystickOverride(std::optional<Vec2> direction) {
    if (!direction || !std::isfinite(direction->x) || !std::isfinite(direction->y) ||
        glm::dot(*direction, *direction) < 1e-12f) {
        _override.reset();
        return;
    }
    _override = ClampLength(*direction, 1);
}

// ---- Taking them in -------------------------------------------------------------------------

void Input::OnFrameBegin(World& world) {
    BeginFrame(world.Time().FrameCount());
}

void Input::BeginFrame(std::uint64_t frame) {
    // Repeated calls with one frame number must not clear the edges halfway through the frame.
    // _latchedOnce lets a first frame numbered 0 in, since _latchedFrame starts at 0 too.
    if (_latchedOnce && frame == _latchedFrame) return;
    _latchedOnce = true;
    _latchedFrame = frame;

    // Last frame's edges end; touches that came up last frame are gone (the mouse stays).
    _downThisFrame.clear();
    _upThisFrame.clear();
    std::erase_if(_pointers, [](const Pointer& p) { return !p.held && p.id != kMouse; });
    for (Pointer& p : _pointers) p.pressedThisFrame = p.releasedThisFrame = false;

    // Keys, in the order they happened; a key already held does not go down again.
    for (const KeyEvent& e : _queuedKeys) {
        // A tap whose down and up both arrive between two frames sets both edges and leaves the
        // key unheld: GetKeyDown and GetKeyUp are true, GetKey is false.
        if (e.down) {
            if (!Contains(_held, e.key)) {
                _held.push_back(e.key);
                _downThisFrame.push_back(e.key);
            }
        } else {
            const auto before = _held.size();
            std::erase_if(_held, [&](const std::string& k) { return SameKey(k, e.key); });
            // An up for a key that was not held makes no edge.
            if (_held.size() != before) _upThisFrame.push_back(e.key);
        }
    }
    _queuedKeys.clear();

    // Pointers: this frame's events become readable, and the pointer states follow them.
    _events.clear();
    _events.swap(_queuedPointers);
    for (const PointerEvent& e : _events) Apply(e);
}

Input::Pointer* Input::FindPointer(int id) {
    for (Pointer& p : _pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Input::Apply(const PointerEvent& e) {
    Pointer* p = FindPointer(e.id);
    if (!p) {
        // A touch moving or lifting that never went down (focus changes) is ignored.
        if (e.kind != PointerEvent::Kind::Down && e.id != kMouse && !e.scripted) return;
        _pointers.push_back({e.id, e.position, e.position, false, false, false});
        // Taken after push_back, which may move the elements.
        p = &_pointers.back();
    }
    p->position = e.position;
    switch (e.kind) {
        case PointerEvent::Kind::Down: {
            // A second finger does not take over: while id 1 is held, id 2 going down leaves
            // _primary at 1.
            const bool othersHeld = std::any_of(_pointers.begin(), _pointers.end(),
                                                [&](const Pointer& q) { return q.held && q.id != e.id; });
            p->held = true;
            p->pressedThisFrame = true;
            p->pressPosition = e.position;
            if (!othersHeld) _primary = e.id;
            break;
        }
        case PointerEvent::Kind::Move:
            // Mouse movement takes the primary role back only when nothing is held, so it cannot
            // interrupt a touch's drag.
            if (e.id == kMouse &&
                !std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& q) { return q.held; })) {
                _primary = kMouse;
            }
            break;
        case PointerEvent::Kind::Up:
            // The entry and _primary stay as they are, so PointerReleased can still find this
            // pointer until the next BeginFrame.
            p->held = false;
            p->releasedThisFrame = true;
            break;
    }
}

// ---- This frame -----------------------------------------------------------------------------

bool Input::GetKeyDown(std::string_view key) const {
    return Contains(_downThisFrame, key);
}
bool Input::GetKey(std::string_view key) const {
    return Contains(_held, key);
}
bool Input::GetKeyUp(std::string_view key) const {
    return Contains(_upThisFrame, key);
}

// Once the primary touch has been erased, the mouse answers, then the first listed pointer; null
// only when none is listed.
const Input::Pointer* Input::Primary() const {
    for (const Pointer& p : _pointers) {
        if (p.id == _primary) return &p;
    }
    for (const Pointer& p : _pointers) {
        if (p.id == kMouse) return &p;
    }
    return _pointers.empty() ? nullptr : &_pointers.front();
}

Vec2 Input::PointerPosition() const {
    const Pointer* p = Primary();
    return p ? p->position : Vec2(0, 0);
}

bool Input::PointerHeld() const {
    const Pointer* p = Primary();
    return p && p->held;
}

bool Input::PointerPressed() const {
    const Pointer* p = Primary();
    return p && p->pressedThisFrame;
}

bool Input::PointerReleased() const {
    const Pointer* p = Primary();
    return p && p->releasedThisFrame;
}

Vec2 Input::GamepadStick() const {
    const float length = glm::length(_stick);
    // This also keeps a zero length out of the division below. A stick at (0.6, 0) gives (0.6 -
    // 0.2) / 0.8 = 0.5, so (0.5, 0); a corner at (1, 1) has length 1.41 and is capped to length 1.
    if (length < kStickDeadZone) return {0, 0};
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    return _stick / length * scaled;
}

Vec2 Input::KeyDirection() const {
    const float x = static_cast<float>((GetKey("D") || GetKey("Right")) - (GetKey("A") || GetKey("Left")));
    const float y = static_cast<float>((GetKey("W") || GetKey("Up")) - (GetKey("S") || GetKey("Down")));
    const Vec2 v{x, y};
    // Opposite keys cancel, and a zero vector must skip normalize, which would divide by its
    // length. D with W gives about (0.71, 0.71).
    return x == 0 && y == 0 ? v : glm::normalize(v);
}

}  // namespace rw
