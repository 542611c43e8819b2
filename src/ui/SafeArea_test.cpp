/*
 * Checks the safe-area components against a simulated screen, from the polling in
 * SafeAreaMonitoring to the padding, anchors and offsets its subclasses write. The fixture sets up
 * the screen and a scaled canvas; each test sets a safe area, activates a node or runs frames, and
 * compares the result. Two counting subclasses show how often ApplySafeArea is reached. Nodes are
 * mostly configured while inactive, so that the first pass already meets the finished setup.
 */
#include "src/ui/SafeArea.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/ui/SafeAreaElementOffsetSetter.h"
#include "src/ui/SafeAreaLayoutGroupExpander.h"
#include "src/ui/SafeAreaScrollerExpander.h"

namespace Orvane::UI {
namespace {

using Platform::Rect;
using Platform::Screen;

// Stands in for a subclass that only needs to be told, so the polling can be tested without any
// layout.
class CountingMonitor : public SafeAreaMonitoring {
public:
    int applied = 0;

protected:
    void ApplySafeArea(Rect) override { ++applied; }
};

// Still runs the real anchoring after counting, so one test can check both the calls and the
// anchors.
class CountingSafeArea : public SafeArea {
public:
    int applied = 0;

protected:
    void ApplySafeArea(Rect area) override
    {
        ++applied;
        SafeArea::ApplySafeArea(area);
    }
};

// A 1500 x 2400 phone under a root canvas 1920 units high (scale 1.25).
struct SafeAreaTest : ::testing::Test {
    SafeAreaTest()
    {
        Screen::SetSize(1500, 2400);
        // With this scale one pixel is 0.8 canvas units, so an inset of 80 pixels becomes 64
        // units.
        canvasNode.AddComponent<Platform::Canvas>().SetScaleFactor(1.25f);
        loop.RunFrames(1);
    }
    // The screen values are static and would otherwise carry over into the next test.
    ~SafeAreaTest() override { Screen::Reset(); }

