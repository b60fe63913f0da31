#include "Probe.hpp"

#include "platform/core/MemoryPool.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;

class Weapon : public Probe {
public:
    int damage = 1;
    Ref<GameObject> muzzle;  // inside the hierarchy
    Ref<Transform> target;  // outside it
    std::vector<Ref<Probe>> parts;  // inside, held in a list
    Ref<Weapon> self;
};

struct CopyFixture : ::testing::Test {
    Journal journal;
    World world;
    GameObject& outside = world.CreateObject("outside");
    GameObject& prototype = world.CreatePrototype("Weapon");
    GameObject& muzzle = world.CreatePrototype("Muzzle", &prototype.GetTransform());
    Weapon& weapon = prototype.AddComponent<Weapon>([this](Weapon& w) {
        w.journal = &journal;
        w.label = "weapon";
    });
    Probe& part = AddProbe(muzzle, journal, "muzzle");

    void SetUp() override {
        weapon.muzzle = muzzle;
        weapon.target = outside.GetTransform();
        weapon.parts = {Ref<Probe>(part)};
        weapon.self = weapon;
        muzzle.GetTransform().SetLocalPosition({0, 1, 0});
    }
};

TEST_F(CopyFixture, PrototypesAreNeverStartedNorFound) {
    world.RunFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(prototype.ActiveInHierarchy());
    EXPECT_EQ(world.FindObjectOfType<Weapon>(true), nullptr);
    EXPECT_EQ(world.FindPrototype("Weapon"), &prototype);
}

TEST_F(CopyFixture, CopyTakesCurrentValuesAndRedirectsInnerReferences) {
    weapon.damage = 7;  // changed at run time: the copy takes the value of this moment
    Weapon& copy = world.Instantiate(weapon, Vec3(5, 0, 0), IdentityRotation());
    GameObject& copyMuzzle = copy.GetTransform().Child(0).Object();

    EXPECT_EQ(copy.damage, 7);
    EXPECT_EQ(copy.muzzle.Get(), &copyMuzzle);
    EXPECT_EQ(copy.target.Get(), &outside.GetTransform());
    ASSERT_EQ(copy.parts.size(), 1u);
    EXPECT_EQ(copy.parts[0].Get(), copyMuzzle.GetComponent<Probe>());
    EXPECT_EQ(copy.self.Get(), &copy);
    EXPECT_EQ(copyMuzzle.GetTransform().Position(), Vec3(5, 1, 0));
    EXPECT_FALSE(copy.Object().IsPrototype());
    // The original still points at its own parts.
    EXPECT_EQ(weapon.muzzle.Get(), &muzzle);
    // Created at once, parent first; started with the next frame.
    EXPECT_THAT(journal, ElementsAre("weapon:create", "weapon:enable", "muzzle:create", "muzzle:enable"));
}

