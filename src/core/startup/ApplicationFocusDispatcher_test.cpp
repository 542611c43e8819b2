/*
 * Drives window focus through a test input driver and checks what the dispatcher passes on while
 * its node is active, inactive and active again.
 */
#include "src/core/startup/ApplicationFocusDispatcher.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvane {
namespace {

TEST(ApplicationFocusDispatcher, RaisesEveryFocusChangeOfTheWindowWhileEnabled)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Platform::Scene scene(loop);
    // Comes before the dispatcher, whose OnEnable subscribes only if there is a current event
    // system.
    Platform::EventSystem events(loop);
    Platform::TestInputDriver input(loop, events);
    auto& dispatcher = scene.CreateNode("Focus").AddComponent<ApplicationFocusDispatcher>();
    loop.RunFrames(1);

    std::vector<bool> changes;
    Platform::Subscription subscription =
        dispatcher.OnAppFocusChanged().Subscribe([&](bool hasFocus) { changes.push_back(hasFocus); });
    input.Focus(false);
    input.Focus(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // Deactivating the node leads to OnDisable, which drops the engine subscription, so the count
    // stays at 2.
    dispatcher.GetNode().SetActive(false);
    input.Focus(false);
    EXPECT_EQ(changes.size(), 2u);

    // Without a subscriber a change goes nowhere.
    subscription.Reset();
    dispatcher.GetNode().SetActive(true);
    input.Focus(false);
    EXPECT_EQ(changes.size(), 2u);
}

} // namespace
} // namespace Orvane
