// Render state read by the backend: live lists, draw order, particles aging headless, the
// camera's screen mapping, and the standard materials.
#include "platform/core/World.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Vignette.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rw {
namespace {

constexpr float kFrame = 1.0f / 60;

class RenderStateTest : public ::testing::Test {
protected:
    World world;
    RenderSystem& render = RenderSystem::Install(world);
    // One frame of 16x16 pixels, shared by the renderers that need something to draw.
    SpritePtr square = std::make_shared<Sprite>(Sprite{"square", "square", {{0, 0, 16, 16}}});

    SpriteRenderer& SpriteAt(const std::string& name, Vec3 at, int order = 0) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = square;
            r.sortingOrder = order;
        });
    }

    // Turns the draw list into object names in drawing order, so that a test can compare the whole
    // order at once.
    std::vector<std::string> DrawnNames() {
        std::vector<RenderSystem::DrawItem> items;
        render.CollectDrawList(items);
        std::vector<std::string> names;
        for (const auto& item : items) {
            // An item is read as a sprite, else a line, else particles. The casts to Component
            // give the three branches one type, which the conditional operator needs.
            const Component* c = item.sprite ? static_cast<const Component*>(item.sprite)
                                 : item.line ? static_cast<const Component*>(item.line)
                                             : static_cast<const Component*>(item.particles);
            names.push_back(c->Object().Name());
        }
        return names;
    }
};

// Mage, enemy and bolt share order 0 and depth 0, so only the order in which they were enabled
// separates them. The flame at z = 2 is farther away and comes before them, though it was created
// later.
TEST_F(RenderStateTest, DrawOrderIsSortingOrderThenDepthThenEnabling) {
    SpriteAt("ground", {0, 0, 0}, -10);
    SpriteRenderer& mage = SpriteAt("mage", {0, 0, 0});
    SpriteAt("enemy", {0, 0, 0});
    SpriteAt("deep flame", {0, 0, 2});
    SpriteAt("hud arrow", {0, 0, 0}, 5);
    GameObject& bolt = world.CreateObject("bolt");
    auto& line = bolt.AddComponent<LineRenderer>();
    line.SetPositions({{0, 0, 0}, {1, 1, 0}});
    // Enabled but with nothing to draw: it counts as a live sprite renderer, yet must not appear
    // among the drawn names.
    world.CreateObject("no sprite").AddComponent<SpriteRenderer>();

    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"ground", "deep flame", "mage", "enemy", "bolt", "hud arrow"}));

    // Hidden objects leave the list; shown again, they join at the end of their order.
    mage.Object().SetActive(false);
    // Six sprite renderers were added, the one without a sprite included; hiding the mage leaves
    // five. The bolt is a line and isn't counted here.
    EXPECT_EQ(render.Sprites().Count(), 5u);
    mage.Object().SetActive(true);
    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"ground", "deep flame", "enemy", "bolt", "mage", "hud arrow"}));
}

TEST_F(RenderStateTest, CopiesJoinOnTheirOwnAndDestroyedRenderersLeave) {
    GameObject& prototype = world.CreatePrototype("Enemy");
    prototype.AddComponent<SpriteRenderer>().sprite = square;
    // A prototype is only a pattern: its renderer must not join the live list, while each copy
    // made from it does.
    EXPECT_EQ(render.Sprites().Count(), 0u);
    GameObject& a = world.Instantiate(prototype);
    world.Instantiate(prototype);
    EXPECT_EQ(render.Sprites().Count(), 2u);
    world.Destroy(a);
    // The count is read after a frame has run, so the test doesn't require Destroy to take effect
    // at once.
    world.Frame(kFrame);
    EXPECT_EQ(render.Sprites().Count(), 1u);
}

