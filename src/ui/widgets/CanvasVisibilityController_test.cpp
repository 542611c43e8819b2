/*
 * Checks the controller's starting state, its fades and its immediate switch on two canvas groups.
 * Make builds a controller in a chosen state and records its events as text, and the tests then
 * advance the loop by hand and compare alphas, object states and the order of events. The fades
 * use the default 0.3 seconds, so advances beyond 300 ms let one finish.
 */
#include "src/ui/widgets/CanvasVisibilityController.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace Orvane::UI {
namespace {

class CanvasVisibilityControllerTest : public ::testing::Test {
protected:
    // Two groups, shown or hidden as the template left them.
    CanvasVisibilityController& Make(bool visible, bool disableObject = true)
    {
        Platform::Node& root = scene.CreateNode("controller");
        // The root stays inactive while it is set up, because Awake reads the first group and must
        // not run before the groups are assigned.
        root.SetActive(false);
        for (auto* group : {&first, &second}) {
            Platform::Node& node = root.CreateChild("group");
            *group = &node.AddComponent<Platform::CanvasGroup>();
            (*group)->SetAlpha(visible ? 1.0f : 0.0f);
            // A hidden group keeps its object active when the controller is only meant to change
            // interactability.
            node.SetActive(visible || !disableObject);
        }
        auto& controller = root.AddComponent<CanvasVisibilityController>();
        controller.SetCanvasGroups({first, second});
        controller.SetDisableObject(disableObject);
        starts = controller.OnVisibilityToggleStarted().Subscribe(
            [this](bool v) { events.push_back(v ? "start show" : "start hide"); });
        finishes = controller.OnVisibilityToggleFinished().Subscribe(
            [this](bool v) { events.push_back(v ? "finish show" : "finish hide"); });
        root.SetActive(true);
        return controller;
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::CanvasGroup* first = nullptr;
    Platform::CanvasGroup* second = nullptr;
    std::vector<std::string> events;
    Platform::Subscription starts;
    Platform::Subscription finishes;
};

TEST_F(CanvasVisibilityControllerTest, StartsVisibleOnlyWhenTheFirstGroupIsActiveAndOpaque)
{
    EXPECT_TRUE(Make(true).IsVisible());
    EXPECT_FALSE(Make(false).IsVisible());
    // Here the group's object is active but its alpha is 0, so the alpha alone makes the
    // controller start hidden.
    EXPECT_FALSE(Make(false, false).IsVisible());
}

TEST_F(CanvasVisibilityControllerTest, SameStateDoesNothing)
{
    CanvasVisibilityController& controller = Make(true);
    controller.SetVisibility(true, false);
    Platform::Task<> task = controller.SetVisibilityAsync(true);
    EXPECT_TRUE(task.IsCompleted());
    // Longer than a whole fade, so one started by mistake would have left events behind.
    loop.Advance(400);
    EXPECT_TRUE(events.empty());
}

TEST_F(CanvasVisibilityControllerTest, HideCutsAShowShortAndContinuesFromItsAlpha)
{
    CanvasVisibilityController& controller = Make(false);
    Platform::Task<> show = controller.SetVisibilityAsync(true);
    loop.Advance(1);
    EXPECT_TRUE(first->GetNode().ActiveSelf()); // activated before the fade
    // 1 + 149 ms is half of the 300 ms fade. The bounds below are wide, so the test does not
    // depend on the exact easing curve.
    loop.Advance(149);
    const float reached = first->Alpha();
    EXPECT_GT(reached, 0.3f);
    EXPECT_LT(reached, 0.9f);
    controller.SetVisibility(false, false);
    EXPECT_TRUE(show.IsCompleted());
    loop.Advance(1);
    EXPECT_LE(first->Alpha(), reached);
    EXPECT_GT(first->Alpha(), 0.0f);
    loop.Advance(300);
    // The cut show reports its start but never a finish.
    EXPECT_EQ(events, (std::vector<std::string>{"start show", "start hide", "finish hide"}));
    EXPECT_FLOAT_EQ(second->Alpha(), 0.0f);
    EXPECT_FALSE(first->GetNode().ActiveSelf());
}

TEST_F(CanvasVisibilityControllerTest, ImmediateSwitchDuringAFadeJumpsWithoutEvents)
{
    CanvasVisibilityController& controller = Make(false);
    controller.Toggle();
    loop.Advance(100);
    // Drops the start event of the show, so that whatever the list holds later comes from the
    // immediate switch.
    events.clear();
    // Toggle has already set the flag to visible, so asking for hidden is a real change even in
    // the middle of the fade.
    controller.SetVisibility(false, true);
    EXPECT_FALSE(controller.IsVisible());
    EXPECT_FLOAT_EQ(first->Alpha(), 0.0f);
    EXPECT_FALSE(second->GetNode().ActiveSelf());
    loop.Advance(400);
    EXPECT_TRUE(events.empty());
}

TEST_F(CanvasVisibilityControllerTest, WithoutDisablingObjectsOnlyInteractabilityChanges)
{
    CanvasVisibilityController& controller = Make(true, false);
    controller.SetVisibility(false, false);
    loop.Advance(310);
    EXPECT_TRUE(first->GetNode().ActiveSelf());
    EXPECT_FALSE(first->Interactable());
    controller.SetVisibility(true, true);
    EXPECT_TRUE(second->Interactable());
    EXPECT_FLOAT_EQ(second->Alpha(), 1.0f);
}

} // namespace
} // namespace Orvane::UI
