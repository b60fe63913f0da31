/*
 * Keeps a list of clips, each with its own time, speed and playing flag, and moves the playing
 * ones forward as frames pass. A play call picks one clip, rewinds the others that were playing
 * and applies the chosen clip's values at once. Later advances move its time, fire the events
 * passed and apply the new values. The cached _playing flag must be refreshed after a clip starts,
 * stops or is replaced, since Advance trusts it and skips the clips when it is false. Calls that
 * alter clips also wake the player, because a resting one is no longer advanced.
 */
#include "platform/anim/AnimationPlayer.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

// The key joins object and clip name, so each pair is logged separately, while objects sharing a
// name share one message.
void ReportMissing(const Component& owner, std::string_view clip) {
    const std::string& object = owner.Object().Name();
    log::InfoOnce(fmt::format("clip:{}:{}", object, clip),
                  fmt::format("no animation clip \"{}\" on \"{}\"", clip, object));
}

}  // namespace

// A replacement takes over the old entry's index, so _default still points at it, but starts
// stopped at time 0 with speed 1. The flag is recounted because the replaced clip may have been
// the only one playing.
void AnimationPlayer::AddClip(AnimationClip clip) {
    Wake();
    for (State& state : _states) {
        if (state.clip.name == clip.name) {
            state = State{std::move(clip)};
            CountPlaying();
            return;
        }
    }
    _states.push_back(State{std::move(clip)});
}

void AnimationPlayer::CountPlaying() {
    _playing = std::any_of(_states.begin(), _states.end(), [](const State& s) { return s.playing; });
}

// Stopped clips never keep the player awake. A playing one does if it has speed, asks for
// reapplying, or has a time the next advance would still correct. With length 2 and time 2, a
// looping clip must still wrap to 0, while another clip may rest there.
bool AnimationPlayer::StandsStill() const {
    return std::all_of(_states.begin(), _states.end(), [](const State& s) {
        if (!s.playing) return true;
        const AnimationClip& clip = s.clip;
        if (s.speed != 0 || clip.reapplyWhenStill) return false;
        // A looping clip at its very end wraps to its start in the next advance, firing the
        // events there; any other time outside the clip is brought inside it.
        const bool wraps = clip.wrapMode == WrapMode::Loop && clip.length > 0;
        return s.time >= 0 && (wraps ? s.time < clip.length : s.time <= clip.length);
    });
}

AnimationPlayer::State* AnimationPlayer::Find(std::string_view name) {
    for (State& state : _states) {
        if (state.clip.name == name) return &state;
    }
    ReportMissing(*this, name);
    return nullptr;
}

const AnimationPlayer::State* AnimationPlayer::Find(std::string_view name) const {
    for (const State& state : _states) {
        if (state.clip.name == name) return &state;
    }
    ReportMissing(*this, name);
    return nullptr;
}

// The pointer leads into _states, so a later AddClip can invalidate it or change the clip behind
// it.
const AnimationClip* AnimationPlayer::GetClip(std::string_view name) const {
    const State* state = Find(name);
    return state ? &state->clip : nullptr;
}

std::string_view AnimationPlayer::DefaultClip() const {
    return _default < _states.size() ? std::string_view(_states[_default].clip.name) : std::string_view();
}

void AnimationPlayer::SetDefaultClip(std::string_view name) {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].clip.name == name) {
            _default = i;
            return;
        }
    }
    ReportMissing(*this, name);
}

std::uint64_t AnimationPlayer::CurrentFrame() const {
    return GetWorld().Time().FrameCount();
}

// Without clips, _default is 0 and the size is 0, so the bounds test also covers an empty player.
bool AnimationPlayer::Play() {
    if (_default >= _states.size()) {
        ReportMissing(*this, "(default)");
        return false;
    }
    return Play(_states[_default].clip.name);
}

// The name is looked up before anything changes, so a missing clip leaves the current ones
// playing. Only clips that were playing are rewound; a stopped clip keeps a time set on it
// earlier.
bool AnimationPlayer::Play(std::string_view name) {
    State* chosen = Find(name);
    if (!chosen) return false;
    Wake();
    for (State& state : _states) {
        if (&state != chosen && state.playing) {
            state.playing = false;
            state.time = 0;
        }
    }
    if (!chosen->playing) StartPlaying(*chosen);
    CountPlaying();
    return true;
}

// The frame number is stored so that AdvancePlaying can give the clip a zero step if it runs later
// in this same frame.
void AnimationPlayer::StartPlaying(State& state) {
    state.playing = true;
    state.startedFrame = CurrentFrame();
    // Show the starting values at once, so the frame that starts a clip already draws it.
    state.clip.Sample(std::clamp(state.time, 0.0f, state.clip.length));
}

void AnimationPlayer::Stop() {
    Wake();
    for (State& state : _states) {
        state.playing = false;
        state.time = 0;
    }
    _playing = false;
}

