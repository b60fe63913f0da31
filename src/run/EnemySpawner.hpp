// EnemySpawner: fills a map with enemies for the whole run. Each kind runs its own endless
// sequence of waves that grow linearly, are scaled by the map's multiplier and spread over 30 s;
// a run-clock phase of 30 s in three is night, and each kind spawns only by day or only by night,
// from its start time on. Enemies appear on a ring round the mage, come from per-kind pools that
// only grow, and are put back on the ring when they leave the spawn circle (this object's trigger,
// kept centred on the mage). The key R restarts the map. One per map scene, at the origin.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/core/Math.hpp"
#include "run/EnemySettings.hpp"

#include <vector>

namespace rw {

class CircleCollider;
class Enemy;
class GameObject;
class Transform;

class EnemySpawner : public Behaviour {
public:
    /// Seconds of the run clock per phase; every third phase is night.
    static constexpr float kPhaseSeconds = 30;

    // ---- Scene values ------------------------------------------------------------------
    /// Radius of the spawn ring round the mage, in world units.
    float _radius = 0;
    /// Scales every wave's size.
    float _multiplier = 1;
    /// The kinds, in the order their sequences start.
    std::vector<EnemySettings> _enemies;

    // ---- Made when the spawner first runs ----------------------------------------------
    /// One pool per kind, same index as _enemies, in creation order; pools only grow.
    std::vector<std::vector<Ref<Enemy>>> _pools;
    /// This object's own circle trigger.
    Ref<CircleCollider> _spawnCircle;
    /// The object tagged "Player".
    Ref<Transform> _player;

    /// Finds the mage and the circle, makes the pools and starts one sequence per kind.
    void OnStart() override;
    /// Keeps the circle on the mage; R reloads the map at time scale 1.
    void OnUpdate() override;
    /// An enemy leaving the circle is moved back onto the ring.
    void OnTriggerEnd(Collider& other) override;

    /// A random point on the ring round the mage (diagonals come up more often than the axes).
    Vec2 GetNewEnemyPosition();
    /// A hidden enemy of kind `i`: the first inactive one of its pool, or a new copy of its template.
    GameObject& GetEnemy(int i);
    /// The endless waves of kind `indexEnemy`.
    Sequence SpawnEnemies(int indexEnemy);

    /// Whether the run clock `seconds` lies in a night phase.
    static bool IsNight(float seconds);
    /// Enemies of all pools that are active now, and pooled in all.
    int ActiveCount() const;
    int PooledCount() const;
};

}  // namespace rw
