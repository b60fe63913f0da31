/*
 * Runs a state machine whose parameters choose which clip is applied. Setters write into _values,
 * which runs parallel to the controller's parameters and holds every kind as a float. Each advance
 * moves the time, fires the old state's events, tries one transition and then applies the clip of
 * whichever state is current. _time is kept unwrapped, so exit times can count whole passes, and
 * ClipTime folds it into the clip for sampling. A controller must come in through SetController,
 * which resolves its indices and sizes _values before they are used.
 */
#include "platform/anim/Animator.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace rw {

// Resolve has to run before Restart, because it may correct the default state that Restart enters.
void Animator::SetController(AnimatorController controller) {
    _controller = std::move(controller);
    _controller.Resolve();
    Restart();
}

// A parameter of another kind counts as missing, so SetFloat on an Int parameter changes nothing.
// The action is part of the log key, so a failed set and a failed get are reported separately.
int Animator::Parameter(std::string_view name, ParameterType expected, const char* action) const {
    const int index = _controller.FindParameter(name);
    const bool matches =
        index >= 0 && _controller.parameters[static_cast<std::size_t>(index)].type == expected;
    if (!matches) {
        const std::string& object = Object().Name();
        log::InfoOnce(fmt::format("animator:{}:{}:{}", object, name, action),
                      fmt::format("{} \"{}\": the animator on \"{}\" has no such parameter of that kind",
                                  action, name, object));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, ParameterType::Bool, "SetBool"); i >= 0)
        _values[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, ParameterType::Float, "SetFloat"); i >= 0)
        _values[static_cast<std::size_t>(i)] = value;
}

// Stored as a float, which holds whole numbers exactly up to 16,777,216; larger ones may be
// rounded.
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, ParameterType::Int, "SetInteger"); i >= 0) {
        _values[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
}

// The trigger stays set over later frames until a transition uses it, ResetTrigger clears it or
// Restart restores its start value.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, ParameterType::Trigger, "SetTrigger"); i >= 0)
        _values[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, ParameterType::Trigger, "ResetTrigger"); i >= 0)
        _values[static_cast<std::size_t>(i)] = 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Bool, "GetBool");
    return i >= 0 && _values[static_cast<std::size_t>(i)] != 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Float, "GetFloat");
    return i >= 0 ? _values[static_cast<std::size_t>(i)] : 0;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, ParameterType::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(_values[static_cast<std::size_t>(i)]) : 0;
}

std::string_view Animator::CurrentStateName() const {
    if (!HasController()) return {};
    return _controller.states[static_cast<std::size_t>(_state)].name;
}

// Works from the unwrapped time: 5 seconds into a looping clip of 2 gives 2.5. A clip without
// length reports 1, so an exit time at the clip's end is met at once.
float Animator::CurrentNormalizedTime() const {
    if (!HasController()) return 0;
    const float length = _controller.states[static_cast<std::size_t>(_state)].clip.length;
    return length > 0 ? _time / length : 1;
}

// Parameters, including set triggers, keep their values, and the new state's clip is first applied
// by the next Advance.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = _controller.FindState(stateName);
    if (state < 0) {
        const std::string& object = Object().Name();
        log::InfoOnce(fmt::format("animator-state:{}:{}", object, stateName),
                      fmt::format("the animator on \"{}\" has no state \"{}\"", object, stateName));
        return;
    }
    const float length = _controller.states[static_cast<std::size_t>(state)].clip.length;
    Enter(state, std::isfinite(normalizedTime) ? normalizedTime * length : 0);
}

void Animator::Restart() {
    _values.resize(_controller.parameters.size());
    for (std::size_t i = 0; i < _values.size(); ++i) _values[i] = _controller.parameters[i].defaultValue;
    Enter(_controller.defaultState, 0);
}

// The clamp keeps _state a valid index whenever states exist. Without a controller it is 0 but
// names no state, so code that indexes the states must check HasController first.
void Animator::Enter(int state, float time) {
    _state = HasController() ? std::clamp(state, 0, static_cast<int>(_controller.states.size()) - 1) : 0;
    _time = time;
}

