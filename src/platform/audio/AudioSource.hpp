// AudioSource: plays clips from its object — a pick-up's chime, the shared projectile source's
// overlapping one-shots, the flamethrower's loop, the music. Play restarts the source's own
// clip; PlayOneShot layers a clip over whatever plays. Headless, the source keeps its state by
// timing its clip; with an AudioSystem each action also becomes a request the backend plays.
// Hiding or destroying the object stops its sounds.
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/LiveList.hpp"

#include <cstdint>

namespace rw {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    /// 0..1.
    float volume = 1;
    bool loop = false;
    /// A muted source goes on playing, silently.
    bool mute = false;
    bool playOnEnable = false;
    AudioGroup group = AudioGroup::Vfx;

    AudioSource();
    AudioSource(const AudioSource& other);

    /// Plays `clip` from its start (restarting it if it plays). Without a clip nothing happens.
    void Play();
    /// Plays `oneShot` (or the own clip when null) once, over anything already playing.
    void PlayOneShot(const AudioClipPtr& oneShot = nullptr, float volumeScale = 1);
    /// Stops the own clip (one-shots finish).
    void Stop();
    /// The own clip is playing (muted or not); one-shots do not count.
    bool IsPlaying() const;
    /// Seconds into the own clip.
    float Time() const;

    /// Identifies this source in requests, unique in the process.
    std::uint64_t Id() const { return _id; }
    /// Times Play started the clip and times a one-shot was played, since creation.
    int PlayCount() const { return _playCount; }
    int OneShotCount() const { return _oneShotCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    double Now() const;

    std::uint64_t _id;
    bool _playing = false;
    double _startedAt = 0;
    int _playCount = 0;
    int _oneShotCount = 0;
    LiveSlot _slot;
};

}  // namespace rw
