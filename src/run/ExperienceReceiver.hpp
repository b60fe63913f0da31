// ExperienceReceiver: what a killed enemy pays its experience into. The run's experience bar
// (Experience, one per map scene) is the receiver; enemies reach it through this base, so the
// run core does not depend on the progression folder that builds on it.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class ExperienceReceiver : public Behaviour {
public:
    /// The receiver of the loaded map scene, or null when there is none (the menu, a test scene
    /// without a bar, or once it has been destroyed).
    static ExperienceReceiver* Current() { return _current.Get(); }

    virtual void AddExperience(float value) = 0;

protected:
    /// Makes this the receiver enemies pay into; called at its creation.
    void BecomeCurrent() { _current = this; }

private:
    static inline Ref<ExperienceReceiver> _current;
};

}  // namespace rw
