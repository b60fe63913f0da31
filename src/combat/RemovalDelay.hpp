// RemovalDelay: gives any object a fixed lifetime — spinners, strike objects, effects that
// nobody else removes. The destruction is scheduled when the object is created.
#pragma once

#include "platform/core/Behaviour.hpp"

namespace rw {

class RemovalDelay : public Behaviour {
public:
    /// Lifetime in seconds of game time.
    float _delayedDestruction = 0;

    void OnCreate() override;
};

}  // namespace rw
