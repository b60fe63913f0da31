// PhysicsScene: a headless World with a PhysicsWorld installed, stepped one fixed step per frame,
// plus ContactLog, a behaviour that writes every contact report it receives into a journal, so
// tests can assert who heard what, in which order.
#pragma once

#include "platform/core/World.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <string>
#include <vector>

namespace rw::test {

using ContactJournal = std::vector<std::string>;

class ContactLog : public Behaviour {
public:
    ContactJournal* journal = nullptr;
    std::string label;

    void OnTriggerBegin(Collider& other) override { Write("trigger-begin", other); }
    void OnTriggerEnd(Collider& other) override { Write("trigger-end", other); }
    void OnCollisionBegin(Collider& other) override { Write("collision-begin", other); }

    void Write(const std::string& what, const Collider& other) {
        if (journal) journal->push_back(label + ":" + what + ":" + other.Object().Name());
    }
};

/// Keeps its circle on another object by the circle's offset, set every frame, as the map's
/// spawn and pick-up circles follow the mage.
class FollowByOffset : public Behaviour {
public:
    Ref<GameObject> target;
    void OnUpdate() override {
        if (!target) return;
        const Vec3 p = target->GetTransform().Position();
        GetComponent<CircleCollider>()->SetOffset(Vec2(p.x, p.y));
    }
};

/// Steers its body toward a point each physics step, as enemies chase the mage.
class Chaser : public Behaviour {
public:
    Vec2 target{0, 0};
    Ref<GameObject> follow;  // when set, its position is the target
    float speed = 2;
    Rigidbody* body = nullptr;

    void OnCreate() override { body = GetComponent<Rigidbody>(); }
    void OnFixedUpdate() override {
        const Vec3 p = GetTransform().Position();
        Vec2 aim = target;
        if (follow) aim = Vec2(follow->GetTransform().Position());
        const Vec2 d = aim - Vec2(p.x, p.y);
        const float length = glm::length(d);
        body->SetVelocity(length > 1e-4f ? d / length * speed : Vec2(0, 0));
    }
};

struct PhysicsScene {
    ContactJournal journal;  // outlives the world, whose teardown may still report
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);

    static constexpr float kStep = GameClock::kFixedDeltaTime;

    /// Runs `steps` frames of exactly one fixed step each.
    void Step(int steps = 1) { world.RunFrames(steps, kStep); }

    GameObject& Object(const std::string& name, const Vec2& position, Transform* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(Vec3(position, 0));
        return object;
    }

    static Rigidbody& AddBody(GameObject& object, BodyType type = BodyType::Dynamic, Vec2 velocity = {0, 0}) {
        return object.AddComponent<Rigidbody>([&](Rigidbody& rb) {
            rb.SetType(type);
            rb.SetVelocity(velocity);
        });
    }

    static CircleCollider& AddCircle(GameObject& object, float radius, bool trigger = false,
                                     Vec2 offset = {0, 0}) {
        return object.AddComponent<CircleCollider>([&](CircleCollider& c) {
            c.SetRadius(radius);
            c.SetTrigger(trigger);
            c.SetOffset(offset);
        });
    }

    ContactLog& AddLog(GameObject& object, std::string label = "") {
        return object.AddComponent<ContactLog>([&](ContactLog& log) {
            log.journal = &journal;
            log.label = label.empty() ? object.Name() : std::move(label);
        });
    }

    /// A body with a circle and a log, the usual test actor.
    GameObject& Actor(const std::string& name, const Vec2& position, float radius, bool trigger = false,
                      BodyType type = BodyType::Dynamic, Transform* parent = nullptr) {
        GameObject& object = Object(name, position, parent);
        AddBody(object, type);
        AddCircle(object, radius, trigger);
        AddLog(object);
        return object;
    }

    /// Entries of the journal written by `label`, without the label.
    std::vector<std::string> Heard(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& entry : journal) {
            if (entry.rfind(label + ":", 0) == 0) out.push_back(entry.substr(label.size() + 1));
        }
        return out;
    }

    static Vec2 Position(const GameObject& object) {
        const Vec3 p = object.GetTransform().Position();
        return {p.x, p.y};
    }
};

}  // namespace rw::test
