/*
 * Drives tweens and sequences through a real Loop, advancing it by milliseconds and comparing the
 * animated floats, callback order and await results with values worked out by hand. The fixture
 * gives each of its tests a fresh loop and one float to animate, mostly with linear easing so that
 * progress equals elapsed time. The tween manager is shared by the whole process and attaches to
 * the fixture's loop when a test makes its first tween. Callbacks capture locals by reference, so
 * those locals must outlive the frames that can call them.
 */
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace Platform {
namespace {

// Writes 1 for a completed tween and 2 for a killed one, so a result still at 0 means the
// coroutine is waiting. The handle is taken by value and so lives in the coroutine frame; the int
// behind the pointer must outlive the wait.
Task<> RecordEnd(Tween tween, int* result)
{
    const bool completed = co_await tween.AwaitCompletion();
    *result = completed ? 1 : 2;
}

class TweenTest : public ::testing::Test {
protected:
    // A float property and a tween of it, 0 -> 10 over one second, linear unless a test changes it.
    Tween Animate(float endValue = 10.0f, float seconds = 1.0f)
    {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, endValue, seconds)
            .SetEase(Ease::Linear);
    }

    // Declared before the scene, which is built from it, and therefore destroyed after it.
    Loop loop;
    Scene scene{loop};
    float value = 0.0f;
};

TEST(EasingTest, CurvesAtSamplePoints)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOut curves are sampled at 0.25 or 0.75, because by symmetry they all give 0.5 in the
    // middle and could not be told apart there. Unset is expected to match OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InOutQuart, 0.25f, 0.03125f},   {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InOutQuint, 0.75f, 0.984375f},  {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f},  {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.25f, 0.015625f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::Unset, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease);
    }
    // Walks the enum by number, so it covers the eases numbered from Unset to InOutBack. Even the
    // Back curves, which leave the 0 to 1 range on the way, must meet both ends.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << e;
    }
}

TEST_F(TweenTest, FollowsTheFrameClockAndCompletesOnce)
{
    int completed = 0;
    Tween tween = Animate().OnComplete([&] { ++completed; });
    loop.Advance(250);
    EXPECT_FLOAT_EQ(value, 2.5f);
    loop.Advance(250);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // The total is now 1.1 s for a 1 s tween; the extra 0.1 s must neither push the value past 10
    // nor complete the tween twice.
    loop.Advance(600);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    value = 3.0f;
    loop.Advance(100);
    EXPECT_FLOAT_EQ(value, 3.0f); // a finished tween writes nothing
}

TEST_F(TweenTest, DefaultEaseIsOutQuad)
{
    // Calls To directly, since Animate would set a linear ease. OutQuad at half time gives 1 - 0.5
    // * 0.5 = 0.75. The returned handle is dropped, and the manager's list keeps the tween
    // running.
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    loop.Advance(500);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromItsCreation)
{
    // Made in Update, before this frame's tween step: this frame's time must not count.
    auto sub = loop.AddPhaseHandler(FramePhase::Update, [this] {
        if (loop.FrameCount() == 2) {
            Animate();
        }
    });
    loop.Advance(100);
    // The second frame creates the tween at 0.2 s and steps it with a delta of zero. The third
    // frame brings the first 0.1 s, a tenth of the way to 10.
    loop.Advance(100);
    EXPECT_FLOAT_EQ(value, 0.0f);
    loop.Advance(100);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds)
{
    Animate().SetDelay(0.5f);
    loop.Advance(250);
    EXPECT_FLOAT_EQ(value, 0.0f); // nothing is written during the delay
    value = 4.0f;
    // This frame uses up the 0.5 s delay exactly, so the start is read as 4. Half a second later
    // the value is 4 + (10 - 4) * 0.5 = 7.
    loop.Advance(250);
    loop.Advance(500);
    EXPECT_FLOAT_EQ(value, 7.0f); // halfway from 4, not from 0
}

