/*
 * Drives a scroll view through simulated input and checks where its content ends up and what it
 * reports. The tests build fresh ScrollViewFixture scenes, whose 1000-unit content hides 700 units
 * behind a 300-unit view and whose frames last 10 ms. The expected positions follow from those
 * figures, with the content's y growing as it scrolls down.
 */
#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView_testsupport.h"

namespace Platform {
namespace {

using Fixture = ScrollViewFixture<ScrollRect>;

TEST(ScrollRectTest, DragMovesTheContentAndReleaseKeepsMovingWithDecayingVelocity)
{
    Fixture f;
    f.scroll->SetDecelerationRate(0.5f);
    f.input.Fling({100, 50}, {100, 200}, 3);
    const float released = f.scroll->Velocity().y;
    EXPECT_GT(f.ContentY(), 100.0f);
    ASSERT_GT(released, 500.0f);
    const float before = f.ContentY();
    f.loop.RunFrames(1);
    // A frame lasts 0.01 s, so at a rate of 0.5 one frame keeps 0.5^0.01, about 0.993, of the
    // velocity. The content then moves by the already reduced velocity times 0.01 s.
    const float expected = released * std::pow(0.5f, 0.01f);
    EXPECT_NEAR(f.scroll->Velocity().y, expected, 0.01f);
    EXPECT_NEAR(f.ContentY() - before, expected * 0.01f, 0.01f);
}

TEST(ScrollRectTest, OverScrollLeavesTheNormalizedRangeAndSpringsBack)
{
    Fixture f;
    EXPECT_FLOAT_EQ(f.scroll->VerticalNormalizedPosition(), 1.0f);
    f.input.Drag({100, 250}, {100, 150}, 5); // pulls the top down
    EXPECT_LT(f.ContentY(), 0.0f);
    EXPECT_GT(f.scroll->VerticalNormalizedPosition(), 1.0f);
    f.scroll->SetElasticity(0.1f);
    f.loop.RunFrames(200);
    EXPECT_NEAR(f.ContentY(), 0.0f, 0.01f);
    EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    // Exact equality: the spring has to end in a full stop, not creep ever closer to the edge.
    EXPECT_EQ(f.scroll->Velocity(), Vector2{});
}

TEST(ScrollRectTest, NormalizedPositionMapsTheHiddenLength)
{
    Fixture f; // 1000 high content in a 300 high view: 700 hidden
    // The content's y is 700 * (1 - normalized), so 0.5 gives 350.
    const struct {
        float normalized;
        float contentY;
    } cases[] = {{1.0f, 0.0f}, {0.0f, 700.0f}, {0.5f, 350.0f}};
    for (const auto& c : cases) {
        f.scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(f.ContentY(), c.contentY, 0.01f) << c.normalized;
        EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), c.normalized, 1e-5f);
    }
}

TEST(ScrollRectTest, WheelStepsScaleBySensitivityAndRaiseValueChanged)
{
    Fixture f;
    std::vector<float> seen;
    f.scroll->onValueChanged.Add([&](Vector2 v) { seen.push_back(v.y); });
    f.scroll->SetScrollSensitivity(0.2f);
    f.input.Wheel({100, 150}, {0, -1}, 2); // wheel down shows what lies below
    // Two notches of 150 units at sensitivity 0.2 move the content 2 * 150 * 0.2 = 60 units.
    EXPECT_NEAR(f.ContentY(), 60.0f, 0.01f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 1.0f - 60.0f / 700.0f, 1e-5f);
}

TEST(ScrollRectTest, ANotchScrollsAboutThreeLinesAndTouchPadsInProportion)
{
    const struct {
        Vector2 delta;
        float contentY;
    } cases[] = {
        {{0, -1}, 150.0f}, // one notch of a mouse wheel
        {{0, -0.5f}, 75.0f}, // half a notch from a touch-pad
        {{0, -0.1f}, 15.0f},
    };
    for (const auto& c : cases) {
        // A fresh view per case, since the wheel's movement would add up.
        Fixture f;
        f.input.Wheel({100, 150}, c.delta, 1);
        EXPECT_NEAR(f.ContentY(), c.contentY, 0.01f) << c.delta.x << ", " << c.delta.y;
    }
}

TEST(ScrollRectTest, ContentIsClippedToTheViewport)
{
    Fixture f;
    Node& item = f.contentNode.CreateChild("item");
    const auto clip = Mask::ClipRect(item);
    ASSERT_TRUE(clip.has_value());
    // The clip has the view's size, not that of the 1000-high content.
    EXPECT_EQ(clip->Size(), Vector2(200, 300));
}

} // namespace
} // namespace Platform
