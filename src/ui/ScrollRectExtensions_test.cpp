/*
 * Checks the scroll calculations on a fixture whose view is 300 high and whose content is 1000
 * high unless a test asks for another height. Items are placed by their distance from the
 * content's top, so each expected position follows from that distance and the 700 hidden units.
 * Animated moves are checked after running frames.
 */
#include "src/ui/ScrollRectExtensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ScrollView_testsupport.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::UI {
namespace {

using Platform::Node;
using Platform::ScrollViewFixture;

// An item inside the 1000 high content, `top` units below its top edge.
Node& Item(Node& content, float top, float height)
{
    Node& node = content.CreateChild("item");
    // Anchors and pivot all sit at the top, so a negative y is directly the distance from the
    // content's top edge. The width stretches with the content.
    node.Transform().SetAnchorMin({0, 1});
    node.Transform().SetAnchorMax({1, 1});
    node.Transform().SetPivot({0.5f, 1});
    node.Transform().SetAnchoredPosition({0, -top});
    node.Transform().SetSizeDelta({0, height});
    return node;
}

TEST(ScrollRectExtensionsTest, ElementToTopLeavesTheOffsetAboveItWithinTheContent)
{
    ScrollViewFixture<CustomScrollRect> f; // 700 of 1000 hidden
    // The first two cases both scroll 350 of 700. Unclamped, the last two would give about 1.143
    // and -0.357.
    const struct {
        float top;
        float offset;
        float normalized;
    } cases[] = {
        {350, 0, 0.5f},
        {400, -50, 0.5f}, // room above the target
        {-100, 0, 1.0f}, // above the content's top: clamped
        {950, 0, 0.0f}, // below the end: clamped
    };
    for (const auto& c : cases) {
        Node& target = Item(f.contentNode, c.top, 20);
        ScrollRectExtensions::ScrollElementToTop(f.scroll, &target.Transform(), c.offset);
        EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), c.normalized, 1e-5f) << c.top;
        // Removed so that each case has a single item in the content.
        target.Destroy();
    }
    ScrollRectExtensions::ScrollElementToTop(nullptr, nullptr, 0); // nothing to do
}

TEST(ScrollRectExtensionsTest, ShortContentGoesToTheTopAndNeverMovesByDistance)
{
    // As high as the view, shorter than it, and empty: in none of them is anything hidden.
    for (float height : {300.0f, 100.0f, 0.0f}) {
        ScrollViewFixture<CustomScrollRect> f(height);
        Node& target = Item(f.contentNode, 10, 20);
        // Moved off the top first, so a call that did nothing would fail the next check.
        f.contentNode.Transform().SetAnchoredPosition({0, 5});
        ScrollRectExtensions::ScrollElementToTop(f.scroll, &target.Transform(), 0);
        EXPECT_NEAR(f.ContentY(), 0.0f, 0.01f); // the top
        EXPECT_EQ(ScrollRectExtensions::NormalizeScrollDistance(*f.scroll, 1, 120.0f), 0.0f) << height;
        const float before = f.ContentY();
        ScrollRectExtensions::ScrollToCenter(*f.scroll, target.Transform(), true, 0, 0.2f, Platform::Ease::Linear);
        f.loop.RunFrames(30);
        EXPECT_TRUE(std::isfinite(f.ContentY()));
        // The distance counts as 0, so the tween ends at the position it started from.
        EXPECT_FLOAT_EQ(f.ContentY(), before);
    }
}

TEST(ScrollRectExtensionsTest, ScrollToCenterBringsTheTargetToTheViewCentre)
{
    ScrollViewFixture<CustomScrollRect> f;
    Node& target = Item(f.contentNode, 500, 100); // centre 550 below the top
    const Platform::Tween tween =
        ScrollRectExtensions::ScrollToCenter(*f.scroll, target.Transform(), true, 0, 0.2f, Platform::Ease::OutQuad);
    f.loop.RunFrames(30);
    EXPECT_TRUE(tween.IsComplete());
    // The target's centre is 550 down and the view's centre 150 down, so the content moves up by
    // 400.
    EXPECT_NEAR(f.ContentY(), 550 - 150, 0.01f);
}

TEST(ScrollRectExtensionsTest, FocusKeepsAnAxisThatCannotMove)
{
    ScrollViewFixture<CustomScrollRect> f;
    // The axis is enabled, yet equal widths leave nothing to scroll, so the calculation must hand
    // back the present x.
    f.scroll->SetHorizontal(true); // content as wide as the view: x cannot move
    Node& item = Item(f.contentNode, 650, 100);
    const float x = f.scroll->HorizontalNormalizedPosition();
    ScrollRectExtensions::FocusOnItem(*f.scroll, item.Transform(), {});
    EXPECT_FLOAT_EQ(f.scroll->HorizontalNormalizedPosition(), x);
    // Item centre 700 below the top sits at the view's centre: 550 scrolled of 700.
    EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 1.0f - 550.0f / 700.0f, 1e-4f);
}

TEST(ScrollRectExtensionsTest, SetContentAnchoredYKeepsX)
{
    ScrollViewFixture<CustomScrollRect> f;
    // A nonzero x shows that it is read back and not reset.
    f.contentNode.Transform().SetAnchoredPosition({7, 0});
    ScrollRectExtensions::SetContentAnchoredY(*f.scroll, 123);
    EXPECT_EQ(f.contentNode.Transform().AnchoredPosition(), Platform::Vector2(7, 123));
}

} // namespace
} // namespace Orvane::UI
