/*
 * Drives coroutine sequences and delayed calls through a World frame by frame, pinning when each
 * one runs, waits or is dropped. Timed's coroutines write to the journal or bump a counter between
 * waits, so the entries after so many frames show which wait has ended. StartSequence runs a
 * sequence at once up to its first wait, so a counter already stands at 1 before a frame has
 * passed. Delayed calls follow another rule than sequences: hiding the object ends its sequences
 * for good but leaves its delayed calls pending. The clock test at the end checks how frame time
 * turns into physics steps of 0.02 s.
 */
#include "Probe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rw::test {
namespace {

using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 60;

class Timed : public Behaviour {
public:
    Journal* journal = nullptr;

    Sequence Steps(float seconds) {
        journal->push_back("begin");
        co_await WaitSeconds(seconds);
        journal->push_back("scaled");
        co_await WaitRealSeconds(seconds);
        journal->push_back("real");
        co_await NextFrame();
        journal->push_back("frame");
    }

    Sequence Inner() {
        journal->push_back("inner-begin");
        co_await NextFrame();
        journal->push_back("inner-end");
    }

    Sequence Outer() {
        journal->push_back("outer-begin");
        co_await Inner();
        journal->push_back("outer-end");
    }

    // Counts before it waits, so n frames leave the counter at n + 1. The coroutine outlives the
    // call that made it, so the int must live as long as frames still resume it.
    Sequence Forever(int* ticks) {
        while (true) {
            ++*ticks;
            co_await NextFrame();
        }
    }

    Sequence HidesItself() {
        journal->push_back("before-hide");
        Object().SetActive(false);
        journal->push_back("after-hide");  // runs on to the next wait, then stops
        co_await NextFrame();
        journal->push_back("never");
    }

    void Later() { journal->push_back("delayed"); }
};

struct SequenceFixture : ::testing::Test {
    // Declared before the world and so destroyed after it, because behaviours in the world point
    // to it. The references below need the world built first.
    Journal journal;
    World world;
    GameObject& object = world.CreateObject("timed");
    Timed& timed = object.AddComponent<Timed>([this](Timed& t) { t.journal = &journal; });
};

TEST_F(SequenceFixture, RunsAtOnceToFirstWaitThenWaitsEachClock) {
    timed.StartSequence(timed.Steps(0.5f));
    EXPECT_THAT(journal, ElementsAre("begin"));
    world.RunFrames(29);  // 0.483 s
    EXPECT_THAT(journal, ElementsAre("begin"));
    world.Frame(kFrame);
    EXPECT_THAT(journal, ElementsAre("begin", "scaled"));
    // The real-time wait began in the frame that ended the scaled one, so it needs 30 more frames
    // of its own.
    world.RunFrames(29);
    EXPECT_THAT(journal, ElementsAre("begin", "scaled"));
    world.Frame(kFrame);
    EXPECT_THAT(journal, ElementsAre("begin", "scaled", "real"));
    world.Frame(kFrame);
    EXPECT_THAT(journal, ElementsAre("begin", "scaled", "real", "frame"));
}

TEST_F(SequenceFixture, NestedSequenceRunsInsideItsParent) {
    timed.StartSequence(timed.Outer());
    EXPECT_THAT(journal, ElementsAre("outer-begin", "inner-begin"));
    // One frame ends Inner's wait and carries on into Outer: returning from a nested sequence
    // costs no extra frame.
    world.Frame(kFrame);
    EXPECT_THAT(journal, ElementsAre("outer-begin", "inner-begin", "inner-end", "outer-end"));
}

TEST_F(SequenceFixture, TimeScaleZeroFreezesScaledClocksButNotFrames) {
    int ticks = 0;
    int updates = 0;
    class Counter : public Behaviour {
    public:
        int* updates = nullptr;
        int* fixed = nullptr;
        void OnUpdate() override { ++*updates; }
        void OnFixedUpdate() override { ++*fixed; }
    };
    int fixed = 0;
    object.AddComponent<Counter>([&](Counter& c) {
        c.updates = &updates;
        c.fixed = &fixed;
    });
    timed.StartSequence(timed.Forever(&ticks));
    timed.StartSequence(timed.Steps(0.1f));
    timed.Invoke(&Timed::Later, 0.1f);
    world.SetTimeScale(0);
    world.RunSeconds(1);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(world.Time().FixedStepCount(), 0u);
    EXPECT_EQ(updates, 60);
    // One tick from StartSequence plus one for each of the 60 frames, as frame waits ignore the
    // time scale.
    EXPECT_EQ(ticks, 61);
    EXPECT_THAT(journal, ElementsAre("begin"));  // neither the scaled wait nor the delayed call
    EXPECT_EQ(world.Time().Now(), 0.0);
    EXPECT_NEAR(world.Time().RealNow(), 1.0, 1e-6);

    world.SetTimeScale(1);
    world.RunSeconds(0.2);
    // The real-time wait began when the scaled one ended, 0.1 s into this stretch.
    EXPECT_THAT(journal, ElementsAre("begin", "scaled", "delayed", "real"));
    // 0.2 s of scaled time at 0.02 s a step; the frozen second left no steps to catch up on.
    EXPECT_EQ(fixed, 10);
    EXPECT_EQ(world.Time().FixedStepCount(), 10u);
}

TEST_F(SequenceFixture, HidingStopsSequencesForGoodButDelayedCallsStillRun) {
    timed.Invoke(&Timed::Later, 0.05f);
    int ticks = 0;
    timed.StartSequence(timed.Forever(&ticks));
    world.Frame(kFrame);
    EXPECT_EQ(ticks, 2);
    // The delayed call, due at 0.05 s, fires while the object is hidden. Ticks stay at 2 even once
    // it is shown again.
    object.SetActive(false);
    world.RunSeconds(0.1);
    object.SetActive(true);
    world.RunSeconds(0.1);
    EXPECT_EQ(ticks, 2);
    EXPECT_THAT(journal, ElementsAre("delayed"));
}

TEST_F(SequenceFixture, SequenceThatHidesItsObjectStopsAtItsNextWait) {
    timed.StartSequence(timed.HidesItself());
    // Shown again before a frame has run, yet the sequence does not resume: the hiding has already
    // ended it.
    object.SetActive(true);
    world.RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("before-hide", "after-hide"));
}

