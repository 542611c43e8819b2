/*
 * Tests how a covered input field lifts its screen above the touch keyboard, and the service that
 * reports and hides that keyboard. KeyboardScene builds a scaled canvas with one marked screen; a
 * test adds fields, raises the keyboard, advances the loop so the mover can measure, and compares
 * offsets in canvas units. The expected lift is the keyboard height with its strip, plus the gap,
 * minus the field's bottom edge, and zero when that is negative. The service runs first against a
 * recording provider and a null one, then against the desktop provider in the same scene.
 */
#include "src/ui/keyboard/InputFieldScreenMover.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/CanvasScaler.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TouchScreenKeyboard.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/screens/IBaseScreen.h"
#include "src/ui/keyboard/DesktopKeyboardProvider.h"
#include "src/ui/keyboard/KeyboardVisibilityService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::UI {
namespace {

using ::testing::ElementsAre;

// Marks the root of a screen, as the screens' base class does.
class TestScreen : public Platform::Component, public IBaseScreen { };

// A 2400 pixel high screen under a canvas 1920 units high; one screen with input fields whose
// bottom edges sit at the given heights (canvas units above the screen's bottom).
class KeyboardScene {
public:
    KeyboardScene()
    {
        // Screen and keyboard settings are static, so they are set before the canvas is built and
        // put back in the destructor; otherwise one test's values would reach the next.
        Platform::Screen::SetSize(1350, 2400);
        Platform::TouchScreenKeyboard::SetVisible(false);
        Platform::TouchScreenKeyboard::SetHeightPixels(900); // leaves a 1500 pixel frame
        Platform::Node& canvasNode = scene.CreateNode("Canvas");
        canvasNode.AddComponent<Platform::Canvas>();
        auto& scaler = canvasNode.AddComponent<Platform::CanvasScaler>();
        scaler.SetUiScaleMode(Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080, 1920});
        // Matching the height gives 2400 / 1920 = 1.25 pixels per canvas unit. The width gives the
        // same factor, 1350 / 1080, so the reference layout fits the screen without distortion.
        scaler.SetMatchWidthOrHeight(1.0f);
        canvasNode.AddComponent<Platform::GraphicRaycaster>();
        screenNode = &canvasNode.CreateChild("Screen");
        Stretch(screenNode->Transform());
        screenNode->AddComponent<TestScreen>();
        loop.Advance(0);
    }
    ~KeyboardScene()
    {
        Platform::TouchScreenKeyboard::SetVisible(false);
        Platform::TouchScreenKeyboard::SetHeightPixels(Platform::TouchScreenKeyboard::DefaultHeightPixels);
        Platform::Screen::Reset();
    }

    static void Stretch(Platform::RectTransform& rect)
    {
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
    }

    // A 600 x 100 field centred horizontally, its bottom edge `bottom` units up.
    InputFieldScreenMover& AddField(float bottom, Platform::Node* parent = nullptr)
    {
        Platform::Node& node = (parent != nullptr ? *parent : *screenNode).CreateChild("Field");
        Platform::RectTransform& rect = node.Transform();
        // With the anchors and the pivot all at the bottom centre, the anchored y is the height of
        // the field's bottom edge above its parent's bottom, so `bottom` can be used unchanged.
        rect.SetAnchorMin({0.5f, 0});
        rect.SetAnchorMax({0.5f, 0});
        rect.SetPivot({0.5f, 0});
        rect.SetSizeDelta({600, 100});
        rect.SetAnchoredPosition({0, bottom});
        node.AddComponent<Platform::Image>();
        node.AddComponent<Platform::InputField>();
        auto& mover = node.AddComponent<InputFieldScreenMover>();
        loop.Advance(0);
        return mover;
    }
    static Platform::InputField& Field(InputFieldScreenMover& mover)
    {
        return *mover.GetNode().GetComponent<Platform::InputField>();
    }
    // Taps the field where it is now, in screen pixels.
    void Tap(InputFieldScreenMover& mover)
    {
        const Platform::Rect rect = mover.Transform().GetWorldRect();
        input.Tap(rect.Center());
    }
    float ScreenY() const { return screenNode->Transform().AnchoredPosition().y; }
    // World corners are in pixels; dividing by the scene's scale of 1.25 turns them back into
    // canvas units, so 375 pixels read as 300.
    float FieldBottom(InputFieldScreenMover& mover) const { return mover.Transform().GetWorldCorners()[0].y / 1.25f; }

    // The loop comes first because the scene, the event system and the input driver are built on
    // it. Members are destroyed in reverse order, so it also outlives them.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::EventSystem events{loop};
    Platform::TestInputDriver input{loop, events};
    Platform::Node* screenNode = nullptr;
};

