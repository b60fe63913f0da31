// CompanionScene: EnemyScene with what the companion and sky-strike abilities stand on — the main
// camera with its shake helper and the mage at the origin — and the level-up panel's first pick:
// a copy of an ability prototype made as a child of the mage. Enemies that should stay put are
// spawned with speed 0.
#pragma once

#include "progression/Ability.hpp"
#include "run/EnemyScene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rw::test {

struct CompanionScene : EnemyScene {
    GameObject& camera = MainCamera();
    Player& mage = Mage();

    /// The first pick of `prototype`: its copy as a child of the mage, at level 1.
    template <class T>
    T& Pick(const GameObject& prototype) {
        GameObject& copy = world.Instantiate(prototype, &mage.GetTransform());
        T& ability = *copy.GetComponent<T>();
        ability.Level = 1;
        return ability;
    }

    /// An enemy that stands where it is put.
    Enemy& StillEnemy(const Vec2& at, float health = 100) { return Spawn(at, health, 0, 0, 1); }

    /// Exactly `seconds` / kFrame frames (RunScene::Seconds rounds up, and 0.02f is a shade under
    /// 0.02, so it may run one frame more than the timings here count on).
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    CameraShake& Shake() { return *camera.GetComponent<CameraShake>(); }

    static Vec2 Local(const Transform& t) { return Vec2(t.LocalPosition()); }
};

/// Whether two points are the same to within `tolerance`.
inline testing::AssertionResult Near(const Vec2& actual, const Vec2& expected, float tolerance = 1e-4f) {
    if (glm::distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

}  // namespace rw::test
