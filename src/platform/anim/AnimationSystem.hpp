// AnimationSystem: advances every live Animator and AnimationPlayer once per frame, after the
// behaviours' frame steps and timed sequences, each in its own time (scaled or unscaled).
// Content installs it once per world; without it the components keep their state and can be
// advanced by hand.
#pragma once

#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/WorldSystem.hpp"
#include "platform/render/LiveList.hpp"

namespace rw {

class World;

class AnimationSystem : public WorldSystem {
public:
    static AnimationSystem& Install(World& world);
    static AnimationSystem* Of(const World& world);

    void OnFrameUpdated(World& world) override;

    LiveList<Animator>& Animators() { return _animators; }
    LiveList<AnimationPlayer>& Players() { return _players; }

private:
    LiveList<Animator> _animators;
    LiveList<AnimationPlayer> _players;
};

}  // namespace rw
