// Layers: the physics layers of a run and which of them touch. The mage's invulnerability layer
// touches no enemy, so contact damage cannot reach it; shots touch only enemies.
#pragma once

namespace rw {
class PhysicsWorld;
}

namespace rw::content {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kEnemyLayer = 6;
inline constexpr int kPlayerLayer = 8;
inline constexpr int kInvulnerableLayer = 9;
inline constexpr int kProjectileLayer = 10;
inline constexpr int kPickupLayer = 11;
inline constexpr int kAreaLayer = 12;  // conveyors and other trigger areas on the ground
inline constexpr int kPickupAreaLayer = 13;  // the circle that keeps the pick-ups round the mage
inline constexpr int kReachLayer = 14;  // the magnet: the mage's pick-up reach, touching pick-ups only

/// Sets the collision matrix of a run on `physics`.
void ApplyCollisionMatrix(PhysicsWorld& physics);

}  // namespace rw::content