TEST_F(RenderStateTest, ComponentsKeepTheirStateWithoutTheSystem) {
    // Unlike the fixture's world, this one has no RenderSystem installed. Components must still be
    // created, found by tag and stepped through a frame.
    World bare;
    GameObject& o = bare.CreateObject("camera");
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<Camera>();
    auto& vignette = o.AddComponent<Vignette>();
    EXPECT_EQ(Camera::Main(bare), &camera);
    EXPECT_EQ(Vignette::OfMainCamera(bare), &vignette);
    // The falloff is held to 0..1: 1.7 becomes 1. NaN becomes 0, which a plain min/max clamp need
    // not ensure.
    vignette.SetFalloff(1.7f);
    EXPECT_EQ(vignette.Falloff(), 1);
    vignette.SetFalloff(std::nanf(""));
    EXPECT_EQ(vignette.Falloff(), 0);
    o.AddComponent<SpriteRenderer>().flipX = true;
    bare.Frame(kFrame);
    EXPECT_TRUE(o.GetComponent<SpriteRenderer>()->flipX);
}

// Looks up the main camera's vignette once, in OnCreate, and keeps the answer, so a test can see
// what was findable at that moment.
class TakesTheVignette : public Behaviour {
public:
    Vignette* found = nullptr;
    void OnCreate() override { found = Vignette::OfMainCamera(GetWorld()); }
};

// The frame shown follows from the time since the renderer was enabled: time × fps, rounded down,
// wraps round the flipbook's length. At 0.3 s that is step 1 (frame 0), at 0.55 s step 2 (frame
// 5), at 0.8 s step 3, which wraps to frame 2. The paused second adds nothing, so the next quarter
// ends at 1.05 s, step 4, frame 0.
TEST_F(RenderStateTest, AFlipbookCyclesWithGameTimeHoldsWhilePausedAndStartsOverWhenShown) {
    SpriteRenderer& walker = SpriteAt("walker", {0, 0, 0});
    walker.frame = 7;
    walker.flipbook = {2, 0, 5};
    walker.flipbookFps = 4;  // a quarter second a frame
    auto shownAfter = [&](float seconds) {
        // Rounds to whole frames of 0.05 s, since a bare cast could lose one to float error. The
        // first call's 0.3 s puts the later checks 0.05 s or more past a quarter-second change, so
        // rounding can't tip them.
        world.RunFrames(static_cast<int>(std::lround(seconds / 0.05f)), 0.05f);
        return walker.ShownFrame();
    };
    EXPECT_EQ(walker.ShownFrame(), 2);
    EXPECT_EQ(shownAfter(0.3f), 0);
    EXPECT_EQ(shownAfter(0.25f), 5);
    EXPECT_EQ(shownAfter(0.25f), 2);  // round again after three frames
    // Frames still run at time scale 0, 20 of them here, but game time stands still.
    world.SetTimeScale(0);
    EXPECT_EQ(shownAfter(1.0f), 2);
    world.SetTimeScale(1);
    EXPECT_EQ(shownAfter(0.25f), 0);
    // Hiding and showing with no frame between is enough to restart the cycle at its first entry.
    walker.Object().SetActive(false);
    walker.Object().SetActive(true);
    EXPECT_EQ(walker.ShownFrame(), 2);
    // Without a cycle (or with no speed) the frame is the renderer's own.
    walker.flipbookFps = 0;
    EXPECT_EQ(walker.ShownFrame(), 7);
    walker.flipbookFps = 4;
    walker.flipbook.clear();
    EXPECT_EQ(walker.ShownFrame(), 7);
}

TEST_F(RenderStateTest, TheMainCameraIsFoundDuringTheScenesCreationSteps) {
    TakesTheVignette* mage = nullptr;
    // The mage is added before the camera exists, so its OnCreate can only find the vignette if
    // creation steps wait until the whole scene has been built. Running them inside AddComponent
    // would leave found null.
    world.RegisterScene("Map_1", 1, [&](World& w) {
        mage = &w.CreateObject("mage").AddComponent<TakesTheVignette>();  // created before the camera
        GameObject& camera = w.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.AddComponent<Vignette>();
    });
    world.LoadSceneNow("Map_1");
    ASSERT_NE(mage, nullptr);
    EXPECT_NE(mage->found, nullptr);
}