void AnimationPlayer::Stop(std::string_view name) {
    if (State* state = Find(name)) {
        Wake();
        state->playing = false;
        state->time = 0;
        CountPlaying();
    }
}

bool AnimationPlayer::IsPlaying() const {
    return _playing;
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    const State* state = Find(name);
    return state && state->playing;
}

float AnimationPlayer::NormalizedTime(std::string_view name) const {
    const State* state = Find(name);
    if (!state || state->clip.length <= 0) return 0;
    return state->time / state->clip.length;
}

// Only the time is stored here; the clip's values change at the next Sample, Play or advance that
// applies it. NaN and infinity are ignored, as they would stay in the time.
void AnimationPlayer::SetNormalizedTime(std::string_view name, float normalizedTime) {
    if (State* state = Find(name); state && std::isfinite(normalizedTime)) {
        Wake();
        state->time = normalizedTime * state->clip.length;
    }
}

float AnimationPlayer::NormalizedSpeed(std::string_view name) const {
    const State* state = Find(name);
    if (!state || state->clip.length <= 0) return 0;
    return state->speed / state->clip.length;
}

// Converts lengths per second into a playback rate: 0.5 on a clip of 4 seconds gives speed 2,
// which crosses the clip in 2 seconds. A clip of length 0 gets speed 0.
void AnimationPlayer::SetNormalizedSpeed(std::string_view name, float normalizedSpeed) {
    if (State* state = Find(name); state && std::isfinite(normalizedSpeed)) {
        Wake();
        state->speed = normalizedSpeed * state->clip.length;
    }
}

float AnimationPlayer::Speed(std::string_view name) const {
    const State* state = Find(name);
    return state ? state->speed : 0;
}

void AnimationPlayer::SetSpeed(std::string_view name, float speed) {
    if (State* state = Find(name); state && std::isfinite(speed)) {
        Wake();
        state->speed = speed;
    }
}

float AnimationPlayer::Length(std::string_view name) const {
    const State* state = Find(name);
    return state ? state->clip.length : 0;
}

void AnimationPlayer::Sample() {
    for (State& state : _states) {
        if (state.playing) state.clip.Sample(std::clamp(state.time, 0.0f, state.clip.length));
    }
}

// The frame argument must come from the same counter as CurrentFrame, or the check for clips
// started in this frame fails.
void AnimationPlayer::AdvancePlaying(float dt, std::uint64_t frame) {
    bool stopped = false;
    for (std::size_t i = 0; i < _states.size(); ++i) {
        State& state = _states[i];
        if (!state.playing) continue;
        const AnimationClip& clip = state.clip;
        const float length = clip.length;
        // A clip started during this frame first moves in the next one.
        const float step = state.startedFrame == frame ? 0 : dt * state.speed;
        const float from = state.time;
        float to = from + step;

        // With length 2, time 1.5 and step 1, events fire from 1.5 to 2, then from -1 to 0.5, and
        // the time becomes 0.5. A step of several lengths repeats the inner loop once per pass. A
        // negative result is raised by whole lengths, so -0.5 becomes 1.5. Length 0 must not enter
        // here, since subtracting it would never end the loop.
        if (clip.wrapMode == WrapMode::Loop && length > 0) {
            // A start of -1 puts time 0 inside the range instead of on its edge, for a clip
            // leaving its very beginning.
            if (step != 0) clip.FireEvents(from == 0 && step > 0 ? -1 : from, std::min(to, length));
            while (to >= length) {
                to -= length;
                clip.FireEvents(-1, std::min(to, length));
            }
            while (to < 0) to += length;
            state.time = to;
            clip.Sample(to);
            continue;
        }
        // A zero step never ends a clip, so one paused at its end or just started there keeps
        // playing. Backwards, the end is time 0.
        const bool ended = step > 0 ? to >= length : (step < 0 && to <= 0);
        if (step > 0) clip.FireEvents(from == 0 ? -1 : from, std::min(to, length));
        if (ended && clip.wrapMode == WrapMode::Once) {
            // The last values stay applied; the clip stops and rewinds.
            clip.Sample(step > 0 ? length : 0);
            state.playing = false;
            state.time = 0;
            stopped = true;
            continue;
        }
        // Clips that neither loop nor stop are held at the boundary and still count as playing.
        // With a speed other than 0 they keep the player awake.
        state.time = std::clamp(to, 0.0f, length);
        clip.Sample(state.time);
    }
    if (stopped) CountPlaying();
}

// Joining comes before Play, so the wake-up inside Play acts on a slot already in the list.
void AnimationPlayer::OnEnable() {
    if (auto* system = AnimationSystem::Of(GetWorld())) system->Players().Join(*this, _slot);
    if (playOnEnable) Play();
}

// Playing flags and times are left alone. When enabled again, a default clip that was playing goes
// on from its old time instead of restarting.
void AnimationPlayer::OnDisable() {
    _slot.Leave();
}

}  // namespace rw
