// SpawnMage: puts the chosen mage into a map scene. At its creation it copies the prototype of
// the mage stored under "Mage" at the prototype's own pose; that copy is the run's Player.
#pragma once

#include "platform/core/Behaviour.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/Event.hpp"

#include <vector>

namespace rw {

class GameObject;

class SpawnMage : public Behaviour {
public:
    /// The playable mage prototype of each mage index, in the shop's order.
    std::vector<Ref<GameObject>> mages;
    /// Raised with the spawned mage, once its creation steps have run: where the map gives the
    /// mage what the map tunes (the joystick arrow's distance).
    Event<GameObject&> _mageSpawned;

    void OnCreate() override;

    /// The mage this behaviour made, or null.
    GameObject* Spawned() const { return _spawned.Get(); }

private:
    Ref<GameObject> _spawned;
};

}  // namespace rw
