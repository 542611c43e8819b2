/*
 * Drives multi-graphic buttons and toggles on a manual clock and checks colours, alphas, sprites
 * and logged errors at chosen moments. MakeButton and MakeToggle build the control on an inactive
 * node, attach its transition settings, then activate the node and run one frame, so that the
 * control starts with a complete setup. The tests send pointer events or change the state, move
 * the clock with At() and read the images and canvas groups. The label and group members point at
 * the control built last. At() takes absolute times, so within one test its arguments must not go
 * backwards.
 */
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/buttons/MultiGraphicsToggle.h"
#include "src/ui/buttons/MultiGraphicsToggleExtensions.h"
#include "src/ui/buttons/MultiGraphicsUrlButton.h"
#include "src/ui/buttons/MultigraphicScrollHelper.h"

#include "platform/render/Texture.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "src/core/logging/Vessik.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::UI {
namespace {

// The three colours differ in green, so a test can follow a fade by that channel alone: 1 for
// white, 0 for red, 0.5 for grey.
const Platform::Color Red{1, 0, 0, 1};
const Platform::Color Grey{0.5f, 0.5f, 0.5f, 1};
const Platform::Color White = Platform::Color::White();

// A scroll view whose content the test moves by hand.
class FakeScrollView : public Platform::Component, public IScrollContentView {
public:
    Platform::Event<Platform::Vector2>& OnValueChanged() override { return _changed; }
    Platform::Vector3 ContentLocalPosition() const override { return position; }
    // Stores the position before raising the event. The event's own value is {0, 0} whatever the
    // move, so a listener can learn of it only from ContentLocalPosition().
    void MoveTo(float x, float y)
    {
        position = {x, y, 0};
        _changed.Invoke({0, 0});
    }
    Platform::Vector3 position{0, 0, 0};

private:
    Platform::Event<Platform::Vector2> _changed;
};

// Each call makes a separate sprite, so tests can tell idle from pressed by comparing pointers.
std::shared_ptr<Platform::Sprite> MakeSprite()
{
    return Platform::Sprite::Create(Platform::Texture2D::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f});
}

Platform::PointerEventData Left()
{
    return Platform::PointerEventData();
}

class MultiGraphicsButtonTest : public ::testing::Test {
protected:
    // Builds a button whose label takes the white, red and grey colours and whose own canvas group
    // takes the default alphas 1, 0.5 and 0.5. T lets a derived button go through the same setup.
    // Each call overwrites label and group.
    template <class T = MultiGraphicsButton>
    T& MakeButton(Platform::Node& parent)
    {
        Platform::Node& node = parent.CreateChild("Button");
        // Kept inactive until the settings are attached, so that the button is first enabled with
        // them in place.
        node.SetActive(false);
        auto& button = node.AddComponent<T>();
        label = &node.CreateChild("Label").AddComponent<Platform::Image>();
        group = &node.AddComponent<Platform::CanvasGroup>();
        ColorTransitionSettings colors(OvColorBlock(White, Red, Grey));
        colors.targetGraphics.push_back(label->WeakAs<Platform::Graphic>());
        button.Looks().colorTransitions.push_back(colors);
        MultiGraphicsAlphaTransitionSettings alphas;
        alphas.SetDefault();
        alphas.canvasGroups.push_back(group->WeakAs<Platform::CanvasGroup>());
        button.Looks().alphaTransitions.push_back(alphas);
        node.SetActive(true);
        // One frame lets the start-up work run before the test sends its first event.
        loop.RunFrames(1);
        return button;
    }
    // Each call moves the manual clock and runs one frame.
    void At(double ms)
    {
        // Advances by the difference, so callers name points in time: At(50) followed by At(150)
        // moves the clock by 50 and then by 100 ms.
        loop.Advance(ms - now);
        now = ms;
    }

    // Declared before the scene, which is built from it and so has to be destroyed first.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Image* label = nullptr;
    Platform::CanvasGroup* group = nullptr;
    double now = 0;
};

