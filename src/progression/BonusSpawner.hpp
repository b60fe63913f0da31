// BonusSpawner: creates the run's pick-ups when it first runs and keeps them round the mage. Its
// own circle trigger follows the mage; a pick-up that leaves it is sent back in. Pick-ups ask it
// for their places (GetNewBonusPosition). The spawner object stands at the world origin,
// unrotated and unscaled, so its circle's offset is the mage's world position.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"

#include <vector>

namespace rw {

class CircleCollider;
class GameObject;
class Transform;

class BonusSpawner : public Behaviour {
public:
    /// A pick-up placed at the start of the run lies at least this far from the mage.
    static constexpr float kStartDistance = 5;

    // ---- Scene values ------------------------------------------------------------------
    /// Number of pick-ups of each kind, index for index with _bonuses.
    std::vector<int> _quantity;
    /// The pick-up prototypes, one per kind.
    std::vector<Ref<GameObject>> _bonuses;
    /// Least distance from the mage at which a pick-up reappears. Keep it beyond the magnet's
    /// widest reach, or a pick-up could land in reach and be taken again at once.
    float _minRadius = 5;

    // ---- Taken when it first runs ------------------------------------------------------
    /// The mage's transform.
    Ref<Transform> player;
    /// The spawner's circle: its radius is the greatest distance of a pick-up from the mage.
    Ref<CircleCollider> _circle;

    void OnStart() override;
    /// Keeps the circle centred on the mage.
    void OnUpdate() override;

    /// A random place round the mage, between the least distance (5 with `start`, else
    /// _minRadius) and the circle's radius.
    Vec2 GetNewBonusPosition(bool start);
};

}  // namespace rw