TEST_F(TweenTest, ScaledAndUnscaledTime)
{
    float unscaled = 0.0f;
    loop.SetTimeScale(0.5);
    Animate();
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // Half a real second is 0.25 s on the scaled clock, hence 2.5 for one tween and 5 for the
    // other, which follows unscaled time.
    loop.Advance(500);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(unscaled, 5.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo)
{
    struct Case {
        int loops;
        LoopType type;
        double atMs;
        float expected;
        bool active;
    };
    // At 1250 ms a tween is a quarter into its second loop: restarting gives 2.5, yoyo runs
    // backwards and gives 7.5. Past the end the last loop decides: two yoyo loops finish at the
    // start value, three at the end value.
    const Case cases[] = {
        {2, LoopType::Restart, 1250, 2.5f, true},   {2, LoopType::Yoyo, 1250, 7.5f, true},
        {2, LoopType::Restart, 2100, 10.0f, false}, {2, LoopType::Yoyo, 2100, 0.0f, false},
        {3, LoopType::Yoyo, 3000, 10.0f, false},    {-1, LoopType::Yoyo, 3250, 7.5f, true},
        {-1, LoopType::Restart, 5500, 5.0f, true},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        Tween tween = Animate().SetLoops(c.loops, c.type);
        // Steps of 250 ms with a shorter last one, so 2100 ms is eight full steps and one of 100
        // ms.
        for (double t = 0; t < c.atMs; t += 250) {
            loop.Advance(std::min(250.0, c.atMs - t));
        }
        EXPECT_NEAR(value, c.expected, 1e-4f)
            << c.loops << " loops, type " << static_cast<int>(c.type) << " at " << c.atMs;
        EXPECT_EQ(tween.IsActive(), c.active) << c.loops << " loops at " << c.atMs;
        // Endless tweens would otherwise go on writing the shared float during the next case.
        tween.Kill();
    }
}

TEST_F(TweenTest, SequenceWithPrependedIntervalJoinsAndCallbacks)
{
    float other = 0.0f;
    std::vector<std::string> events;
    Tween first = Animate(1.0f, 1.0f).OnComplete([&] { events.push_back("first done"); });
    Tween joined = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.5f).SetEase(Ease::Linear);
    Sequence sequence = Tweens::NewSequence();
    // Both tweens are first placed at 0 and the prepended interval moves them to 0.5 s. The longer
    // one then ends at 1.5 s, which is where the callback lands.
    sequence.Append(first).Join(joined).PrependInterval(0.5f).AppendCallback([&] { events.push_back("callback"); });
    sequence.OnComplete([&] { events.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);

    loop.Advance(250);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(other, 0.0f);
    value = 0.5f; // read as the start value when the sequence reaches the tween
    // At 0.75 s both tweens have run for 0.25 s. The first is a quarter of the way from 0.5 to 1,
    // giving 0.625; the joined one lasts only 0.5 s and is halfway to 2.
    loop.Advance(500);
    EXPECT_FLOAT_EQ(value, 0.625f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    loop.Advance(250);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(other, 2.0f);
    EXPECT_TRUE(events.empty());
    // One frame crosses the end of the tween, the callback and the end of the sequence, so the
    // order of events comes from the timeline and not from separate frames.
    loop.Advance(600);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"first done", "callback", "sequence done"}));
    // Tweens in a sequence are the sequence's: killing one alone is ignored.
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, InsertedTweensAndCallbacksPlayAtTheirTimeOnTheTimeline)
{
    float other = 0.0f;
    std::vector<std::string> events;
    Sequence sequence = Tweens::NewSequence();
    // Insert takes absolute times and may overlap: the second tween covers 0.5 s to 1.5 s while
    // the first still runs until 1 s.
    sequence.Append(Animate(10.0f, 1.0f))
        .Insert(0.5f, Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { events.push_back("quarter"); })
        .InsertCallback(1.25f, [&] { events.push_back("late"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f); // the inserted tween ends after the appended one

    loop.Advance(200);
    EXPECT_TRUE(events.empty());
    loop.Advance(100); // 0.3 s
    EXPECT_EQ(events, std::vector<std::string>{"quarter"});
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(other, 0.0f);
    loop.Advance(450); // 0.75 s
    EXPECT_NEAR(value, 7.5f, 1e-4f);
    EXPECT_NEAR(other, 0.5f, 1e-4f);
    // The inserted tween has run 0.85 s of its 1 s, so it stands at 0.85 * 2 = 1.7.
    loop.Advance(600); // 1.35 s
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_NEAR(other, 1.7f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"quarter", "late"}));
    loop.Advance(200);
    EXPECT_FLOAT_EQ(other, 2.0f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenTest, SequenceEaseAppliesToTheWholeTimeline)
{
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Animate(1.0f, 0.5f)).Append(Animate(3.0f, 0.5f));
    // The ease bends the position on the timeline, while both steps keep their own linear ease.
    // Half of the 1 s run becomes 0.5 * 0.5 = 0.25 s.
    sequence.SetEase(Ease::InQuad);
    loop.Advance(500);
    EXPECT_FLOAT_EQ(value, 0.5f); // timeline at 0.25 s of 1 s
    loop.Advance(250);
    EXPECT_FLOAT_EQ(value, 1.25f); // timeline at 0.5625 s: second tween 1/8 of the way from 1 to 3
}

