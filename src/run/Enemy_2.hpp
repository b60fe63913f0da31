// Enemy_2: the splitting enemy. A group (non-empty _enemies) carries its members as hidden
// children; at the group's death they are released where they stand and fight on alone. The
// group becomes reusable only once its last member has been reset; shown again, it takes its
// members back inside, hidden, at their recorded places. A member is an Enemy_2 without members.
#pragma once

#include "platform/core/Math.hpp"
#include "run/Enemy.hpp"

#include <vector>

namespace rw {

class Enemy_2 : public Enemy {
public:
    /// A group's members, child objects of the group; empty for a member. Scene value.
    std::vector<Ref<Enemy_2>> _enemies;
    /// The group a member belongs to; empty for a group.
    Ref<Enemy_2> _enemyParent;
    /// The members' local positions as found at creation, in the order of _enemies.
    std::vector<Vec2> _positionEnemies;
    /// Set by the first creation step; later ones do nothing.
    bool _init = false;

    /// Once only: Enemy's creation, the members' places and their own creation; a member hides.
    void OnCreate() override;
    /// Active, and the members back inside at their places, hidden.
    void OnEnable() override;
    /// A group: nothing (it stays active while its members fight). A member: the common reset,
    /// and the group's too once none of its members is active.
    void Disable() override;
    /// Releases the members where they stand, then dies as an enemy.
    void Death() override;
};

}  // namespace rw
