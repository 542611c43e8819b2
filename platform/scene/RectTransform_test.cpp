/*
 * Checks rect placement with worked numbers: canvas scaling, anchors and offsets, point
 * conversion, size callbacks and reparenting, followed by scale modes, canvas lookup and the
 * simulated screen. The fixture sets a known screen size before each of its tests and resets it
 * afterwards, because Screen is shared static state. Tests that need pixels build a canvas through
 * MakeCanvas; the others use bare root nodes, where local units and world units coincide unless a
 * scale is set.
 */
#include "platform/scene/Canvas.h"
#include "platform/scene/CanvasScaler.h"
#include "platform/scene/Recorder_testsupport.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::testing;

namespace {

// An absolute tolerance that absorbs rounding from rotation and matrix inversion.
constexpr float kEps = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

void ExpectNear(Vector2 actual, Vector2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1350, 2400); }
    void TearDown() override { Screen::Reset(); }

    // A root canvas laid out for 1080 x 1920 on a 1350 x 2400 pixel screen: 1.25 px per unit.
    RectTransform& MakeCanvas()
    {
        Node& node = scene.CreateNode("Canvas");
        node.AddComponent<Canvas>();
        auto& scaler = node.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080.0f, 1920.0f});
        // Matches by height: 2400 / 1920 = 1.25. The width ratio, 1350 / 1080, is the same, so
        // this screen has no leftover space on either axis.
        scaler.SetMatchWidthOrHeight(1.0f);
        return node.Transform();
    }

    // Declared before the scene so that it is destroyed after the recorders that write to it.
    Journal journal;
    Scene scene;
};

TEST_F(RectTransformTest, ScaledCanvasMapsUnitsToPixels)
{
    RectTransform& canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(canvas.GetNode().GetComponent<Canvas>()->ScaleFactor(), 1.25f);
    ExpectNear(Vector3(canvas.GetRect().Size()), Vector3(1080.0f, 1920.0f));
    // The canvas pivot sits at the middle of the screen: 1350 / 2 and 2400 / 2.
    ExpectNear(canvas.Position(), Vector3(675.0f, 1200.0f));

    RectTransform& panel = canvas.GetNode().CreateChild("Panel").Transform();
    panel.SetAnchorMin({0.0f, 0.0f});
    panel.SetAnchorMax({1.0f, 1.0f});
    panel.SetOffsetMin({100.0f, 200.0f});
    panel.SetOffsetMax({-100.0f, -300.0f});
    // The offsets eat into the canvas size: 1080 - 100 - 100 = 880 and 1920 - 200 - 300 = 1420.
    ExpectNear(Vector3(panel.GetRect().Size()), Vector3(880.0f, 1420.0f));

    const auto corners = panel.GetWorldCorners();
    // Insets in units times 1.25: left 100 gives 125 and bottom 200 gives 250, while the top is
    // (1920 - 300) * 1.25 = 2025 and the right (1080 - 100) * 1.25 = 1225.
    ExpectNear(corners[0], Vector3(125.0f, 250.0f)); // bottom-left
    ExpectNear(corners[1], Vector3(125.0f, 2025.0f)); // top-left
    ExpectNear(corners[2], Vector3(1225.0f, 2025.0f)); // top-right
    ExpectNear(corners[3], Vector3(1225.0f, 250.0f)); // bottom-right

    // The panel's pivot is its centre, at pixel (675, 1137.5); 10 and 20 units add 12.5 and 25
    // pixels.
    ExpectNear(panel.TransformPoint({10.0f, 20.0f, 0.0f}), Vector3(687.5f, 1162.5f));
    ExpectNear(panel.InverseTransformPoint({687.5f, 1162.5f, 0.0f}), Vector3(10.0f, 20.0f));
    ExpectNear(panel.LossyScale(), Vector3(1.25f, 1.25f, 1.25f));

    Vector2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(panel, {125.0f, 250.0f}, local));
    // The bottom-left corner lies half the size away from the centre pivot: -880 / 2 and -1420 /
    // 2.
    ExpectNear(local, Vector2(-440.0f, -710.0f));
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(panel, {200.0f, 300.0f}));
    // Pixel 100 is left of the panel's edge at 125.
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(panel, {100.0f, 300.0f}));
}

TEST_F(RectTransformTest, CanvasFollowsScreenChangesAtTheLayoutStep)
{
    RectTransform& canvas = MakeCanvas();
    // Equals the reference resolution, so the expected factor is 1. The checks come after the
    // forced update, which applies the new screen size.
    Screen::SetSize(1080, 1920);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas.GetNode().GetComponent<Canvas>()->ScaleFactor(), 1.0f);
    ExpectNear(canvas.Position(), Vector3(540.0f, 960.0f));
}

