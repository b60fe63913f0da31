#include "progression/Bonus.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "progression/BonusSpawner.hpp"
#include "run/Player.hpp"

namespace rw {
namespace {

/// The mage a "Player" collider stands for: on the collider's own object, or — for a reach on
/// a child of the mage, like the magnet — on the object of the body it belongs to.
Player* PlayerOf(const Collider& other) {
    if (Player* own = other.GetComponent<Player>()) return own;
    const Rigidbody* body = other.AttachedRigidbody();
    return body ? body->GetComponent<Player>() : nullptr;
}

}  // namespace

void Bonus::OnCreate() {
    audioSource = GetComponent<AudioSource>();
    bonusSpawner = Object().GetComponentInParent<BonusSpawner>();
    Relocate(true);
}

void Bonus::OnTriggerBegin(Collider& other) {
    if (!other.Object().CompareTag("Player") || !StillTouching(other)) return;
    Action(PlayerOf(other));
    Relocate(false);
}

void Bonus::OnTriggerEnd(Collider& other) {
    const BonusSpawner* spawner = bonusSpawner.Get();
    // Out of the circle that follows the mage: back in, somewhere round it.
    if (spawner && &other.Object() == &spawner->Object()) Relocate(false);
}

void Bonus::Action(Player*) {
    if (AudioSource* source = audioSource.Get()) source->Play();
}

void Bonus::Relocate(bool start) {
    BonusSpawner* spawner = bonusSpawner.Get();
    if (!spawner) return;
    const Vec2 place = spawner->GetNewBonusPosition(start);
    GetTransform().SetPosition({place.x, place.y, 0});
}

bool Bonus::StillTouching(const Collider& other) const {
    const CircleCollider* own = GetComponent<CircleCollider>();
    if (!own) return true;
    const float reach = own->WorldRadius() + other.WorldRadius();
    return glm::distance(own->WorldCenter(), other.WorldCenter()) <= reach;
}

}  // namespace rw
