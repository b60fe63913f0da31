/*
 * Decides which physics layers of a run interact by clearing every pair among them and then
 * switching on a short list. A pair that is not listed stays off.
 */
#include "content/Layers.hpp"

#include "platform/physics/PhysicsWorld.hpp"

namespace rw::content {

void ApplyCollisionMatrix(PhysicsWorld& physics) {
    constexpr int kUsed[] = {kDefaultLayer,    kEnemyLayer,  kPlayerLayer, kInvulnerableLayer,
                             kProjectileLayer, kPickupLayer, kAreaLayer,   kPickupAreaLayer,
                             kReachLayer};
    // Has to run before the enabling loop, whose pairs it would otherwise clear again.
    for (int a : kUsed) {
        for (int b : kUsed) physics.SetLayersInteract(a, b, false);
    }
    struct Pair {
        int a, b;
    };
    // The invulnerable layer repeats the player's rows except the enemy one, so pick-ups, areas
    // and scene colliders still reach the mage.
    constexpr Pair kTouching[] = {
        {kEnemyLayer, kEnemyLayer},          // enemies crowd instead of stacking
        {kEnemyLayer, kPlayerLayer},         // contact damage
        {kEnemyLayer, kProjectileLayer},     // hits
        {kEnemyLayer, kDefaultLayer},        // the scene's own colliders (spawn circle, zones)
        {kPlayerLayer, kPickupLayer},        {kInvulnerableLayer, kPickupLayer},
        {kPlayerLayer, kAreaLayer},          {kInvulnerableLayer, kAreaLayer},
        {kPlayerLayer, kDefaultLayer},       {kInvulnerableLayer, kDefaultLayer},
        {kPickupLayer, kPickupAreaLayer},    {kPickupLayer, kReachLayer},
    };
    for (const Pair& pair : kTouching) physics.SetLayersInteract(pair.a, pair.b, true);
}

}  // namespace rw::content
