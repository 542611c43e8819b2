/*
 * Runs the press counter against simulated taps, with the manual frame step deciding how much time
 * passes between presses. The fixture builds the scene and puts the static visibility flag back
 * around each test. The tests cover the time window, flipping back, focus in a text field and
 * disabling in the middle of a count.
 */
#include "src/core/devmenu/CheatVisController.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace Orvane::Cheats {
namespace {

// A screen with a text field in its upper half and the developer button, on the manual clock.
class CheatVisControllerTest : public ::testing::Test {
protected:
    CheatVisControllerTest()
    {
        // The flag is static and outlives a controller, so each test must start from a known
        // value.
        CheatVisController::SetDebugVisible(true);
        Platform::Screen::SetSize(400, 400);
        Platform::Node& canvas = scene.CreateNode("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<Platform::GraphicRaycaster>();
        Platform::Node& fieldNode = canvas.CreateChild("Field");
        fieldNode.Transform().SetSizeDelta({400, 100});
        fieldNode.Transform().SetAnchoredPosition({0, 100});
        fieldNode.AddComponent<Platform::Image>();
        Platform::Node& label = fieldNode.CreateChild("Text");
        field = &fieldNode.AddComponent<Platform::InputField>();
        field->SetTextComponent(&label.AddComponent<Platform::Text>());
        controller = &scene.CreateNode("Cheats").AddComponent<CheatVisController>();
        controller->Setup(&button);
        loop.RunFrames(1);
    }
    ~CheatVisControllerTest() override
    {
        Platform::Screen::Reset();
        CheatVisController::SetDebugVisible(true);
    }

    // Presses and releases below the field, one event a frame.
    void Taps(int count)
    {
        for (int i = 0; i < count; ++i)
            input.Tap(outside);
    }

    // The two tap positions differ in height: y 50 misses the field, y 300 hits it.
    const Platform::Vector2 outside{200, 50};
    const Platform::Vector2 onField{200, 300};
    // Order matters here: the scene, events and input take the loop by reference, and the button
    // is created from the scene, so each must come after what it uses.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node& button = scene.CreateNode("CheatButton");
    Platform::InputField* field = nullptr;
    CheatVisController* controller = nullptr;
};

TEST_F(CheatVisControllerTest, FourPressesWithinHalfASecondFlipTheButton)
{
    struct Case {
        const char* name;
        double frameMs;
        int taps;
        bool flipped;
    };
    // A tap is a press frame and a release frame; the fourth press comes on the seventh frame,
    // and the window is checked at the start of each frame after the first.
    for (const Case& c : std::vector<Case>{{"quick taps", 50, 4, true},
                                           {"the last press just inside the window", 80, 4, true},
                                           {"three presses only", 50, 3, false},
                                           {"spread over more than half a second", 90, 4, false}}) {
        // With 80 ms frames, six frames have added 0.48 s when the fourth press arrives, just
        // under 0.5, so it counts. With 90 ms frames the sum is 0.54 s, so that press meets a
        // closed window and is dropped.
        SCOPED_TRACE(c.name);
        // The flag and the node's active state are separate, so both are reset or a flipped case
        // would leak into the next one.
        CheatVisController::SetDebugVisible(true);
        button.SetActive(true);
        loop.SetManualFrameStep(c.frameMs);
        Taps(c.taps);
        // Even at the 50 ms step this is a full second, enough for the unfinished three-press
        // count to expire before IsCounting is checked.
        loop.RunFrames(20);
        EXPECT_EQ(CheatVisController::IsDebugVisible(), !c.flipped);
        EXPECT_EQ(button.ActiveSelf(), !c.flipped);
        EXPECT_FALSE(controller->IsCounting());
    }
}

TEST_F(CheatVisControllerTest, FourMorePressesFlipItBack)
{
    loop.SetManualFrameStep(50);
    Taps(4);
    loop.RunFrames(20);
    ASSERT_FALSE(button.ActiveSelf());
    // The fourth press ended the first count, so these open a new one.
    Taps(4);
    EXPECT_TRUE(CheatVisController::IsDebugVisible());
    EXPECT_TRUE(button.ActiveSelf());
}

TEST_F(CheatVisControllerTest, PressesWhileTypingStartNoCount)
{
    loop.SetManualFrameStep(50);
    input.Tap(onField);
    ASSERT_TRUE(field->IsFocused());
    // With the focusing tap, five presses hit the field. Had the first opened a count, the fourth
    // would have flipped the flag.
    for (int i = 0; i < 4; ++i)
        input.Tap(onField);
    EXPECT_FALSE(controller->IsCounting());
    EXPECT_TRUE(CheatVisController::IsDebugVisible());
}

TEST_F(CheatVisControllerTest, DisablingStopsARunningCount)
{
    loop.SetManualFrameStep(50);
    Taps(2);
    ASSERT_TRUE(controller->IsCounting());
    // Deactivating the node runs OnDisable, which drops the two presses counted so far. Without
    // that, the next two would make four within 0.3 s and flip the flag.
    controller->GetNode().SetActive(false);
    controller->GetNode().SetActive(true);
    EXPECT_FALSE(controller->IsCounting());
    Taps(2);
    EXPECT_TRUE(CheatVisController::IsDebugVisible());
}

} // namespace
} // namespace Orvane::Cheats
