// Animation players and animators driven by a headless world, frame by frame.
#include "platform/anim/AnimationSystem.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>

namespace rw {
namespace {

constexpr float kFrame = 1.0f / 60;

/// What the clips write into.
class Gauge : public Component {
public:
    // No clip in these tests has a key at -1, so a gauge still reading -1 has not been written.
    float value = -1;
    // Raised by the Counting setter alone; clips built with FieldSetter change the value and leave
    // this at 0.
    int writes = 0;
};

/// Writes the value and counts the writes.
AnimationCurve::Setter Counting(Ref<Gauge> gauge) {
    // The reference is looked up at each write, so a write that comes after the gauge is gone is
    // dropped.
    return [gauge](float value) {
        if (Gauge* g = gauge.Get()) {
            g->value = value;
            ++g->writes;
        }
    };
}

// With the default range the gauge reads the normalized time whatever the length: a quarter of the
// way through a 2 second clip gives 0.25.
AnimationClip Ramp(const std::string& name, float length, Ref<Gauge> gauge, float from = 0, float to = 1) {
    AnimationClip clip(name, length);
    clip.AddCurve(AnimationCurve({{0, from}, {length, to}}, FieldSetter(gauge, &Gauge::value)));
    return clip;
}

// A single key gives the same value at each time, so the length matters just for when the clip
// ends.
AnimationClip Hold(const std::string& name, float length, Ref<Gauge> gauge, float value) {
    AnimationClip clip(name, length);
    clip.AddCurve(AnimationCurve({{0, value}}, FieldSetter(gauge, &Gauge::value)));
    return clip;
}

// The members depend on their order: the world comes first, the system is installed into it, and
// the object is made before its gauge is added.
class AnimationTest : public ::testing::Test {
protected:
    World world;
    AnimationSystem& system = AnimationSystem::Install(world);
    GameObject& object = world.CreateObject("bar");
    Gauge& gauge = object.AddComponent<Gauge>();
};

TEST(AnimationCurveTest, EvaluatesLinearAndConstantKeysAndHoldsTheEnds) {
    // The setter may be null because these curves are evaluated and never applied. Sorted, the
    // keys rise from 0 to 10 at time 1 and fall back to 0 at time 2.
    const AnimationCurve linear({{1, 10}, {0, 0}, {2, 0}}, nullptr);  // unsorted on purpose
    const AnimationCurve constant({{0, 3}, {1, 7}}, nullptr, Interpolation::Constant);
    // Linear at 0.25 is a quarter of the way from 0 to 10, so 2.5; at 1.5 it is halfway down, so
    // 5. Constant keeps 3 up to 0.99 and switches to 7 exactly at its key. Times outside the keys
    // give the nearest end.
    struct Case {
        const AnimationCurve& curve;
        float time;
        float expected;
    } cases[] = {
        {linear, -1, 0}, {linear, 0.25f, 2.5f}, {linear, 1, 10},  {linear, 1.5f, 5},
        {linear, 9, 0},  {constant, 0.99f, 3},  {constant, 1, 7}, {constant, 5, 7},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.expected) << "at " << c.time;
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST_F(AnimationTest, HealthbarAtAQuarterWithSpeedZeroHoldsThatFrame) {
    auto& player = object.AddComponent<AnimationPlayer>();
    player.AddClip(Ramp("Healthbar", 2, gauge));
    // Set before Play, which must start from this time and not rewind it. A quarter of 2 seconds
    // is 0.5 s, where the ramp reads 0.25.
    player.SetNormalizedTime("Healthbar", 0.25f);
    player.SetNormalizedSpeed("Healthbar", 0);
    ASSERT_TRUE(player.Play("Healthbar"));
    world.RunSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(gauge.value, 0.25f);
    EXPECT_FLOAT_EQ(player.NormalizedTime("Healthbar"), 0.25f);
    // At speed zero the playhead never reaches the end, so the clip counts as playing for as long
    // as it is held.
    EXPECT_TRUE(player.IsPlaying("Healthbar"));

    // A later update of an already playing clip moves the held frame.
    player.SetNormalizedTime("Healthbar", 0.5f);
    // Play on a clip that is already playing must keep the time just set; a restart would show 0.
    player.Play("Healthbar");
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(gauge.value, 0.5f);
}

TEST_F(AnimationTest, AStillClipIsReappliedOverOtherWritesUnlessItNeedsNoReapplying) {
    struct Side {
        Gauge& gauge;
        AnimationPlayer& player;
    };
    // Builds one object with its own gauge and player. The two sides differ in reapplyWhenStill
    // alone, so a difference in the results comes from that flag.
    const auto side = [&](const char* name, bool reapply) {
        GameObject& o = world.CreateObject(name);
        Gauge& g = o.AddComponent<Gauge>();
        AnimationClip clip("Bar", 2);
        clip.reapplyWhenStill = reapply;
        clip.AddCurve(AnimationCurve({{0, 0}, {2, 1}}, Counting(g)));
        auto& player = o.AddComponent<AnimationPlayer>();
        player.AddClip(std::move(clip));
        player.SetNormalizedTime("Bar", 0.5f);
        player.SetSpeed("Bar", 0);
        player.Play("Bar");
        return Side{g, player};
    };
    Side always = side("always", true);
    Side once = side("once", false);
    // Two frames let both clips show their value and the second come to rest before its writes are
    // counted.
    world.RunFrames(2);
    const int writes = once.gauge.writes;
    // 7 lies outside the clip's range of 0 to 1. The reapplied clip puts its 0.5 back, while the
    // resting one leaves the 7 alone.
    always.gauge.value = once.gauge.value = 7;  // written by something else
    world.RunFrames(5);
    EXPECT_FLOAT_EQ(always.gauge.value, 0.5f);
    EXPECT_EQ(once.gauge.value, 7);
    EXPECT_EQ(once.gauge.writes, writes) << "a clip standing still is not applied again";
    EXPECT_TRUE(once.player.IsPlaying("Bar"));
}

TEST_F(AnimationTest, AClipThatNeedsNoReapplyingShowsWhatAReappliedOneShowsAfterEveryChange) {
    // Side by side, the same calls to a clip applied every frame and to one applied only when
    // it moves: after each frame both show the same and have fired the same events. The one
    // applied once rests in between, so each change must wake it.
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing and get the object and
        // player passed in, so one change can be applied to both sides.
        void (*change)(GameObject&, AnimationPlayer&);
    } cases[] = {
        {"time moved", [](GameObject&, AnimationPlayer& p) { p.SetNormalizedTime("Bar", 0.75f); }},
        {"set moving", [](GameObject&, AnimationPlayer& p) { p.SetNormalizedSpeed("Bar", 0.5f); }},
        {"speed set", [](GameObject&, AnimationPlayer& p) { p.SetSpeed("Bar", -1); }},
        {"stopped, played",
         [](GameObject&, AnimationPlayer& p) {
             // Stop takes the clip back to its start, so Play runs all of it: 2 seconds of clip at
             // speed 2 take one second.
             p.Stop();
             p.SetSpeed("Bar", 2);
             p.Play("Bar");
         }},
        {"other clip played", [](GameObject&, AnimationPlayer& p) { p.Play("Other"); }},
        {"hidden, moved, shown",
         [](GameObject& o, AnimationPlayer& p) {
             // The time changes while the object is hidden, so the new frame has to appear once
             // the object is shown again.
             o.SetActive(false);
             p.SetNormalizedTime("Bar", 0.25f);
             o.SetActive(true);
         }},
        // Held a hair before its start, a looping clip wraps to its end, where the next frame
        // wraps it again and fires the event at its start.
        {"looped", [](GameObject&, AnimationPlayer& p) { p.SetNormalizedTime("Loop", -1e-9f); }},
    };
    for (const Case& c : cases) {
        struct Side {
            GameObject* object;
            Gauge* gauge;
            AnimationPlayer* player;
            int events = 0;
        } sides[2];
        for (int i = 0; i < 2; ++i) {
            // The event lambdas below keep a reference to this element, so the array must stay in
            // place for as long as the objects can fire events.
            Side& s = sides[i];
            s.object = &world.CreateObject(c.what);
            s.gauge = &s.object->AddComponent<Gauge>();
            s.player = &s.object->AddComponent<AnimationPlayer>();
            const auto clip = [&](const char* name, WrapMode wrap, float to) {
                AnimationClip made(name, 2, wrap);
                // Side 0 is the reference, applied each frame; side 1 is the one that may rest.
                made.reapplyWhenStill = i == 0;
                made.AddCurve(AnimationCurve({{0, 0}, {2, to}}, Counting(*s.gauge)));
                made.AddEvent(0, [&s] { ++s.events; });
                s.player->AddClip(std::move(made));
            };
            // The curves end at 1, 10 and 100, so playing the wrong clip on one side would give a
            // different gauge value.
            clip("Bar", WrapMode::Once, 1);
            clip("Other", WrapMode::ClampForever, 10);
            clip("Loop", WrapMode::Loop, 100);
            // Comparing through string_view compares the text; two const char pointers would
            // compare addresses.
            const std::string_view first = c.what == std::string_view("looped") ? "Loop" : "Bar";
            s.player->SetNormalizedTime(first, 0.5f);
            s.player->SetSpeed(first, 0);
            s.player->Play(first);
        }
        world.RunFrames(3);
        // Taken after three frames to settle and compared after three more: this proves side 1
        // really rests before the change, without which the case would test nothing.
        const int restingWrites = sides[1].gauge->writes;
        world.RunFrames(3);
        EXPECT_EQ(sides[1].gauge->writes, restingWrites) << c.what << ": not applied while it stands still";
        for (Side& s : sides) c.change(*s.object, *s.player);
        // 90 frames are 1.5 seconds. At speed -1 the first clip needs one second to get from its
        // middle, at 1 s, back to its start, so the frames after the end are compared too.
        for (int frame = 0; frame < 90; ++frame) {
            world.Frame(kFrame);
            // Exact equality on purpose: resting must not alter the time arithmetic even by a
            // rounding step.
            ASSERT_EQ(sides[0].gauge->value, sides[1].gauge->value) << c.what << ", frame " << frame;
            ASSERT_EQ(sides[0].events, sides[1].events) << c.what << ", frame " << frame;
            ASSERT_EQ(sides[0].player->IsPlaying(), sides[1].player->IsPlaying()) << c.what;
        }
        // Two sides that both ignored the change would agree as well, so the resting one must have
        // written again.
        EXPECT_NE(sides[1].gauge->writes, restingWrites) << c.what << ": the change was never shown";
        for (Side& s : sides) world.Destroy(*s.object);  // their events count into this case's sides
        world.Frame(kFrame);
    }
}

TEST_F(AnimationTest, APlayerWokenDuringTheFrameMovesInItWhenTheWalkHasYetToReachIt) {
    // Before, a walker, after: the walker's event moves both resting bars; the frame's walk has
    // passed the one before it (shown in the next frame) and reaches the one after it.
    std::vector<Gauge*> gauges;
    std::vector<AnimationPlayer*> players;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = world.CreateObject("bar");
        gauges.push_back(&o.AddComponent<Gauge>());
        players.push_back(&o.AddComponent<AnimationPlayer>());
        AnimationClip clip("Bar", 1);
        clip.reapplyWhenStill = false;
        clip.AddCurve(
            AnimationCurve({{0, 0}, {1, 1}}, FieldSetter(Ref<Gauge>(*gauges.back()), &Gauge::value)));
        if (i == 1) {
            // Fires while the system is walking its players. The vector is captured by reference
            // and is full by then, since no frame runs until the loop has ended.
            clip.AddEvent(0.1f, [&] {
                players[0]->SetNormalizedTime("Bar", 1);
                players[2]->SetNormalizedTime("Bar", 1);
            });
        }
        players.back()->AddClip(std::move(clip));
        // The outer two get speed 0 and rest at their start; the middle one keeps its speed and
        // reaches the event.
        if (i != 1) players.back()->SetSpeed("Bar", 0);
        players.back()->Play("Bar");
    }
    // Stops at the very frame in which the walker passes 0.1. One frame more would have updated
    // the first bar as well and hidden the difference. The limit of 30 frames ends the loop if the
    // walker never moves.
    for (int frame = 0; frame < 30 && players[1]->NormalizedTime("Bar") < 0.1f; ++frame) world.Frame(kFrame);
    ASSERT_GE(players[1]->NormalizedTime("Bar"), 0.1f);
    EXPECT_EQ(gauges[0]->value, 0);
    EXPECT_EQ(gauges[2]->value, 1);
    world.Frame(kFrame);
    EXPECT_EQ(gauges[0]->value, 1);
}

TEST_F(AnimationTest, PlayersKeepMovingAndRestingWhenTheListClosesTheGapsBeforeThem) {
    // Three resting bars, then one that moves and one that rests; the first three are hidden, so
    // the others take their places in the system's list.
    std::vector<GameObject*> objects;
    std::vector<Gauge*> gauges;
    for (int i = 0; i < 5; ++i) {
        GameObject& o = world.CreateObject("bar");
        Gauge& g = o.AddComponent<Gauge>();
        AnimationClip clip("Bar", 10);
        clip.reapplyWhenStill = false;
        // Rises by 1 per second, so the gauge reads the seconds played.
        clip.AddCurve(AnimationCurve({{0, 0}, {10, 10}}, Counting(g)));
        auto& player = o.AddComponent<AnimationPlayer>();
        player.AddClip(std::move(clip));
        // Index 3 moves; the other four rest.
        if (i != 3) player.SetSpeed("Bar", 0);
        player.Play("Bar");
        objects.push_back(&o);
        gauges.push_back(&g);
    }
    world.RunFrames(2);
    // Hiding the first three shifts the last two to the front. Whatever marks a player as moving
    // or resting must shift with it, or the mover would stop and the resting one be applied.
    for (int i = 0; i < 3; ++i) objects[static_cast<std::size_t>(i)]->SetActive(false);
    const int restingWrites = gauges[4]->writes;
    const float moved = gauges[3]->value;
    world.RunSeconds(0.5, kFrame);
    // Half a second adds 0.5; the tolerance is a little more than one frame, 1/60 or about 0.017.
    EXPECT_NEAR(gauges[3]->value, moved + 0.5f, 0.02f);
    EXPECT_EQ(gauges[4]->writes, restingWrites);
    // The resting bar must still be found at its new place: half of 10 seconds reads 5 in the next
    // frame.
    objects[4]->GetComponent<AnimationPlayer>()->SetNormalizedTime("Bar", 0.5f);
    world.Frame(kFrame);
    EXPECT_EQ(gauges[4]->value, 5);
}

TEST_F(AnimationTest, NormalizedSpeedOfAThirdRunsTheClipOnceOverThreeSeconds) {
    auto& player = object.AddComponent<AnimationPlayer>();
    player.AddClip(Ramp("Invulnerability", 0.4f, gauge));
    // Normalized speed counts clip lengths per second. A third of a length per second takes 3
    // seconds, so this 0.4 second clip advances about 0.133 s of its own time each second.
    player.SetNormalizedSpeed("Invulnerability", 1.0f / 3);
    // Stopping must not reset the speed set just before it, or the clip would be over after 0.4
    // seconds.
    player.Stop();
    player.Play("Invulnerability");
    world.RunSeconds(2.9, kFrame);
    EXPECT_TRUE(player.IsPlaying("Invulnerability"));
    EXPECT_NEAR(gauge.value, 2.9f / 3, 0.01f);
    // Brings the total to 3.05 seconds, just past the clip's end.
    world.RunSeconds(0.15, kFrame);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(gauge.value, 1);  // the last values stay applied
    EXPECT_FLOAT_EQ(player.NormalizedSpeed("Invulnerability"), 1.0f / 3);
    EXPECT_FLOAT_EQ(player.Length("Invulnerability"), 0.4f);
}

TEST_F(AnimationTest, PlayingAnotherClipStopsAndRewindsTheFirst) {
    auto& player = object.AddComponent<AnimationPlayer>();
    player.AddClip(Ramp("A", 1, gauge));
    // The range 10 to 20 does not overlap A's 0 to 1, so the gauge shows which clip wrote last.
    player.AddClip(Ramp("B", 1, gauge, 10, 20));
    player.Play();  // the first clip is the default
    world.RunSeconds(0.5, kFrame);
    // No frame runs between this call and the checks: A is stopped and rewound, and B's first
    // value written, by Play itself.
    player.Play("B");
    EXPECT_FALSE(player.IsPlaying("A"));
    EXPECT_FLOAT_EQ(player.NormalizedTime("A"), 0);
    EXPECT_FLOAT_EQ(gauge.value, 10);  // B shows its start in the frame it starts
}

TEST_F(AnimationTest, APlayerMovesAgainWhenAClipPlaysAgainAfterEveryWayOfStopping) {
    // A player that plays nothing is passed over without a look at its clips: each way a clip
    // stops must leave it ready to move again once one plays.
    struct Case {
        const char* how;
        // The gauge is passed along for the replacing case, which has to build a new clip that
        // writes into the same place.
        void (*stop)(World&, AnimationPlayer&, Ref<Gauge>);
    } cases[] = {
        {"ran out", [](World& w, AnimationPlayer&, Ref<Gauge>) { w.RunSeconds(1.2, kFrame); }},
        {"stopped by name", [](World&, AnimationPlayer& p, Ref<Gauge>) { p.Stop("A"); }},
        {"all stopped", [](World&, AnimationPlayer& p, Ref<Gauge>) { p.Stop(); }},
        {"replaced", [](World&, AnimationPlayer& p, Ref<Gauge> g) { p.AddClip(Ramp("A", 1, g)); }},
    };
    for (const Case& c : cases) {
        GameObject& owner = world.CreateObject(c.how);
        Gauge& own = owner.AddComponent<Gauge>();
        auto& player = owner.AddComponent<AnimationPlayer>();
        player.AddClip(Ramp("A", 1, own));
        player.Play("A");
        world.Frame(kFrame);
        c.stop(world, player, own);
        EXPECT_FALSE(player.IsPlaying()) << c.how;
        // Overwrites whatever the clip left behind, so that a single further write in the next
        // three frames is noticed.
        own.value = -1;
        world.RunFrames(3);
        EXPECT_EQ(own.value, -1) << c.how << ": a stopped clip is applied no more";

        player.Play("A");
        world.RunSeconds(0.5, kFrame);
        EXPECT_TRUE(player.IsPlaying()) << c.how;
        // Half a second gives 0.5 if the clip started over; going on from where it was stopped or
        // from its end would read otherwise.
        EXPECT_NEAR(own.value, 0.5f, 0.02f) << c.how;
        // A copy made while it plays plays on by itself.
        auto& copy = world.Instantiate(player);
        EXPECT_TRUE(copy.IsPlaying()) << c.how;
        // The copy takes over the playhead at about 0.5 and adds 0.2, read from its own gauge and
        // not the original's.
        world.RunSeconds(0.2, kFrame);
        EXPECT_NEAR(copy.Object().GetComponent<Gauge>()->value, 0.7f, 0.02f) << c.how;
    }
}

TEST_F(AnimationTest, MissingClipNamesDoNothing) {
    auto& player = object.AddComponent<AnimationPlayer>();
    player.AddClip(Ramp("Coin", 1, gauge));
    EXPECT_FALSE(player.Play("Nope"));
    player.SetNormalizedTime("Nope", 0.5f);
    player.Stop("Nope");
    EXPECT_EQ(player.Length("Nope"), 0);
    EXPECT_FALSE(player.IsPlaying());
    // Adding a clip writes nothing by itself, and neither do the calls with an unknown name.
    EXPECT_EQ(gauge.value, -1);
    EXPECT_FALSE(object.AddComponent<AnimationPlayer>().Play());  // no clips at all
}

TEST_F(AnimationTest, EventsFireOnceWhenThePlayheadPassesThem) {
    auto& player = object.AddComponent<AnimationPlayer>();
    int fired = 0;
    AnimationClip clip = Ramp("Flash", 1, gauge);
    // Each event adds to its own decimal digit, so the sum tells which ones fired and how often:
    // 111 is each once, while 112 would mean the first fired twice. The events at 0 and 1 cover
    // the two ends of the clip.
    clip.AddEvent(0, [&] { fired += 1; }).AddEvent(0.5f, [&] { fired += 10; }).AddEvent(1, [&] {
        fired += 100;
    });
    player.AddClip(std::move(clip));
    player.Play("Flash");
    world.RunSeconds(0.4, kFrame);
    EXPECT_EQ(fired, 1);
    // 1.4 seconds in total run past the 1 second clip, so events repeated after the end would
    // show.
    world.RunSeconds(1.0, kFrame);
    EXPECT_EQ(fired, 111);
}

/// Idle (writes 0) --ZoomOut--> Zoomed (writes 1 for 0.5 s) --clip end--> Idle.
AnimatorController ZoomMachine(Ref<Gauge> gauge) {
    AnimatorController c;
    c.AddTrigger("ZoomOut");
    c.AddBool("Run");
    // The tests expect the machine to begin here. The indices returned by AddState are what the
    // transitions below refer to.
    const int idle = c.AddState("Idle", Hold("idle", 1, gauge, 0));
    const int zoomed = c.AddState("Zoomed", Hold("zoomed", 0.5f, gauge, 1));
    const int running = c.AddState("Running", Hold("run", 1, gauge, 5));
    c.AddTransition(idle, zoomed).WhenTrigger("ZoomOut");
    c.AddTransition(zoomed, idle).AtClipEnd();
    // One bool leads both ways, so the state holds while Run stays true, unlike a trigger, which
    // is used up on entry.
    c.AddTransition(idle, running).WhenBool("Run", true);
    c.AddTransition(running, idle).WhenBool("Run", false);
    return c;
}

TEST_F(AnimationTest, TriggerMovesTheMachineToItsClipAndBackAtTheClipsEnd) {
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(ZoomMachine(gauge));
    world.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(gauge.value, 0);

    animator.SetTrigger("ZoomOut");
    world.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "Zoomed");
    EXPECT_EQ(gauge.value, 1);
    world.RunSeconds(0.4, kFrame);
    EXPECT_TRUE(animator.IsInState("Zoomed"));  // the trigger was used up: no second entry
    // Passes the end of the 0.5 second clip, after which the machine is back in Idle. A trigger
    // that had survived would send it to Zoomed again from there.
    world.RunSeconds(0.2, kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(gauge.value, 0);

    animator.SetBool("Run", true);
    world.Frame(kFrame);
    EXPECT_EQ(gauge.value, 5);
    animator.SetBool("Run", false);
    world.Frame(kFrame);
    EXPECT_EQ(gauge.value, 0);
}

TEST_F(AnimationTest, UnscaledAnimatorAdvancesWhileTimeStandsStill) {
    auto& unscaled = object.AddComponent<Animator>();
    unscaled.timeMode = TimeMode::Unscaled;
    unscaled.SetController(ZoomMachine(gauge));
    GameObject& other = world.CreateObject("scaled");
    Gauge& otherGauge = other.AddComponent<Gauge>();
    auto& scaled = other.AddComponent<Animator>();
    scaled.SetController(ZoomMachine(otherGauge));

    world.SetTimeScale(0);
    unscaled.SetTrigger("ZoomOut");
    scaled.SetTrigger("ZoomOut");
    // Twice the length of the Zoomed clip, enough for the unscaled machine to enter it and return.
    world.RunSeconds(1.0, kFrame);
    EXPECT_EQ(unscaled.CurrentStateName(), "Idle");  // went to Zoomed and came back
    // Transitions are still judged while scaled time stands still, so the trigger takes effect
    // although no time passes.
    EXPECT_EQ(scaled.CurrentStateName(), "Zoomed");  // entered, but its clip does not move
    EXPECT_FLOAT_EQ(scaled.CurrentNormalizedTime(), 0);
}

TEST_F(AnimationTest, SpeedParameterScalesTheState) {
    AnimatorController c;
    c.AddFloat("Speed", 1);
    const int state = c.AddState("Show", Ramp("show", 1, gauge));
    // AddState returns the index into states. The parameter is named here and looked up by that
    // name when it is set.
    c.states[static_cast<std::size_t>(state)].speedParameter = "Speed";
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(std::move(c));
    // Set after the controller, which brings the parameter with it. 0.1 s at speed 4 covers 0.4 of
    // the 1 second clip.
    animator.SetFloat("Speed", 4);
    world.RunSeconds(0.1, kFrame);
    EXPECT_NEAR(animator.CurrentNormalizedTime(), 0.4f, 0.02f);
}

TEST_F(AnimationTest, MissingParametersAndStatesDoNothing) {
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(ZoomMachine(gauge));
    animator.SetTrigger("Nope");
    // ZoomOut is declared as a trigger, so neither of these two setters may fire it; if one did,
    // the state below would be Zoomed.
    animator.SetFloat("ZoomOut", 3);  // wrong kind
    animator.SetBool("ZoomOut", true);
    animator.Play("Nowhere");
    world.Frame(kFrame);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FALSE(animator.GetBool("Nope"));

    // An animator without a controller accepts the same calls and reports an empty state name.
    Animator& bare = world.CreateObject("bare").AddComponent<Animator>();
    bare.SetTrigger("ZoomOut");
    world.Frame(kFrame);
    EXPECT_EQ(bare.CurrentStateName(), "");
}

TEST_F(AnimationTest, ShowingAHiddenAnimatorStartsItAfresh) {
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(ZoomMachine(gauge));
    // Leaves the machine in Running with Run true, so both the state and the parameter have
    // something to lose when it is hidden.
    animator.SetBool("Run", true);
    world.Frame(kFrame);
    ASSERT_TRUE(animator.IsInState("Running"));
    object.SetActive(false);
    animator.SetTrigger("ZoomOut");  // set while hidden: kept for the next showing
    world.RunSeconds(1.0, kFrame);
    object.SetActive(true);
    world.Frame(kFrame);
    // Reached within one frame: the machine is back in Idle with Run false, and the waiting
    // trigger takes it on. Had it stayed in Running, no transition there would use the trigger.
    EXPECT_EQ(animator.CurrentStateName(), "Zoomed");
    EXPECT_FALSE(animator.GetBool("Run"));
}

TEST_F(AnimationTest, ClipEventsMayHideAndDestroyOtherAnimatedObjects) {
    // Three players; the first one's event hides the second and destroys the third mid-walk.
    std::vector<Gauge*> gauges;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = world.CreateObject("coin");
        gauges.push_back(&o.AddComponent<Gauge>());
        objects.push_back(&o);
    }
    AnimationClip first = Ramp("Coin", 1, *gauges[0]);
    // Runs in the middle of the system's walk over the players, so the walk must cope with entries
    // that leave it before it reaches them.
    first.AddEvent(0.5f, [&] {
        objects[1]->SetActive(false);
        world.Destroy(*objects[2]);
    });
    objects[0]->AddComponent<AnimationPlayer>().AddClip(std::move(first));
    for (int i = 1; i < 3; ++i)
        objects[static_cast<std::size_t>(i)]->AddComponent<AnimationPlayer>().AddClip(
            Ramp("Coin", 1, *gauges[static_cast<std::size_t>(i)]));
    // Started together, so the gauges move in step until the event freezes the second one.
    for (GameObject* o : objects) o->GetComponent<AnimationPlayer>()->Play("Coin");

    world.RunSeconds(0.5, kFrame);
    const float frozen = gauges[1]->value;
    world.RunSeconds(0.3, kFrame);
    // The hidden player and the destroyed one have both left the list.
    EXPECT_EQ(system.Players().Count(), 1u);
    EXPECT_EQ(gauges[1]->value, frozen);  // hidden: no longer advanced
    EXPECT_GT(gauges[0]->value, frozen);
}

TEST_F(AnimationTest, CopiedAnimatorWritesIntoTheCopy) {
    GameObject& prototype = world.CreatePrototype("Enemy");
    Gauge& original = prototype.AddComponent<Gauge>();
    // The curves are bound to the prototype's own gauge here. Instantiating has to point them at
    // the copy's gauge, or the copy would animate the prototype.
    prototype.AddComponent<Animator>().SetController(ZoomMachine(original));

    GameObject& copy = world.Instantiate(prototype);
    copy.GetComponent<Animator>()->SetTrigger("ZoomOut");
    world.Frame(kFrame);
    EXPECT_EQ(copy.GetComponent<Gauge>()->value, 1);
    EXPECT_EQ(original.value, -1);
    EXPECT_EQ(system.Animators().Count(), 1u);  // the prototype never joins
}

}  // namespace
}  // namespace rw
