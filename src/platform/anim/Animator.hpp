// Animator: runs an AnimatorController on its object — the mage's "Run" flag, the zoom's
// triggers, the panels' open and close animations. Game code sets parameters; AnimationSystem
// advances live animators after the frame's behaviours: it moves the current state's time,
// takes at most one transition, and applies the state's clip.
//
// Becoming active starts the machine afresh in its default state with the parameters' start
// values (so a panel plays its opening each time it is shown), unless keepStateOnDisable.
// A missing parameter or state name does nothing and is logged once with --verbose.
#pragma once

#include "platform/anim/AnimatorController.hpp"
#include "platform/anim/TimeMode.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/LiveList.hpp"

#include <string_view>
#include <vector>

namespace rw {

class Animator : public Component {
public:
    TimeMode timeMode = TimeMode::Scaled;
    /// Multiplies the playback of every state.
    float speed = 1;
    bool keepStateOnDisable = false;

    void SetController(AnimatorController controller);
    const AnimatorController& Controller() const { return _controller; }
    bool HasController() const { return !_controller.states.empty(); }

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return _controller.FindParameter(name) >= 0; }

    /// Name of the current state ("" without a controller).
    std::string_view CurrentStateName() const;
    int CurrentState() const { return _state; }
    bool IsInState(std::string_view name) const { return CurrentStateName() == name && HasController(); }
    /// Time in the current state as a fraction of its clip (may pass 1 on a clip that does not loop).
    float CurrentNormalizedTime() const;

    /// Jumps to a state at a normalized time.
    void Play(std::string_view stateName, float normalizedTime = 0);
    /// Back to the default state and the parameters' start values.
    void Restart();
    /// Moves time by `dt` seconds (before speeds), takes at most one transition, applies the clip.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    int Parameter(std::string_view name, ParameterType expected, const char* action) const;
    bool Holds(const TransitionCondition& condition) const;
    bool TryTransition();
    void Enter(int state, float time);
    float StateSpeed() const;
    float ClipTime() const;

    AnimatorController _controller;
    std::vector<float> _values;
    int _state = 0;
    float _time = 0;  // seconds in the current state
    LiveSlot _slot;
};

}  // namespace rw
