// Tweens on a live engine: timing, loops, killing, and tweens whose targets go away mid-flight.
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Camera.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/UI.h"
#include "engine/scene/EngineFixture.h"
#include "engine/scene/Time.h"

namespace zx::test {
namespace {

// gtest builds a new fixture for each test, so no tween, object or count carries over from one
// test to the next. The expectations rest on sixty frames to a second: a duration of 0.5 ends on
// the thirtieth frame, and frame counts below are durations turned into steps.
class TweenTest : public EngineTest {
  protected:
    // These initialisers run as soon as the EngineTest base is constructed and before any SetUp,
    // so the base has to have its engine ready by then.
    GameObject* obj = NewObject("Obj");
    TweenManager& tweens = engine.Tweens();

    // A linear 0..1 value tween on `target` whose last value and completions are recorded.
    struct Probe {
        // Lies outside the 0..1 the tween produces, so it shows that nothing has been applied yet
        // and that a first applied 0 is a real write.
        float value = -1;
        // Counts the setter calls, which tells a tween left alone from one that keeps writing the
        // same value.
        int applies = 0;
        int completions = 0;
    };
    // The callbacks hold the probe by reference, so it has to outlive the last frame that steps
    // the tween. The returned handle can be chained further, as the tests do with delays, loops
    // and ids.
    TweenHandle Track(const Object* target, Probe& probe, double duration) {
        return DOValue(target, 0, 1, duration,
                       [&probe](float v) {
                           probe.value = v;
                           ++probe.applies;
                       })
            .SetEase(Ease::Linear)
            .OnComplete([&probe] { ++probe.completions; });
    }
};

// Twenty-nine frames are 0.483 s, just short of the end, and the thirtieth reaches 0.5 s. The last
// step must write exactly 10, not a mix that is merely close, hence the plain equality.
TEST_F(TweenTest, CompletesOnceOnTheFrameItsDurationEnds) {
    int completions = 0;
    DOLocalMoveX(obj->transform, 10, 0.5).OnComplete([&] { ++completions; });
    Frames(29);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(obj->transform.localPosition.x, 10);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(obj->transform.localPosition.x, 10);
    // Thirty more frames would bring out a second completion if the finished tween were still
    // being stepped.
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, StartsOnTheNextStepAndZeroDurationEndsThere) {
    Probe probe;
    TweenHandle handle = Track(obj, probe, 0);
    // Creating the tween must not call the setter. Callers depend on this when they chain options
    // or fill in a handle after the call.
    EXPECT_EQ(probe.applies, 0);
    EXPECT_TRUE(handle.IsActive());
    Frames(1);
    // With a duration of 0 there is no fraction to work out, so the first step has to go straight
    // to the end value and complete.
    EXPECT_EQ(probe.value, 1);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0;
    DOValue(obj, 0, 10, 1, [&](float v) { value = v; });
    Frames(30);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, so 0..10 stands at 7.5. A linear ease would
    // give 5.
    EXPECT_NEAR(value, 7.5f, 1e-4);
}

TEST_F(TweenTest, StartValueIsReadOnTheFirstFrame) {
    // The second move waits for the first to end and must continue from there, not from 0.
    DOLocalMoveX(obj->transform, 10, 0.5).SetEase(Ease::Linear);
    // Its delay runs out on frame 30, just as the first move lands on 10. Fifteen frames later it
    // is halfway from 10 to 0, at 5. Had the start been read when the tween was made, it would run
    // from 0 to 0 and x would be 0.
    DOLocalMoveX(obj->transform, 0, 0.5).SetEase(Ease::Linear).SetDelay(0.5);
    Frames(30);
    EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 10);
    Frames(15);
    EXPECT_NEAR(obj->transform.localPosition.x, 5, 1e-3);
}

// The delay is added to the duration: 0.25 s is 15 frames and 0.5 s is 30, so the end falls on
// frame 45. After 14 frames the setter is still untouched, and after 44 the tween is not yet
// complete.
TEST_F(TweenTest, DelayHoldsTheValueThenRunsTheFullDuration) {
    Probe probe;
    Track(obj, probe, 0.5).SetDelay(0.25);
    Frames(14);
    EXPECT_EQ(probe.applies, 0);
    Frames(30);
    EXPECT_EQ(probe.completions, 0);
    Frames(1);
    EXPECT_EQ(probe.completions, 1);
}

TEST_F(TweenTest, IgnoringTimeScaleRunsWhileTheGameIsPaused) {
    Probe paused, unscaled;
    Track(obj, paused, 0.5);
    // Differs from the first tween only in SetUpdate(true), so that flag alone accounts for its
    // finishing while the time scale is 0.
    Track(obj, unscaled, 0.5).SetUpdate(true);
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(unscaled.completions, 1);
    EXPECT_EQ(paused.completions, 0);
    // The value is 0 and not the probe's initial -1: a paused tween is still stepped and writes
    // its start value, but gains no time.
    EXPECT_EQ(paused.value, 0);
}

TEST_F(TweenTest, LoopsPlayTheirCountAndEndWhereTheLastPlayEnds) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // The duration is for one play. Restart ends at 2 whatever the count, Yoyo ends at 0 after an
    // even count and at 2 after an odd one, and three Incremental plays add 2 each to reach 6.
    const Case cases[] = {
        {1, LoopType::Restart, 2}, {3, LoopType::Restart, 2},     {2, LoopType::Yoyo, 0},
        {3, LoopType::Yoyo, 2},    {3, LoopType::Incremental, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " plays, type " << static_cast<int>(c.type));
        // The start is read from the transform on the first frame, so x must be put back to 0 or a
        // case would begin where the last one ended.
        obj->transform.localPosition = {};
        int completions = 0;
        DOLocalMoveX(obj->transform, 2, 0.5).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        // Three plays take 90 frames, so this stops at 89. A completion fired at the end of a
        // single play, on frame 30 or 60, would be caught here.
        Frames(30 * c.loops - 1);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(obj->transform.localPosition.x, c.end);
        Frames(60);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(obj->transform.localPosition.x, c.end);
    }
}

