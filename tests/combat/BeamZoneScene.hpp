// BeamZoneScene: RunScene with what the zone, flamethrower and laser tests combine — a stand-in
// mage (a dynamic body the abilities are made under), standing enemies, a zone with only the parts
// the zone itself uses (a kinematic body, a trigger circle and a line of its own, with outlines
// the test chooses), and a flame prototype whose projectile sits on a child of a removable root.
// The game's own prototypes, built from tuning, are tested with the content.
#pragma once

#include "combat/ElectricZone.hpp"
#include "combat/Intelligence.hpp"
#include "combat/Projectile_4.hpp"
#include "combat/RemovalDelay.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/LineRenderer.hpp"
#include "run/Enemy_1.hpp"
#include "run/RunScene.hpp"

#include <string>

namespace rw::test {

struct BeamZoneScene : RunScene {
    GameObject& mage = MageStandIn();

    BeamZoneScene() { Intelligence::DamageModifier = 1; }
    ~BeamZoneScene() { Intelligence::DamageModifier = 1; }

    /// The abilities' parent: a dynamic body and nothing the enemies could run into.
    GameObject& MageStandIn() {
        GameObject& object = Object("Mage");
        object.AddComponent<Rigidbody>();
        return object;
    }

    /// An enemy that stands still (speed 0): tagged "Enemy", enemy layer, dynamic body, circle.
    Enemy_1& Enemy(const Vec2& at, float health = 100, const std::string& name = "Enemy") {
        GameObject& object = Object(name, at);
        object.SetTag("Enemy");
        object.SetLayer(kEnemyLayer);
        object.AddComponent<Rigidbody>();
        object.AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(0.2f); });
        return object.AddComponent<Enemy_1>([&](Enemy_1& e) { e.Value = health; });
    }

    /// A zone of radius 1 × `scale` on the mage: its own kinematic body, trigger and line.
    template <class Configure>
    ElectricZone& Zone(Configure&& configure, float scale = 1) {
        GameObject& prototype = world.CreatePrototype("ElectricZone");
        prototype.GetTransform().SetLocalScale({scale, scale, scale});
        prototype.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetType(BodyType::Kinematic); });
        prototype.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(1);
            c.SetTrigger(true);
        });
        prototype.AddComponent<LineRenderer>();
        prototype.AddComponent<ElectricZone>([&](ElectricZone& z) {
            z.damage = 10;
            z.attackInterval = 0.5f;
            z.circles = {Circle{{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}}};
            configure(z);
        });
        return world.Instantiate(*prototype.GetComponent<ElectricZone>(), &mage.GetTransform());
    }
    ElectricZone& Zone() {
        return Zone([](ElectricZone&) {});
    }

    /// A flame prototype: a root removed after `rootLifetime`, the projectile on its child.
    GameObject& FlamePrototype(float rootLifetime = 100, const std::string& name = "Flame") {
        GameObject& root = world.CreatePrototype(name);
        root.AddComponent<RemovalDelay>([&](RemovalDelay& d) { d._delayedDestruction = rootLifetime; });
        GameObject& fire = world.CreatePrototype("Fire", &root.GetTransform());
        fire.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetType(BodyType::Kinematic); });
        fire.AddComponent<CircleCollider>([](CircleCollider& c) {
            c.SetRadius(0.2f);
            c.SetTrigger(true);
        });
        fire.AddComponent<Projectile_4>([](Projectile_4& p) {
            p.speed = 1;
            p.damage = 1;
        });
        return root;
    }

    static AudioClipPtr Clip(const std::string& name) {
        return std::make_shared<AudioClip>(AudioClip{name, 0.5f});
    }
};

}  // namespace rw::test
