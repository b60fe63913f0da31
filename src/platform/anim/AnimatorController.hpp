// AnimatorController: the state machine an Animator runs — its parameters with their start
// values, its states (each playing one clip) and the transitions between them. Content builds
// one per object it animates (clips hold setters bound to that object) and hands it to
// Animator::SetController.
//
//     AnimatorController c;
//     c.AddTrigger("ZoomOut");
//     const int normal = c.AddState("Normal", normalClip);
//     const int out = c.AddState("ZoomedOut", outClip);
//     c.AddTransition(normal, out).WhenTrigger("ZoomOut");
//     c.AddTransition(out, normal).AtClipEnd();
//
// A transition fires when all its conditions hold and, if it has an exit time, once the state
// has played that far (1 = the end of its clip). Triggers a transition used are consumed.
#pragma once

#include "platform/anim/AnimationClip.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class ParameterType { Bool, Float, Int, Trigger };

enum class ConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // below it
    Equals,    // int equal to it
    NotEqual,  // int different from it
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int index = -1;  // resolved parameter; -1: unknown, the condition never holds
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    /// Normalized time of the source state from which the transition may fire.
    std::optional<float> exitTime;
    /// For transitions from any state: whether it may re-enter the state already playing.
    bool canTransitionToSelf = false;

    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0);
    AnimatorTransition& WhenTrigger(std::string trigger) {
        return When(std::move(trigger), ConditionMode::If);
    }
    AnimatorTransition& WhenBool(std::string parameter, bool value) {
        return When(std::move(parameter), value ? ConditionMode::If : ConditionMode::IfNot);
    }
    AnimatorTransition& AtExitTime(float normalizedTime) {
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& AtClipEnd() { return AtExitTime(1); }
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    /// Name of a float parameter multiplying the speed ("" for none).
    std::string speedParameter;
    int speedParameterIndex = -1;
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int AddParameter(std::string name, ParameterType type, float defaultValue = 0);
    int AddBool(std::string name, bool value = false) {
        return AddParameter(std::move(name), ParameterType::Bool, value ? 1.0f : 0.0f);
    }
    int AddFloat(std::string name, float value = 0) {
        return AddParameter(std::move(name), ParameterType::Float, value);
    }
    int AddInt(std::string name, int value = 0) {
        return AddParameter(std::move(name), ParameterType::Int, static_cast<float>(value));
    }
    int AddTrigger(std::string name) { return AddParameter(std::move(name), ParameterType::Trigger); }

    /// Adds a state; the first one added is the default. Returns its index.
    int AddState(std::string name, AnimationClip clip, float speed = 1);
    /// The reference is valid until the next transition is added.
    AnimatorTransition& AddTransition(int from, int to);
    AnimatorTransition& AddAnyStateTransition(int to);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    /// Resolves parameter names in conditions and speed parameters; unknown names are logged once.
    void Resolve();
};

}  // namespace rw