// The factors multiply: an animator speed of 2, a state speed of 0.5 and a parameter of 3 give 3.
// A parameter at 0 freezes the state.
float Animator::StateSpeed() const {
    const AnimatorState& state = _controller.states[static_cast<std::size_t>(_state)];
    float result = speed * state.speed;
    if (state.speedParameterIndex >= 0)
        result *= _values[static_cast<std::size_t>(state.speedParameterIndex)];
    return result;
}

float Animator::ClipTime() const {
    const AnimationClip& clip = _controller.states[static_cast<std::size_t>(_state)].clip;
    if (clip.length <= 0) return 0;
    if (clip.wrapMode == WrapMode::Loop) {
        // fmod keeps the sign of its first argument, so with length 2 a time of -0.5 stays -0.5
        // and is shifted to 1.5.
        const float t = std::fmod(_time, clip.length);
        return t < 0 ? t + clip.length : t;
    }
    return std::clamp(_time, 0.0f, clip.length);
}

bool Animator::Holds(const TransitionCondition& condition) const {
    // An unresolved condition fails in every mode, even IfNot and NotEqual, so its transition
    // can't fire.
    if (condition.index < 0) return false;
    const float value = _values[static_cast<std::size_t>(condition.index)];
    switch (condition.mode) {
        case ConditionMode::If:
            return value != 0;
        case ConditionMode::IfNot:
            return value == 0;
        case ConditionMode::Greater:
            return value > condition.threshold;
        case ConditionMode::Less:
            return value < condition.threshold;
        case ConditionMode::Equals:
            return value == condition.threshold;
        case ConditionMode::NotEqual:
            return value != condition.threshold;
    }
    return false;
}

bool Animator::TryTransition() {
    // Transitions from any state take precedence over the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        // Within a pass the first match in list order wins, so the order in which transitions were
        // added sets their priority. The second pass can't match any-state entries, as their from
        // is -1 and _state is never negative.
        for (const AnimatorTransition& t : _controller.transitions) {
            const bool fromAny = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !fromAny : t.from != _state) continue;
            // Without this test, a bool that stays true would re-enter the same state each frame
            // and hold it at time 0.
            if (fromAny && t.to == _state && !t.canTransitionToSelf) continue;
            if (t.exitTime && CurrentNormalizedTime() < *t.exitTime) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const auto& c) { return Holds(c); }))
                continue;
            // Triggers are cleared only once the whole transition is accepted, so a failed attempt
            // leaves them set for a later frame. The indices are valid here because Holds rejects
            // negative ones.
            for (const TransitionCondition& c : t.conditions) {
                if (_controller.parameters[static_cast<std::size_t>(c.index)].type ==
                    ParameterType::Trigger) {
                    _values[static_cast<std::size_t>(c.index)] = 0;
                }
            }
            Enter(t.to, 0);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!HasController()) return;
    const AnimationClip* before = &_controller.states[static_cast<std::size_t>(_state)].clip;
    const float from = ClipTime();
    const float previous = _time;
    _time += dt * StateSpeed();
    // A wrap shows as a change in the number of whole passes. With length 2, going from 1.5 to 2.5
    // changes it from 0 to 1, so events fire from 1.5 to 2 and then from -1 to 0.5.
    const bool wrapped = before->wrapMode == WrapMode::Loop && before->length > 0 &&
                         std::floor(_time / before->length) != std::floor(previous / before->length);
    const float to = ClipTime();
    if (!before->events.empty() && _time != previous) {
        const float start = previous == 0 ? -1 : from;
        if (wrapped) {
            before->FireEvents(start, before->length);
            before->FireEvents(-1, to);
        } else {
            before->FireEvents(start, to);
        }
    }
    TryTransition();
    // The state is looked up again because TryTransition may have changed it; a state just entered
    // is shown at time 0 in this same frame.
    _controller.states[static_cast<std::size_t>(_state)].clip.Sample(ClipTime());
}

// Nothing is reset here: the fresh start comes from the Restart done in OnDisable or
// SetController.
void Animator::OnEnable() {
    if (auto* system = AnimationSystem::Of(GetWorld())) system->Animators().Join(*this, _slot);
}

void Animator::OnDisable() {
    _slot.Leave();
    // Shown again, the machine starts afresh; parameters set while hidden are kept until then.
    if (!keepStateOnDisable) Restart();
}

}  // namespace rw