TEST_F(TweenTest, MidwayThroughASecondPlayDependsOnTheLoopType) {
    const std::pair<LoopType, float> cases[] = {
        {LoopType::Restart, 1}, {LoopType::Yoyo, 1}, {LoopType::Incremental, 3}};
    for (auto [type, expected] : cases) {
        obj->transform.localPosition = {};
        DOLocalMoveX(obj->transform, 2, 0.5).SetEase(Ease::Linear).SetLoops(3, type);
        // Forty-five frames are one play and a half. Restart is halfway from 0 to 2, at 1, Yoyo
        // halfway from 2 back to 0, at 1, and Incremental halfway from 2 to 4, at 3.
        Frames(45);
        EXPECT_NEAR(obj->transform.localPosition.x, expected, 1e-3) << static_cast<int>(type);
        // Half of the 90 frames are still to come, and without the kill this tween would go on
        // writing x during the next case.
        DOKill(obj);
    }
}

TEST_F(TweenTest, InfiniteYoyoGoesBackAndForthAndNeverCompletes) {
    Probe probe;
    TweenHandle handle = Track(obj, probe, 0.5).SetLoops(-1, LoopType::Yoyo);
    // A cycle is one play up and one down, 60 frames. Ten of them make 600 frames, enough for a
    // drift in the loop timing to show as a turn on the wrong frame.
    for (int cycle = 0; cycle < 10; ++cycle) {
        // On the first cycle this is the probe's -1, so the first applied value counts as rising.
        // Later cycles continue from the 0 where the last fall ended.
        float last = probe.value;
        for (int i = 0; i < 29; ++i) {
            Frames(1);
            EXPECT_GT(probe.value, last) << "rising, cycle " << cycle;
            last = probe.value;
        }
        Frames(1);
        // The turn falls right on a play boundary, so the value is compared with a tolerance and
        // not for equality.
        EXPECT_NEAR(probe.value, 1, 1e-4);
        last = probe.value;
        for (int i = 0; i < 29; ++i) {
            Frames(1);
            EXPECT_LT(probe.value, last) << "falling, cycle " << cycle;
            last = probe.value;
        }
        Frames(1);
        EXPECT_NEAR(probe.value, 0, 1e-4);
    }
    EXPECT_EQ(probe.completions, 0);
    EXPECT_TRUE(handle.IsActive());
}

