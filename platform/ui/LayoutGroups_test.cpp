/*
 * Checks where the layout groups put their children, which sizes they report and when a change
 * takes effect. The placement tests build a small node tree in the fixture's scene, rebuild its
 * layout through Boxes and compare rectangles measured from the parent's top-left corner with
 * fixed values. Table-driven tests make a new root for each case, so one case cannot disturb the
 * next. Tests with Text compare heights with the text's own measurement instead of fixed numbers,
 * and one test steps the loop to observe the deferred layout.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime/Loop.h"
#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FlowLayoutGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Platform {
namespace {

// A child's rectangle measured from its parent's top-left corner, y downwards.
struct Box {
    float x, y, w, h;
    bool operator==(const Box& o) const
    {
        // Results such as 137.5 come out of float ratios, so edges count as equal when they are
        // within 0.01.
        const auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        return near(x, o.x) && near(y, o.y) && near(w, o.w) && near(h, o.h);
    }
};
// The test framework prints boxes through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}

// A local position refers to the pivot and y grows upwards there, so the child's own rectangle is
// added to its position and the vertical distance is taken down from the parent's top edge. Scale
// and rotation are not taken into account.
Box BoxOf(const RectTransform& child)
{
    const Rect parent = child.ParentRectValue();
    const Rect own = child.GetRect();
    const Vector3 at = child.LocalPosition();
    // Example: a 300 by 100 parent with a central pivot spans -150..150 and -50..50. A 50 by 20
    // child, also pivoted at its centre, at (-115, 30) gives x = -115 - 25 + 150 = 10 and y = 50 -
    // (30 + 10) = 10.
    return {at.x + own.XMin() - parent.XMin(), parent.YMax() - (at.y + own.YMax()), own.width, own.height};
}

// A size of -1 means that the element gives no answer, since LayoutUtility skips negative values.
// ownSize shows in the result only where the group does not control the child's size.
struct ChildSpec {
    float minW = -1, prefW = -1, flexW = -1;
    float minH = -1, prefH = -1, flexH = -1;
    Vector2 ownSize{40, 30};
};

class LayoutGroupTest : public ::testing::Test {
protected:
    Node& Root(Vector2 size)
    {
        Node& root = scene.CreateNode("root");
        root.Transform().SetSizeDelta(size);
        return root;
    }
    void AddChildren(Node& root, const std::vector<ChildSpec>& specs)
    {
        for (const ChildSpec& s : specs) {
            Node& child = root.CreateChild("child");
            child.Transform().SetSizeDelta(s.ownSize);
            auto& e = child.AddComponent<LayoutElement>();
            e.SetMinWidth(s.minW);
            e.SetPreferredWidth(s.prefW);
            e.SetFlexibleWidth(s.flexW);
            e.SetMinHeight(s.minH);
            e.SetPreferredHeight(s.prefH);
            e.SetFlexibleHeight(s.flexH);
        }
    }
    // Rebuilds at once, so no frame step is needed. There is one box per child in child order,
    // including children that the layout leaves out.
    static std::vector<Box> Boxes(Node& root)
    {
        LayoutRebuilder::ForceRebuildLayoutImmediate(root.Transform());
        std::vector<Box> out;
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            out.push_back(BoxOf(root.GetChild(i)->Transform()));
        }
        return out;
    }

    // Declared before the scene because the scene's constructor takes it; members are destroyed in
    // reverse order, so the scene goes first.
    Loop loop;
    Scene scene{loop};
};

// configure takes the common base class, so the horizontal and the vertical test can share this
// table type.
struct LineCase {
    const char* name;
    std::function<void(HorizontalOrVerticalLayoutGroup&)> configure;
    std::vector<ChildSpec> children;
    std::vector<Box> expected;
};

// These give preferred sizes only: no minimum and no flexible share, so any growth in a result
// comes from the group's settings.
const ChildSpec P50{-1, 50, -1, -1, 20, -1};
const ChildSpec P60{-1, 60, -1, -1, 20, -1};
const ChildSpec P70{-1, 70, -1, -1, 20, -1};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenByPaddingSpacingAlignmentAndFlexibleSizes)
{
    // Padding leaves an inner area of 280 by 80. Both expansions are switched off because the
    // groups start with them on.
    const auto base = [](HorizontalOrVerticalLayoutGroup& g) {
        g.SetPadding({10, 10, 10, 10});
        g.SetSpacing(5);
        g.SetChildForceExpandWidth(false);
        g.SetChildForceExpandHeight(false);
    };
    const LineCase cases[] = {
        {"preferred sizes from the top-left",
         base,
         {P50, P60, P70},
         {{10, 10, 50, 20}, {65, 10, 60, 20}, {130, 10, 70, 20}}},
        {"centred in both axes",
         [&](auto& g) {
             base(g);
             // The row needs 50 + 60 + 70 + 2 * 5 = 190 of the 280, so half of the spare 90 moves
             // its start from 10 to 55. Vertically, 10 + (80 - 20) / 2 = 40.
             g.SetChildAlignment(TextAnchor::MiddleCenter);
         },
         {P50, P60, P70},
         {{55, 40, 50, 20}, {110, 40, 60, 20}, {175, 40, 70, 20}}},
        {"lower right",
         [&](auto& g) {
             base(g);
             // The whole spare 90 goes in front of the row, which then starts at 100; the top is
             // 100 - 10 - 20 = 70.
             g.SetChildAlignment(TextAnchor::LowerRight);
         },
         {P50, P60, P70},
         {{100, 70, 50, 20}, {155, 70, 60, 20}, {220, 70, 70, 20}}},
        {"force expand shares the surplus and fills the height",
         [&](auto& g) {
             base(g);
             // With expansion each child has a flexible width of 1, so the spare 90 splits into 30
             // each and the widths become 80, 90 and 100.
             g.SetChildForceExpandWidth(true);
             g.SetChildForceExpandHeight(true);
         },
         {P50, P60, P70},
         {{10, 10, 80, 80}, {95, 10, 90, 80}, {190, 10, 100, 80}}},
        {"flexible widths share the surplus by weight",
         base,
         {{-1, 50, 1, -1, 20, -1}, {-1, 60, 2, -1, 20, -1}, P70},
         {{10, 10, 80, 20}, {95, 10, 120, 20}, {220, 10, 70, 20}}},
        {"too narrow: between minimum and preferred",
         [&](auto& g) {
             // With spacing the minimum is 45 and the preferred width 405, while 280 is available.
             // The ratio (280 - 45) / (405 - 45) is about 0.653, so each child gets 20 + 180 *
             // 0.653 = 137.5.
             base(g);
             g.SetPadding({10, 10, 10, 10});
         },
         {{20, 200, -1, -1, 20, -1}, {20, 200, -1, -1, 20, -1}},
         {{10, 10, 137.5f, 20}, {152.5f, 10, 137.5f, 20}}},
        {"own sizes when not controlled",
         [&](auto& g) {
             base(g);
             // Without control the preferred sizes are not applied: the children keep their own 40
             // by 30, and the second starts at 10 + 40 + 5 = 55.
             g.SetChildControlWidth(false);
             g.SetChildControlHeight(false);
         },
         {P50, P60},
         {{10, 10, 40, 30}, {55, 10, 40, 30}}},
        {"reversed",
         [&](auto& g) {
             base(g);
             // Placement runs from the last child to the first: the 60 wide one at 10, then the
             // other at 10 + 60 + 5 = 75. The expected boxes stay in child order.
             g.SetReverseArrangement(true);
         },
         {P50, P60},
         {{75, 10, 50, 20}, {10, 10, 60, 20}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node& root = Root({300, 100});
        c.configure(root.AddComponent<HorizontalLayoutGroup>());
        AddChildren(root, c.children);
        EXPECT_EQ(Boxes(root), c.expected);
    }
}

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTop)
{
    const ChildSpec h30{-1, 50, -1, -1, 30, -1};
    // The flexible height of 1 makes this child take all the spare height in the first case: 190 -
    // 30 - 4 - 40 = 116, so its 40 grows to 156.
    const ChildSpec h40{-1, 60, -1, -1, 40, 1};
    const LineCase cases[] = {
        {"stacked with spacing, widths expanded",
         [](auto& g) {
             // The order is left, right, top, bottom. The inner width is 190, and both children
             // fill it because width expansion stays on.
             g.SetPadding({5, 5, 10, 0});
             g.SetSpacing(4);
             g.SetChildForceExpandHeight(false);
         },
         {h30, h40},
         {{5, 10, 190, 30}, {5, 44, 190, 156}}},
        {"bottom centre without expansion",
         [](auto& g) {
             // The stack is 70 high and ends at the bottom edge, so it starts at 130. Each child
             // is centred by its own width: (200 - 50) / 2 = 75 and (200 - 60) / 2 = 70.
             g.SetChildAlignment(TextAnchor::LowerCenter);
             g.SetChildForceExpandWidth(false);
             g.SetChildForceExpandHeight(false);
         },
         {h30, {-1, 60, -1, -1, 40, -1}},
         {{75, 130, 50, 30}, {70, 160, 60, 40}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node& root = Root({200, 200});
        c.configure(root.AddComponent<VerticalLayoutGroup>());
        AddChildren(root, c.children);
        EXPECT_EQ(Boxes(root), c.expected);
    }
}

TEST_F(LayoutGroupTest, GroupReportsItsSizesToItsParent)
{
    Node& root = Root({300, 100});
    auto& group = root.AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({10, 20, 5, 5});
    group.SetSpacing(5);
    AddChildren(root, {{30, 50, -1, 10, 20, -1}, {30, 60, 2, 10, 25, -1}});
    LayoutRebuilder::ForceRebuildLayoutImmediate(root.Transform());
    // The minimum widths 30 + 30, one gap of 5 and the padding 10 + 20.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(root.Transform()), 95.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(root.Transform()), 145.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(root.Transform()), 3.0f); // expand makes the first 1
    // Across the row the sizes are not added up; the tallest child counts, 25 plus 5 + 5 of
    // padding.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(root.Transform()), 35.0f);
}

TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenTakeNoPlace)
{
    Node& root = Root({300, 100});
    auto& group = root.AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    AddChildren(root, {P50, P60, P70});
    root.GetChild(0)->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    root.GetChild(1)->SetActive(false);
    const std::vector<Box> boxes = Boxes(root);
    // Height expansion is still on, so the remaining child fills all 100 although it prefers 20.
    EXPECT_EQ(boxes[2], (Box{0, 0, 70, 100}));
}

TEST_F(LayoutGroupTest, HigherPriorityElementWinsAndEqualPrioritiesTakeTheLargest)
{
    Node& node = Root({10, 10});
    auto& low = node.AddComponent<LayoutElement>();
    low.SetPreferredWidth(500);
    low.SetLayoutPriority(0);
    auto& a = node.AddComponent<LayoutElement>();
    // a and b keep the default priority; the results below rely on it being above 0.
    a.SetPreferredWidth(80);
    auto& b = node.AddComponent<LayoutElement>();
    b.SetPreferredWidth(90);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(node.Transform()), 90.0f);
    // A disabled element is skipped, which leaves a as the only answer at the higher priority.
    b.SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(node.Transform()), 80.0f);
    // A negative value withdraws a's answer, so the search falls back to priority 0. Until now
    // low's 500 was outranked despite being the largest.
    a.SetPreferredWidth(-1);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(node.Transform()), 500.0f);
}

struct GridCase {
    const char* name;
    std::function<void(GridLayoutGroup&)> configure;
    std::vector<Box> expected;
};

TEST_F(LayoutGroupTest, GridFillsCellsFromItsStartCorner)
{
    // The inner width is 190: three columns need 3 * 50 + 2 * 10 = 170, a fourth would need 230.
    // Rows are 40 + 5 apart, so the second starts at 55.
    const auto base = [](GridLayoutGroup& g) {
        g.SetPadding({10, 10, 10, 10});
        g.SetCellSize({50, 40});
        g.SetSpacing({10, 5});
    };
    const GridCase cases[] = {
        {"as many columns as fit",
         base,
         {{10, 10, 50, 40}, {70, 10, 50, 40}, {130, 10, 50, 40}, {10, 55, 50, 40}, {70, 55, 50, 40}}},
        {"two fixed columns from the upper right",
         [&](auto& g) {
             base(g);
             g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
             // The start corner changes only the order of filling. The first child takes the right
             // column at 70, while the block of two columns stays at the left padding.
             g.SetStartCorner(GridLayoutGroup::Corner::UpperRight);
         },
         {{70, 10, 50, 40}, {10, 10, 50, 40}, {70, 55, 50, 40}, {10, 55, 50, 40}, {70, 100, 50, 40}}},
        {"columns first, centred",
         [&](auto& g) {
             base(g);
             g.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount, 2);
             g.SetStartAxis(GridLayoutGroup::Axis::Vertical);
             // Five children in two rows make three columns, 170 wide. Half of the spare 20 goes
             // in front, so the first column is at 20.
             g.SetChildAlignment(TextAnchor::UpperCenter);
         },
         {{20, 10, 50, 40}, {20, 55, 50, 40}, {80, 10, 50, 40}, {80, 55, 50, 40}, {140, 10, 50, 40}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node& root = Root({210, 300});
        c.configure(root.AddComponent<GridLayoutGroup>());
        // Default specs are enough because the grid gives each child the cell size.
        AddChildren(root, std::vector<ChildSpec>(5));
        EXPECT_EQ(Boxes(root), c.expected);
    }
}

TEST_F(LayoutGroupTest, FlowGroupWrapsToNewRowsAndAlignsThem)
{
    struct FlowCase {
        const char* name;
        TextAnchor alignment;
        std::vector<Box> expected;
    };
    // Two children need 80 + 10 + 80 = 170 of the 200; a third would need 260, so it wraps. The
    // rows are 40 and 30 high with 5 between them, 75 in all.
    const FlowCase cases[] = {
        {"left", TextAnchor::UpperLeft, {{0, 0, 80, 30}, {90, 0, 80, 40}, {0, 45, 80, 30}}},
        {"centred rows, children on the row's middle",
         TextAnchor::MiddleCenter,
         {{15, 67.5f, 80, 30}, {105, 62.5f, 80, 40}, {60, 107.5f, 80, 30}}},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node& root = Root({200, 200});
        auto& flow = root.AddComponent<FlowLayoutGroup>();
        flow.SetSpacing({10, 5});
        // For MiddleCenter the block starts at (200 - 75) / 2 = 62.5, and the 30 high child sits 5
        // lower in its 40 high row, at 67.5. Rows are centred one by one: 15 for the full row,
        // (200 - 80) / 2 = 60 for the single child.
        flow.SetChildAlignment(c.alignment);
        AddChildren(root, {{-1, 80, -1, -1, 30, -1}, {-1, 80, -1, -1, 40, -1}, {-1, 80, -1, -1, 30, -1}});
        EXPECT_EQ(Boxes(root), c.expected);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(root.Transform()), 75.0f);
    }
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesTheTextsPreferredHeightAtItsWidth)
{
    Node& node = Root({200, 10});
    auto& text = node.AddComponent<Text>();
    text.SetFontSize(30);
    text.SetText("a few words that need more than one line here");
    auto& fitter = node.AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(node.Transform());
    const float height = node.Transform().GetRect().height;
    // Only the vertical fit is set, so the width stays 200 and is the width to wrap at.
    EXPECT_FLOAT_EQ(height, text.GetPreferredValues(200).y);
    // Shows that the text really wrapped; with a single line the equality above would say nothing
    // about the width.
    EXPECT_GT(height, 2 * text.Layout().lines[0].height);
    EXPECT_FLOAT_EQ(height, text.Layout().preferredHeight);
}

TEST_F(LayoutGroupTest, AChangedChildIsLaidOutAgainAtTheNextFrameLayoutStep)
{
    Node& root = Root({300, 100});
    auto& group = root.AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    AddChildren(root, {P50, P60});
    // No forced rebuild here: stepping the loop has to run the pending layout by itself.
    loop.Advance(16);
    EXPECT_EQ(BoxOf(root.GetChild(1)->Transform()).x, 50.0f);
    root.GetChild(0)->GetComponent<LayoutElement>()->SetPreferredWidth(100);
    EXPECT_EQ(BoxOf(root.GetChild(1)->Transform()).x, 50.0f) << "nothing moves before the layout step";
    loop.Advance(16);
    EXPECT_EQ(BoxOf(root.GetChild(1)->Transform()).x, 100.0f);
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

TEST_F(LayoutGroupTest, ParagraphLabelsInAColumnTakeTheirHeightAtTheColumnsWidth)
{
    Node& root = Root({300, 1000});
    auto& column = root.AddComponent<VerticalLayoutGroup>();
    // With expansion on, the labels would share the spare part of the 1000 and end up taller than
    // their text.
    column.SetChildForceExpandHeight(false);
    column.SetSpacing(10);
    std::vector<Text*> labels;
    for (const char* words : {"short", "a paragraph long enough to wrap onto a second and a third line"}) {
        Node& child = root.CreateChild("paragraph");
        auto& text = child.AddComponent<Text>();
        text.SetFontSize(30);
        text.SetText(words);
        labels.push_back(&text);
    }
    const std::vector<Box> boxes = Boxes(root);
    EXPECT_FLOAT_EQ(boxes[0].h, labels[0]->GetPreferredValues(300).y);
    EXPECT_FLOAT_EQ(boxes[1].h, labels[1]->GetPreferredValues(300).y);
    // There is no padding, so the second label starts one gap below the first.
    EXPECT_FLOAT_EQ(boxes[1].y, boxes[0].h + 10);
    EXPECT_GE(labels[1]->Layout().lines.size(), 3u);
    EXPECT_FLOAT_EQ(labels[1]->Layout().preferredHeight, boxes[1].h) << "the drawn lines fill the measured height";
}

} // namespace
} // namespace Platform
