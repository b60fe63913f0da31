/*
 * Keeps a source's playing state by clock arithmetic and mirrors its actions as requests to the
 * world's AudioSystem. Play and PlayOneShot check for a clip and then CanSound before they count
 * and push; OnDisable skips both checks, since the object may already be hidden. The end of a clip
 * is not an event: _playing stays set, and IsPlaying compares the elapsed time with the length.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

#include <cmath>

namespace rw {
namespace {

std::uint64_t NextId() {
    // The first id is 1, so no source shares the 0 that a default AudioRequest carries.
    static std::uint64_t next = 0;
    return ++next;
}

/// Enabled on a shown object; also true during the creation steps of the object's other
/// components, before this source's own enabled step.
bool CanSound(const AudioSource& source) {
    return source.Enabled() && source.Object().ActiveInHierarchy();
}

void Request(const AudioSource& source, AudioRequest request) {
    if (AudioSystem* system = AudioSystem::Of(source.GetWorld())) system->Push(std::move(request));
}

void ReportNoClip(const AudioSource& source, std::string_view action) {
    // Only with --verbose: formatting the message allocates, and the call may come every frame.
    if (!log::Verbose()) return;
    const std::string& object = source.Object().Name();
    log::InfoOnce(fmt::format("audio:{}:{}", object, action),
                  fmt::format("{} on the audio source of \"{}\": it has no clip", action, object));
}

}  // namespace

AudioSource::AudioSource() : _id(NextId()) {}

// A copy starts silent, as a new source of its own.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnEnable(other.playOnEnable),
      group(other.group),
      _id(NextId()) {}

double AudioSource::Now() const {
    return GetWorld().Time().RealNow();
}

void AudioSource::Play() {
    if (!clip) return ReportNoClip(*this, "Play");
    if (!CanSound(*this)) return;  // a hidden object makes no sound
    _playing = true;
    _startedAt = Now();
    ++_playCount;
    Request(*this, {AudioRequest::Kind::Start, _id, clip, group, volume, loop});
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    const AudioClipPtr& played = oneShot ? oneShot : clip;
    if (!played) return ReportNoClip(*this, "PlayOneShot");
    if (!CanSound(*this)) return;
    ++_oneShotCount;
    // A NaN or infinite scale counts as 1 and a negative one as 0; volume 0.5 with scale 0.5 is
    // sent as 0.25.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1;
    Request(*this, {AudioRequest::Kind::OneShot, _id, played, group, volume * scale, false});
}

void AudioSource::Stop() {
    if (!_playing) return;
    _playing = false;
    Request(*this, {AudioRequest::Kind::Stop, _id, clip, group, volume, loop});
}

bool AudioSource::IsPlaying() const {
    if (!_playing || !clip) return false;
    if (loop) return true;
    // A 2-second clip started at 10 is playing at 11.9 and no longer at 12.
    return clip->length > 0 && Now() - _startedAt < clip->length;
}

float AudioSource::Time() const {
    // The length check matters for loops, which count as playing even at length 0: it keeps fmod
    // from a zero divisor. A 2-second loop gives 1 after 5 seconds.
    if (!IsPlaying() || clip->length <= 0) return 0;
    const auto elapsed = static_cast<float>(Now() - _startedAt);
    return loop ? std::fmod(elapsed, clip->length) : elapsed;
}

void AudioSource::OnEnable() {
    if (auto* system = AudioSystem::Of(GetWorld())) system->Sources().Join(*this, _slot);
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    _slot.Leave();
    _playing = false;
    // Sent even when _playing is false, since one-shots may still sound and are not tracked by
    // that flag.
    Request(*this, {AudioRequest::Kind::StopAll, _id, clip, group, volume, loop});
}

}  // namespace rw