TEST_F(RectTransformTest, RotatedAndScaledChildRoundTripsPoints)
{
    RectTransform& canvas = MakeCanvas();
    RectTransform& holder = canvas.GetNode().CreateChild("Holder").Transform();
    holder.SetAnchoredPosition({100.0f, 0.0f});
    holder.SetLocalRotation(90.0f);
    holder.SetLocalScale({2.0f, 2.0f, 1.0f});
    // (10, 0) in the holder is 20 units up from its origin once rotated and scaled.
    const Vector3 origin = holder.Position();
    // Those 20 canvas units are 25 pixels at the canvas scale of 1.25.
    ExpectNear(holder.TransformPoint({10.0f, 0.0f, 0.0f}), origin + Vector3(0.0f, 25.0f));
    ExpectNear(origin, Vector3(675.0f + 125.0f, 1200.0f));
    const Vector3 p{-3.0f, 7.0f, 0.0f};
    ExpectNear(holder.InverseTransformPoint(holder.TransformPoint(p)), p);
    EXPECT_NEAR(holder.Rotation(), 90.0f, kEps);
}

TEST_F(RectTransformTest, OffsetsAndSizesAgreeWithAnchors)
{
    Node& parent = scene.CreateNode("Parent");
    // A root has no parent rect to stretch over, so sizeDelta is its whole size.
    parent.Transform().SetSizeDelta({400.0f, 200.0f});
    RectTransform& rt = parent.CreateChild("Child").Transform();
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({1.0f, 0.0f});
    rt.SetPivot({0.0f, 1.0f});
    // Horizontally the anchors already span 400, so sizeDelta becomes 300 - 400 = -100. Vertically
    // they coincide, so it becomes the full 50.
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.0f);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50.0f);
    ExpectNear(rt.SizeDelta(), Vector2(-100.0f, 50.0f));
    ExpectNear(Vector3(rt.GetRect().Size()), Vector3(300.0f, 50.0f));

    rt.SetAnchoredPosition({10.0f, 20.0f});
    // With pivot (0, 1) the lower-left offset is (10 - 0, 20 - 50) and the upper-right one is (10
    // - 100, 20 + 0).
    ExpectNear(rt.OffsetMin(), Vector2(10.0f, -30.0f));
    ExpectNear(rt.OffsetMax(), Vector2(-90.0f, 20.0f));
    rt.SetOffsetMax({0.0f, 20.0f}); // right edge moves 90 to its anchor, left edge stays
    // The offset grew by 90, so sizeDelta.x goes from -100 to -10 and the width is 400 - 10 = 390.
    // The pivot is on the left edge, so the anchored position does not move.
    ExpectNear(Vector3(rt.GetRect().Size()), Vector3(390.0f, 50.0f));
    ExpectNear(rt.OffsetMin(), Vector2(10.0f, -30.0f));
    // Parent rect spans (-200,-100)..(200,100); the pivot sits at the top-left corner.
    ExpectNear(rt.LocalPosition(), Vector3(-190.0f, -80.0f));
    // The parent is an unscaled root at the origin, so these world corners equal parent-space
    // ones: the pivot at (-190, -80), 390 wide and 50 down.
    const auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0], Vector3(-190.0f, -130.0f));
    ExpectNear(corners[2], Vector3(200.0f, -80.0f));
}

TEST_F(RectTransformTest, SizeChangesReachStretchedChildrenOnly)
{
    Node& parent = scene.CreateNode("Parent");
    parent.AddComponent<Recorder>(journal, "parent");
    Node& stretched = parent.CreateChild("Stretched");
    stretched.Transform().SetAnchorMin({0.0f, 0.0f});
    stretched.Transform().SetAnchorMax({1.0f, 1.0f});
    stretched.AddComponent<Recorder>(journal, "stretched");
    // Keeps the default centre anchors, so its size does not depend on the parent's.
    parent.CreateChild("Fixed").AddComponent<Recorder>(journal, "fixed");
    journal.clear();

    // The parent grows from 100 to 300 wide, and the stretched child with it from 200 to 400, as
    // its default sizeDelta adds 100. The parent reports before its child.
    parent.Transform().SetSizeDelta({300.0f, 100.0f});
    EXPECT_THAT(journal, ::testing::ElementsAre("parent.DimensionsChanged", "stretched.DimensionsChanged"));
    journal.clear();
    // Neither an unchanged size nor a mere move may raise a dimension callback.
    parent.Transform().SetSizeDelta({300.0f, 100.0f});
    parent.Transform().SetAnchoredPosition({5.0f, 5.0f});
    EXPECT_TRUE(journal.empty());
}

