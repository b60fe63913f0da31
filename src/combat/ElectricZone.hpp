// ElectricZone: a permanent electric field round the mage. Enemies are listed as their contact
// with the zone's trigger area begins and ends; at each tick every listed enemy takes the time
// counted since the last tick × `damage`, so `damage` is a rate per second. The timer counts only
// while someone is listed, so an enemy walking into an empty zone gets no stored-up hit. The
// outline flickers: every 0.1 s the line shows the next point set and the zone turns to a random
// angle. Created by the level-up panel (Abilities) as a child of the mage; the reach is the trigger
// area, which grows and shrinks with the object's local scale, as the outline does.
#pragma once

#include "combat/Circle.hpp"
#include "platform/core/Handle.hpp"
#include "progression/Ability.hpp"

#include <cstdint>
#include <vector>

namespace rw {

class Enemy;
class LineRenderer;

class ElectricZone : public Ability {
public:
    /// Seconds each outline is shown.
    static constexpr float kOutlineSeconds = 0.1f;

    // ---- Scene values ------------------------------------------------------------------
    /// Damage per second of exposure.
    float damage = 0;
    /// Time between ticks, before FastRecharge::Multiplier.
    float attackInterval = 1;
    /// The point sets of the outline, shown in turn; at least one.
    std::vector<Circle> circles;

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerBegin(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;

    /// damage + 0.1 × start damage; each scale component + 0.1 × start scale.
    void Upgrade() override;
    /// 0: a wider field; 1: a smaller field with double the start damage added; 2: more damage.
    void Evolution(int indexEvolution) override;

    /// The enemies listed now (entries may be empty until the next tick drops them).
    const std::vector<Ref<Enemy>>& Listed() const { return enemies; }

private:
    void Tick();
    void ShowNextOutline();
    /// Adds `share` × start scale to every component of the local scale.
    void Grow(float share);

    std::vector<Ref<Enemy>> enemies;
    Ref<LineRenderer> lineRenderer;
    float myTime = 0;
    float myTimeCircle = 0;
    float startDamage = 0;
    float startScale = 0;
    std::int32_t indexCircle = 0;
    /// A tick is walking the list: an enemy it kills reports its contact's end at once, and that
    /// entry is then emptied instead of erased, so the walk misses no one.
    bool _ticking = false;
};

}  // namespace rw