TEST(InputFieldScreenMoverTest, ACoveredFieldEndsTheGapAboveTheKeyboardAndComesBack)
{
    KeyboardScene s;
    InputFieldScreenMover& mover = s.AddField(300);
    ASSERT_NEAR(s.FieldBottom(mover), 300.0f, 1e-3);
    s.Tap(mover);
    ASSERT_TRUE(Platform::TouchScreenKeyboard::Visible());
    s.loop.Advance(16);
    // 900 px of keyboard is 720 units, the 176 px strip above it 140.8.
    EXPECT_NEAR(mover.KeyboardHeight(), 860.8f, 1e-3);
    // The lift is 860.8 + a gap of 60 - 300 = 620.8, which puts the field's bottom edge at 920.8.
    EXPECT_NEAR(mover.AppliedOffset(), 620.8f, 1e-3);
    EXPECT_NEAR(s.ScreenY(), 620.8f, 1e-3);
    EXPECT_NEAR(s.FieldBottom(mover), 920.8f, 1e-3);
    // Measured again while the keyboard settles: the offset holds.
    s.loop.Advance(500);
    EXPECT_NEAR(s.ScreenY(), 620.8f, 1e-3);

    // Other code moves the screen meanwhile: ending the edit takes back exactly what was applied.
    s.screenNode->Transform().SetAnchoredPosition({0, s.ScreenY() + 50});
    Platform::InputField& field = KeyboardScene::Field(mover);
    field.DeactivateInputField();
    EXPECT_NEAR(s.ScreenY(), 50.0f, 1e-3);
    EXPECT_FLOAT_EQ(mover.AppliedOffset(), 0.0f);
}

