/*
 * Checks how sequences and named timed calls on a behaviour advance as the engine is stepped. A
 * test starts work on a Sequencer, steps frames of 1/60 s through the fixture, then reads marks or
 * steps to see how far the work got. The frame length is fixed, so the wall clock plays no part.
 */
#include <vector>

#include "engine/scene/Time.h"
#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

class Sequencer : public Behaviour {
  public:
    std::vector<double> marks;
    int steps = 0;

    Co WaitTwice() {
        co_await Wait(0.5);
        marks.push_back(Time::time);
        co_await Wait(0.5);
        marks.push_back(Time::time);
    }
    Co Forever() {
        while (true) {
            ++steps;
            co_await NextFrame();
        }
    }
    Co Inner() {
        co_await Wait(0.25);
        marks.push_back(Time::time);
    }
    Co Outer() {
        co_await Inner();
        co_await Inner();
        marks.push_back(-1);
    }
    Co DeactivateSelf() {
        ++steps;
        // The body still runs on to its next co_await; the sequence ends there, so the second
        // increment is not reached and steps stays 1.
        gameObject->SetActive(false);
        co_await NextFrame();
        ++steps;
    }
};

class CoroutineTest : public EngineTest {
  protected:
    Sequencer* MakeSequencer() { return NewObject("seq")->AddComponent<Sequencer>(); }
};

TEST_F(CoroutineTest, WaitsCountGameTime) {
    Sequencer* s = MakeSequencer();
    s->StartCoroutine(s->WaitTwice());
    Seconds(1.1);
    ASSERT_EQ(s->marks.size(), 2u);
    // A wait ends on a frame boundary and may be up to one frame late. The second wait starts from
    // that late end, hence two frames of slack below.
    EXPECT_NEAR(s->marks[0], 0.5, 1.0 / 60 + 1e-9);
    EXPECT_NEAR(s->marks[1], 1.0, 2.0 / 60 + 1e-9);
}

TEST_F(CoroutineTest, ScaledTimeStretchesGameWaits) {
    Sequencer* s = MakeSequencer();
    s->StartCoroutine(s->WaitTwice());
    Time::timeScale = 0.5;
    Seconds(1.1);
    // 66 frames at half scale give 0.55 s of game time, past the first 0.5 s wait but short of the
    // second. EXPECT, unlike ASSERT, lets a failure still reach the reset of the static timeScale.
    EXPECT_EQ(s->marks.size(), 1u);
    Time::timeScale = 1;
}

TEST_F(CoroutineTest, AwaitedSequencesRunInsideTheirCaller) {
    Sequencer* s = MakeSequencer();
    s->StartCoroutine(s->Outer());
    Seconds(0.6);
    ASSERT_EQ(s->marks.size(), 3u);
    EXPECT_EQ(s->marks[2], -1);
}

TEST_F(CoroutineTest, StopsWhenOwnerIsDestroyed) {
    Sequencer* s = MakeSequencer();
    s->StartCoroutine(s->Forever());
    Frames(3);
    Ref<Sequencer> ref(s);
    Destroy(s->gameObject);
    // The object goes at the end of the first of these frames, so from then on only the weak
    // handle may be read, not s.
    Frames(3);
    EXPECT_FALSE(ref);
}

TEST_F(CoroutineTest, StopsWhenOwnerIsDeactivatedAndDoesNotResumeOnReactivation) {
    Sequencer* s = MakeSequencer();
    s->StartCoroutine(s->Forever());
    Frames(3);
    int before = s->steps;
    s->gameObject->SetActive(false);
    Frames(3);
    EXPECT_EQ(s->steps, before);
    s->gameObject->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->steps, before);
}

TEST_F(CoroutineTest, SequenceMayDeactivateItsOwnObject) {
    Sequencer* s = MakeSequencer();
    s->StartCoroutine(s->DeactivateSelf());
    Frames(3);
    EXPECT_EQ(s->steps, 1);
}

TEST_F(CoroutineTest, StopByHandleLeavesOthersRunning) {
    Sequencer* s = MakeSequencer();
    RoutineId forever = s->StartCoroutine(s->Forever());
    s->StartCoroutine(s->WaitTwice());
    Frames(2);
    s->StopCoroutine(forever);
    int steps = s->steps;
    Seconds(1.1);
    EXPECT_EQ(s->steps, steps);
    EXPECT_EQ(s->marks.size(), 2u);
}

TEST_F(CoroutineTest, WaitUntilResumesTheFrameAfterTheConditionHolds) {
    Sequencer* s = MakeSequencer();
    bool open = false;
    bool done = false;
    // The closure needs a name that outlives the sequence: a coroutine lambda reads its captures
    // through the closure object each time it resumes.
    auto gate = [&]() -> Co {
        co_await WaitUntil([&] { return open; });
        done = true;
    };
    s->StartCoroutine(gate());
    Frames(5);
    EXPECT_FALSE(done);
    open = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(CoroutineTest, InvokeRepeatingFiresOnScheduleUntilCancelled) {
    Sequencer* s = MakeSequencer();
    int calls = 0;
    s->InvokeRepeating(
        "tick", [&] { ++calls; }, 0.5, 0.25);
    // This makes 61 frames, one more than a second, so rounding in the summed time cannot hide the
    // call due at 1.0.
    Seconds(1.01);
    EXPECT_EQ(calls, 3);  // 0.5, 0.75, 1.0
    s->CancelInvoke("tick");
    EXPECT_FALSE(s->IsInvoking("tick"));
    Seconds(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(CoroutineTest, InvokeOnceFiresOnce) {
    Sequencer* s = MakeSequencer();
    int calls = 0;
    s->Invoke(
        "once", [&] { ++calls; }, 0.1);
    Seconds(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zx::test
