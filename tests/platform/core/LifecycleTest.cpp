#include "Probe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rw::test {
namespace {

using ::testing::ElementsAre;

// A behaviour that creates another object from inside its creation step, as the mage spawner
// does while the map scene starts.
class Spawner : public Probe {
public:
    void OnCreate() override {
        Probe::OnCreate();
        GameObject& spawned = GetWorld().CreateObject("spawned");
        AddProbe(spawned, *journal, "spawned");
    }
};

class CallsCreateByHand : public Probe {
public:
    Ref<Probe> member;
    void OnCreate() override {
        Probe::OnCreate();
        if (member) member->OnCreate();
    }
};

TEST(Lifecycle, HiddenObjectIsCreatedAtFirstActivationOnlyOnce) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject& object = world.CreateObject("late");
    object.SetActive(false);
    Probe& probe = AddProbe(object, journal, "late");
    probe.OnCreate();  // game code calling the step by hand is an ordinary call
    EXPECT_THAT(journal, ElementsAre("late:create"));

    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    world.Frame(1.0f / 60);
    EXPECT_THAT(StepsOf(journal, "late"),
                ElementsAre("create", "create", "enable", "disable", "enable", "start", "update"));
}

TEST(Lifecycle, ObjectUnderHiddenParentWaitsForParent) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    AddProbe(child, journal, "child");
    world.Frame(0.016f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("child:create", "child:enable"));
}

TEST(Lifecycle, SceneLoadRunsEveryCreationBeforeAnyStartAndSpawnsInsideCreation) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    world.RegisterScene("Map_1", 1, [&](World& w) {
        GameObject& a = w.CreateObject("a");
        AddProbe(a, journal, "a");
        GameObject& spawner = w.CreateObject("spawner");
        spawner.AddComponent<Spawner>([&](Spawner& s) {
            s.journal = &journal;
            s.label = "spawner";
        });
        GameObject& b = w.CreateObject("b");
        AddProbe(b, journal, "b");
        // No step runs while the builder is still setting fields.
        EXPECT_TRUE(journal.empty());
    });
    ASSERT_TRUE(world.LoadSceneNow("Map_1"));
    world.Frame(1.0f / 60);

    const auto firstStart = std::find_if(journal.begin(), journal.end(),
                                         [](const std::string& e) { return e.ends_with(":start"); });
    const auto lastCreate = std::find_if(journal.rbegin(), journal.rend(), [](const std::string& e) {
                                return e.ends_with(":create");
                            }).base();
    EXPECT_LT(lastCreate - journal.begin(), firstStart - journal.begin());
    // The object made inside the spawner's creation step was created at once, before "b".
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 8),
                ElementsAre("a:create", "a:enable", "spawner:create", "spawned:create", "spawned:enable",
                            "spawner:enable", "b:create", "b:enable"));
    EXPECT_EQ(world.ActiveSceneName(), "Map_1");
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
}

TEST(Lifecycle, CreationByHandInsideAnotherCreationStillGetsEngineCreation) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    world.RegisterScene("Map_1", 1, [&](World& w) {
        GameObject& group = w.CreateObject("group");
        GameObject& memberObject = w.CreateObject("member", &group.GetTransform());
        memberObject.SetActive(false);
        Probe& member = AddProbe(memberObject, journal, "member");
        group.AddComponent<CallsCreateByHand>([&](CallsCreateByHand& g) {
            g.journal = &journal;
            g.label = "group";
            g.member = member;
        });
    });
    world.LoadSceneNow("Map_1");
    EXPECT_THAT(StepsOf(journal, "member"), ElementsAre("create"));
    world.FindByName("member", true)->SetActive(true);
    EXPECT_THAT(StepsOf(journal, "member"), ElementsAre("create", "create", "enable"));
}

TEST(Lifecycle, DisabledBehaviourIsCreatedButNotStepped) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject& object = world.CreateObject("o");
    Probe& probe = object.AddComponent<Probe>([&](Probe& p) {
        p.journal = &journal;
        p.label = "p";
        p.SetEnabled(false);
    });
    world.RunFrames(2);
    EXPECT_THAT(StepsOf(journal, "p"), ElementsAre("create"));
    probe.SetEnabled(true);
    world.Frame(1.0f / 60);
    EXPECT_THAT(StepsOf(journal, "p"), ElementsAre("create", "enable", "start", "update"));
}

TEST(Lifecycle, DestroyedMidFrameStaysUsableUntilFrameEnds) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject& parent = world.CreateObject("parent");
    AddProbe(parent, journal, "parent");
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    AddProbe(child, journal, "child");
    Ref<GameObject> parentRef = parent;
    Ref<Probe> childProbe = *child.GetComponent<Probe>();
    world.Frame(1.0f / 60);
    journal.clear();

    world.Destroy(parent);
    world.Destroy(parent);  // twice is once
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(parentRef->Name(), "parent");
    world.Frame(1.0f / 60);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childProbe);
    EXPECT_THAT(journal, ElementsAre("parent:update", "child:update", "child:disable", "child:destroy",
                                     "parent:disable", "parent:destroy"));
    EXPECT_EQ(world.SceneObjectCount(), 0u);
}