TEST_F(SequenceFixture, DisablingOnlyTheBehaviourKeepsItsSequences) {
    int ticks = 0;
    timed.StartSequence(timed.Forever(&ticks));
    timed.SetEnabled(false);
    world.RunFrames(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(SequenceFixture, DestructionDropsSequencesAndDelayedCalls) {
    int ticks = 0;
    timed.StartSequence(timed.Forever(&ticks));
    timed.Invoke(&Timed::Later, 0.5f);
    // Hiding ends the sequence but would spare the delayed call, so the empty journal is the work
    // of Destroy.
    object.SetActive(false);
    world.Destroy(object);
    world.RunSeconds(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceFixture, StartOnHiddenObjectIsRefusedAndStopIsSelective) {
    object.SetActive(false);
    // Calling Steps does not run its body; a refused start leaves even "begin" unwritten.
    EXPECT_FALSE(timed.StartSequence(timed.Steps(0)));
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);

    int a = 0;
    int b = 0;
    const SequenceId first = timed.StartSequence(timed.Forever(&a));
    timed.StartSequence(timed.Forever(&b));
    timed.StopSequence(first);
    timed.StopSequence(first);  // twice is harmless
    world.RunFrames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    timed.StopAllSequences();
    world.RunFrames(2);
    EXPECT_EQ(b, 3);
}

TEST_F(SequenceFixture, DelayedCallsCanBeCancelledAndQueried) {
    timed.Invoke(&Timed::Later, 0.1f);
    timed.Invoke(&Timed::Later, 0.2f);
    EXPECT_TRUE(timed.IsInvoking(&Timed::Later));
    world.RunSeconds(0.15);
    EXPECT_THAT(journal, ElementsAre("delayed"));
    timed.CancelInvoke(&Timed::Later);
    EXPECT_FALSE(timed.IsInvoking(&Timed::Later));
    world.RunSeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("delayed"));
}

TEST(Clock, FixedStepsAndDeltaClamp) {
    World world;
    world.RunSeconds(1);  // 60 frames of 1/60 s make 50 physics steps
    EXPECT_EQ(world.Time().FrameCount(), 60u);
    struct Count : Behaviour {
        int steps = 0;
        void OnFixedUpdate() override { ++steps; }
    };
    auto& count = world.CreateObject("c").AddComponent<Count>();
    world.Frame(kFrame);  // first-run step; the accumulator carries no debt
    count.steps = 0;
    // The frame before left 1/60 s over, so 1.0167 s makes 50 steps and leaves 1/60 s again.
    world.RunSeconds(1);
    EXPECT_EQ(count.steps, 50);
    count.steps = 0;
    world.Frame(5.0f);  // a stall is clamped to a third of a second
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(count.steps, 17);  // 0.0167 s carried over + 0.333 s = 17 whole steps
}

}  // namespace
}  // namespace rw::test
