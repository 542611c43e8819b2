/*
 * Checks that a node carrying the button is inactive after one frame, while its parent stays
 * active.
 */
#include "src/engagement/CCPAButton.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

TEST(CCPAButton, IsNeverVisible)
{
    Platform::Loop loop;
    Platform::Scene scene(loop);
    Platform::Node& settings = scene.CreateNode("Settings");
    Platform::Node& button = settings.CreateChild("DoNotSell");
    button.AddComponent<Analytics::CCPAButton>();
    // The check needs a frame to have run after the component was added.
    loop.RunFrames(1);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_TRUE(settings.ActiveSelf());
}

} // namespace
} // namespace Orvane::Testing
