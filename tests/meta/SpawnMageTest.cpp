/*
 * Checks that loading a map puts one player into it, copied from the prototype whose index the
 * store holds under kMage. The scene offers two prototypes with speeds 4 and 6, and the speed
 * tells the tests whose copy they got. The key must be set before Load, because the spawning
 * happens while the map loads.
 */
#include "meta/SpawnMage.hpp"

#include "platform/services/MemoryProgressStore.hpp"
#include "records/StoreKeys.hpp"
#include "run/CameraController.hpp"
#include "run/RunScene.hpp"

#include <gtest/gtest.h>

namespace rw::test {
namespace {

/// Two mage prototypes and a map scene in which SpawnMage comes before the joystick and the
/// camera follow, as the Overview's start order allows.
struct SpawnScene : RunScene {
    // The same store object the world was given, seen as its concrete type, so tests can set and
    // read keys directly.
    MemoryProgressStore& store = static_cast<MemoryProgressStore&>(
        world.Provide<ProgressStore>(std::make_shared<MemoryProgressStore>()));
    GameObject& first = MagePrototype("Mage0", {1, 2}, 4);
    GameObject& second = MagePrototype("Mage1", {-3, 0.5f}, 6);

    GameObject& MagePrototype(const std::string& name, const Vec2& at, float speed) {
        GameObject& prototype = world.CreatePrototype(name);
        prototype.SetTag("Player");
        // Position and a 15 degree turn are set on the prototype so that a copy placed at the
        // origin or left unrotated is noticed.
        prototype.GetTransform().SetPosition(Vec3(at, 0));
        prototype.GetTransform().SetRotation(RotationZ(15));
        prototype.AddComponent<Player>([&](Player& p) {
            p.Value = 100;
            p.Speed = speed;
        });
        return prototype;
    }
    void Load() {
        world.RegisterScene("Map_1", 1, [this](World& w) {
            w.CreateObject("SpawnMage").AddComponent<SpawnMage>([this](SpawnMage& s) {
                s.mages = {first, second};
            });
            w.CreateObject("Joystick").AddComponent<VirtualJoystick>();
            w.CreateObject("Camera").AddComponent<CameraController>(
                [](CameraController& c) { c._speed = 1; });
        });
        world.LoadSceneNow("Map_1");
    }
    Player* Spawned() const {
        const auto players = world.FindObjectsOfType<Player>();
        // Null for no player as well as for several, so a missing and a doubled spawn both fail
        // the callers' assertion. The two prototypes are not counted by the search, or one spawn
        // would give three.
        return players.size() == 1 ? players[0] : nullptr;
    }
};

TEST(SpawnMageTest, CopiesTheChosenMageAtItsOwnPoseAtTheStart) {
    SpawnScene scene;
    scene.store.Set(StoreKeys::kMage, 1);
    scene.Load();
    Player* mage = scene.Spawned();
    ASSERT_NE(mage, nullptr);
    EXPECT_EQ(mage->Speed, 6);
    EXPECT_EQ(mage->GetTransform().Parent(), nullptr);
    EXPECT_EQ(RunScene::Position(mage->Object()), Vec2(-3, 0.5f));
    EXPECT_NEAR(mage->GetTransform().EulerAngles().z, 15, 1e-4f);
    // Created during the scene's creation steps: it found the joystick made after it, and the
    // behaviours that look for the mage when they first run find it.
    EXPECT_TRUE(mage->_joystick);
    scene.Frames(1);
    auto* follow = scene.world.FindObjectOfType<CameraController>();
    EXPECT_EQ(follow->_player.Get(), &mage->GetTransform());
}

TEST(SpawnMageTest, AbsentOrUnknownChoiceSpawnsTheFirstMageAndKeepsTheStore) {
    for (const std::optional<int> stored :
         {std::optional<int>(), std::optional<int>(2), std::optional<int>(-1)}) {
        // Names the stored value in failure messages, since the three passes share their checks.
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        SpawnScene scene;
        if (stored) scene.store.Set(StoreKeys::kMage, *stored);
        scene.Load();
        Player* mage = scene.Spawned();
        ASSERT_NE(mage, nullptr);
        EXPECT_EQ(mage->Speed, 4);
        // Comparing optionals also covers the absent key: falling back to the first mage must not
        // write a 0 into the store.
        EXPECT_EQ(scene.store.Find(StoreKeys::kMage), stored);
    }
}

}  // namespace
}  // namespace rw::test
