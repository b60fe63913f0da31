/*
 * Turns a playhead time into property values and event calls. The constructor sorts the keys,
 * which Evaluate's binary search relies on; Sample pushes each curve's value through its setter,
 * and FireEvents runs separately on a span of time.
 */
#include "platform/anim/AnimationClip.hpp"

#include <algorithm>

namespace rw {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Setter setter, Interpolation interpolation)
    : _setter(std::move(setter)), _interpolation(interpolation) {
    // Stable, so keys with equal times keep their given order and an inner pair makes a jump: at
    // that exact time the later key's value applies.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::make_shared<const std::vector<Keyframe>>(std::move(keys));
}

const std::vector<Keyframe>& AnimationCurve::Keys() const {
    static const std::vector<Keyframe> kNone;
    return _keys ? *_keys : kNone;
}

float AnimationCurve::Evaluate(float time) const {
    const std::vector<Keyframe>& keys = Keys();
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it exists because time > front.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (_interpolation == Interpolation::Constant || b.time <= a.time) return a.value;
    // With keys (1, 10) and (3, 20), time 1.5 gives t = 0.25 and the value 12.5; Constant would
    // have returned 10.
    const float t = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * t;
}

void AnimationClip::Sample(float time) const {
    for (const AnimationCurve& curve : curves) curve.Apply(time);
}

void AnimationClip::FireEvents(float from, float to) const {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        // Half-open, so back-to-back spans (0, 0.5] and (0.5, 1] run an event at 0.5 once. Events
        // run in the order they were added, not by time.
        if (e.time > from && e.time <= to && e.action) e.action();
    }
}

}  // namespace rw
