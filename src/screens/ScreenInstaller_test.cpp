/*
 * Checks that a screen's child container is removed with the screen, and that destroying the
 * screen after its parent container is harmless.
 */
#include "src/screens/ScreenInstaller.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace Orvane {
namespace {

struct Scoped {
    int value = 7;
};

// A screen's scope lives in its parent container; either may end first.
TEST(ScreenInstallerTest, TheScopeEndsWithTheScreenOrWithItsParentWhicheverGoesFirst)
{
    struct Case {
        const char* name;
        bool parentFirst;
    };
    for (const Case c : {Case{"screen first", false}, Case{"parent first", true}}) {
        SCOPED_TRACE(c.name);
        Platform::Loop loop{Platform::ClockMode::Manual};
        Platform::Scene scene{loop};
        // Held by pointer so that one case can end the container while the scene and loop live on.
        auto parent = std::make_unique<Platform::Container>(&loop);
        parent->Build();
        Platform::Node& screen = scene.CreateNode("Screen");
        auto& installer = screen.AddComponent<ScreenInstaller>();
        Platform::Container& scope = installer.CreateScope(*parent);
        EXPECT_EQ(parent->ChildCount(), 1u);
        // No screen was set and Scoped is never bound, so the scope exists but resolves nothing
        // for it.
        EXPECT_EQ(scope.TryResolve<Scoped>(), nullptr);
        if (c.parentFirst) {
            parent.reset();
            screen.Destroy();
            // Lets the screen's destruction finish with the parent gone; OnDestroy must not reach
            // for the old container here.
            loop.RunFrames(1);
        } else {
            screen.Destroy();
            loop.RunFrames(1);
            EXPECT_EQ(parent->ChildCount(), 0u);
        }
    }
}

} // namespace
} // namespace Orvane
