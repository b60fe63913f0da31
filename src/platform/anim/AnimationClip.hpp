// AnimationClip: a length plus curves, each writing one float property through a setter that
// content binds when it builds the clip, plus timed events. Clips live by value inside the
// animator or animation player that plays them, so copying an object copies its clips; a setter
// that captures a Ref (see FieldSetter) then writes into the copy's own target, because Refs
// are redirected during a copy. Keyframe data is shared between copies; the rest of a clip
// (curves, events, their callbacks) lives in recycled memory, since shots copy theirs.
#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/PoolAllocator.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rw {

enum class Interpolation {
    Linear,    // straight lines between keys
    Constant,  // each key's value holds until the next key (sprite frames, switches)
};

/// What happens when the playhead reaches the end.
enum class WrapMode {
    Once,          // the last values are applied and playback stops
    Loop,          // starts over
    ClampForever,  // holds the last values and keeps playing
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
public:
    using Setter = Callback<void(float)>;

    AnimationCurve() = default;
    /// Keys are sorted by time here.
    AnimationCurve(std::vector<Keyframe> keys, Setter setter,
                   Interpolation interpolation = Interpolation::Linear);

    /// The value at `time`: the first key's before it, the last key's after it; 0 without keys.
    float Evaluate(float time) const;
    void Apply(float time) const {
        if (_setter) _setter(Evaluate(time));
    }
    const std::vector<Keyframe>& Keys() const;
    Interpolation GetInterpolation() const { return _interpolation; }

private:
    std::shared_ptr<const std::vector<Keyframe>> _keys;
    Setter _setter;
    Interpolation _interpolation = Interpolation::Linear;
};

struct AnimationEvent {
    float time = 0;
    Callback<void()> action;
};

class AnimationClip {
public:
    std::string name;
    /// Seconds; a clip of length 0 shows its last values at once.
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    /// Standing still (speed 0), the clip is applied again every frame, over whatever else
    /// wrote its properties meanwhile. False for a clip whose properties only it writes (a
    /// health bar): once applied, its player is passed over until the clip moves or is touched.
    bool reapplyWhenStill = true;
    PooledVector<AnimationCurve> curves;
    PooledVector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, WrapMode wrap = WrapMode::Once)
        : name(std::move(clipName)), length(clipLength < 0 ? 0 : clipLength), wrapMode(wrap) {}

    AnimationClip& AddCurve(AnimationCurve curve) {
        curves.push_back(std::move(curve));
        return *this;
    }
    AnimationClip& AddEvent(float time, Callback<void()> action) {
        events.push_back({time, std::move(action)});
        return *this;
    }

    /// Applies every curve at clip time `time` (0..length).
    void Sample(float time) const;
    /// Runs the events whose time lies in (from, to]; `from` < 0 includes events at time 0.
    void FireEvents(float from, float to) const;
};

/// A setter writing a float field of a component: `FieldSetter(Ref<CameraZoom>(zoom), &CameraZoom::_size)`.
template <class T>
AnimationCurve::Setter FieldSetter(Ref<T> target, float T::*field) {
    return [target, field](float value) {
        if (T* t = target.Get()) t->*field = value;
    };
}

/// A setter calling a member function with the value.
template <class T, class C>
AnimationCurve::Setter MethodSetter(Ref<T> target, void (C::*method)(float)) {
    return [target, method](float value) {
        if (T* t = target.Get()) (t->*method)(value);
    };
}

/// A setter writing an int field (sprite frames), rounding the curve's value down.
template <class T>
AnimationCurve::Setter IntFieldSetter(Ref<T> target, int T::*field) {
    return [target, field](float value) {
        if (T* t = target.Get()) t->*field = static_cast<int>(value >= 0 ? value : value - 1);
    };
}

}  // namespace rw
