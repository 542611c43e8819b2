/*
 * Checks the fading, scaling, typing and scroll widgets by stepping a loop by hand and reading the
 * state of nodes and components between steps. Most tests build a node in the fixture's scene,
 * configure its component, then advance the loop by a time chosen to land inside or just past an
 * animation. Where a component acts on enable, the node is kept inactive until its setup is
 * complete. The pure alpha functions are also called directly with tables of values.
 */
#include "src/ui/widgets/CanvasGroupFader.h"
#include "src/ui/widgets/ChildCanvasGroupFadeModifier.h"
#include "src/ui/widgets/LoadingAnimation.h"
#include "src/ui/widgets/ScaleAnimation.h"
#include "src/ui/widgets/ScrollRectShades.h"
#include "src/ui/widgets/SpinnerAnimation.h"
#include "src/ui/widgets/TextAnimator.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

namespace Orvane::UI {
namespace {

class WidgetsTest : public ::testing::Test {
protected:
    // The loop is declared before the scene because the scene is constructed from it and must be
    // destroyed first.
    Platform::Loop loop;
    Platform::Scene scene{loop};
};

TEST(ChildCanvasGroupFadeModifier, ChildIsOpaqueAboveTheThresholdAndScaledBelowIt)
{
    struct Case {
        float parent, threshold, child;
    };
    // Below the threshold the child gets parent / threshold, as 0.1 / 0.2 = 0.5; at or above it
    // the child gets 1. The last row shows that a zero parent stays at 0 even when the threshold
    // is zero too.
    for (const Case& c : std::vector<Case>{
             {0.1f, 0.2f, 0.5f}, {0.25f, 0.2f, 1.0f}, {0.2f, 0.2f, 1.0f}, {0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.parent) + " / " + std::to_string(c.threshold));
        EXPECT_FLOAT_EQ(ChildCanvasGroupFadeModifier::ChildAlpha(c.parent, c.threshold), c.child);
    }
}

TEST_F(WidgetsTest, ChildFollowsItsParentGroupEveryFrame)
{
    Platform::Node& parent = scene.CreateNode("parent");
    auto& parentGroup = parent.AddComponent<Platform::CanvasGroup>();
    Platform::Node& child = parent.CreateChild("child");
    // Inactive while the modifier is added, so that it already knows its parent group when it is
    // first enabled.
    child.SetActive(false);
    auto& modifier = child.AddComponent<ChildCanvasGroupFadeModifier>();
    modifier.SetParentCanvasGroup(&parentGroup);
    child.SetActive(true);
    parentGroup.SetAlpha(0.1f);
    parentGroup.SetInteractable(false);
    loop.RunFrames(1);
    // The test adds no group to the child itself, so finding one here shows that the modifier
    // supplied it.
    auto* own = child.GetComponent<Platform::CanvasGroup>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IgnoreParentGroups());
    // No threshold was set, so 0.1 becoming 0.5 also pins the default at 0.2.
    EXPECT_FLOAT_EQ(own->Alpha(), 0.5f);
    EXPECT_FALSE(own->Interactable());
}

TEST_F(WidgetsTest, LoadingAnimationShownDuringAHideFadesInFromNothing)
{
    LoadingAnimationSettings settings{1.0f, 0.5f, Platform::Color(0, 0, 0, 1), Platform::Color(1, 1, 1, 1)};
    Platform::Node& node = scene.CreateNode("placeholder");
    node.SetActive(false);
    auto& image = node.AddComponent<Platform::Image>();
    auto& group = node.AddComponent<Platform::CanvasGroup>();
    auto& animation = node.AddComponent<LoadingAnimation>();
    animation.SetBlindImage(&image);
    animation.SetCanvasGroup(&group);
    animation.SetSettings(&settings);
    // The parts go in before activation, since a LoadingAnimation that lacks them switches its
    // node off.
    node.SetActive(true);
    animation.Show(true);
    animation.Hide(false);
    loop.Advance(250);
    ASSERT_GT(group.Alpha(), 0.0f); // still fading out
    ASSERT_LT(group.Alpha(), 1.0f);
    animation.Show(false);
    EXPECT_TRUE(node.ActiveSelf());
    // The loop has not advanced since Show, so the partly faded alpha was dropped to 0 at once
    // rather than used as the start of the new fade.
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    loop.Advance(500);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    // Guards against the interrupted hide still deactivating the node after the new show.
    EXPECT_TRUE(node.ActiveSelf());
    // The pulse: halfway between the colours at phase 0, colour B a quarter turn later.
    EXPECT_EQ(animation.ColorAt(0.0), Platform::Color(0.5f, 0.5f, 0.5f, 1));
    animation.SetPhaseOffset(1.5707964f);
    EXPECT_NEAR(animation.ColorAt(0.0).r, 1.0f, 1e-6);
}

TEST_F(WidgetsTest, LoadingAnimationWithoutItsPartsSwitchesItselfOff)
{
    Platform::Node& node = scene.CreateNode("incomplete");
    node.AddComponent<LoadingAnimation>();
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(WidgetsTest, FaderAndSpinnerDeactivateOnceFadedOut)
{
    Platform::Node& faded = scene.CreateNode("faded");
    auto& group = faded.AddComponent<Platform::CanvasGroup>();
    auto& fader = faded.AddComponent<CanvasGroupFader>();
    fader.SetCanvasGroup(&group);
    fader.SetIsNeedDisableObject(true);
    fader.FadeOut();
    // 150 ms falls inside the fade-out and the 310 ms reached below falls past its end, so the
    // node must switch off between the two.
    loop.Advance(150);
    EXPECT_TRUE(faded.ActiveSelf());
    loop.Advance(160);
    EXPECT_FALSE(faded.ActiveSelf());
    fader.FadeInImmediately();
    EXPECT_TRUE(faded.ActiveSelf());
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);

    Platform::Node& spinning = scene.CreateNode("spinner");
    // Keeps OnEnable, which starts the fade-in, from running before the image is set.
    spinning.SetActive(false);
    auto& image = spinning.AddComponent<Platform::Image>();
    auto& spinner = spinning.AddComponent<SpinnerAnimation>();
    spinner.SetImage(&image);
    spinner.SetSpeed(90.0f);
    spinning.SetActive(true);
    // Exactly the spinner's 0.1 s fade.
    loop.Advance(100);
    EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
    loop.Advance(1000);
    // 90 degrees per second over 100 + 1000 ms gives 99 degrees; the fade-in does not delay the
    // spin.
    EXPECT_NEAR(spinning.Transform().LocalRotation(), 99.0f, 1e-3);
    spinner.Hide(false);
    // Slightly more than the 0.1 s fade, so its completion callback has deactivated the node.
    loop.Advance(110);
    EXPECT_FALSE(spinning.ActiveSelf());
    // Deactivation runs OnDisable, which resets the angle that had passed 99 degrees.
    EXPECT_FLOAT_EQ(spinning.Transform().LocalRotation(), 0.0f);
}

TEST_F(WidgetsTest, ScaleAnimationBouncesToItsTargetAndBack)
{
    Platform::Node& node = scene.CreateNode("coin");
    node.SetActive(false);
    auto& scale = node.AddComponent<ScaleAnimation>();
    scale.SetInitialScale(1.0f);
    scale.SetTargetScale(2.0f);
    scale.SetDuration(0.2f);
    node.SetActive(true);
    // Lets the zero-length tween started by OnEnable finish before Animate starts its own on the
    // same scale.
    loop.RunFrames(1);
    scale.Animate();
    loop.Advance(200);
    EXPECT_FLOAT_EQ(node.Transform().LocalScale().x, 2.0f);
    // The way back is a second 0.2 s tween begun when the first completes; the extra 10 ms carries
    // it past its end.
    loop.Advance(210);
    EXPECT_FLOAT_EQ(node.Transform().LocalScale().x, 1.0f);
}

TEST_F(WidgetsTest, TextAnimatorTypesItsTextInOneEndlessLoop)
{
    Platform::Node& node = scene.CreateNode("label");
    auto& text = node.AddComponent<Platform::Text>();
    auto& animator = node.AddComponent<TextAnimator>();
    animator.SetField(&text);
    animator.SetTargetValue("...");
    animator.SetDurationPerCharSeconds(0.1f);
    // Three blanks, as long as the target, so each typed dot replaces a blank and the last
    // position shows whether typing is complete.
    animator.SetStartValue(true, "   ");
    animator.StartAnimation();
    // The repeated start must replace the first loop, which the kill count below confirms.
    animator.StartAnimation();
    EXPECT_EQ(text.GetText(), "   ");
    // Three characters at 0.1 s each make a 300 ms pass, so this is halfway: the first dot is in
    // and the last blank remains.
    loop.Advance(150);
    EXPECT_EQ(text.GetText().substr(0, 1), ".");
    EXPECT_EQ(text.GetText().back(), ' ');
    loop.Advance(150);
    EXPECT_EQ(text.GetText(), "...");
    EXPECT_EQ(Platform::Tweens::Kill(&text), 1u); // a single loop, still running
    // The tween was already killed from outside, so this also covers stopping an animator whose
    // tween has ended.
    animator.StopAnimation();
    EXPECT_FALSE(animator.IsAnimating());
}

// A scroll view whose state is plain fields. Changing y raises nothing; a test must invoke changed
// itself to notify the shades.
class ScrollViewDouble : public IVerticalScrollView {
public:
    Platform::Event<Platform::Vector2> changed;
    float y = 1.0f;
    float viewport = 100.0f;
    float content = 400.0f;
    Platform::Event<Platform::Vector2>& OnValueChanged() override { return changed; }
    float VerticalNormalizedPosition() const override { return y; }
    float ViewportHeight() const override { return viewport; }
    float ContentHeight() const override { return content; }
};

TEST_F(WidgetsTest, ScrollShadesShowOnceTheContentLeavesTheirEnd)
{
    ScrollViewDouble view;
    Platform::Node& node = scene.CreateNode("shades");
    auto& top = node.CreateChild("top").AddComponent<Platform::CanvasGroup>();
    auto& bottom = node.CreateChild("bottom").AddComponent<Platform::CanvasGroup>();
    auto& shades = node.AddComponent<ScrollRectShades>();
    shades.SetScrollRect(&view);
    shades.SetShades(&top, &bottom);
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(top.Alpha(), 0.0f); // at the top
    // At y 1 the bottom ratio is 1 / 0.04 = 25, clamped to 1.
    EXPECT_FLOAT_EQ(bottom.Alpha(), 1.0f);
    // Two frames later the position is applied again, after the content's size has settled.
    view.y = 0.5f;
    // Since y changed without an event, only the delayed coroutine can bring the top shade up from
    // 0.
    loop.RunFrames(2);
    EXPECT_FLOAT_EQ(top.Alpha(), 1.0f);
    struct Case {
        float y, top, bottom;
    };
    // With the default threshold of 0.04, y 0.02 is half the threshold from the bottom (0.02 /
    // 0.04 = 0.5) and 0.98 is its mirror at the top.
    for (const Case& c :
         std::vector<Case>{{0.02f, 1.0f, 0.5f}, {0.98f, 0.5f, 1.0f}, {0.5f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.y);
        view.y = c.y;
        view.changed.Invoke({0, c.y});
        EXPECT_NEAR(top.Alpha(), c.top, 1e-4);
        EXPECT_NEAR(bottom.Alpha(), c.bottom, 1e-4);
    }
    // Content shorter than the viewport: no shades wherever it stands.
    view.content = 50.0f;
    view.y = 0.5f;
    // The sizes are read again on each event, so the shorter content takes effect only now.
    view.changed.Invoke({0, 0.5f});
    EXPECT_FLOAT_EQ(top.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(bottom.Alpha(), 0.0f);
    // A zero threshold yields 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(ScrollRectShades::TopAlpha(0.5f, 0.0f), 0.0f);
}

} // namespace
} // namespace Orvane::UI