// The press waits until 100 ms and fades until 200 ms. The release at 50 ms is held back until
// that fade ends, then waits until about 300 ms and fades until about 400 ms.
TEST_F(MultiGraphicsButtonTest, PressedLookWaitsATenthAndAQuickReleasePlaysAfterIt)
{
    auto& button = MakeButton(scene.CreateNode("root"));
    auto press = Left();
    button.OnPointerDown(press);
    At(50);
    // Still inside the wait, so nothing has moved yet.
    EXPECT_EQ(label->GetColor(), White);
    button.OnPointerUp(press);
    At(150);
    // Halfway through the pressed fade (each tween eases out), the release still waiting.
    EXPECT_NEAR(label->GetColor().g, 0.25f, 0.02f);
    // A quadratic ease-out is three quarters done at half time: green has gone from 1 to 0.25, and
    // alpha is 1 - 0.75 * 0.5 = 0.625.
    EXPECT_NEAR(group->Alpha(), 0.625f, 0.02f);
    At(201);
    EXPECT_EQ(label->GetColor(), Red);
    // The saved state already names the normal look while red is still showing, so it marks the
    // look last started, not the one last finished.
    EXPECT_EQ(button.LastSavedState(), SimplifiedState::Normal);
    At(300);
    EXPECT_NE(label->GetColor(), White);
    At(420);
    EXPECT_EQ(label->GetColor(), White);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(button.IsTransitionPlaying());
}

// Disabling at 120 ms cuts in 20 ms after the pressed fade began. The disabled look has its own
// wait and fade, which end at about 320 ms, just before the check at 330.
TEST_F(MultiGraphicsButtonTest, DisabledInterruptsAndZeroFadeAppliesAtOnce)
{
    auto& button = MakeButton(scene.CreateNode("root"));
    auto press = Left();
    button.OnPointerDown(press);
    At(120);
    button.SetInteractable(false);
    At(200);
    EXPECT_NE(label->GetColor(), Red) << "the pressed look was cut off";
    At(330);
    EXPECT_EQ(label->GetColor(), Grey);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);

    // With a zero fade the button skips the wait as well: the looks below are checked without
    // moving the clock. The toggle differs here, as it waits 0.15 s even then.
    button.SetFadeDuration(0);
    button.SetInteractable(true);
    EXPECT_EQ(label->GetColor(), Red) << "still pressed";
    button.OnPointerUp(press);
    EXPECT_EQ(label->GetColor(), White);
    EXPECT_FALSE(button.IsTransitionPlaying());
}

// Disabled and enabled again before its first frame, as under a screen's fade-in: the first
// look is the one that stays.
TEST_F(MultiGraphicsButtonTest, TheFirstLookReplacesALookStillOnItsWay)
{
    Platform::Node& node = scene.CreateNode("Button");
    // Added to an active node without MakeButton, so both state changes below happen before the
    // first frame has run.
    auto& button = node.AddComponent<MultiGraphicsButton>();
    auto& image = node.CreateChild("Label").AddComponent<Platform::Image>();
    ColorTransitionSettings colors(OvColorBlock(White, Red, Grey));
    colors.targetGraphics.push_back(image.WeakAs<Platform::Graphic>());
    button.Looks().colorTransitions.push_back(colors);
    button.SetInteractable(false);
    button.SetInteractable(true);
    At(16);
    At(1000);
    // Far beyond a wait and a fade, so a disabled look left over from before the first frame would
    // have shown by now.
    At(2000);
    EXPECT_EQ(image.GetColor(), White);
}