TEST_F(RenderStateTest, CameraMapsScreenPointsToTheWorldAndBack) {
    GameObject& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition({10, 5, -10});
    auto& camera = o.AddComponent<Camera>();
    // Half the view's height in world units: the view is 16 units high, so 960 pixels give 60
    // pixels a unit, and the 540 pixel width covers 9 units.
    camera.orthographicSize = 8;
    // An untagged second camera, to show that Main goes by the tag.
    world.CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &camera);

    const Vec2 screen{540, 960};
    EXPECT_EQ(camera.ScreenToWorld({270, 480}, screen), Vec3(10, 5, 0));
    // Screen y grows downwards and world y upwards, so the top edge is 5 + 8 = 13 and the left
    // edge 10 - 4.5 = 5.5. The result lies on z = 0, not at the camera's depth.
    EXPECT_EQ(camera.ScreenToWorld({0, 0}, screen), Vec3(10 - 4.5f, 13, 0));  // top-left
    EXPECT_EQ(camera.ScreenToWorld({540, 960}, screen), Vec3(14.5f, -3, 0));
    // Two units right of the camera and four below it: (270 + 120, 480 + 240) = (390, 720).
    const Vec2 back = camera.WorldToScreen({12, 1, 0}, screen);
    const Vec3 again = camera.ScreenToWorld(back, screen);
    EXPECT_NEAR(again.x, 12, 1e-4);
    EXPECT_NEAR(again.y, 1, 1e-4);
}

TEST_F(RenderStateTest, StandardMaterialsAreResourcesAndMissingNamesAreEmpty) {
    Material::RegisterStandard(world.GetResources());
    const Material* white = world.GetResources().Get<Material>("White");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->Name(), "White");
    EXPECT_EQ(white->GetFloat("_FlashAmount"), 1);
    ASSERT_NE(world.GetResources().Get<Material>("Freezing"), nullptr);
    EXPECT_EQ(world.GetResources().Get<Material>("Gold"), nullptr);
    EXPECT_EQ(Material::Load(world.GetResources(), "Freezing")->Name(), "Freezing");
    // Load, like Get, answers an unknown name with null, so callers must check before using the
    // material.
    EXPECT_EQ(Material::Load(world.GetResources(), "Gold"), nullptr);

    Material background("Background");
    // The second argument is returned while the property has not been set.
    EXPECT_EQ(background.GetFloat("_Slide", 0.25f), 0.25f);
    background.SetFloat("_Slide", 0.5f);
    background.SetFloat("_Slide", 0.75f);
    EXPECT_EQ(background.GetFloat("_Slide"), 0.75f);
    // Setting a property again replaces its value; a second entry would make the list grow with
    // each change.
    EXPECT_EQ(background.Floats().size(), 1u);
}

class ParticleTest : public RenderStateTest {
protected:
    // Creates a quiet effect: it doesn't start by itself, emits nothing over time, and its
    // particles live 1 s. These defaults are set before configure runs, so a test can override
    // them.
    ParticleSystem& Effect(const std::string& name, std::function<void(ParticleSystem&)> configure) {
        return world.CreateObject(name).AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.playOnEnable = false;
            p.rateOverTime = 0;
            p.startLifetimeMin = p.startLifetimeMax = 1;
            configure(p);
        });
    }
};

