// SoundSynth: turns a SoundDefinition into samples — our own small synthesizer in the spirit
// of the classic retro effect generators (waveform, envelope with punch, pitch slide, vibrato,
// arpeggio jump, noise, one-pole filters). Pure and deterministic: the same definition gives
// the same samples, so sounds need no files beyond their settings. The sound library calls it
// once per sound at start.
#pragma once

#include "platform/sdl/SoundDefinition.hpp"

#include <vector>

namespace rw::sdl {

/// Mono samples in [-1, 1] at `sampleRate`. A looping sound is exactly its note steps long,
/// with the tails of its last notes folded onto its start, so it loops without a click.
std::vector<float> Synthesize(const SoundDefinition& sound, int sampleRate);

/// Seconds of one voice's envelope (attack + sustain + decay).
float EnvelopeSeconds(const SoundVoice& voice);

/// Seconds the synthesized sound lasts (a looping one: exactly one pass of its note steps).
float SoundSeconds(const SoundDefinition& sound);

}  // namespace rw::sdl