TEST(InputFieldScreenMoverTest, OffsetsFollowTheKeyboardOnlyWhileItSettles)
{
    struct Case {
        const char* name;
        float bottom;
        float gap;
        float expected;
    };
    // With the 900 pixel keyboard the limit is 860.8 plus the gap. A gap of 60 gives 920.8, so
    // fields at 1000 and at exactly 920.8 stay put and one at 0 rises by the full 920.8; a gap of
    // 100 lifts the field at 300 by 960.8 - 300 = 660.8.
    const std::vector<Case> cases{
        {"higher than keyboard and gap", 1000, 60, 0},
        {"exactly at keyboard and gap", 920.8f, 60, 0},
        {"a larger gap", 300, 100, 660.8f},
        {"at the bottom edge", 0, 60, 920.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps an earlier lift or a raised keyboard out of the next
        // measurement.
        KeyboardScene s;
        InputFieldScreenMover& mover = s.AddField(c.bottom);
        mover.SetAdditionalOffset(c.gap);
        s.Tap(mover);
        s.loop.Advance(16);
        EXPECT_NEAR(s.ScreenY(), c.expected, 1e-2);
    }

    // The keyboard grows while it animates in, then stays put after the measuring window.
    KeyboardScene s;
    InputFieldScreenMover& mover = s.AddField(300);
    Platform::TouchScreenKeyboard::SetHeightPixels(600);
    s.Tap(mover);
    s.loop.Advance(16);
    // 600 pixels are 480 units; 480 + 140.8 + 60 - 300 = 380.8.
    EXPECT_NEAR(s.ScreenY(), 380.8f, 1e-2);
    s.loop.Advance(1000);
    Platform::TouchScreenKeyboard::SetHeightPixels(900);
    s.loop.Advance(16);
    // About a second after the tap the height is still being measured, so the larger keyboard
    // raises the lift to the full 620.8.
    EXPECT_NEAR(s.ScreenY(), 620.8f, 1e-2);
    s.loop.Advance(1500);
    Platform::TouchScreenKeyboard::SetHeightPixels(1200);
    s.loop.Advance(16);
    // More than 2.5 seconds after the tap the window has closed. A fresh measurement would give
    // 960 + 140.8 + 60 - 300 = 860.8, but the lift stays at 620.8.
    EXPECT_NEAR(s.ScreenY(), 620.8f, 1e-2);
}

TEST(InputFieldScreenMoverTest, AFieldPressedLongAfterTheKeyboardCameUpIsNotMoved)
{
    KeyboardScene s;
    // The field at 1200 lies above the 920.8 limit, so tapping it raises the keyboard without
    // moving the screen. The one at 200 would need a lift of 720.8 if it were measured.
    InputFieldScreenMover& high = s.AddField(1200);
    InputFieldScreenMover& low = s.AddField(200);
    s.Tap(high);
    s.loop.Advance(2500);
    EXPECT_FLOAT_EQ(s.ScreenY(), 0.0f);
    // Switching fields keeps the keyboard up: no new measuring window opens.
    KeyboardScene::Field(high).DeactivateInputField();
    KeyboardScene::Field(low).ActivateInputField();
    // The press is handed straight to the mover, after the other field's edit has ended and this
    // one's has begun.
    Platform::PointerEventData press;
    low.OnPointerDown(press);
    s.loop.Advance(16);
    ASSERT_TRUE(Platform::TouchScreenKeyboard::Visible());
    EXPECT_FLOAT_EQ(s.ScreenY(), 0.0f);
    EXPECT_FLOAT_EQ(low.AppliedOffset(), 0.0f);
}

TEST(InputFieldScreenMoverTest, TheChosenContainerMovesAndWithoutAScreenNothingDoes)
{
    KeyboardScene s;
    Platform::Node& panel = s.screenNode->CreateChild("Panel");
    KeyboardScene::Stretch(panel.Transform());
    // This canvas stands outside the marked screen, so a mover beneath it finds no container to
    // shift.
    Platform::Node& loose = s.scene.CreateNode("Loose");
    loose.AddComponent<Platform::Canvas>();
    InputFieldScreenMover& inPanel = s.AddField(300, &panel);
    inPanel.SetOffsetContainer(&panel.Transform());
    InputFieldScreenMover& alone = s.AddField(300, &loose);
    EXPECT_EQ(alone.OffsetContainer(), nullptr);

    s.Tap(inPanel);
    s.loop.Advance(16);
    EXPECT_NEAR(panel.Transform().AnchoredPosition().y, 620.8f, 1e-2);
    // Only the chosen panel takes the offset; if the screen moved as well, the field would be
    // lifted twice.
    EXPECT_FLOAT_EQ(s.ScreenY(), 0.0f);
    KeyboardScene::Field(inPanel).DeactivateInputField();

    // The starting height is kept for comparison, since a root canvas need not stand at zero.
    const float looseY = loose.Transform().AnchoredPosition().y;
    Platform::PointerEventData press;
    KeyboardScene::Field(alone).ActivateInputField();
    alone.OnPointerDown(press);
    s.loop.Advance(16);
    EXPECT_FLOAT_EQ(alone.AppliedOffset(), 0.0f);
    EXPECT_FLOAT_EQ(loose.Transform().AnchoredPosition().y, looseY);
}

// Counts what the service asks of its provider.
class RecordingProvider : public IKeyboardPlatformProvider {
public:
    // The service owns the provider, so the calls go into a list the test owns and can still read.
    // That list must outlive the service.
    explicit RecordingProvider(std::vector<std::string>& calls) : _calls(calls) { }
    void Initialize() override { _calls.push_back("init"); }
    void Dispose() override { _calls.push_back("shutdown"); }
    bool IsVisible() override
    {
        _calls.push_back("isKeyboardVisible");
        return true;
    }
    void HideKeyboard() override { _calls.push_back("hideKeyboard"); }

private:
    std::vector<std::string>& _calls;
};

TEST(KeyboardVisibilityServiceTest, AnswersThroughItsProviderAndSaysWhenThereIsNone)
{
    std::vector<std::string> calls;
    KeyboardVisibilityService service([&calls] { return std::make_unique<RecordingProvider>(calls); });
    service.Initialize();
    // The second call must leave no trace: the exact list below holds a single "init".
    service.Initialize();
    bool visible = false;
    EXPECT_TRUE(service.TryGetIsVisible(visible));
    EXPECT_TRUE(visible);
    service.HideKeyboard();
    service.Dispose();
    EXPECT_THAT(calls, ElementsAre("init", "isKeyboardVisible", "hideKeyboard", "shutdown"));

    Testing::ErrorLines errors;
    KeyboardVisibilityService none([] { return std::unique_ptr<IKeyboardPlatformProvider>(); });
    none.Initialize();
    // Starts as true to show that a failed query overwrites the result with false instead of
    // leaving it alone.
    visible = true;
    EXPECT_FALSE(none.TryGetIsVisible(visible));
    EXPECT_FALSE(visible);
    none.HideKeyboard();
    none.Dispose();
    // The list is matched exactly, so it also shows that initializing, querying and disposing
    // without a provider log nothing.
    EXPECT_THAT(errors.Lines(), ElementsAre("[KeyboardVisibilityService] Unable to hide the keyboard: this platform "
                                            "has no keyboard provider"));
}

TEST(KeyboardVisibilityServiceTest, OnTheDesktopTheKeyboardIsTheFocusedFieldsTextInput)
{
    KeyboardScene s;
    InputFieldScreenMover& mover = s.AddField(300);
    KeyboardVisibilityService service;
    service.Initialize();
    bool visible = true;
    EXPECT_TRUE(service.TryGetIsVisible(visible));
    EXPECT_FALSE(visible);

    std::vector<std::string> ends;
    Platform::InputField& field = KeyboardScene::Field(mover);
    const Platform::Subscription endEdit =
        field.OnEndEdit().Subscribe([&ends](const std::string& text) { ends.push_back(text); });
    s.Tap(mover);
    s.loop.Advance(16);
    EXPECT_TRUE(service.TryGetIsVisible(visible));
    EXPECT_TRUE(visible);
    ASSERT_GT(s.ScreenY(), 0.0f);

    // One call has to end the edit, drop the focus, raise the end event once and take back the
    // screen's lift, all without advancing the loop.
    service.HideKeyboard();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_THAT(ends, ElementsAre(""));
    EXPECT_TRUE(service.TryGetIsVisible(visible));
    EXPECT_FALSE(visible);
    EXPECT_FLOAT_EQ(s.ScreenY(), 0.0f);
    service.Dispose();
}

} // namespace
} // namespace Orvane::UI
