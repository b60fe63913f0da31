// RunScene: the smallest headless map the run's behaviours need — physics, input, animation and
// rendering state, the standard materials and a recording vibration — stepped one fixed physics
// step per frame, with builders for the pieces the tests combine: the mage, enemy-layer targets,
// the main camera, the joystick, a health bar and a death effect.
#pragma once

#include "platform/anim/AnimationPlayer.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/VirtualJoystick.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Vignette.hpp"
#include "platform/services/Vibration.hpp"
#include "run/Health.hpp"
#include "run/Player.hpp"
#include "run/RunModifiers.hpp"
#include "run/Score.hpp"

#include <memory>
#include <string>

namespace rw::test {

inline constexpr int kEnemyLayer = 6;
inline constexpr int kMageLayer = 8;
inline constexpr int kInvulnerableLayer = 9;

struct RunScene {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Install(world);
    Input& input = Input::Install(world);
    AnimationSystem& animation = AnimationSystem::Install(world);
    RenderSystem& render = RenderSystem::Install(world);
    Vibration& vibration = world.Provide(std::make_shared<Vibration>());

    /// One frame is exactly one fixed physics step.
    static constexpr float kFrame = GameClock::kFixedDeltaTime;

    RunScene() {
        Material::RegisterStandard(world.GetResources());
        // The statics of a run outlive scenes; every test starts from program-start values.
        RunModifiers::RechargeMultiplier = 1;
        Score::Time = 0;
        Score::enemiesKilled = 0;
    }
    ~RunScene() { RunModifiers::RechargeMultiplier = 1; }

    void Frames(int frames) { world.RunFrames(frames, kFrame); }
    /// Frames of kFrame until `seconds` of real time have passed.
    void Seconds(double seconds) { world.RunSeconds(seconds, kFrame); }

    GameObject& Object(const std::string& name, const Vec2& at = {0, 0}, Transform* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(Vec3(at, 0));
        return object;
    }

    /// The main camera, with the vignette and the shake helper on it.
    GameObject& MainCamera(const Vec3& at = {0, 0, -10}) {
        GameObject& camera = world.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition(at);
        camera.AddComponent<Camera>();
        camera.AddComponent<Vignette>();
        camera.AddComponent<CameraShake>();
        return camera;
    }

    VirtualJoystick& Joystick() { return Object("Joystick").AddComponent<VirtualJoystick>(); }
    /// Holds every joystick at `direction`; nullopt lets it go.
    void Push(std::optional<Vec2> direction) { input.SetJoystickOverride(direction); }

    /// A target on the enemy layer, tagged "Enemy", with a Health and a static circle.
    Health& Target(const Vec2& at, float health = 10, const std::string& name = "Target") {
        GameObject& target = Object(name, at);
        target.SetTag("Enemy");
        target.SetLayer(kEnemyLayer);
        target.AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(0.3f); });
        return target.AddComponent<Health>([&](Health& h) { h.Value = health; });
    }

    /// A health bar child of `owner` whose clip "Healthbar" is one second long.
    static void AddHealthbar(GameObject& owner, Health& health) {
        World& world = owner.GetWorld();
        GameObject& bar = world.CreateObject("Healthbar", &owner.GetTransform());
        auto& player = bar.AddComponent<AnimationPlayer>();
        player.AddClip(AnimationClip("Healthbar", 1));
        health._healthbar = player;
    }

    /// A hidden death effect child of `owner`.
    static ParticleSystem& AddDeathEffect(GameObject& owner, Health& health) {
        World& world = owner.GetWorld();
        GameObject& effect = world.CreateObject("DeathEffect", &owner.GetTransform());
        auto& particles = effect.AddComponent<ParticleSystem>();
        effect.SetActive(false);
        health._effectDeath = particles;
        return particles;
    }

    /// The mage: tagged "Player" on kMageLayer, a dynamic body, a sprite, an animator with the
    /// flag "Run", a health bar and a hidden death effect. `configure` runs before creation.
    template <class Configure>
    Player& Mage(const Vec2& at, Configure&& configure) {
        GameObject& mage = Object("Mage", at);
        mage.SetTag("Player");
        mage.SetLayer(kMageLayer);
        mage.AddComponent<Rigidbody>();
        mage.AddComponent<CircleCollider>([](CircleCollider& c) { c.SetRadius(0.4f); });
        mage.AddComponent<SpriteRenderer>();
        mage.AddComponent<Animator>([](Animator& animator) {
            AnimatorController controller;
            controller.AddBool("Run");
            controller.AddState("Idle", AnimationClip("Idle", 1, WrapMode::Loop));
            animator.SetController(std::move(controller));
        });
        // Scene children first, then the Player, so its creation step finds them.
        GameObject& bar = world.CreateObject("Healthbar", &mage.GetTransform());
        auto& barPlayer = bar.AddComponent<AnimationPlayer>();
        barPlayer.AddClip(AnimationClip("Healthbar", 1));
        GameObject& effect = world.CreateObject("DeathEffect", &mage.GetTransform());
        auto& particles = effect.AddComponent<ParticleSystem>();
        effect.SetActive(false);
        return mage.AddComponent<Player>([&](Player& p) {
            p.Value = 100;
            p.Speed = 4;
            p._rateOfFire = 1;
            p._detectionRadius = 5;
            p._defaultLayer = kMageLayer;
            p._invulnerabilityLayer = kInvulnerableLayer;
            p._healthbar = barPlayer;
            p._effectDeath = particles;
            configure(p);
        });
    }
    Player& Mage(const Vec2& at = {0, 0}) {
        return Mage(at, [](Player&) {});
    }

    static Vec2 Position(const GameObject& object) { return Vec2(object.GetTransform().Position()); }
};

}  // namespace rw::test
