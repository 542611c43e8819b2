/*
 * Runs the bindings on a real scene and loop and checks the properties they move. The tests cover
 * halfway and final values, killing by target, destruction of the object during a tween, and a
 * fade reversed midway.
 */
#include "platform/tween/TweenBindings.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Platform {
namespace {

// The order of the members matters: the scene needs the loop, the node needs the scene and the
// components need the node.
class TweenBindingsTest : public ::testing::Test {
protected:
    Loop loop;
    Scene scene{loop};
    Node& node = scene.CreateNode("widget");
    Image& image = node.AddComponent<Image>();
    CanvasGroup& group = node.AddComponent<CanvasGroup>();
};

TEST_F(TweenBindingsTest, EachBindingReachesItsPropertyHalfwayAndAtTheEnd)
{
    RectTransform& rect = node.Transform();
    rect.SetAnchoredPosition(Vector2(0, 0));
    rect.SetSizeDelta(Vector2(100, 100));
    image.SetColor(Color(0, 0, 0, 1));
    TweenBindings::ColorTo(image, Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
    TweenBindings::FadeTo(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    TweenBindings::ScaleTo(rect, 3.0f, 1.0f).SetEase(Ease::Linear);
    TweenBindings::SizeDeltaTo(rect, Vector2(300, 0), 1.0f).SetEase(Ease::Linear);
    TweenBindings::AnchorPosTo(rect, Vector2(-40, 80), 1.0f).SetEase(Ease::Linear);
    // Half of each one-second linear tween: size (100, 100) to (300, 0) stands at (200, 50), and
    // scale 1 to 3 stands at 2.
    loop.Advance(500);
    EXPECT_EQ(image.GetColor(), Color(0.5f, 0.25f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_EQ(rect.LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(rect.SizeDelta(), Vector2(200, 50));
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-20, 40));
    loop.Advance(500);
    EXPECT_EQ(image.GetColor(), Color(1, 0.5f, 0, 0));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_EQ(rect.LocalScale(), Vector3(3, 3, 3));
}

TEST_F(TweenBindingsTest, BindingsTargetTheirObjectForKill)
{
    TweenBindings::FadeTo(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    TweenBindings::FadeTo(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    loop.Advance(250);
    // Both components sit on one node, yet each kill counts one, because the target is the
    // component. The plain kill leaves alpha at 0.75; the completing one jumps to 0.
    EXPECT_EQ(Tweens::Kill(&image), 1u);
    EXPECT_EQ(Tweens::Kill(&group, true), 1u);
    loop.Advance(250);
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.75f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

TEST_F(TweenBindingsTest, TweenOfADestroyedObjectStopsWithoutTouchingIt)
{
    Node& other = scene.CreateNode("other");
    auto& fading = other.AddComponent<CanvasGroup>();
    Tween tween = TweenBindings::FadeTo(fading, 0.0f, 1.0f);
    loop.Advance(100);
    other.Destroy();
    loop.Advance(100);
    loop.Advance(100);
    EXPECT_FALSE(tween.IsActive());
    // Neither call may do anything on an ended tween; `fading` serves only as an address here.
    tween.Complete();
    EXPECT_EQ(Tweens::Kill(&fading, true), 0u);
}

TEST_F(TweenBindingsTest, ReversedFadeContinuesFromTheCurrentAlpha)
{
    // A show cut short by a hide: the hide starts where the show stood and the show never finishes.
    group.SetAlpha(0.0f);
    int showFinished = 0;
    Sequence show = Tweens::NewSequence();
    // Join returns the sequence, so the callback belongs to the whole show, not to the fade.
    show.Join(TweenBindings::FadeTo(group, 1.0f, 0.4f).SetEase(Ease::Linear)).OnComplete([&] { ++showFinished; });
    show.SetLink(node);
    loop.Advance(100);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.25f);
    // Killing without completing leaves alpha at 0.25. The hide reads that as its start, so
    // halfway it stands at 0.125.
    show.Kill();
    Sequence hide = Tweens::NewSequence();
    hide.Join(TweenBindings::FadeTo(group, 0.0f, 0.4f).SetEase(Ease::Linear));
    loop.Advance(200);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.125f);
    // Brings the hide to 500 ms of its 400, past its end.
    loop.Advance(300);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_EQ(showFinished, 0);
    EXPECT_FALSE(hide.IsActive());
}

} // namespace
} // namespace Platform