TEST_F(CopyFixture, CopyOfLiveObjectUnderParentKeepsLocalPoseAndHiddenState) {
    Weapon& first = world.Instantiate(weapon);
    world.Frame(1.0f / 60);
    first.damage = 3;
    first.muzzle->SetActive(false);
    journal.clear();

    GameObject& holder = world.CreateObject("holder");
    holder.GetTransform().SetPosition({10, 10, 0});
    Weapon& second = world.Instantiate(first, &holder.GetTransform());
    EXPECT_EQ(second.damage, 3);
    EXPECT_EQ(second.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(second.GetTransform().Position(), Vec3(10, 10, 0));
    EXPECT_FALSE(second.muzzle->ActiveSelf());
    EXPECT_THAT(journal, ElementsAre("weapon:create", "weapon:enable"));  // the muzzle waits, hidden
}

TEST_F(CopyFixture, HiddenCopyWaitsForActivation) {
    prototype.SetActive(false);
    Weapon& copy = world.Instantiate(weapon);
    EXPECT_TRUE(journal.empty());
    copy.Object().SetActive(true);
    EXPECT_THAT(journal, ElementsAre("weapon:create", "weapon:enable", "muzzle:create", "muzzle:enable"));
}

TEST_F(CopyFixture, ReferencesReadEmptyOnceTargetIsDestroyed) {
    Weapon& copy = world.Instantiate(weapon);
    world.Destroy(outside);
    world.Destroy(*copy.muzzle);  // the copy's own muzzle
    world.Frame(1.0f / 60);
    EXPECT_FALSE(copy.target);
    EXPECT_FALSE(copy.muzzle);
    EXPECT_FALSE(copy.parts[0]);
    EXPECT_EQ(copy.GetTransform().ChildCount(), 0);
    EXPECT_TRUE(weapon.muzzle);  // the prototype's own part is untouched
}

// Shots are copied and destroyed all the time and their memory is reused: a copy made where an
// earlier one stood must be as fresh as the first, and references to the earlier one stay empty.
TEST_F(CopyFixture, CopyInRecycledMemoryIsFreshAndOldReferencesStayEmpty) {
    Weapon& first = world.Instantiate(weapon);
    // The first copy is changed in every way a copy can be, and made bigger than the prototype.
    first.damage = 99;
    first.parts.clear();
    first.muzzle->SetActive(false);
    first.Object().SetName("used");
    first.Object().SetTag("Spent");
    first.Object().SetLayer(5);
    first.GetTransform().SetLocalScale({3, 3, 3});
    GameObject& extraChild = world.CreateObject("extra", &first.GetTransform());
    Probe& extraProbe = AddProbe(first.Object(), journal, "extra");
    world.Frame(1.0f / 60);
    const Ref<Weapon> oldWeapon = first;
    const Ref<GameObject> oldMuzzle = *first.muzzle;
    const Ref<GameObject> oldChild = extraChild;
    const Ref<Probe> oldProbe = extraProbe;
    const GameObject* firstAddress = &first.Object();
    world.Destroy(first.Object());
    world.Frame(1.0f / 60);
    journal.clear();

    Weapon& second = world.Instantiate(weapon);
    GameObject& copy = second.Object();
    EXPECT_EQ(&copy, firstAddress);  // the same memory again
    EXPECT_FALSE(oldWeapon);
    EXPECT_FALSE(oldMuzzle);
    EXPECT_FALSE(oldChild);
    EXPECT_FALSE(oldProbe);

    EXPECT_EQ(copy.Name(), "Weapon");
    EXPECT_EQ(copy.Tag(), "Untagged");
    EXPECT_EQ(copy.Layer(), 0);
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vec3(1, 1, 1));
    ASSERT_EQ(copy.Components().size(), 1u);
    EXPECT_EQ(second.damage, 1);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    GameObject& copyMuzzle = copy.GetTransform().Child(0).Object();
    EXPECT_TRUE(copyMuzzle.ActiveInHierarchy());
    EXPECT_EQ(second.muzzle.Get(), &copyMuzzle);
    ASSERT_EQ(second.parts.size(), 1u);
    EXPECT_EQ(second.parts[0].Get(), copyMuzzle.GetComponent<Probe>());
    EXPECT_EQ(second.self.Get(), &second);
    // A fresh component: created, enabled and started again.
    world.Frame(1.0f / 60);
    EXPECT_THAT(journal, ElementsAre("weapon:create", "weapon:enable", "muzzle:create", "muzzle:enable",
                                     "weapon:start", "muzzle:start", "weapon:update", "muzzle:update"));
}

TEST(Transform, HierarchyPosesAndSiblings) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    Transform& p = parent.GetTransform();
    p.SetPosition({2, 0, 0});
    p.SetEulerAngles({0, 0, 90});
    p.SetLocalScale({2, 2, 1});
    GameObject& a = world.CreateObject("a", &p);
    GameObject& b = world.CreateObject("b", &p);
    GameObject& c = world.CreateObject("c", &p);
    a.GetTransform().SetLocalPosition({1, 0, 0});
    const Vec3 world_a = a.GetTransform().Position();
    EXPECT_NEAR(world_a.x, 2, 1e-5);
    EXPECT_NEAR(world_a.y, 2, 1e-5);
    EXPECT_NEAR(a.GetTransform().EulerAngles().z, 90, 1e-3);

    c.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&p.Child(0), &c.GetTransform());
    EXPECT_EQ(b.GetTransform().SiblingIndex(), 2);
    a.GetTransform().SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(a.GetTransform().SiblingIndex(), 2);

    // Re-parenting keeps the world pose unless told otherwise.
    a.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(a.GetTransform().Position().y, 2, 1e-5);
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 2, 1e-5);
    a.GetTransform().SetParent(&p, false);
    EXPECT_NEAR(a.GetTransform().LocalPosition().y, 2, 1e-5);

    // Refused moves change nothing.
    p.SetParent(&a.GetTransform());
    EXPECT_EQ(p.Parent(), nullptr);

    // Up direction: turned to face left means a rotation of +90 about z.
    GameObject& arrow = world.CreateObject("arrow");
    arrow.GetTransform().SetUp({-1, 0, 0});
    EXPECT_NEAR(arrow.GetTransform().EulerAngles().z, 90, 1e-3);
    arrow.GetTransform().SetUp({0, -1, 0});
    EXPECT_NEAR(arrow.GetTransform().EulerAngles().z, 180, 1e-3);
    // A full reversal turns about z, so the object stays in the plane.
    GameObject& flipped = world.CreateObject("flipped");
    flipped.GetTransform().SetUp({0, -1, 0});
    EXPECT_NEAR(flipped.GetTransform().EulerAngles().z, 180, 1e-3);
    EXPECT_NEAR(flipped.GetTransform().Right().z, 0, 1e-5);
    EXPECT_NEAR(flipped.GetTransform().Right().x, -1, 1e-5);
}