    // The member order matters: the scene is built from the loop, and the canvas node from the
    // scene.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& canvasNode = scene.CreateNode("Canvas");
};

TEST_F(SafeAreaTest, BottomInsetGrowsTheScrollerPaddingOnceInCanvasUnits)
{
    Screen::SetSafeArea({0, 80, 1500, 2320});
    Platform::Node& list = canvasNode.CreateChild("List");
    list.SetActive(false);
    auto& scroller = list.AddComponent<Platform::RecyclingScroller>();
    // The padding has to be in place before the expander captures it.
    scroller.SetPadding({0, 0, 10, 20});
    auto& expander = list.AddComponent<SafeAreaScrollerExpander>();
    list.SetActive(true);
    EXPECT_FLOAT_EQ(expander.Bottom(), 64.0f);
    // The bottom is 20 + 64 = 84; the top keeps its 10 because it is not conformed by default.
    EXPECT_EQ(scroller.Padding(), (Platform::RectOffset{0, 0, 10, 84}));
    expander.SetConformLeft(true); // applies again from the captured padding
    expander.SetConformLeft(false);
    loop.RunFrames(2);
    // Growing the current padding instead of the captured one would have given at least 84 + 64 =
    // 148.
    EXPECT_EQ(scroller.Padding(), (Platform::RectOffset{0, 0, 10, 84}));
}

TEST_F(SafeAreaTest, PaddingTakesHalvesToTheEvenNeighbour)
{
    const struct {
        float bottomPixels;
        float expected;
    } cases[] = {{54.375f, 64.0f}, {53.125f, 62.0f}}; // 20 + 43.5 and 20 + 42.5
    for (const auto& c : cases) {
        Screen::SetSafeArea({0, c.bottomPixels, 1500, 2400 - c.bottomPixels});
        Platform::Node& node = canvasNode.CreateChild("Group");
        node.SetActive(false);
        auto& group = node.AddComponent<Platform::VerticalLayoutGroup>();
        group.SetPadding({0, 0, 0, 20});
        node.AddComponent<SafeAreaLayoutGroupExpander>();
        node.SetActive(true);
        // 53.125 pixels are 42.5 units and make 62.5, which must go down to 62; rounding halves up
        // would give 63. 63.5 goes to 64 either way.
        EXPECT_FLOAT_EQ(group.Padding().bottom, c.expected) << c.bottomPixels;
    }
}

TEST_F(SafeAreaTest, EmptySafeAreaAppliesNothingUntilARealOneArrives)
{
    Screen::SetSafeArea({0, 0, 0, 0});
    auto& monitor = canvasNode.CreateChild("M").AddComponent<CountingMonitor>();
    loop.RunFrames(3);
    // Refresh runs on each of these frames but returns before it reaches ApplySafeArea.
    EXPECT_EQ(monitor.applied, 0);
    Screen::SetSafeArea({0, 80, 1500, 2320});
    loop.RunFrames(1);
    EXPECT_EQ(monitor.applied, 1);
}

TEST_F(SafeAreaTest, UnchangedSafeAreaIsNotReappliedButReparentingIsOnce)
{
    Platform::Node& other = canvasNode.CreateChild("Other");
    Platform::Node& node = canvasNode.CreateChild("M");
    auto& monitor = node.AddComponent<CountingMonitor>();
    loop.RunFrames(3);
    EXPECT_EQ(monitor.applied, 1);
    // The move sets a flag that the next Refresh clears, so three frames add one call and not
    // three.
    node.SetParent(&other);
    loop.RunFrames(3);
    EXPECT_EQ(monitor.applied, 2);
    // The size and the safe area stay as they are; the orientation alone has to trigger the pass.
    Screen::SetOrientation(Platform::ScreenOrientation::LandscapeLeft);
    loop.RunFrames(1);
    EXPECT_EQ(monitor.applied, 3);
}

TEST_F(SafeAreaTest, WithoutACanvasTheInsetsAreScreenPixels)
{
    Screen::SetSafeArea({30, 80, 1400, 2220});
    auto& monitor = scene.CreateNode("Loose").AddComponent<CountingMonitor>();
    // The canvas size falls back to the screen size, so the scale is 1. The top is 2400 - (80 +
    // 2220) = 100 and the right 1500 - (30 + 1400) = 70.
    EXPECT_FLOAT_EQ(monitor.Bottom(), 80.0f);
    EXPECT_FLOAT_EQ(monitor.Top(), 100.0f);
    EXPECT_FLOAT_EQ(monitor.Left(), 30.0f);
    EXPECT_FLOAT_EQ(monitor.Right(), 70.0f);
}

TEST_F(SafeAreaTest, SafeAreaAnchorsOnlyItsConformedSidesAndRefreshesOnARealChange)
{
    Screen::SetSafeArea({0, 80, 1500, 2200}); // top at 2280
    Platform::Node& node = canvasNode.CreateChild("Safe");
    node.SetActive(false);
    auto& safe = node.AddComponent<CountingSafeArea>();
    safe.SetConformLeft(false);
    safe.SetConformRight(false);
    safe.SetConformBottom(false);
    node.SetActive(true);
    // The area starts at 80, but the bottom is not conformed and its anchor stays at 0.
    EXPECT_EQ(node.Transform().AnchorMin(), Platform::Vector2(0, 0));
    EXPECT_EQ(node.Transform().AnchorMax(), Platform::Vector2(1, 2280.0f / 2400.0f));
    const int applied = safe.applied;
    // The top is already conformed, so setting it again is no change and must not cause another
    // pass.
    safe.SetConformTop(true);
    EXPECT_EQ(safe.applied, applied);
    safe.SetConformBottom(true);
    EXPECT_EQ(safe.applied, applied + 1);
    EXPECT_EQ(node.Transform().AnchorMin(), Platform::Vector2(0, 80.0f / 2400.0f));
}

TEST_F(SafeAreaTest, OffsetSetterWritesInsetsWithoutChangingTheirSign)
{
    Screen::SetSafeArea({0, 80, 1500, 2220}); // top inset 100 px = 80 units
    Platform::Node& node = canvasNode.CreateChild("Bar");
    node.SetActive(false);
    node.Transform().SetAnchorMin({0, 0});
    node.Transform().SetAnchorMax({1, 1});
    node.Transform().SetOffsetMin({5, 6});
    node.Transform().SetOffsetMax({-7, -8});
    node.AddComponent<SafeAreaElementOffsetSetter>().SetSides(true, true, false, false);
    node.SetActive(true);
    // The insets replace the old y offsets -8 and 6 and are not added to them. The top one is
    // written as +80, not -80. The x offsets stay because the left and right sides are off.
    EXPECT_EQ(node.Transform().OffsetMax(), Platform::Vector2(-7, 80));
    EXPECT_EQ(node.Transform().OffsetMin(), Platform::Vector2(5, 64));
}

} // namespace
} // namespace Orvane::UI
