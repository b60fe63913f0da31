// Ground: keeps the tiled ground under the mage so the field seems endless. The ground moves in
// whole tiles only, so its picture stays fixed in the world while it never lags more than half
// a tile behind the mage on either axis.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"

namespace rw {

class Transform;

class Ground : public Behaviour {
public:
    /// Size of one tile in world units: the step in which the ground moves.
    float scale = 1;
    /// The object tagged "Player", found when the ground first runs.
    Ref<Transform> player;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace rw