// A large enough move of the content drops the pressed look and starts the normal one, which waits
// from 140 to 240 ms and ends at about 340 ms, before the last checks at 400.
TEST_F(MultiGraphicsButtonTest, DraggingTheScrollViewCancelsThePressedLook)
{
    Platform::Node& scroll = scene.CreateNode("Scroll");
    auto& view = scroll.AddComponent<FakeScrollView>();
    auto& button = MakeButton(scroll.CreateChild("Content"));
    // The test does not add this helper itself; it appears on the scroll view's node once a button
    // has been set up beneath it.
    EXPECT_NE(scroll.GetComponent<MultigraphicScrollHelper>(), nullptr);
    auto press = Left();
    button.OnPointerDown(press);
    At(120);
    view.MoveTo(0.05f, -0.09f); // below the threshold on both axes
    At(140);
    // The fade is 40 ms in, so it has covered 1 - 0.6 * 0.6 = 0.64 of the way and green is near
    // 0.36.
    const float before = label->GetColor().g;
    EXPECT_LT(before, 0.9f);
    // Only y goes past the threshold, which is enough to cancel; x stays where it was.
    view.MoveTo(0.05f, -0.2f);
    EXPECT_EQ(button.LastSavedState(), SimplifiedState::Normal);
    At(160);
    EXPECT_NEAR(label->GetColor().g, before, 0.001f) << "the normal look starts after its own wait";
    At(400);
    EXPECT_EQ(label->GetColor(), White);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

// The click comes while the pressed fade is halfway. The listener samples the label and the alpha
// at the moment it runs, so a single "normal" shows that the look was complete before the click
// was raised.
TEST_F(MultiGraphicsButtonTest, UrlButtonCompletesItsLookBeforeTheClickFires)
{
    auto& button = MakeButton<MultiGraphicsUrlButton>(scene.CreateNode("root"));
    std::vector<std::string> seen;
    auto click = button.onClick.Subscribe(
        [&] { seen.push_back(label->GetColor() == White && group->Alpha() == 1.0f ? "normal" : "other"); });
    auto press = Left();
    button.OnPointerDown(press);
    At(150);
    button.OnPointerUp(press);
    button.OnPointerClick(press);
    EXPECT_EQ(seen, std::vector<std::string>{"normal"});
    // Time moves on to show that no leftover fade pulls the label away from white afterwards.
    At(500);
    EXPECT_EQ(label->GetColor(), White);
}

// Both images use the same sprites, but only the first is listed in a colour setting: pressed, it
// ends red while the other ends white. The null disabled sprite exercises the fallback to the idle
// one.
TEST_F(MultiGraphicsButtonTest, SpritesCrossFadeTintedByTheirColourSettingOrWhite)
{
    Platform::Node& root = scene.CreateNode("root");
    Platform::Node& node = root.CreateChild("Button");
    node.SetActive(false);
    auto& button = node.AddComponent<MultiGraphicsButton>();
    auto& tinted = node.CreateChild("Tinted").AddComponent<Platform::Image>();
    auto& plain = node.CreateChild("Plain").AddComponent<Platform::Image>();
    const auto idle = MakeSprite(), pressed = MakeSprite();
    button.Looks().spriteTransitions.push_back({tinted.WeakAs<Platform::Image>(), idle, pressed, nullptr});
    button.Looks().spriteTransitions.push_back({plain.WeakAs<Platform::Image>(), idle, pressed, nullptr});
    ColorTransitionSettings colors(OvColorBlock(White, Red, Grey));
    colors.targetGraphics.push_back(tinted.WeakAs<Platform::Graphic>());
    button.Looks().colorTransitions.push_back(colors);
    node.SetActive(true);
    loop.RunFrames(1);
    EXPECT_EQ(tinted.GetSprite(), idle);

    auto press = Left();
    button.OnPointerDown(press);
    At(150);
    auto* foreground = button.Looks().ForegroundImageAt(0);
    ASSERT_NE(foreground, nullptr);
    EXPECT_EQ(foreground->GetNode().Name(), "ForegroundImage");
    EXPECT_EQ(foreground->GetSprite(), pressed);
    // Midway the new sprite comes in on the foreground image while the image below fades out, so
    // both are partly visible.
    EXPECT_GT(foreground->GetColor().a, 0.2f);
    EXPECT_LT(tinted.GetColor().a, 0.8f);
    At(250);
    // Handed over: the image shows the new sprite, the foreground is clear again.
    EXPECT_EQ(tinted.GetSprite(), pressed);
    EXPECT_EQ(tinted.GetColor(), Red);
    EXPECT_EQ(plain.GetSprite(), pressed);
    EXPECT_EQ(plain.GetColor(), White);
    EXPECT_FLOAT_EQ(foreground->GetColor().a, 0.0f);

    // Release and disabling follow each other with no frame between them at 250 ms; the disabled
    // look then ends at about 450 ms.
    button.OnPointerUp(press);
    button.SetInteractable(false);
    At(500);
    EXPECT_EQ(tinted.GetSprite(), idle) << "no disabled sprite: the idle one";
    EXPECT_EQ(tinted.GetColor(), Grey);
    EXPECT_EQ(button.Looks().ForegroundImageAt(0), foreground) << "made once per block";
}

// The label and the other image share one setting, so an override for the label has to split it.
// The calls after that show which failed lookups are logged and which stay silent.
TEST_F(MultiGraphicsButtonTest, OverridesSplitSharedSettingsAndLogWhatTheyCannotFind)
{
    Platform::Node& root = scene.CreateNode("root");
    auto& button = MakeButton(root);
    auto& other = button.GetNode().CreateChild("Other").AddComponent<Platform::Image>();
    auto& stranger = root.CreateChild("Stranger").AddComponent<Platform::Image>();
    button.Looks().colorTransitions[0].targetGraphics.push_back(other.WeakAs<Platform::Graphic>());
    std::vector<std::string> errors;
    auto logs = Logging::Vessik::SubscribeLogMessageReceived(
        [&](Platform::LogType type, const std::string& message, const std::string& channel) {
            if (type == Platform::LogType::Error)
                errors.push_back(channel + ": " + message);
        });

    // The clock does not move before the checks: overriding the colour of the state being shown
    // takes effect at once on the button.
    button.SetColorForState(label, Platform::Color(0, 0, 1, 1), MultigraphicState::Normal);
    ASSERT_EQ(button.Looks().colorTransitions.size(), 2u);
    // The first setting keeps the other image alone. The label now has its own setting, so its
    // blue cannot reach the other image.
    EXPECT_EQ(button.Looks().colorTransitions[0].targetGraphics.size(), 1u);
    EXPECT_EQ(label->GetColor(), Platform::Color(0, 0, 1, 1));
    EXPECT_EQ(other.GetColor(), White);

    button.SetColorForState(&stranger, Red, MultigraphicState::Pressed);
    button.SetSpriteForState(&stranger, MakeSprite(), MultigraphicState::Disabled);
    button.SetAlphaForState(&stranger.GetNode().AddComponent<Platform::CanvasGroup>(), 0.1f,
                            MultigraphicState::Pressed);
    // The graphic is found this time, so the error is about the state value, which matches none of
    // the enumerators.
    button.SetColorForState(&other, Red, static_cast<MultigraphicState>(7));
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "MultiGraphicsButton: Found no reference for graphic Stranger inside color block in object with "
                  "name Button. Apply custom color transition for state Pressed is skipped",
                  "MultiGraphicsButton: Unknown MultigraphicState 7 for color block in object with name Button. Apply "
                  "custom color transition is skipped"}))
        << "no sprite blocks: nothing to look in; a group no setting lists is ignored silently";
    EXPECT_EQ(button.Looks().colorTransitions.size(), 2u) << "a setting of one graphic is changed in place";
}