TEST(Lifecycle, DelayedDestructionCountsScaledSeconds) {
    World world;
    GameObject& object = world.CreateObject("o");
    Ref<GameObject> ref = object;
    world.Destroy(object, 0.5f);
    world.SetTimeScale(0);
    world.RunSeconds(2);
    EXPECT_TRUE(ref);
    world.SetTimeScale(1);
    world.RunSeconds(0.45);
    EXPECT_TRUE(ref);
    world.RunSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, SceneLoadDiscardsObjectsKeepsPrototypes) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject& prototype = world.CreatePrototype("Enemy");
    AddProbe(prototype, journal, "prototype");
    int builds = 0;
    world.RegisterScene("Menu", 0, [&](World& w) {
        ++builds;
        AddProbe(w.CreateObject("menu"), journal, "menu");
    });
    world.RegisterScene("Map_1", 1, [&](World& w) { AddProbe(w.CreateObject("map"), journal, "map"); });
    world.LoadSceneNow(0);
    world.Frame(1.0f / 60);
    world.LoadScene("Map_1");
    EXPECT_EQ(world.ActiveSceneName(), "Menu");  // takes effect at the end of the frame
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.ActiveSceneName(), "Map_1");
    EXPECT_THAT(StepsOf(journal, "menu"), ElementsAre("create", "enable", "start", "update", "update",
                                                       "disable", "destroy"));
    EXPECT_EQ(world.FindByName("menu"), nullptr);
    EXPECT_EQ(world.FindPrototype("Enemy"), &prototype);
    EXPECT_TRUE(StepsOf(journal, "prototype").empty());

    world.ReloadScene();
    world.Frame(1.0f / 60);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
}

TEST(Lifecycle, LoadingFromInsideAStepWaitsForTheFrameEnd) {
    Journal journal;
    World world;
    class LoadsOnCreate : public Probe {
    public:
        void OnCreate() override {
            Probe::OnCreate();
            GetWorld().LoadSceneNow("Map_1");  // would free this very object if it loaded at once
        }
    };
    world.RegisterScene("Map_1", 1, [&](World& w) { AddProbe(w.CreateObject("map"), journal, "map"); });
    world.CreateObject("loader").AddComponent<LoadsOnCreate>([&](LoadsOnCreate& l) {
        l.journal = &journal;
        l.label = "loader";
    });
    EXPECT_EQ(world.ActiveSceneIndex(), -1);
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.ActiveSceneName(), "Map_1");
    EXPECT_THAT(StepsOf(journal, "loader"), ElementsAre("create", "enable", "start", "update", "disable", "destroy"));
}

TEST(Lifecycle, FindingRespectsHiddenAndTags) {
    World world;
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);  // no scene at all
    GameObject& hidden = world.CreateObject("hidden");
    hidden.SetTag("Enemy");
    hidden.AddComponent<Probe>();
    hidden.SetActive(false);
    GameObject& shown = world.CreateObject("shown");
    shown.SetTag("Enemy");
    EXPECT_EQ(world.FindWithTag("Enemy"), &shown);
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(true), hidden.GetComponent<Probe>());
    // The forms that fill a kept list replace what it held and find the same.
    std::vector<GameObject*> tagged{&hidden, &hidden};
    world.FindAllWithTag("Enemy", tagged);
    EXPECT_THAT(tagged, ElementsAre(&shown));
    std::vector<Probe*> probes{nullptr};
    world.FindObjectsOfType(probes);
    EXPECT_TRUE(probes.empty());
    world.FindObjectsOfType(probes, true);
    EXPECT_THAT(probes, ElementsAre(hidden.GetComponent<Probe>()));
}

TEST(Lifecycle, UpdatesRunInCreationOrderAndSkipNewcomersUntilStarted) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    AddProbe(world.CreateObject("first"), journal, "first");
    AddProbe(world.CreateObject("second"), journal, "second");
    world.Frame(1.0f / 60);
    EXPECT_THAT(journal, ElementsAre("first:create", "first:enable", "second:create", "second:enable",
                                     "first:start", "second:start", "first:update", "second:update"));
}

