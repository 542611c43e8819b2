/*
 * Drives the page with a real toggle in a scene on the manual clock. The registered template
 * counts its own builds, so the test can tell a menu shown again from one built again.
 */
#include "src/core/devmenu/AppleLoginCheats.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

namespace Orvane::Cheats {
namespace {

TEST(AppleLoginCheats, TheToggleBuildsTheMenuUnderTheOverlayOnceThenShowsAndHidesIt)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Platform::Scene scene(loop);
    Platform::TemplateRegistry templates;
    int built = 0;
    templates.Register("Cheats/AppleLoginMenu", [&](Platform::Node& root) {
        root.SetName("AppleLoginMenu");
        ++built;
    });
    Platform::Node& overlay = scene.CreateNode("Overlay");
    Platform::Node& page = scene.CreateNode("AppleLoginPage");
    // The page stays inactive while it is wired, because OnEnable subscribes only if the toggle is
    // already set.
    page.SetActive(false);
    auto& toggle = page.AddComponent<Platform::Toggle>();
    auto& cheats = page.AddComponent<AppleLoginCheats>();
    cheats.SetViews(&toggle, &overlay, "Cheats/AppleLoginMenu", &templates);
    page.SetActive(true);
    loop.RunFrames(1);
    // Enabling the page builds nothing; that waits for the first switch to on.
    EXPECT_EQ(cheats.Menu(), nullptr);

    toggle.SetIsOn(true);
    ASSERT_NE(cheats.Menu(), nullptr);
    EXPECT_EQ(cheats.Menu()->Parent(), &overlay);
    EXPECT_TRUE(cheats.Menu()->ActiveSelf());
    toggle.SetIsOn(false);
    EXPECT_FALSE(cheats.Menu()->ActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_TRUE(cheats.Menu()->ActiveSelf());
    // Three changes of the toggle, on, off and on, give one build.
    EXPECT_EQ(built, 1);
}

} // namespace
} // namespace Orvane::Cheats
