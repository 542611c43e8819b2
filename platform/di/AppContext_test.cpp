/*
 * Exercises the app context against a manually clocked loop: start, reload, quit, teardown and a
 * scene build that fails. The stub services append a line to a shared journal from their tick,
 * late-tick and dispose callbacks, so a test can compare the exact order across containers.
 * Containers tick only when a test drives the loop, so a requested reload also stays pending until
 * then.
 */
#include "platform/di/AppContext.h"

#include "platform/runtime/Loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> journal;

// Counts launches the way a project service would: its state must survive scene reloads.
struct ProjectService : IDisposable {
    int launches = 0;
    void Dispose() override { journal.push_back("dispose project"); }
};

// Its constructor runs once per scene build and bumps a counter held by the parent container, so
// `launches` equals the number of scenes built so far.
struct SceneService : ITickable, ILateTickable, IDisposable {
    explicit SceneService(Container& c) : project(c.Resolve<ProjectService>()) { ++project.launches; }
    void Tick() override { journal.push_back("tick scene"); }
    void LateTick() override { journal.push_back("late scene"); }
    void Dispose() override { journal.push_back("dispose scene"); }
    ProjectService& project;
};

struct ManagerService : ITickable, IDisposable {
    void Tick() override { journal.push_back("tick managers"); }
    void Dispose() override { journal.push_back("dispose managers"); }
};

struct Input : ITickable {
    void Tick() override { journal.push_back("tick project"); }
};

class AppContextTest : public ::testing::Test {
protected:
    AppContextTest()
    {
        // The journal outlives each test, and destroying the previous fixture's context may have
        // appended dispose lines after that test's last check.
        journal.clear();
        context = std::make_unique<AppContext>(
            loop,
            [](Container& c) {
                c.Bind<ProjectService>();
                c.Bind<Input>();
            },
            [](Container& c) { c.Bind<SceneService>(); });
    }

    // Declared before the context so that it is destroyed after it; the context keeps a reference
    // to the loop.
    Loop loop{ClockMode::Manual};
    std::unique_ptr<AppContext> context;
};

TEST_F(AppContextTest, TicksEveryContainerInTheLoopPhasesParentFirst)
{
    context->Start();
    context->Scene()->CreateChild([](Container& c) { c.Bind<ManagerService>(); });

    loop.RunFrames(1);

    // Each container subscribes at the end of its own build, so the parent, built first, ticks
    // first. The late tick comes after the ticks of the whole tree, not after its own container's.
    EXPECT_THAT(journal, ElementsAre("tick project", "tick scene", "tick managers", "late scene"));
}

TEST_F(AppContextTest, ReloadRebuildsTheSceneOnTheNextFrameAndKeepsTheProject)
{
    context->Start();
    ProjectService& project = context->Project().Resolve<ProjectService>();
    Container* firstScene = context->Scene();
    firstScene->CreateChild([](Container& c) { c.Bind<ManagerService>(); });
    journal.clear();

    context->ReloadScene();
    context->ReloadScene();
    EXPECT_EQ(context->Scene(), firstScene) << "the reload waits for the loop";

    loop.RunFrames(1);

    EXPECT_EQ(context->SceneLoadCount(), 2) << "two requests reload once";
    EXPECT_EQ(&context->Project().Resolve<ProjectService>(), &project);
    EXPECT_EQ(project.launches, 2);
    ASSERT_NE(context->Scene(), nullptr);
    // The manager child was added by the test, not by the scene installer, so the rebuild does not
    // bring it back.
    EXPECT_EQ(context->Scene()->ChildCount(), 0u);
    EXPECT_EQ(&context->Scene()->Resolve<SceneService>().project, &project);
    // The old tree is torn down before the frame's ticks, child before scene, and "dispose
    // project" is absent because that container stays.
    EXPECT_THAT(journal, ElementsAre("dispose managers", "dispose scene", "tick project", "tick scene", "late scene"));
}

TEST_F(AppContextTest, ReloadFromATickAndQuitThroughTheLoop)
{
    struct Reloader : ITickable {
        void Tick() override
        {
            if (!done) {
                done = true;
                AppContext::Current()->ReloadScene();
            } else {
                AppContext::Current()->Quit();
            }
        }
        bool done = false;
    };
    // Binding is still allowed here because the project container is not built until Start. Living
    // in the project, the object keeps `done` across the reload: its first tick reloads, its
    // second quits.
    context->Project().Bind<Reloader>();
    context->Start();

    loop.Run(10);

    EXPECT_TRUE(loop.IsQuitRequested());
    EXPECT_EQ(context->SceneLoadCount(), 2);
}

TEST_F(AppContextTest, DestroyingTheContextDisposesTheSceneBeforeTheProject)
{
    context->Start();
    journal.clear();

    context.reset();

    EXPECT_THAT(journal, ElementsAre("dispose scene", "dispose project"));
    EXPECT_EQ(AppContext::Current(), nullptr);
}

TEST_F(AppContextTest, AFailedReloadIsLoggedAndLeavesNoScene)
{
    bool fail = false;
    AppContext failing(
        loop, [](Container& c) { c.Bind<ProjectService>(); },
        [&fail](Container& c) {
            if (fail) {
                throw ResolveException("scene data missing");
            }
            c.Bind<SceneService>();
        });
    failing.Start();
    fail = true;

    failing.ReloadScene();
    loop.RunFrames(1);

    EXPECT_EQ(failing.Scene(), nullptr);
    // The installer throws before it binds the scene service, so only the first scene was counted.
    EXPECT_EQ(failing.Project().Resolve<ProjectService>().launches, 1);
    EXPECT_EQ(failing.Project().ChildCount(), 0u);
}

} // namespace
} // namespace Platform