TEST(Lifecycle, DestructionsSpreadOverFramesLeaveTheOthersSteppedInOrder) {
    // The lists close their holes from the first one on: every object behind it moves up, and
    // a later destruction must still find its own place, not a neighbour's.
    Journal journal;
    World world;
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 8; ++i) {
        GameObject& object = world.CreateObject("o" + std::to_string(i));
        AddProbe(object, journal, std::to_string(i));
        objects.emplace_back(object);
    }
    world.Frame(1.0f / 60);
    for (const int gone : {5, 1, 6, 0}) {
        world.Destroy(*objects[static_cast<std::size_t>(gone)]);
        world.Frame(1.0f / 60);
    }
    // A newcomer goes behind everything, whatever holes were closed before it came.
    AddProbe(world.CreateObject("late"), journal, "late");
    world.Destroy(*objects[3]);
    world.Frame(1.0f / 60);
    journal.clear();
    world.Frame(1.0f / 60);
    EXPECT_THAT(journal, ElementsAre("2:update", "4:update", "7:update", "late:update"));
    EXPECT_EQ(world.SceneObjectCount(), 4u);
    for (const int live : {2, 4, 7}) {
        ASSERT_TRUE(objects[static_cast<std::size_t>(live)]);
        EXPECT_EQ(world.FindByName("o" + std::to_string(live)),
                  objects[static_cast<std::size_t>(live)].Get());
    }
}

TEST(Lifecycle, HiddenAndDisabledStayUnsteppedAsHolesCloseAroundThem) {
    // Whether an entry steps is kept beside the step lists; closing a hole moves it with its
    // entry, never onto a neighbour's.
    Journal journal;
    World world;
    std::vector<Ref<GameObject>> objects;
    std::vector<Probe*> probes;
    for (int i = 0; i < 6; ++i) {
        GameObject& object = world.CreateObject("o" + std::to_string(i));
        probes.push_back(&AddProbe(object, journal, std::to_string(i)));
        probes.back()->recordFixed = true;
        objects.emplace_back(object);
    }
    world.Frame(1.0f / 50);
    objects[2]->SetActive(false);
    probes[4]->SetEnabled(false);
    world.Destroy(*objects[0]);
    world.Destroy(*objects[3]);
    world.Frame(1.0f / 50);
    journal.clear();
    world.Frame(1.0f / 50);
    EXPECT_THAT(journal, ElementsAre("1:fixed", "5:fixed", "1:update", "5:update"));

    // Shown and enabled again, each steps in its own place; one hidden before its first frame
    // is started only once shown.
    objects[2]->SetActive(true);
    probes[4]->SetEnabled(true);
    GameObject& late = world.CreateObject("late");
    AddProbe(late, journal, "late").recordFixed = true;
    late.SetActive(false);
    journal.clear();
    world.Frame(1.0f / 50);
    EXPECT_THAT(journal, ElementsAre("1:fixed", "2:fixed", "4:fixed", "5:fixed", "1:update", "2:update",
                                     "4:update", "5:update"));
    journal.clear();
    late.SetActive(true);
    world.Frame(1.0f / 50);
    EXPECT_THAT(journal,
                ElementsAre("late:enable", "late:start", "1:fixed", "2:fixed", "4:fixed", "5:fixed",
                            "late:fixed", "1:update", "2:update", "4:update", "5:update", "late:update"));
}

// Fetches ahead for its physics steps: writes each call beside its steps in the journal.
class FetchingProbe : public Probe {
public:
    void FetchAhead() const override { journal->push_back(label + ":ahead"); }
};

TEST(Lifecycle, FetchingAheadComesBeforeThePhysicsStepItServesAndOnlyForComponentsThatStep) {
    Journal journal;
    World world;
    constexpr int kCount = 24;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kCount; ++i) {
        GameObject& object = world.CreateObject("o" + std::to_string(i));
        object.AddComponent<FetchingProbe>([&](FetchingProbe& p) {
            p.journal = &journal;
            p.label = std::to_string(i);
            p.recordFixed = true;
        });
        objects.push_back(&object);
    }
    world.Frame(1.0f / 50);
    objects[15]->SetActive(false);
    objects[16]->GetComponent<FetchingProbe>()->SetEnabled(false);
    journal.clear();
    world.Frame(1.0f / 50);

    std::vector<std::string> steps;
    for (const std::string& entry : journal) {
        if (!entry.ends_with(":ahead")) steps.push_back(entry);
    }
    std::vector<std::string> expected;
    for (const char* step : {"fixed", "update"}) {
        for (int i = 0; i < kCount; ++i) {
            if (i != 15 && i != 16) expected.push_back(std::to_string(i) + ":" + step);
        }
    }
    // Fetching ahead neither adds, drops nor reorders a step.
    EXPECT_EQ(steps, expected);

    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string> own = StepsOf(journal, std::to_string(i));
        if (i == 15 || i == 16) {
            EXPECT_TRUE(own.empty());
        } else if (i >= kCount / 2) {
            // Far enough down the list to be reached ahead: once, before its physics step.
            EXPECT_EQ(own, (std::vector<std::string>{"ahead", "fixed", "update"}));
        } else {
            EXPECT_EQ(own.back(), "update");
            EXPECT_LE(own.size(), 3u);
        }
    }
}

}  // namespace
}  // namespace rw::test