// Follows one effect past its end. The burst at 0 gives 10 particles; the one at 0.25 s asks for 5
// but finds room for 2. Emission ends at 0.5 s, yet the effect counts as playing until the last
// particle, born at about 0.25 s, has lived its 1 s.
TEST_F(ParticleTest, BurstsAgeAndDieAndTheEffectEnds) {
    ParticleSystem& effect = Effect("death", [](ParticleSystem& p) {
        p.duration = 0.5f;
        p.bursts = {{0, 10}, {0.25f, 5}};
        p.maxParticles = 12;
    });
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    world.Frame(kFrame);
    EXPECT_EQ(effect.ParticleCount(), 10);
    world.RunSeconds(0.3, kFrame);
    EXPECT_EQ(effect.ParticleCount(), 12);  // the second burst is cut at the capacity
    EXPECT_TRUE(effect.IsEmitting());       // its duration is 0.5 s
    world.RunSeconds(0.3, kFrame);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_TRUE(effect.IsPlaying());  // particles still live
    world.RunSeconds(1.0, kFrame);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleTest, AParticleKeepsItsOwnLooksWhenOthersDieBeforeIt) {
    ParticleSystem& effect = Effect("hit", [](ParticleSystem& p) {
        p.maxParticles = 6;
        p.startLifetimeMin = p.startLifetimeMax = 0.2f;
        p.startColor = Color::White();
        p.startSizeMin = p.startSizeMax = 1;
    });
    effect.Emit(3);
    // Changed between the two emissions: the new settings must apply to the second three only, and
    // leave the live particles alone.
    effect.startLifetimeMin = effect.startLifetimeMax = 1;
    effect.startColor = {0, 0, 1, 1};
    effect.startSizeMin = effect.startSizeMax = 2;
    effect.Emit(3);
    world.RunSeconds(0.3, kFrame);  // the first three die, the last ones take their places
    ASSERT_EQ(effect.ParticleCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Lifetime, colour and size must all move along when a particle takes a dead one's place.
        // A value left behind would show the first group's 0.2 s, white or size 1.
        const Particle p = effect.GetParticle(i);
        EXPECT_EQ(p.lifetime, 1) << i;
        EXPECT_EQ(p.color.b, 1) << i;
        EXPECT_EQ(p.color.r, 0) << i;
        EXPECT_EQ(p.size, 2) << i;
    }
}

TEST_F(ParticleTest, AnEffectThatEndedMovesAgainOnEveryWayOfStartingIt) {
    // An effect with nothing to do is passed over by the frame's walk: each way of starting it
    // must bring it back, or its particles would never age.
    struct Case {
        const char* how;
        // Returns the effect to watch, which is not the one passed in when the way of starting is
        // a copy.
        ParticleSystem& (*start)(World&, ParticleSystem&);
    } cases[] = {
        {"played",
         [](World&, ParticleSystem& p) -> ParticleSystem& {
             p.Play();
             return p;
         }},
        {"emitted",
         [](World&, ParticleSystem& p) -> ParticleSystem& {
             p.Emit(3);
             return p;
         }},
        {"shown again",
         [](World&, ParticleSystem& p) -> ParticleSystem& {
             p.Object().SetActive(false);
             p.Object().SetActive(true);
             return p;
         }},
        {"copied", [](World& w, ParticleSystem& p) -> ParticleSystem& { return w.Instantiate(p); }},
    };
    for (const Case& c : cases) {
        ParticleSystem& effect = Effect(c.how, [](ParticleSystem& p) {
            p.duration = 0.1f;
            p.bursts = {{0, 3}};
            p.startLifetimeMin = p.startLifetimeMax = 0.2f;
        });
        // Needed by the "shown again" and "copied" cases, which start through being enabled and
        // never call Play.
        effect.playOnEnable = true;
        effect.Play();
        // 0.1 s of emission and 0.2 s of life end well within 0.5 s, so the effect is finished
        // here.
        world.RunSeconds(0.5, kFrame);
        ASSERT_FALSE(effect.IsPlaying()) << c.how;
        // Idle frames, giving the walk the chance to drop the finished effect before it is started
        // again.
        world.RunFrames(3);
        ParticleSystem& started = c.start(world, effect);
        world.Frame(kFrame);
        // Every way gives 3 particles: Emit asks for 3, and the other ways run the burst of 3 at
        // time 0.
        EXPECT_EQ(started.ParticleCount(), 3) << c.how;
        world.RunSeconds(0.3, kFrame);
        EXPECT_EQ(started.ParticleCount(), 0) << c.how << ": its particles never aged";
    }
}