TEST(Transform, WorldPositionFollowsEveryChangeAbove) {
    // A child's position is read without its own matrix where the parent only moves: each case
    // changes something above the child after it was read once, and the position must agree with
    // the full matrix, and with the pose worked out by hand.
    struct Case {
        const char* name;
        void (*change)(Transform& grandparent, Transform& parent);
        Vec3 expected;
    };
    const Case cases[] = {
        {"parent moves",
         [](Transform&, Transform& p) {
             p.SetLocalPosition({4, 0, 0});
         },
         {5, 2, 0}},
        {"parent turns",
         [](Transform&, Transform& p) {
             p.SetLocalEulerAngles({0, 0, 90});
         },
         {-2, 1, 0}},
        {"parent grows",
         [](Transform&, Transform& p) {
             p.SetLocalScale({3, 3, 1});
         },
         {3, 6, 0}},
        {"grandparent turns",
         [](Transform& g, Transform&) {
             g.SetLocalEulerAngles({0, 0, 90});
         },
         {-2, 1, 0}},
        {"physics moves the parent",
         [](Transform&, Transform& p) {
             p.SetPoseFromPhysics({6, 1}, nullptr);
         },
         {7, 3, 0}},
        {"physics turns the parent",
         [](Transform&, Transform& p) {
             const Quat half = RotationZ(180);
             p.SetPoseFromPhysics({0, 0}, &half);
         },
         {-1, -2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Transform& grandparent = world.CreateObject("grandparent").GetTransform();
        Transform& parent = world.CreateObject("parent", &grandparent).GetTransform();
        Transform& child = world.CreateObject("child", &parent).GetTransform();
        child.SetLocalPosition({1, 2, 0});
        EXPECT_EQ(child.Position(), Vec3(1, 2, 0));
        EXPECT_EQ(child.Position(), Vec3(1, 2, 0));  // now from the parent's cached matrix
        c.change(grandparent, parent);
        const Vec3 position = child.Position();
        EXPECT_NEAR(position.x, c.expected.x, 1e-5);
        EXPECT_NEAR(position.y, c.expected.y, 1e-5);
        EXPECT_EQ(position, Vec3(child.LocalToWorld()[3]));
        // Read again once the matrices are built: the cached answer is the same.
        EXPECT_EQ(child.Position(), position);
    }
}

TEST(Transform, PoseVersionTracksEveryOutsideChangeAndTellsTheWatcher) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    struct Counter final : PoseWatcher {
        int told = 0;
        void PoseChanged(std::uint32_t tag) override { told += tag == 7 ? 1 : 100; }
    } watcher;
    t.Watch(watcher, 7);
    auto version = t.PoseVersion();
    auto changed = [&] {
        const bool moved = t.PoseVersion() != version;
        version = t.PoseVersion();
        EXPECT_EQ(watcher.told, moved ? 1 : 0);
        watcher.told = 0;
        return moved;
    };
    parent.GetTransform().SetPosition({1, 0, 0});
    EXPECT_TRUE(changed());
    t.SetLocalScale({2, 2, 2});
    EXPECT_TRUE(changed());
    t.SetParent(nullptr);
    EXPECT_TRUE(changed());
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_TRUE(changed());
    t.SetPoseFromPhysics({3, 3}, nullptr);
    EXPECT_FALSE(changed());
    EXPECT_EQ(t.Position(), Vec3(3, 3, 0));
    // Carried by a move of physics above: a new pose, though not a new place.
    t.SetParent(&parent.GetTransform());
    EXPECT_TRUE(changed());
    const auto place = t.PlaceVersion();
    parent.GetTransform().SetPoseFromPhysics({1, 1}, nullptr);
    EXPECT_TRUE(changed());
    EXPECT_EQ(t.PlaceVersion(), place);
    t.Unwatch();
    t.SetLocalScale({1, 1, 1});
    EXPECT_EQ(watcher.told, 0);
}

TEST(Transform, AMoveByPhysicsReachesWhatHangsBelowWhenReadAndAWatcherBelowAtOnce) {
    World world;
    Transform& body = world.CreateObject("body").GetTransform();
    Transform& bar = world.CreateObject("bar", &body).GetTransform();
    Transform& fill = world.CreateObject("fill", &bar).GetTransform();
    bar.SetLocalPosition({0, 1, 0});
    fill.SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(fill.Position(), Vec3(0.5f, 1, 0));

    // Two steps of moves, nothing read in between: what is read below is where the last one left.
    const auto barVersion = bar.PoseVersion();
    const auto fillVersion = fill.PoseVersion();
    body.SetPoseFromPhysics({2, 0}, nullptr);
    body.SetPoseFromPhysics({3, 0}, nullptr);
    EXPECT_EQ(fill.Position(), Vec3(3.5f, 1, 0));
    EXPECT_EQ(Vec3(bar.LocalToWorld()[3]), Vec3(3, 1, 0));
    EXPECT_NE(bar.PoseVersion(), barVersion);
    EXPECT_NE(fill.PoseVersion(), fillVersion);
    const Quat turn = RotationZ(90);
    body.SetPoseFromPhysics({3, 0}, &turn);
    EXPECT_NEAR(fill.Position().x, 2, 1e-5);
    EXPECT_NEAR(fill.Position().y, 0.5f, 1e-5);

    // A watched transform below hears of each move in its step, read or not, wherever it hangs.
    struct Counter final : PoseWatcher {
        int told = 0;
        void PoseChanged(std::uint32_t) override { ++told; }
    } watcher;
    fill.Watch(watcher, 1);
    const Quat straight = IdentityRotation();
    body.SetPoseFromPhysics({4, 0}, &straight);
    EXPECT_EQ(watcher.told, 1);
    // Taken out from under the body, it hears of the body no more; hung under it again, it does.
    bar.SetParent(nullptr, false);
    watcher.told = 0;
    body.SetPoseFromPhysics({5, 0}, nullptr);
    EXPECT_EQ(watcher.told, 0);
    bar.SetParent(&body, false);
    watcher.told = 0;
    body.SetPoseFromPhysics({6, 0}, nullptr);
    EXPECT_EQ(watcher.told, 1);
    // A move made before the watch began is no news to the watcher; the next one is.
    fill.Unwatch();
    body.SetPoseFromPhysics({7, 0}, nullptr);
    watcher.told = 0;
    fill.Watch(watcher, 1);
    EXPECT_EQ(fill.Position(), Vec3(7.5f, 1, 0));
    EXPECT_EQ(watcher.told, 0);
    body.SetPoseFromPhysics({8, 0}, nullptr);
    EXPECT_EQ(watcher.told, 1);
    fill.Unwatch();
}

TEST(RandomSource, RangesAndSeeds) {
    Random a(42);
    Random b(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        const float f = a.Range(-1.0f, 1.0f);
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawMin |= v == 0;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

TEST(Resources, NamedLookupByType) {
    struct Material {
        std::string name;
    };
    Resources resources;
    resources.Add("White", std::make_shared<Material>(Material{"White"}));
    ASSERT_NE(resources.Get<Material>("White"), nullptr);
    EXPECT_EQ(resources.Get<Material>("White")->name, "White");
    EXPECT_EQ(resources.Get<Material>("Missing"), nullptr);
    EXPECT_EQ(resources.Get<int>("White"), nullptr);
}

}  // namespace
}  // namespace rw::test