TEST_F(TweenTest, RestartingSequenceRunsItsStepCallbacksEveryLoop)
{
    int grown = 0;
    int shrunk = 0;
    Sequence sequence = Tweens::NewSequence();
    // The second step starts from the 10 the first one leaves and returns to 0, so every loop
    // begins from the same value.
    sequence.Append(Animate(10.0f, 1.0f).OnComplete([&] { ++grown; })).Append(Animate(0.0f, 1.0f).OnComplete([&] {
        ++shrunk;
    }));
    sequence.SetLoops(-1, LoopType::Restart);
    for (int i = 0; i < 26; ++i) {
        loop.Advance(250);
    }
    // 6.5 s: three full loops and half of the growing step of the fourth.
    EXPECT_EQ(grown, 3);
    EXPECT_EQ(shrunk, 3);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(sequence.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysItsStepsBackwards)
{
    float second = 0.0f;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Animate(10.0f, 1.0f))
        .Append(Tweens::To([&] { return second; }, [&](float v) { second = v; }, 4.0f, 1.0f).SetEase(Ease::Linear));
    sequence.SetLoops(2, LoopType::Yoyo);
    // A single frame jumps over the whole first step, which must still land on its end value of 10
    // before the second step is applied.
    loop.Advance(1500);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FLOAT_EQ(second, 2.0f);
    loop.Advance(1000); // 2.5 s: back through the second step
    EXPECT_FLOAT_EQ(second, 2.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    loop.Advance(1000); // 3.5 s: halfway back through the first step
    EXPECT_FLOAT_EQ(second, 0.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // The run is now 4.1 s long, past the two loops of 2 s each. The last loop plays backwards, so
    // the sequence ends on its start value.
    loop.Advance(600);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStarted)
{
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Animate(1.0f, 1.0f));
    loop.Advance(100);
    // The first frame has started the sequence, so this append is refused and the duration stays 1
    // s instead of growing to 2 s.
    sequence.Append(Animate(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting)
{
    for (const bool complete : {false, true}) {
        value = 0.0f;
        std::vector<std::string> events;
        Tween tween =
            Animate().OnComplete([&] { events.push_back("complete"); }).OnKill([&] { events.push_back("kill"); });
        // Requested before the kill, so the task is already waiting when the tween ends and its
        // result tells the two endings apart.
        Task<bool> finished = tween.AwaitCompletion();
        loop.Advance(400);
        tween.Kill(complete);
        // An assertion that stops the test, so that GetResult is reached only with a finished
        // task.
        ASSERT_TRUE(finished.IsCompleted());
        if (complete) {
            EXPECT_FLOAT_EQ(value, 10.0f);
            EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
            EXPECT_TRUE(finished.GetResult());
        } else {
            EXPECT_FLOAT_EQ(value, 4.0f);
            EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
            EXPECT_FALSE(finished.GetResult());
        }
        // Another 0.4 s would carry a running tween on to 8, so an unchanged value shows that it
        // has really stopped.
        loop.Advance(400);
        EXPECT_FLOAT_EQ(value, complete ? 10.0f : 4.0f);
    }
}

TEST_F(TweenTest, AwaitingCoroutineResumesWhenTheTweenEnds)
{
    int completedResult = 0;
    int killedResult = 0;
    Task<> completedWaiter = RecordEnd(Animate(1.0f, 0.5f), &completedResult);
    Tween killed = Animate(2.0f, 5.0f);
    Task<> killedWaiter = RecordEnd(killed, &killedResult);
    loop.Advance(250);
    EXPECT_EQ(completedResult, 0);
    loop.Advance(300);
    killed.Kill();
    // A further short frame gives both coroutines a turn to resume, so the test does not rely on
    // them running inside Kill or inside the tween step.
    loop.Advance(16);
    EXPECT_EQ(completedResult, 1);
    EXPECT_EQ(killedResult, 2);
    EXPECT_TRUE(completedWaiter.IsCompletedSuccessfully());
    EXPECT_TRUE(killedWaiter.IsCompletedSuccessfully());
}

TEST_F(TweenTest, KillAndCompleteByTargetAndId)
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    auto make = [](float& v) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    };
    int key = 0;
    // An address is used as the id here, while the other two share a text that is compared by its
    // content.
    make(a).SetTarget(&a).SetId(&key);
    make(b).SetTarget(&b).SetId("fade");
    make(c).SetTarget(&c).SetId("fade");
    loop.Advance(500);
    // Only the two tagged "fade" jump to their end; the first stays halfway because its id is of
    // another kind.
    EXPECT_EQ(Tweens::Complete("fade"), 2u);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::KillById(&key), 1u);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    loop.Advance(500);
    EXPECT_FLOAT_EQ(a, 0.5f);

    make(a).SetTarget(&a);
    // No frame has run since this tween was made, so completing it has to work on a tween that
    // never started.
    EXPECT_EQ(Tweens::Kill(&a, true), 1u);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // The ended tween may still be in the manager's list, but inactive entries do not count as
    // matches.
    EXPECT_EQ(Tweens::Kill(&a), 0u);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsNode)
{
    Node& node = scene.CreateNode("fader");
    int writes = 0;
    Tween tween = Animate().SetLink(node).OnUpdate([&] { ++writes; });
    Task<bool> finished = tween.AwaitCompletion();
    loop.Advance(100);
    EXPECT_EQ(writes, 1);
    node.Destroy();
    loop.Advance(100); // the node still lives through this frame and is destroyed at its end
    loop.Advance(100);
    EXPECT_FALSE(tween.IsActive());
    // Accepts one or two writes, since the frame in which the node is still alive may update the
    // tween once more.
    EXPECT_LE(writes, 2);
    ASSERT_TRUE(finished.IsCompleted());
    EXPECT_FALSE(finished.GetResult());
    tween.Complete(); // must not touch the dead node's values
    EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenTest, CompletionCallbackMayKillItsOwnSequenceAndStartAnother)
{
    int completions = 0;
    // Starts at -1 so that the follow-up's write of 0 can be seen.
    float follow = -1.0f;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Animate(1.0f, 0.5f));
    sequence.OnComplete([&] {
        ++completions;
        // Kills the sequence from inside its own completion; this must not raise the completion a
        // second time.
        sequence.Kill(true);
        // The follow-up starts from the value the sequence left.
        Tweens::To([this] { return value; }, [&](float v) { follow = v; }, 0.0f, 0.0f);
    });
    // The follow-up is added while the manager walks its list, so it is reached in this same
    // update. With no duration it goes straight to 0, and it writes to its own variable, leaving
    // the animated float at 1.
    loop.Advance(600);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(follow, 0.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    loop.Advance(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationAndDelayedCall)
{
    Animate(5.0f, 0.0f);
    int called = 0;
    Tweens::DelayedCall(0.3f, [&] { ++called; });
    EXPECT_FLOAT_EQ(value, 0.0f); // applied in the next tween step, not inline
    // Without a duration there is no progress to divide, so the first step goes directly to the
    // end value.
    loop.Advance(100);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(called, 0);
    loop.Advance(200);
    EXPECT_EQ(called, 1);
    // Runs well past the 0.3 s mark to show that the delayed call does not repeat.
    loop.Advance(500);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, CompletingASequenceFinishesNestedStepsAndCallbacks)
{
    std::vector<std::string> events;
    Sequence sequence = Tweens::NewSequence();
    sequence.AppendCallback([&] { events.push_back("start"); })
        .Append(Animate(1.0f, 1.0f).OnComplete([&] { events.push_back("hand-over"); }))
        .AppendInterval(1.0f);
    // Moves the callback to 0.1 s, the tween to 0.1 s to 1.1 s and the end of the timeline to 2.1
    // s.
    sequence.PrependInterval(0.1f);
    loop.Advance(50);
    // At 0.05 s nothing on the timeline has been reached, so completing has to pass through all of
    // it in order: the callback first, then the tween with its own completion.
    sequence.Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "hand-over"}));
}

} // namespace
} // namespace Platform
