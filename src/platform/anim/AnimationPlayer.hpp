// AnimationPlayer: plays named clips on its object — the health bar's "Healthbar", the
// invulnerability indicator, a star's pop, a flying coin. Each clip has its own time and
// speed. Play starts a stopped clip from wherever its time stands (set a normalized time, then
// play, to show a chosen frame); Stop stops and rewinds. AnimationSystem advances live players
// after the frame's behaviours; a clip started during a frame first moves in the next. A player
// with nothing to change (it plays nothing, or only clips standing still that need no
// reapplying) rests in the system's list, not fetched, until a call here changes its clips.
//
// A missing clip name does nothing (and gives 0 or false) and is logged once with --verbose.
#pragma once

#include "platform/anim/AnimationClip.hpp"
#include "platform/anim/TimeMode.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/PoolAllocator.hpp"
#include "platform/render/LiveList.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rw {

class AnimationPlayer : public Component {
    // First, it fills the rest of the component's first cache line, so that what each frame's
    // advance reads (the time mode, the clips) lies together in the next.
    std::size_t _default = 0;

public:
    TimeMode timeMode = TimeMode::Scaled;
    /// Plays the default clip whenever the object becomes active.
    bool playOnEnable = false;

private:
    struct State {
        AnimationClip clip;
        float time = 0;
        float speed = 1;
        bool playing = false;
        std::uint64_t startedFrame = 0;
    };
    bool _playing = false;        // a clip plays: most bars of a crowd play none (not yet hit)
    PooledVector<State> _states;  // copied with every copy of the object

public:
    /// Adds (or replaces, by name) a clip; the first clip added is the default.
    void AddClip(AnimationClip clip);
    const AnimationClip* GetClip(std::string_view name) const;
    /// Name of the clip Play() plays.
    std::string_view DefaultClip() const;
    void SetDefaultClip(std::string_view name);
    int ClipCount() const { return static_cast<int>(_states.size()); }

    /// Plays the default clip; false without one.
    bool Play();
    /// Plays `name`, stopping the others; a clip already playing goes on. False when missing.
    bool Play(std::string_view name);
    /// Stops and rewinds every clip.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    /// 0 = start of the clip, 1 = its end.
    float NormalizedTime(std::string_view name) const;
    void SetNormalizedTime(std::string_view name, float normalizedTime);
    /// Normalized time per second: 1 / length plays the clip at its own pace.
    float NormalizedSpeed(std::string_view name) const;
    void SetNormalizedSpeed(std::string_view name, float normalizedSpeed);
    /// Playback rate: 1 = the clip's own pace.
    float Speed(std::string_view name) const;
    void SetSpeed(std::string_view name, float speed);
    /// The clip's length in seconds (0 when missing).
    float Length(std::string_view name) const;

    /// Applies the playing clips at their current times now.
    void Sample();
    /// Moves the playing clips by `dt` seconds, fires their events and applies them. Once the
    /// frames after this one would change nothing, the player rests in the system's list.
    void Advance(float dt, std::uint64_t frame) {
        // A player that plays nothing fetches none of its clips.
        if (_playing) AdvancePlaying(dt, frame);
        if (!_playing || StandsStill()) _slot.SetResting(true);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    void StartPlaying(State& state);
    void AdvancePlaying(float dt, std::uint64_t frame);
    /// Notes whether a clip plays, after clips started or stopped.
    void CountPlaying();
    /// Every playing clip stands still where it is, needs no reapplying and fires no event:
    /// advancing it again would write what it wrote last.
    bool StandsStill() const;
    /// Back into the system's walk, after a change to the clips or their playing.
    void Wake() { _slot.SetResting(false); }
    std::uint64_t CurrentFrame() const;

    LiveSlot _slot;
};

}  // namespace rw
