// WorldSystem: an engine part that takes its turn in the world's frame (the physics world,
// animation, input, the ads client's report delivery). Each hook runs at a fixed point of the
// frame order documented in World.hpp; systems run in the order they were added.
#pragma once

namespace rw {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// At the frame's start: this frame's input and reports.
    virtual void OnFrameBegin(World&) {}
    /// In every fixed step, after the behaviours' physics steps of one fixed step: step and report contacts.
    virtual void OnFixedStep(World&, float /*dt*/) {}
    /// After the due sequences and delayed calls: presentation advances (animators, particles, shakes).
    virtual void OnFrameUpdated(World&) {}
    /// Last in the frame, once the frame's destructions and scene change are done.
    virtual void OnFrameEnd(World&) {}
    /// Before the objects of the active scene are discarded.
    virtual void OnSceneUnloading(World&) {}
};

}  // namespace rw
