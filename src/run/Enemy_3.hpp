// Enemy_3: the dasher. Shown, it is launched once toward where the mage stands at that moment
// and flies straight on (a freeze does not slow it); it hurts the mage on trigger contact and
// vanishes, keeping the health it has left, when it leaves the spawner's circle — the parent it
// is pooled under — so the spawner can send it again at once.
#pragma once

#include "run/Enemy.hpp"

namespace rw {

class Enemy_3 : public Enemy {
public:
    /// Active, launched toward the mage, facing it.
    void OnEnable() override;
    /// Nothing: the velocity is set once, when shown.
    void OnFixedUpdate() override;
    void OnUpdate() override;
    /// Nothing: neither step reads anything.
    void FetchAhead() const override {}

    void OnTriggerBegin(Collider& other) override;
    /// Leaving the parent's collider (the spawn circle): inactive and hidden, nothing reset.
    void OnTriggerEnd(Collider& other) override;

protected:
    std::uint8_t StepLines() const override { return 0; }
};

}  // namespace rw