// The move is tied to the object through its transform and the fill through its Image, yet a kill
// by the object has to find both and leave the other object's move running.
TEST_F(TweenTest, KillByTargetStopsItsTweensAndThoseOfItsBehaviours) {
    auto* image = obj->AddComponent<Image>();
    // Set by hand so that the tween to 1 has a way to go.
    image->fillAmount = 0;
    GameObject* other = NewObject("Other");
    int completions = 0;
    DOLocalMoveX(obj->transform, 10, 1).OnComplete([&] { ++completions; });
    DOFillAmount(*image, 1, 1).OnComplete([&] { ++completions; });
    DOLocalMoveX(other->transform, 10, 1).OnComplete([&] { ++completions; });
    Frames(10);
    // Taken ten frames in. Finding the same numbers after the kill shows that a plain kill neither
    // jumps to the end nor goes back to the start.
    const float x = obj->transform.localPosition.x;
    const float fill = image->fillAmount;

    EXPECT_EQ(tweens.CountFor(obj), 2);
    EXPECT_EQ(DOKill(obj), 2);
    Frames(60);
    EXPECT_EQ(obj->transform.localPosition.x, x);
    EXPECT_EQ(image->fillAmount, fill);
    EXPECT_EQ(other->transform.localPosition.x, 10);
    // The one completion belongs to the other object's move, as killed tweens do not report one.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingABehaviourLeavesItsObjectsOtherTweens) {
    auto* image = obj->AddComponent<Image>();
    DOLocalMoveX(obj->transform, 10, 1);
    DOFade(*image, 0, 1);
    // The kill is narrower in this direction: naming the behaviour ends its fade, while the move
    // on the transform stays. No frame has run, so tweens that have not started are found as well.
    EXPECT_EQ(DOKill(image), 1);
    EXPECT_EQ(tweens.CountFor(obj), 1);
}

