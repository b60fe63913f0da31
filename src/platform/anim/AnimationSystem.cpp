/*
 * Provides one animation service per world and passes the frame's time to its members. On each
 * update the joined animators advance first, then the awake players.
 */
#include "platform/anim/AnimationSystem.hpp"

#include "platform/core/World.hpp"

namespace rw {

// Returning the existing system keeps a second call from registering another one with the world.
AnimationSystem& AnimationSystem::Install(World& world) {
    if (AnimationSystem* existing = Of(world)) return *existing;
    AnimationSystem& system = world.Provide<AnimationSystem>(std::make_shared<AnimationSystem>());
    world.AddSystem(system);
    return system;
}

AnimationSystem* AnimationSystem::Of(const World& world) {
    return world.Service<AnimationSystem>();
}

void AnimationSystem::OnFrameUpdated(World& world) {
    const float scaled = world.Time().DeltaTime();
    const float unscaled = world.Time().UnscaledDeltaTime();
    const std::uint64_t frame = world.Time().FrameCount();
    _animators.ForEach([&](Animator& a) { a.Advance(a.timeMode == TimeMode::Unscaled ? unscaled : scaled); });
    // Resting players are skipped until a change to their clips wakes them.
    _players.ForEachAwake(
        [&](AnimationPlayer& p) { p.Advance(p.timeMode == TimeMode::Unscaled ? unscaled : scaled, frame); });
}

}  // namespace rw