class MultiGraphicsToggleTest : public MultiGraphicsButtonTest {
protected:
    // Does for a toggle what MakeButton does for a button. withOnColor adds a green on block for
    // the label; alphas get no on block, so the group takes the pressed alpha when the toggle is
    // on.
    MultiGraphicsToggle& MakeToggle(bool withOnColor)
    {
        Platform::Node& node = scene.CreateNode("Toggle");
        node.SetActive(false);
        auto& toggle = node.AddComponent<MultiGraphicsToggle>();
        label = &node.CreateChild("Label").AddComponent<Platform::Image>();
        group = &node.AddComponent<Platform::CanvasGroup>();
        ColorTransitionSettings colors(OvColorBlock(White, Red, Grey));
        colors.targetGraphics.push_back(label->WeakAs<Platform::Graphic>());
        toggle.Looks().colorTransitions.push_back(colors);
        MultiGraphicsAlphaTransitionSettings alphas;
        alphas.SetDefault();
        alphas.canvasGroups.push_back(group->WeakAs<Platform::CanvasGroup>());
        toggle.Looks().alphaTransitions.push_back(alphas);
        if (withOnColor) {
            OnToggleSettings on(OnToggleColorBlock(Platform::Color(0, 1, 0, 1)));
            on.targetGraphics.push_back(label->WeakAs<Platform::Graphic>());
            toggle.OnColorStateSettings().push_back(on);
        }
        node.SetActive(true);
        loop.RunFrames(1);
        return toggle;
    }
};

