// EnemyScene: RunScene with what enemies need round them — the experience bar, the run clock and
// builders for enemy prototypes of each kind (a sprite with its own normal material, a body, a
// circle on the enemy layer and a death effect of one second).
#pragma once

#include "progression/Experience.hpp"
#include "run/Enemy.hpp"
#include "run/Enemy_1.hpp"
#include "run/Enemy_2.hpp"
#include "run/Enemy_3.hpp"
#include "run/RunModifiers.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rw::test {

struct EnemyScene : RunScene {
    static constexpr float kDeathEffectSeconds = 1;

    Experience& experience = MakeExperience();

    EnemyScene() { RunModifiers::DamageModifier = 1; }
    ~EnemyScene() { RunModifiers::DamageModifier = 1; }

    Experience& MakeExperience() {
        Experience& bar = Object("Experience").AddComponent<Experience>();
        bar._maxLevel = 100;  // no progress store here: let every gain count
        bar._startExperience = 1000;
        return bar;
    }

    /// The parts every enemy carries, on `object`: sprite, body, circle and a hidden death effect.
    static void AddEnemyParts(GameObject& object, bool trigger, float radius = 0.3f) {
        World& world = object.GetWorld();
        object.SetTag("Enemy");
        object.SetLayer(kEnemyLayer);
        object.AddComponent<SpriteRenderer>(
            [](SpriteRenderer& r) { r.material = std::make_shared<Material>("Normal"); });
        object.AddComponent<Rigidbody>();
        object.AddComponent<CircleCollider>([&](CircleCollider& c) {
            c.SetRadius(radius);
            c.SetTrigger(trigger);
        });
        GameObject& effect = object.IsPrototype()
                                 ? world.CreatePrototype("DeathEffect", &object.GetTransform())
                                 : world.CreateObject("DeathEffect", &object.GetTransform());
        effect.AddComponent<ParticleSystem>([](ParticleSystem& p) { p.duration = kDeathEffectSeconds; });
        effect.SetActive(false);
    }

    template <class T>
    static T& AddEnemy(GameObject& object, float health, float speed, float damage, float experience) {
        return object.AddComponent<T>([&](T& e) {
            e.Value = health;
            e._speed = speed;
            e._damage = damage;
            e._experience = experience;
            e._effectDeath = *object.GetComponentInChildren<ParticleSystem>(true);
        });
    }

    /// A live enemy of kind T in the scene.
    template <class T = Enemy_1>
    T& Spawn(const Vec2& at, float health = 30, float speed = 2, float damage = 5, float experience = 3,
             Transform* parent = nullptr) {
        GameObject& object = Object("Enemy", at, parent);
        AddEnemyParts(object, std::is_same_v<T, Enemy_3>);
        return AddEnemy<T>(object, health, speed, damage, experience);
    }

    /// A group prototype of three members at (-0.3, 0), (0.3, 0) and (0, 0.3), each at local
    /// scale 0.5, under a group drawn at scale 2.
    GameObject& GroupPrototype() {
        GameObject& group = world.CreatePrototype("Group");
        group.GetTransform().SetLocalScale({2, 2, 1});
        AddEnemyParts(group, false, 0.4f);
        std::vector<Ref<Enemy_2>> members;
        const Vec2 places[] = {{-0.3f, 0}, {0.3f, 0}, {0, 0.3f}};
        for (const Vec2& place : places) {
            GameObject& member = world.CreatePrototype("Member", &group.GetTransform());
            member.GetTransform().SetLocalPosition(Vec3(place, 0));
            member.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
            AddEnemyParts(member, false, 0.25f);
            members.emplace_back(AddEnemy<Enemy_2>(member, 5, 2, 4, 1));
            member.SetActive(false);
        }
        // The group's own death effect is its first child, found before the members.
        AddEnemy<Enemy_2>(group, 20, 1, 8, 6)._enemies = members;
        return group;
    }

    static SpriteRenderer& Sprite(const Enemy& enemy) { return *enemy.GetComponent<SpriteRenderer>(); }
    static std::string Look(const Enemy& enemy) {
        const MaterialPtr& material = Sprite(enemy).material;
        return material ? material->Name() : "";
    }
    static Vec2 Velocity(const Enemy& enemy) { return enemy.GetComponent<Rigidbody>()->Velocity(); }
};

}  // namespace rw::test
