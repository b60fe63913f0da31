/*
 * Builds the tables of a state machine and links them by index. States and parameters are known by
 * their position in their vectors, which the Add methods return. Conditions and speed parameters
 * hold names until Resolve turns them into indices, so it must run after the tables are filled and
 * before an Animator evaluates them.
 */
#include "platform/anim/AnimatorController.hpp"

#include "platform/core/Log.hpp"

namespace rw {

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode, float threshold) {
    conditions.push_back({std::move(parameter), mode, threshold, -1});
    return *this;
}

// Adding a known name overwrites its type and start value in place, so indices handed out earlier
// stay valid.
int AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
    if (const int existing = FindParameter(name); existing >= 0) {
        parameters[static_cast<std::size_t>(existing)] = {std::move(name), type, defaultValue};
        return existing;
    }
    parameters.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters.size()) - 1;
}

// Names are not checked for duplicates; FindState returns the first match, while later ones are
// reachable by index.
int AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
    states.push_back({std::move(name), std::move(clip), speed, {}, -1});
    return static_cast<int>(states.size()) - 1;
}

AnimatorTransition& AnimatorController::AddTransition(int from, int to) {
    transitions.push_back({});
    AnimatorTransition& t = transitions.back();
    t.from = from;
    t.to = to;
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(int to) {
    return AddTransition(AnimatorTransition::kAnyState, to);
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::Resolve() {
    auto resolve = [&](const std::string& name) {
        const int index = FindParameter(name);
        if (index < 0) {
            log::InfoOnce(fmt::format("animator-condition:{}", name),
                          fmt::format("animator condition names no parameter \"{}\"; it never holds", name));
        }
        return index;
    };
    for (AnimatorTransition& t : transitions) {
        for (TransitionCondition& c : t.conditions) c.index = resolve(c.parameter);
    }
    // An unknown speed parameter also ends up as -1, which the Animator treats as no multiplier.
    for (AnimatorState& s : states)
        s.speedParameterIndex = s.speedParameter.empty() ? -1 : resolve(s.speedParameter);
    const int count = static_cast<int>(states.size());
    if (defaultState < 0 || defaultState >= count) defaultState = 0;
    // A transition to a state that does not exist is dropped rather than followed.
    std::erase_if(transitions, [&](const AnimatorTransition& t) {
        // With 3 states, to must be 0 to 2 and from -1 to 2, where -1 means any state. Erasing
        // keeps the remaining order, and so their priority.
        return t.to < 0 || t.to >= count || t.from < AnimatorTransition::kAnyState || t.from >= count;
    });
}

}  // namespace rw