// SetIsOn raises the change event, whose handler calls SetIsOnState. That writes colours and
// alphas directly, so the clock need not move.
TEST_F(MultiGraphicsToggleTest, OnLooksComeFromOnBlocksElseFromThePressedLook)
{
    auto& toggle = MakeToggle(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(label->GetColor(), Platform::Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f) << "no on-alpha blocks: the pressed alpha";
    toggle.SetIsOn(false);
    EXPECT_EQ(label->GetColor(), White);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

// With no fade, each sequence consists of its wait alone: disabled from 0 to 150 ms, normal from
// 160 to 310 ms, pressed from 320 to 470 ms.
TEST_F(MultiGraphicsToggleTest, InstantChangesShowAfterTheWaitAndNormalIsNotPlayedWhileOn)
{
    auto& toggle = MakeToggle(false);
    toggle.SetFadeDuration(0);
    toggle.SetInteractable(false);
    At(100);
    EXPECT_EQ(label->GetColor(), White);
    EXPECT_TRUE(toggle.IsTransitionPlaying()) << "a zero-length change still waits 0.15 s";
    At(160);
    EXPECT_EQ(label->GetColor(), Grey);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    toggle.SetInteractable(true);
    At(320);
    EXPECT_EQ(label->GetColor(), White);

    // There are no on blocks here, so switching on shows the pressed red. The saved state stays
    // Normal, which is why the press below still counts as a change and plays.
    toggle.SetIsOn(true);
    EXPECT_EQ(label->GetColor(), Red);
    // A press that ends without a click: the pressed look plays, the way back does not.
    auto press = Left();
    toggle.OnPointerDown(press);
    toggle.OnPointerUp(press);
    At(700);
    // When the pressed sequence ends, its handler asks for Normal. That is refused while the
    // toggle is on, so Pressed stays the saved state.
    EXPECT_FALSE(toggle.IsTransitionPlaying());
    EXPECT_EQ(toggle.LastSavedState(), SimplifiedState::Pressed);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
}

// No change event is raised here, so the extension has to update the look itself. On the inactive
// toggle it changes the value and leaves the green in place, and a null toggle is ignored.
TEST_F(MultiGraphicsToggleTest, ValueSetWithoutNotifyOnAnInactiveToggleOnlySetsTheValue)
{
    auto& toggle = MakeToggle(true);
    int changes = 0;
    auto changed = toggle.onValueChanged.Subscribe([&](bool) { ++changes; });
    MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(&toggle, true);
    EXPECT_EQ(label->GetColor(), Platform::Color(0, 1, 0, 1));
    toggle.GetNode().SetActive(false);
    MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(&toggle, false);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(label->GetColor(), Platform::Color(0, 1, 0, 1));
    MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(nullptr, true);
    EXPECT_EQ(changes, 0);
}

// The first call moves the group out of the shared block, so two blocks become three: 0.3 for the
// second group, 0.4 for the third and 0.9 for the one moved. The next call names a group that no
// block lists and changes nothing.
TEST_F(MultiGraphicsToggleTest, OnAlphaOverrideSplitsOnlyTheBlockThatListsTheGroup)
{
    auto& toggle = MakeToggle(false);
    auto& second = toggle.GetNode().CreateChild("Second").AddComponent<Platform::CanvasGroup>();
    auto& third = toggle.GetNode().CreateChild("Third").AddComponent<Platform::CanvasGroup>();
    OnToggleAlphaBlock shared;
    shared.onAlpha = 0.3f;
    shared.canvasGroups = {group->WeakAs<Platform::CanvasGroup>(), second.WeakAs<Platform::CanvasGroup>()};
    OnToggleAlphaBlock alone;
    alone.onAlpha = 0.4f;
    alone.canvasGroups = {third.WeakAs<Platform::CanvasGroup>()};
    toggle.OnAlphaStates() = {shared, alone};
    toggle.SetIsOnAlphaForState(group, 0.9f);
    toggle.SetIsOnAlphaForState(&toggle.GetNode().AddComponent<Platform::CanvasGroup>(), 0.1f);
    ASSERT_EQ(toggle.OnAlphaStates().size(), 3u);
    toggle.SetIsOn(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.9f);
    EXPECT_FLOAT_EQ(second.Alpha(), 0.3f);
    EXPECT_FLOAT_EQ(third.Alpha(), 0.4f);
}

} // namespace
} // namespace Orvane::UI
