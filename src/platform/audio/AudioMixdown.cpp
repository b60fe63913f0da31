#include "platform/audio/AudioMixdown.hpp"

#include "platform/audio/AudioMixer.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

constexpr float kReleaseSeconds = 0.25f;  // from full limiting back to 1
constexpr float kHoldSeconds = 0.06f;     // longer than one period of the lowest notes played
constexpr float kQuarterPi = 0.78539816f;
constexpr float kSqrt2 = 1.41421356f;

}  // namespace

AudioMixdown::AudioMixdown(int sampleRate)
    : _rate(std::max(sampleRate, 1)),
      _release(1.0f / (kReleaseSeconds * static_cast<float>(_rate))),
      _holdSamples(static_cast<int>(kHoldSeconds * static_cast<float>(_rate))) {
    _voices.reserve(kMaxVoices);
}

void AudioMixdown::AddClip(const std::string& name, std::vector<float> samples) {
    std::lock_guard guard(_lock);
    _clips[name] = std::make_shared<const std::vector<float>>(std::move(samples));
}

bool AudioMixdown::HasClip(const std::string& name) const {
    std::lock_guard guard(_lock);
    return _clips.contains(name);
}

void AudioMixdown::Halt(std::uint64_t source, bool ownOnly) {
    std::erase_if(_voices, [&](const Voice& v) { return v.source == source && (v.own || !ownOnly); });
}

void AudioMixdown::Apply(const AudioRequest& request) {
    std::lock_guard guard(_lock);
    switch (request.kind) {
        case AudioRequest::Kind::Stop:
            return Halt(request.source, true);
        case AudioRequest::Kind::StopAll:
            return Halt(request.source, false);
        case AudioRequest::Kind::Start:
        case AudioRequest::Kind::OneShot:
            break;
    }
    if (!request.clip) return;
    const auto clip = _clips.find(request.clip->name);
    if (clip == _clips.end() || clip->second->empty()) return;
    const bool own = request.kind == AudioRequest::Kind::Start;
    if (own) Halt(request.source, true);
    if (_voices.size() >= kMaxVoices) {
        // The oldest one-shot gives way: a lost tail is less noticeable than a missing new sound.
        const auto oldest =
            std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.own; });
        if (oldest == _voices.end()) return;
        _voices.erase(oldest);
    }
    Voice voice;
    voice.source = request.source;
    voice.own = own;
    voice.loop = own && request.loop;
    voice.group = request.group;
    voice.samples = clip->second;
    voice.requestVolume = request.volume;
    voice.gain = std::clamp(request.volume, 0.0f, 1.0f);
    _voices.push_back(std::move(voice));
}

float AudioMixdown::PanOf(float x, const View& view) {
    if (!(view.halfWidth > 0) || !std::isfinite(x)) return 0;
    return std::clamp((x - view.centreX) / view.halfWidth, -1.0f, 1.0f) * kPanWidth;
}

void AudioMixdown::Refresh(const AudioSystem& system, const AudioMixer* mixer, const View& view) {
    std::lock_guard guard(_lock);
    for (Voice& voice : _voices) {
        const AudioSource* source = system.FindSource(voice.source);
        const float level = source && voice.own ? source->volume : voice.requestVolume;
        const bool muted = source && source->mute;
        const float group = mixer ? mixer->Gain(voice.group) : 1.0f;
        voice.gain = muted ? 0.0f : std::clamp(level * group, 0.0f, 1.0f);
        if (source && voice.group != AudioGroup::Music) {
            voice.pan = PanOf(source->GetTransform().Position().x, view);
        } else if (voice.group == AudioGroup::Music) {
            voice.pan = 0;
        }
    }
}

void AudioMixdown::StopAll() {
    std::lock_guard guard(_lock);
    _voices.clear();
}

void AudioMixdown::Mix(float* stereo, std::size_t frames) {
    std::lock_guard guard(_lock);
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 1.0f;
    for (Voice& voice : _voices) {
        // Equal power across the field, scaled so the middle keeps the mono level on both sides.
        const float angle = (voice.pan + 1) * kQuarterPi;
        const float left = voice.gain * kSqrt2 * std::cos(angle);
        const float right = voice.gain * kSqrt2 * std::sin(angle);
        if (voice.fresh) {
            // A new voice starts at its level at once; later changes glide over one buffer.
            voice.mixLeft = left;
            voice.mixRight = right;
            voice.fresh = false;
        }
        const float fromLeft = voice.mixLeft, fromRight = voice.mixRight;
        const std::vector<float>& samples = *voice.samples;
        for (std::size_t i = 0; i < frames; ++i) {
            if (voice.position >= samples.size()) {
                if (!voice.loop) break;
                voice.position = 0;
            }
            const float t = static_cast<float>(i + 1) * step;
            const float sample = samples[voice.position++];
            stereo[2 * i] += sample * (fromLeft + (left - fromLeft) * t);
            stereo[2 * i + 1] += sample * (fromRight + (right - fromRight) * t);
        }
        voice.mixLeft = left;
        voice.mixRight = right;
    }
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });

    // Peak limiter: the gain drops at once to what keeps this frame under the ceiling, holds
    // there longer than a low note's period (so the next peaks of the same loudness pass whole
    // instead of being squared off), then climbs back slowly: loud moments are turned down, not
    // clipped.
    for (std::size_t i = 0; i < frames; ++i) {
        float& left = stereo[2 * i];
        float& right = stereo[2 * i + 1];
        if (!std::isfinite(left)) left = 0;
        if (!std::isfinite(right)) right = 0;
        if (_hold > 0) {
            --_hold;
        } else {
            _limiter = std::min(1.0f, _limiter + _release);
        }
        const float peak = std::max(std::abs(left), std::abs(right)) * _limiter;
        if (peak > kCeiling) {
            _limiter *= kCeiling / peak;
            _hold = _holdSamples;
        }
        left = std::clamp(left * _limiter, -kCeiling, kCeiling);
        right = std::clamp(right * _limiter, -kCeiling, kCeiling);
    }
}

std::size_t AudioMixdown::VoiceCount() const {
    std::lock_guard guard(_lock);
    return _voices.size();
}

float AudioMixdown::LimiterGain() const {
    std::lock_guard guard(_lock);
    return _limiter;
}

}  // namespace rw