TEST_F(TweenTest, AValueTweenMixesEachPartOfItsValueAndStopsWithTheBehaviourItDrives) {
    auto* sprite = obj->AddComponent<SpriteRenderer>();
    // Chosen so that the channels move differently: red rises, green and alpha fall and blue
    // stays, and all of them meet at 0.5 halfway.
    sprite->color = {0, 1, 0.5f, 1};
    obj->transform.localScale = {1, 2, 3};
    // Written between the start and the first frame: the tweens start from what is there on that frame.
    DOColor(*sprite, {1, 0, 0.5f, 0}, 1).SetEase(Ease::Linear);
    DOScale(obj->transform, Vector3(3, 2, 1), 1).SetEase(Ease::Linear);
    // Halfway from (1, 4, 5) to (3, 2, 1) is (2, 3, 3). Starting from the scale set before the
    // tween was made would give (2, 2, 2), so y and z show which start was read.
    obj->transform.localScale = {1, 4, 5};
    Frames(30);
    EXPECT_NEAR(sprite->color.r, 0.5f, 1e-5);
    EXPECT_NEAR(sprite->color.g, 0.5f, 1e-5);
    EXPECT_NEAR(sprite->color.b, 0.5f, 1e-5);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-5);
    EXPECT_NEAR(obj->transform.localScale.x, 2, 1e-5);
    EXPECT_NEAR(obj->transform.localScale.y, 3, 1e-5);
    EXPECT_NEAR(obj->transform.localScale.z, 3, 1e-5);
    // The scale tween writes to the same transform and must leave the position alone.
    EXPECT_EQ(obj->transform.localPosition, Vector3());

    // The colour lives in the behaviour: once it is gone its tween stops, and the object's goes on.
    Destroy(sprite);
    Frames(1);
    EXPECT_EQ(tweens.CountFor(obj), 1);
    // This makes 61 frames since the start, one more than the scale tween needs for its second.
    Frames(30);
    EXPECT_EQ(obj->transform.localScale, Vector3(3, 2, 1));
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    auto* image = obj->AddComponent<Image>();
    int completions = 0;
    DOLocalMove(obj->transform, {3, 4, 5}, 1).OnComplete([&] { ++completions; });
    // Its delay of five seconds means it has not begun when the kill comes, yet a completing kill
    // must still write its end colour and report completion.
    DOColor(*image, {1, 0, 0, 0.5f}, 1).SetDelay(5).OnComplete([&] { ++completions; });
    Frames(10);
    EXPECT_EQ(DOKill(obj, true), 2);
    EXPECT_EQ(obj->transform.localPosition, Vector3(3, 4, 5));
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(completions, 2);
    // The delayed tween would have ended on frame 360, so 400 more frames would show a second
    // completion if either tween had stayed in the manager.
    Frames(400);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, CompletingALoopingTweenLandsOnItsLastPlay) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // Two Yoyo plays end back at 0, and four Incremental plays of 1 reach 4. An endless loop has
    // no last play, so it is expected to land at 1, the end of a forward play.
    const Case cases[] = {{2, LoopType::Yoyo, 0}, {-1, LoopType::Yoyo, 1}, {4, LoopType::Incremental, 4}};
    for (const Case& c : cases) {
        Probe probe;
        TweenHandle handle = Track(obj, probe, 0.5).SetLoops(c.loops, c.type);
        // Five frames are well inside the first play, so the end value has to come from the loop
        // count and type and not from how far the tween has got.
        Frames(5);
        handle.Kill(true);
        EXPECT_FLOAT_EQ(probe.value, c.end) << c.loops;
        EXPECT_EQ(probe.completions, 1);
        EXPECT_FALSE(handle.IsActive());
    }
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    Probe probe;
    // Only the parent gets destroyed below, so the tweens on the child, on its sprite and the
    // delayed call must stop through the hierarchy.
    GameObject* child = NewObject("Child", obj);
    auto* sprite = child->AddComponent<SpriteRenderer>();
    int completions = 0;
    Track(obj, probe, 0.5);
    DOFade(*sprite, 0, 0.5).OnComplete([&] { ++completions; });
    DOLocalMoveY(child->transform, 3, 0.5).OnComplete([&] { ++completions; });
    DelayedCall(child, 0.5, [&] { ++completions; });
    Frames(10);
    // All four tweens are due on frame 30, twenty frames from here. The sixty frames run after the
    // destroy would therefore show any that survived.
    const int applies = probe.applies;

    // Marked now, gone at the end of the next frame: neither that frame nor a completing kill touches it.
    Destroy(obj);
    DOKill(obj, true);
    Frames(60);
    EXPECT_EQ(probe.applies, applies);
    EXPECT_EQ(probe.completions, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, DestroyedPlainObjectStopsItsTween) {
    // The camera is owned here and not by the engine, so it goes away at once on reset, with no
    // Destroy call and no frame in between.
    auto camera = std::make_unique<Camera>();
    int completions = 0;
    TweenHandle handle = DOOrthoSize(*camera, 2, 0.5).OnComplete([&] { ++completions; });
    Frames(10);
    camera.reset();
    // Checked before the next frame: the handle must notice the lost target itself, without
    // waiting for the manager to step.
    EXPECT_FALSE(handle.IsActive());
    // A completing kill normally writes the end value. With the camera freed it must write nothing
    // and leave the callback uncalled.
    handle.Kill(true);
    Frames(30);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweenStartedFromACompletionRuns) {
    std::vector<std::string> log;
    // The completion adds a tween while the manager is in the middle of stepping, so the list must
    // stand growing at that point. The new tween first moves on the next frame, which is why the
    // scale still reads exactly 2 after frame 15 and 1 after frame 30.
    DOScale(obj->transform, 2.0f, 0.25).OnComplete([&] {
        log.push_back("grown");
        DOScale(obj->transform, 1.0f, 0.25).OnComplete([&] { log.push_back("shrunk"); });
    });
    Frames(15);
    EXPECT_EQ(log, std::vector<std::string>{"grown"});
    EXPECT_EQ(obj->transform.localScale, Vector3(2, 2, 2));
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"grown", "shrunk"}));
    EXPECT_EQ(obj->transform.localScale, Vector3(1, 1, 1));
}

TEST_F(TweenTest, CompletingKillKeepsTweensStartedByTheCompletion) {
    int restarted = 0;
    DOLocalMoveX(obj->transform, 1, 1).OnComplete([&] {
        DOLocalMoveX(obj->transform, 0, 0.5).OnComplete([&] { ++restarted; });
    });
    // The completion runs inside the kill and starts a new move on the same object. The kill must
    // end just the tweens that were there when it was called, or it would take the new one with it
    // and return more than 1.
    EXPECT_EQ(DOKill(obj, true), 1);
    EXPECT_EQ(tweens.CountFor(obj), 1);
    Frames(30);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(obj->transform.localPosition.x, 0);
}