TEST_F(RectTransformTest, ReparentingKeepsWorldOrLocalPlacement)
{
    Node& a = scene.CreateNode("A");
    a.Transform().SetAnchoredPosition({100.0f, 50.0f});
    a.Transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Node& b = scene.CreateNode("B");
    b.Transform().SetAnchoredPosition({10.0f, 10.0f});

    Node& item = b.CreateChild("Item");
    item.Transform().SetAnchoredPosition({20.0f, 0.0f});
    const Vector3 world = item.Transform().Position();
    // Keeping the world placement at (30, 10) under a parent scaled by 2 forces the item's local
    // scale to 0.5, which the next step relies on.
    item.SetParent(&a, true);
    ExpectNear(item.Transform().Position(), world);
    ExpectNear(item.Transform().LossyScale(), Vector3(1.0f, 1.0f, 1.0f));

    // Local values are carried over as they are, so the 0.5 scale stays although B is unscaled.
    item.SetParent(&b, false);
    ExpectNear(item.Transform().LocalScale(), Vector3(0.5f, 0.5f, 1.0f));
    const Vector3 local = item.Transform().LocalPosition();
    item.SetParent(&a, false);
    // Local positions can match because A and B have the same default size, which puts the item's
    // anchor reference at the same spot in both.
    ExpectNear(item.Transform().LocalPosition(), local);
}

struct ScalerCase {
    const char* name;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScalerTest : public ::testing::TestWithParam<ScalerCase> { };

TEST_P(CanvasScalerTest, ScaleFactorForA1080By2400Screen)
{
    Scene scene;
    // No Canvas is added and the fixture's screen is not used: ComputeScaleFactor takes the screen
    // size as its argument.
    auto& scaler = scene.CreateNode("Canvas").AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080.0f, 1920.0f});
    scaler.SetScreenMatchMode(GetParam().mode);
    scaler.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_NEAR(scaler.ComputeScaleFactor({1080.0f, 2400.0f}), GetParam().expected, 1e-4f);
}

// The width ratio is 1080 / 1080 = 1 and the height ratio 2400 / 1920 = 1.25. Half way gives the
// square root of 1.25, about 1.118, and not the average 1.125, so the blend is geometric. Expand
// takes the smaller ratio and Shrink the larger.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasScalerTest,
    ::testing::Values(ScalerCase{"Width", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
                      ScalerCase{"Height", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.25f},
                      ScalerCase{"Half", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.118034f},
                      ScalerCase{"Expand", CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
                      ScalerCase{"Shrink", CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasLookupTest, NearestRootAndWorldSpace)
{
    Scene scene;
    Node& root = scene.CreateNode("Root");
    auto& rootCanvas = root.AddComponent<Canvas>();
    Node& inner = root.CreateChild("Inner");
    auto& innerCanvas = inner.AddComponent<Canvas>();
    Node& leaf = inner.CreateChild("Leaf");
    EXPECT_EQ(Canvas::FindNearest(leaf), &innerCanvas);
    EXPECT_EQ(Canvas::FindRoot(leaf), &rootCanvas);
    EXPECT_TRUE(rootCanvas.IsRootCanvas());
    EXPECT_FALSE(innerCanvas.IsRootCanvas());
    // A disabled canvas is passed over, so the lookup continues to the next one up.
    innerCanvas.SetEnabled(false);
    EXPECT_EQ(Canvas::FindNearest(leaf), &rootCanvas);

    Node& world = scene.CreateNode("World");
    auto& worldCanvas = world.AddComponent<Canvas>();
    worldCanvas.SetRenderMode(Canvas::RenderMode::WorldSpace);
    world.Transform().SetSizeDelta({4.0f, 3.0f});
    Canvas::ForceUpdateCanvases();
    ExpectNear(Vector3(world.Transform().GetRect().Size()), Vector3(4.0f, 3.0f)); // not driven
}

} // namespace

namespace {

TEST(ScreenTest, SizeResetsTheSafeAreaAndResetRestoresThePhone)
{
    Platform::Screen::SetSize(1080, 2400);
    // Leaves 90 pixels free at both bottom and top: 2400 - 90 - 2220 = 90.
    Platform::Screen::SetSafeArea({0.0f, 90.0f, 1080.0f, 2220.0f});
    // Moves away from portrait so that the last check shows Reset restoring it.
    Platform::Screen::SetOrientation(Platform::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Platform::Screen::SafeArea(), Platform::Rect(0.0f, 90.0f, 1080.0f, 2220.0f));
    // Swapping the sizes would leave the old safe area taller than the screen, so a resize must
    // replace it with the full screen.
    Platform::Screen::SetSize(2400, 1080);
    EXPECT_EQ(Platform::Screen::SafeArea(), Platform::Rect(0.0f, 0.0f, 2400.0f, 1080.0f));
    Platform::Screen::SetSize(0, -5); // never a zero-sized screen to divide by
    EXPECT_EQ(Platform::Screen::Width(), 1);
    // Besides being under test, this returns the shared screen state to its defaults for the tests
    // that run afterwards.
    Platform::Screen::Reset();
    EXPECT_EQ(Platform::Screen::Width(), 1080);
    EXPECT_EQ(Platform::Screen::Height(), 1920);
    EXPECT_EQ(Platform::Screen::Orientation(), Platform::ScreenOrientation::Portrait);
}

} // namespace