TEST_F(ParticleTest, RateEmitsOverTimeAndLoopsGoOnUntilStopped) {
    ParticleSystem& trail = Effect("trail", [](ParticleSystem& p) {
        p.duration = 1;
        p.looping = true;
        p.rateOverTime = 30;
        p.startLifetimeMin = p.startLifetimeMax = 0.5f;
        p.maxParticles = 100;
    });
    trail.Play();
    world.RunSeconds(2.0, kFrame);
    EXPECT_TRUE(trail.IsEmitting());
    // 30 a second × 0.5 s of life = 15. One more or less is allowed, as births and deaths fall on
    // whole frames.
    EXPECT_NEAR(trail.ParticleCount(), 15, 1);  // half a second's worth stays alive
    // Plain Stop ends emission and lets live particles finish, within 0.6 s here; Stop(true) below
    // removes them at once.
    trail.Stop();
    world.RunSeconds(0.6, kFrame);
    EXPECT_FALSE(trail.IsPlaying());
    trail.Play();
    trail.Stop(true);
    EXPECT_EQ(trail.ParticleCount(), 0);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhoParticlesMoveWith) {
    GameObject& mage = world.CreateObject("mage");
    // One particle with no speed that outlives the test, so any change in its position comes from
    // the space it belongs to.
    auto still = [](ParticleSystem& p) {
        p.startSpeedMin = p.startSpeedMax = 0;
        p.startLifetimeMin = p.startLifetimeMax = 10;
        p.bursts = {{0, 1}};
        p.duration = 5;
    };
    ParticleSystem& local = Effect("local", still);
    ParticleSystem& inWorld = Effect("world", [&](ParticleSystem& p) {
        still(p);
        p.simulationSpace = SimulationSpace::World;
    });
    ParticleSystem& custom = Effect("custom", [&](ParticleSystem& p) {
        still(p);
        p.simulationSpace = SimulationSpace::Custom;
        p.customSpace = mage.GetTransform();
    });
    for (ParticleSystem* p : {&local, &inWorld, &custom}) p->Play();
    // The particles are born in this frame, while the emitters and the mage are still at the
    // origin; the moves must come after it.
    world.Frame(kFrame);
    for (ParticleSystem* p : {&local, &inWorld, &custom}) p->GetTransform().SetPosition({3, 0, 0});
    mage.GetTransform().SetPosition({0, 7, 0});
    world.Frame(kFrame);
    // Particles are stored relative to their simulation space, so positions are compared only
    // after conversion to the world.
    auto at = [](const ParticleSystem& p) { return p.WorldPosition(p.GetParticle(0)); };
    EXPECT_EQ(at(local), Vec3(3, 0, 0));
    EXPECT_EQ(at(inWorld), Vec3(0, 0, 0));
    EXPECT_EQ(at(custom), Vec3(0, 7, 0));

    // Switching the space keeps live particles where they are in the world.
    local.simulationSpace = SimulationSpace::World;
    // This frame lets the system notice the new space while the emitter is still at (3, 0, 0). The
    // move to (-5, 0, 0) afterwards must then leave the particle behind.
    world.Frame(kFrame);
    local.GetTransform().SetPosition({-5, 0, 0});
    world.Frame(kFrame);
    EXPECT_EQ(at(local), Vec3(3, 0, 0));
}

TEST_F(ParticleTest, HidingClearsAndShowingPlaysAgainWhenAsked) {
    ParticleSystem& heal = Effect("heal", [](ParticleSystem& p) {
        p.playOnEnable = true;
        p.bursts = {{0, 4}};
    });
    world.Frame(kFrame);
    EXPECT_EQ(heal.ParticleCount(), 4);
    // Clearing happens within SetActive: the particles are gone and the effect is off the live
    // list before another frame runs.
    heal.Object().SetActive(false);
    EXPECT_EQ(heal.ParticleCount(), 0);
    EXPECT_EQ(render.Particles().Count(), 0u);
    heal.Object().SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(heal.ParticleCount(), 4);
}

}  // namespace
}  // namespace rw