TEST_F(TweenTest, CallbacksMayKillAnyTween) {
    GameObject* other = NewObject("Other");
    Probe victim, survivor;
    // Declared before the tween so that the setter can capture it by reference. It is filled in
    // time because the setter is not called before the first frame.
    TweenHandle self;
    // Runs before the victim in the same frame, and kills itself mid-apply.
    self = DOValue(obj, 0, 1, 1, [&](float) {
        DOKill(other);
        self.Kill(true);
    });
    Track(other, victim, 1);
    // This replaces the completion set by Track. If both ran, the count would be 2 and not the 1
    // expected below.
    Track(obj, survivor, 0.5).OnComplete([&] {
        ++survivor.completions;
        tweens.KillAll();
        // The null setter must be skipped and not called, while the tween still counts as running.
        // It lasts 60 frames, so it is still there when the count is taken on frame 31.
        DOValue(obj, 0, 1, 1, nullptr);
    });
    Frames(1);
    EXPECT_EQ(victim.applies, 0);
    EXPECT_FALSE(self.IsActive());
    Frames(30);
    EXPECT_EQ(survivor.completions, 1);
    EXPECT_EQ(tweens.Count(), 1u);  // only the one started after KillAll
}

TEST_F(TweenTest, KillById) {
    Probe a, b;
    // Both tweens have the same target and duration, so the id is all that singles this one out.
    // It is killed before its first step and never applies a value.
    Track(obj, a, 1).SetId("pulse");
    Track(obj, b, 1);
    EXPECT_EQ(tweens.KillById("pulse"), 1);
    EXPECT_EQ(tweens.KillById(""), 0);
    Frames(60);
    EXPECT_EQ(a.applies, 0);
    EXPECT_EQ(b.completions, 1);
}

TEST_F(TweenTest, DelayedCallRunsAtItsTimeBesideItsCompletion) {
    std::vector<std::string> log;
    // Both callbacks fall on frame 30, the action before the completion. Comparing the whole log
    // checks the order and also that neither runs twice.
    DelayedCall(obj, 0.5, [&] { log.push_back("action"); }).OnComplete([&] { log.push_back("complete"); });
    Frames(29);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "complete"}));
}

