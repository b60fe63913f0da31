// AudioSystem: what the backend needs to make sound — the live sources (for their current
// volume, mute and loop state), the mixer, and a queue of requests (start, one-shot, stop) in
// the order they were made, which the backend drains once per frame. Headless nothing drains
// the queue; it keeps at most kMaxPending requests and drops newer ones, so it never grows.
#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/WorldSystem.hpp"
#include "platform/render/LiveList.hpp"

#include <cstdint>
#include <vector>

namespace rw {

class World;

struct AudioRequest {
    enum class Kind {
        Start,    // the source's own clip from its start, replacing what it played
        OneShot,  // a clip once, layered
        Stop,     // the source's own clip ends
        StopAll,  // everything of the source ends (its object was hidden or destroyed)
    };
    Kind kind = Kind::Start;
    std::uint64_t source = 0;
    AudioClipPtr clip;
    AudioGroup group = AudioGroup::Vfx;
    /// The source's volume times the one-shot's scale; mute and mixer gain are applied live.
    float volume = 1;
    bool loop = false;
};

class AudioSystem : public WorldSystem {
public:
    static constexpr std::size_t kMaxPending = 256;

    AudioSystem();

    /// Provides an AudioSystem and an AudioMixer to `world` (once; later calls return them).
    static AudioSystem& Install(World& world);
    static AudioSystem* Of(const World& world);

    void Push(AudioRequest request);
    /// Moves the pending requests into `out` (cleared first), oldest first.
    void Drain(std::vector<AudioRequest>& out);
    const std::vector<AudioRequest>& Pending() const { return _pending; }
    std::uint64_t Dropped() const { return _dropped; }

    LiveList<AudioSource>& Sources() { return _sources; }
    /// The live source with this id, or null.
    AudioSource* FindSource(std::uint64_t id) const;

private:
    std::vector<AudioRequest> _pending;
    std::uint64_t _dropped = 0;
    LiveList<AudioSource> _sources;
};

}  // namespace rw
