/*
 * Pins down when coroutines resume and what ends them, by running a scene frame by frame. The
 * parameterized test checks one wait of each kind against the frame it should resume in. The
 * others let small bodies write to a journal, so that the entries show which steps ran and in
 * which frame a stop took effect. The journal is declared before the scene fixture and so outlives
 * the bodies that write to it.
 */
#include "platform/scene/Recorder_testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace Platform;
using namespace Platform::testing;
using ::testing::ElementsAre;

namespace {

// Adds nothing to Component: coroutines need an owner, and this is the plainest one.
class Host : public Component { };

// Resumes after `wait` and records the scene frame it resumed in.
Routine WaitOnce(YieldInstruction wait, std::vector<std::uint64_t>* resumedAt, Scene* scene)
{
    co_yield wait;
    resumedAt->push_back(scene->FrameCount());
}

struct WaitCase {
    const char* name;
    YieldInstruction wait;
    double timeScale;
    std::uint64_t expectedFrame; // frames run before the start are 1
};

class RoutineWaitTest : public ::testing::TestWithParam<WaitCase> { };

// The start falls in frame 1. A 0.05 s wait needs five 10 ms frames and resumes in frame 6; at
// half speed each frame adds 5 ms of scaled time, so it needs ten and resumes in frame 11.
TEST_P(RoutineWaitTest, ResumesInTheExpectedFrame)
{
    const WaitCase& c = GetParam();
    SceneFixture f;
    f.loop.SetTimeScale(c.timeScale);
    auto& host = f.scene.CreateNode("Host").AddComponent<Host>();
    f.loop.RunFrames(1);
    std::vector<std::uint64_t> resumedAt;
    host.StartCoroutine(WaitOnce(c.wait, &resumedAt, &f.scene));
    // The limit of 20 lies above the latest expected frame, 11, so a wait that never ends fails
    // the test instead of hanging it.
    for (int i = 0; i < 20 && resumedAt.empty(); ++i)
        f.loop.RunFrames(1);
    ASSERT_EQ(resumedAt.size(), 1u);
    EXPECT_EQ(resumedAt[0], c.expectedFrame);
}

// 10 ms frames; the coroutine starts between frame 1 and frame 2.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"NextFrame", WaitForNextFrame{}, 1.0, 2},
                                           WaitCase{"ThreeFrames", WaitForFrames{3}, 1.0, 4},
                                           WaitCase{"ScaledSeconds", WaitForSeconds{0.05}, 1.0, 6},
                                           WaitCase{"ScaledSecondsAtHalfSpeed", WaitForSeconds{0.05}, 0.5, 11},
                                           WaitCase{"RealSecondsIgnoreScale", WaitForSecondsRealtime{0.05}, 0.5, 6},
                                           WaitCase{"EndOfFrame", WaitForEndOfFrame{}, 1.0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no end of its own: it runs until it is stopped, and its frame is then destroyed at the
// co_yield.
Routine Ticker(Journal* journal)
{
    for (int i = 0;; ++i) {
        journal->push_back("tick" + std::to_string(i));
        co_yield nullptr;
    }
}

TEST(RoutineTest, BodyRunsAtOnceThenOncePerFrame)
{
    Journal journal;
    SceneFixture f;
    auto& host = f.scene.CreateNode("Host").AddComponent<Host>();
    Coroutine co = host.StartCoroutine(Ticker(&journal));
    // The first step runs inside StartCoroutine, before any frame.
    EXPECT_THAT(journal, ElementsAre("tick0"));
    f.loop.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("tick0", "tick1", "tick2"));
    EXPECT_TRUE(co.IsRunning());
    host.StopCoroutine(co);
    EXPECT_FALSE(co.IsRunning());
    f.loop.RunFrames(2);
    EXPECT_EQ(journal.size(), 3u);
}

TEST(RoutineTest, StopsWhenTheNodeIsDeactivatedAndDoesNotResumeOnReactivation)
{
    Journal journal;
    SceneFixture f;
    Node& root = f.scene.CreateNode("Root");
    auto& host = root.CreateChild("Host").AddComponent<Host>();
    Coroutine co = host.StartCoroutine(Ticker(&journal));
    f.loop.RunFrames(1);
    // Deactivating the parent is enough, because the start and stop rules look at the active state
    // through the hierarchy.
    root.SetActive(false);
    EXPECT_FALSE(co.IsRunning());
    root.SetActive(true);
    f.loop.RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("tick0", "tick1"));
    EXPECT_EQ(f.scene.RunningCoroutineCount(), 0u);
}

TEST(RoutineTest, DisablingTheComponentAloneKeepsItRunning)
{
    Journal journal;
    SceneFixture f;
    auto& host = f.scene.CreateNode("Host").AddComponent<Host>();
    host.StartCoroutine(Ticker(&journal));
    // Only the node's state counts for coroutines, not the component's enabled flag.
    host.SetEnabled(false);
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("tick0", "tick1"));
}

TEST(RoutineTest, StopsWhenTheNodeIsDestroyed)
{
    Journal journal;
    SceneFixture f;
    Node& node = f.scene.CreateNode("Host");
    auto& host = node.AddComponent<Host>();
    Coroutine co = host.StartCoroutine(Ticker(&journal));
    // Destroy only marks the node. The next frame still steps the coroutine, hence "tick1", before
    // the node goes at that frame's end.
    node.Destroy();
    f.loop.RunFrames(3);
    EXPECT_FALSE(co.IsRunning());
    EXPECT_THAT(journal, ElementsAre("tick0", "tick1"));
}

TEST(RoutineTest, CannotStartOnAnInactiveNode)
{
    Journal journal;
    SceneFixture f;
    Node& node = f.scene.CreateNode("Host");
    auto& host = node.AddComponent<Host>();
    node.SetActive(false);
    Coroutine co = host.StartCoroutine(Ticker(&journal));
    // The refused routine is dropped before its first step, so the journal stays empty too.
    EXPECT_FALSE(co);
    EXPECT_TRUE(journal.empty());
}

Routine StopsItself(Component* owner, Journal* journal)
{
    journal->push_back("before");
    // The frame can't be freed while it is executing, so the body goes on to its next co_yield and
    // is destroyed there.
    owner->StopAllCoroutines();
    journal->push_back("until the yield");
    co_yield nullptr;
    journal->push_back("never");
}

Routine Fails()
{
    co_yield nullptr;
    // The promise stores the exception and the scene logs it, so RunFrames doesn't throw.
    throw std::runtime_error("boom");
}

TEST(RoutineTest, StoppingFromInsideAndFailingBodiesEndCleanly)
{
    Journal journal;
    SceneFixture f;
    auto& host = f.scene.CreateNode("Host").AddComponent<Host>();
    Coroutine self = host.StartCoroutine(StopsItself(&host, &journal));
    Coroutine failing = host.StartCoroutine(Fails());
    f.loop.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("before", "until the yield"));
    // Already false when StartCoroutine returned, since the stop happened in the first step.
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(f.scene.RunningCoroutineCount(), 0u);
}

} // namespace