TEST_F(TweenTest, EachHelperDrivesItsOwnValue) {
    GameObject* parent = NewObject("Parent");
    // The offset makes world and local positions differ, so a helper that wrote to the wrong one
    // would miss its target.
    parent->transform.localPosition = {10, 20, 0};
    GameObject* child = NewObject("Child", parent);
    child->transform.localPosition = {1, 2, 3};
    auto* image = child->AddComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    auto* sprite = child->AddComponent<SpriteRenderer>();
    Camera& camera = engine.MainCamera();
    Transform& t = child->transform;
    struct Case {
        std::string name;
        // Kept as a function so that a tween is made only when the loop reaches its case. Made
        // together, they would run at once and fight over the same fields.
        std::function<TweenHandle()> start;
        // Has to be false halfway and true at the end, so a case needs a target that differs from
        // what the cases before it left behind.
        std::function<bool()> landed;
    };
    // The cases share their objects and run in order, each starting from the state left by the
    // last. DOMoveY, for example, expects the x of 15 set by DOMoveX. Reordering or removing a
    // case changes what later ones must expect.
    const Case cases[] = {
        {"DOMove",
         [&] {
             // A world position of 0 under a parent at (10, 20, 0) is a local position of (-10,
             // -20, 0).
             return DOMove(t, {0, 0, 0}, 0.5);
         },
         [&] { return t.localPosition == Vector3(-10, -20, 0); }},
        {"DOMoveX", [&] { return DOMoveX(t, 15, 0.5); }, [&] { return t.Position() == Vector3(15, 0, 0); }},
        {"DOMoveY", [&] { return DOMoveY(t, 5, 0.5); }, [&] { return t.Position() == Vector3(15, 5, 0); }},
        {"DOLocalMove",
         [&] {
             return DOLocalMove(t, {1, 2, 3}, 0.5);
         },
         [&] { return t.localPosition == Vector3(1, 2, 3); }},
        {"DOLocalMoveX", [&] { return DOLocalMoveX(t, 7, 0.5); },
         [&] { return t.localPosition == Vector3(7, 2, 3); }},
        {"DOLocalMoveY", [&] { return DOLocalMoveY(t, 8, 0.5); },
         [&] { return t.localPosition == Vector3(7, 8, 3); }},
        {"DOLocalMoveZ", [&] { return DOLocalMoveZ(t, 9, 0.5); },
         [&] { return t.localPosition == Vector3(7, 8, 9); }},
        {"DOScale", [&] { return DOScale(t, Vector3(1.2f, 1.2f, 0), 0.5); },
         [&] { return t.localScale == Vector3(1.2f, 1.2f, 0); }},
        {"DOScale float", [&] { return DOScale(t, 3.0f, 0.5); },
         [&] { return t.localScale == Vector3(3, 3, 3); }},
        {"DOColor image",
         [&] {
             return DOColor(*image, {1, 0, 0, 1}, 0.5);
         },
         [&] {
             return image->color == Color{1, 0, 0, 1};
         }},
        {"DOFade image", [&] { return DOFade(*image, 0.25f, 0.5); },
         [&] {
             return image->color == Color{1, 0, 0, 0.25f};
         }},
        {"DOColor sprite",
         [&] {
             return DOColor(*sprite, {0, 1, 0, 0.5f}, 0.5);
         },
         [&] {
             return sprite->color == Color{0, 1, 0, 0.5f};
         }},
        {"DOFade sprite", [&] { return DOFade(*sprite, 0, 0.5); },
         [&] {
             return sprite->color == Color{0, 1, 0, 0};
         }},
        {"DOFillAmount", [&] { return DOFillAmount(*image, 0.3f, 0.5); },
         [&] { return image->fillAmount == 0.3f; }},
        {"DOOrthoSize", [&] { return DOOrthoSize(camera, 2, 0.5); },
         [&] { return camera.orthographicSize == 2; }},
        {"DOCameraMove",
         [&] {
             return DOCameraMove(camera, {4, 5, -10}, 0.5);
         },
         [&] { return camera.position == Vector3(4, 5, -10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenHandle handle = c.start();
        Frames(15);
        // With the default out-quad ease the value has covered three quarters of the way after
        // half the time, so it must not have arrived yet.
        EXPECT_FALSE(c.landed());
        EXPECT_TRUE(handle.IsActive());
        Frames(15);
        EXPECT_TRUE(c.landed());
        EXPECT_FALSE(handle.IsActive());
    }
}

// Runs a hook when its object's behaviours are told of its destroy.
class OnGone : public Behaviour {
  public:
    // The hooks may be left empty, and are tested before use because calling an empty
    // std::function throws.
    std::function<void()> onDestroy;
    std::function<void()> onDisable;
    std::function<void()> update;
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy();
        }
    }
    void OnDisable() override {
        if (onDisable) {
            onDisable();
        }
    }
    void Update() override {
        if (update) {
            update();
        }
    }
};

// A tween of a grandchild stops on the frame its grandparent is marked for destroy by an Update, before the
// tweens run; and while the destroys are applied it reads as stopped even when a destroy hook applies
// destroys of its own in between.
TEST_F(TweenTest, TweensInATreeMarkedForDestroyStopAtOnceAndReadStoppedWhileItGoes) {
    GameObject* child = NewObject("Child", obj);
    GameObject* grandchild = NewObject("Grandchild", child);
    Probe probe;
    // Two seconds are 120 frames, so the tween cannot end by itself within this test.
    Track(grandchild, probe, 2);
    auto* killer = NewObject("Killer")->AddComponent<OnGone>();
    Frames(10);
    const int applies = probe.applies;
    bool done = false;
    killer->update = [&] {
        // The killer's Update keeps running in later frames, when obj is gone. Without the flag it
        // would pass the dead object to Destroy again.
        if (!done) {
            done = true;
            Destroy(obj);
        }
    };
    Frames(1);
    EXPECT_EQ(probe.applies, applies);

    GameObject* first = NewObject("First");
    GameObject* second = NewObject("Second");
    GameObject* leaf = NewObject("Leaf", second);
    TweenHandle handle = Track(leaf, probe, 2);
    // Applies destroys from within a destroy, while the second tree is marked but may not have
    // been handled yet.
    first->AddComponent<OnGone>()->onDestroy = [&] { engine.FlushDestroys(); };
    // Starts as true so that the test also fails if the disable hook does not run.
    bool activeWhileGoing = true;
    second->AddComponent<OnGone>()->onDisable = [&] { activeWhileGoing = handle.IsActive(); };
    Frames(1);
    // Stops the test if the tween is not running, since the later check for a stopped handle would
    // then prove nothing.
    ASSERT_TRUE(handle.IsActive());
    Destroy(first);
    Destroy(second);
    Frames(1);
    EXPECT_FALSE(activeWhileGoing);
    EXPECT_EQ(tweens.Count(), 0u);
}

}  // namespace
}  // namespace zx::test
