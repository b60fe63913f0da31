/*
 * Finds or creates the world's audio services and carries requests from the sources to the backend
 * through a bounded queue.
 */
#include "platform/audio/AudioSystem.hpp"

#include "platform/core/World.hpp"

namespace rw {

AudioSystem::AudioSystem() {
    _pending.reserve(kMaxPending);
}

AudioSystem& AudioSystem::Install(World& world) {
    // Checked apart from the system, so a mixer the world already has keeps its levels.
    if (!AudioMixer::Of(world)) world.Provide<AudioMixer>(std::make_shared<AudioMixer>());
    if (AudioSystem* existing = Of(world)) return *existing;
    AudioSystem& system = world.Provide<AudioSystem>(std::make_shared<AudioSystem>());
    world.AddSystem(system);
    return system;
}

AudioSystem* AudioSystem::Of(const World& world) {
    return world.Service<AudioSystem>();
}

void AudioSystem::Push(AudioRequest request) {
    // With 256 waiting, the 257th is counted and discarded whatever its kind, stops included.
    if (_pending.size() >= kMaxPending) {
        ++_dropped;
        return;
    }
    _pending.push_back(std::move(request));
}

void AudioSystem::Drain(std::vector<AudioRequest>& out) {
    // Clearing before the swap makes the caller's old buffer the new, empty queue.
    out.clear();
    out.swap(_pending);
    // The two buffers take turns; each keeps its room, so steady frames do not allocate.
    if (_pending.capacity() < kMaxPending) _pending.reserve(kMaxPending);
}

AudioSource* AudioSystem::FindSource(std::uint64_t id) const {
    return _sources.Find([id](const AudioSource& s) { return s.Id() == id; });
}

}  // namespace rw
