/*
 * Exercises the layout helpers on a real scene with a canvas instead of on mocks. Each test builds
 * nodes under the shared canvas node, lets layout run through a forced canvas update, a frame or
 * an activation, and compares sizes with numbers worked out by hand. Tests that loop over cases
 * destroy their node at the end of each round, so that one case does not influence the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/ui/FlexibleWidthGridLayoutGroup.h"
#include "src/ui/LimitedQuantityContainer.h"
#include "src/ui/OneSizeChildContainerBase.h"
#include "src/ui/RectDependencyComponent.h"
#include "src/ui/RectFullyOnScreenEventDispatcher.h"
#include "src/ui/SetSizeFromScreenHeightBase.h"
#include "src/ui/UIUtils.h"
#include "src/ui/VerticalLayoutGroupWithMaxPreferredSize.h"

namespace Orvane::UI {
namespace {

using Platform::Node;
using Platform::Vector2;
using Grid = FlexibleWidthGridLayoutGroup;

// The loop is declared before the scene that refers to it, and the canvas node after both, because
// members are built in this order and destroyed in reverse.
struct LayoutTest : ::testing::Test {
    LayoutTest()
    {
        // The size is set before the canvas exists, and one frame is run so that tests start from
        // a canvas that has taken it.
        Platform::Screen::SetSize(1080, 1920);
        canvasNode.AddComponent<Platform::Canvas>();
        loop.RunFrames(1);
    }
    // The screen is static state shared by the whole process, so it is put back for whatever test
    // runs next.
    ~LayoutTest() override { Platform::Screen::Reset(); }

    // Anchors and pivot all lie at the bottom left, so the position is the lower left corner
    // measured from the parent's, and the size delta is the real size.
    Node& Box(Node& parent, const char* name, Vector2 position, Vector2 size)
    {
        Node& node = parent.CreateChild(name);
        node.Transform().SetAnchorMin({0, 0});
        node.Transform().SetAnchorMax({0, 0});
        node.Transform().SetPivot({0, 0});
        node.Transform().SetAnchoredPosition(position);
        node.Transform().SetSizeDelta(size);
        return node;
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Node& canvasNode = scene.CreateNode("Canvas");
};

// At 1080, (1080 - 80 + 20) / 320 gives 3 columns of (1000 - 40) / 3 = 320. At 200, 140 / 320
// falls below one, so one column is forced and its 120 of room is raised to the base width of 300.
TEST_F(LayoutTest, FlexibleGridWidensCellsToFillTheRow)
{
    const struct {
        float width;
        Grid::HeightMode mode;
        int columns;
        float cellWidth;
        float cellHeight;
    } cases[] = {
        {1080, Grid::HeightMode::Fixed, 3, 320, 450},
        {1080, Grid::HeightMode::PreserveAspectRatio, 3, 320, 480},
        {1080, Grid::HeightMode::PartiallyPreserveAspectRatio, 3, 320, 480}, // 450 - 300 + 300 * 220 / 200
        {200, Grid::HeightMode::Fixed, 1, 300, 450}, // narrower than one cell
    };
    for (const auto& c : cases) {
        Node& node = Box(canvasNode, "Grid", {0, 0}, {c.width, 100});
        auto& grid = node.AddComponent<Grid>();
        grid.SetPadding({40, 40, 10, 10});
        grid.SetBaseSize({300, 450});
        grid.SetSpacing({20, 20});
        grid.SetHeightMode(c.mode);
        grid.SetAspectRatioPreservationArea({200, 300});
        EXPECT_EQ(grid.RowCapacity(), c.columns) << c.width;
        EXPECT_FLOAT_EQ(grid.CellWidth(), c.cellWidth);
        EXPECT_FLOAT_EQ(grid.CellHeight(), c.cellHeight) << static_cast<int>(c.mode);
        node.Destroy();
    }
}

TEST_F(LayoutTest, FlexibleGridPlacesSevenChildrenInThreeRows)
{
    Node& node = Box(canvasNode, "Grid", {0, 0}, {1080, 100});
    auto& grid = node.AddComponent<Grid>();
    grid.SetPadding({40, 40, 10, 10});
    grid.SetBaseSize({300, 450});
    grid.SetSpacing({20, 20});
    std::vector<Node*> children;
    children.reserve(7);
    // The children start at 1 x 1, so the size checked below can only come from the grid.
    for (int i = 0; i < 7; ++i)
        children.push_back(&Box(node, "cell", {0, 0}, {1, 1}));
    Platform::Canvas::ForceUpdateCanvases();
    // Despite its name this gives the anchored position. Only differences between cells of equal
    // size are compared, so the reference point cancels out.
    const auto topLeft = [&](int i) { return children[static_cast<std::size_t>(i)]->Transform().AnchoredPosition(); };
    EXPECT_EQ(children[6]->Transform().SizeDelta(), Vector2(320, 450));
    EXPECT_FLOAT_EQ(topLeft(6).x, topLeft(0).x); // the last row holds one child, at the left
    // Children 3 and 5 are columns 0 and 2 of the middle row, two steps of 320 + 20 apart.
    EXPECT_FLOAT_EQ(topLeft(5).x - topLeft(3).x, 2 * 340.0f);
    // Heights grow upwards, so the first row has the larger y; two rows lie 2 * (450 + 20) apart.
    EXPECT_FLOAT_EQ(topLeft(0).y - topLeft(6).y, 2 * 470.0f);
    // Two gaps, three rows and the vertical padding make 1410. The minimum width below is one base
    // cell plus 80 of padding, however many children there are.
    EXPECT_FLOAT_EQ(Platform::LayoutUtility::GetPreferredHeight(node.Transform()), 2 * 20 + 3 * 450 + 20);
    EXPECT_FLOAT_EQ(Platform::LayoutUtility::GetMinWidth(node.Transform()), 300 + 80);
}

// The child asks for 300. A cap of 1000 leaves that alone and does not stretch the group to 1000,
// while a cap of 200 cuts it.
TEST_F(LayoutTest, PreferredSizeCapOnlyEverLowersTheGroupsOwnSize)
{
    Node& node = Box(canvasNode, "Column", {0, 0}, {100, 100});
    auto& group = node.AddComponent<VerticalLayoutGroupWithMaxPreferredSize>();
    Box(node, "child", {0, 0}, {10, 10}).AddComponent<Platform::LayoutElement>().SetPreferredHeight(300);
    group.Caps()._useMaxPreferredHeight = true;
    const struct {
        float cap;
        float expected;
    } cases[] = {{1000, 300}, {200, 200}};
    for (const auto& c : cases) {
        group.Caps()._maxPreferredHeight = c.cap;
        Platform::Canvas::ForceUpdateCanvases();
        // The cap is written straight into a field, so both inputs are recalculated before the
        // height is read, horizontal first as in a normal layout pass.
        group.CalculateLayoutInputHorizontal();
        group.CalculateLayoutInputVertical();
        EXPECT_FLOAT_EQ(group.PreferredHeight(), c.expected) << c.cap;
    }
}

TEST_F(LayoutTest, SizeFromScreenHeightClampsOrExtrapolates)
{
    Platform::Screen::SetSize(1080, 2400);
    Platform::Screen::SetSafeArea({0, 0, 1080, 2300}); // top inset 100
    const struct {
        bool clamped;
        // The factor 380 / 297 is above one, so the clamped case stops at _widthTo, 200, and the
        // free one runs on to about 227.9.
        float width;
    } cases[] = {{true, 200}, {false, 100 + 100 * (380.0f / 297.0f)}};
    for (const auto& c : cases) {
        Node& node = Box(canvasNode, "Sized", {0, 0}, {10, 10});
        // Kept inactive until the settings are filled in. The width is read straight after
        // activation with no frame between, so the component must size the rect during activation.
        node.SetActive(false);
        auto& sizer = node.AddComponent<SetSizeFromScreenHeight>();
        auto& s = sizer.GetSettings();
        s._setWidth = true;
        s._widthFrom = 100;
        s._widthTo = 200;
        s._isClamped = c.clamped;
        loop.RunFrames(1); // the canvas takes the new screen size
        node.SetActive(true);
        EXPECT_NEAR(node.Transform().GetRect().width, c.width, 1e-3f) << c.clamped;
        node.Destroy();
    }
}

TEST_F(LayoutTest, FullyOnScreenAllowsAnOverhangOfTwoPixels)
{
    const struct {
        float overhang;
        bool onScreen;
    } cases[] = {{0, true}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        // The negative x pushes the card out over the canvas's left edge by the overhang; its
        // other sides stay well inside.
        Node& node = Box(canvasNode, "Card", {-c.overhang, 100}, {300, 300});
        auto& dispatcher = node.AddComponent<RectFullyOnScreenEventDispatcher>();
        std::vector<bool> seen;
        dispatcher.OnRectFullyOnScreenStateChanged.Add([&](bool v) { seen.push_back(v); });
        loop.RunFrames(2);
        EXPECT_EQ(dispatcher.IsRectFullyOnScreen(), c.onScreen) << c.overhang;
        // Compares the whole history: a visible card reports true exactly once over the two
        // frames, and one that is not fully visible reports nothing, not even false.
        EXPECT_EQ(seen, c.onScreen ? std::vector<bool>{true} : std::vector<bool>{});
        node.Destroy();
    }
}

// Covers two kinds of child: a has no layout element and shows the width in its size delta, b has
// one and shows it as a preferred width.
TEST_F(LayoutTest, OneSizeChildrenShareTheRowUnlessTheGroupControlsTheirWidth)
{
    for (bool controls : {false, true}) {
        Node& node = Box(canvasNode, "Row", {0, 0}, {300, 50});
        node.SetActive(false);
        auto& group = node.AddComponent<Platform::HorizontalLayoutGroup>();
        group.SetChildControlWidth(controls);
        group.SetChildForceExpandWidth(false);
        group.SetSpacing(10);
        Node& a = Box(node, "a", {0, 0}, {7, 7});
        Node& b = Box(node, "b", {0, 0}, {7, 7});
        b.AddComponent<Platform::LayoutElement>();
        node.AddComponent<OneSizeChildHorizontalContainer>();
        node.SetActive(true);
        // The expected 140 is 300 / 2 - 10: the full spacing comes off each child's share. When
        // the group controls widths, the original 7 stays, and b's preferred width remains at its
        // unset value of -1.
        EXPECT_EQ(a.Transform().SizeDelta(), controls ? Vector2(7, 7) : Vector2(140, 7)) << controls;
        EXPECT_FLOAT_EQ(b.GetComponent<Platform::LayoutElement>()->PreferredWidth(), controls ? -1.0f : 140.0f);
        node.Destroy();
    }
}

// The steps build on each other: the same two elements go through equal priority, unequal priority
// and finally both disabled.
TEST_F(LayoutTest, TemplateSizesComeFromTheStrongestElement)
{
    Node& node = Box(canvasNode, "Template", {0, 0}, {10, 10});
    auto& a = node.AddComponent<Platform::LayoutElement>();
    auto& b = node.AddComponent<Platform::LayoutElement>();
    a.SetPreferredHeight(120);
    b.SetPreferredHeight(180);
    a.SetMinHeight(-1);
    b.SetMinHeight(40);
    EXPECT_FLOAT_EQ(UIUtils::GetPreferredHeightOfTemplate(&node.Transform()), 180); // larger among equals
    EXPECT_FLOAT_EQ(UIUtils::GetMinHeightOfTemplate(&node.Transform()), 40); // a negative value does not count
    // Priority beats size: a now wins with 120 although b offers 180, and the source must point to
    // a.
    a.SetLayoutPriority(2);
    Platform::ILayoutElement* source = nullptr;
    EXPECT_FLOAT_EQ(
        UIUtils::GetLayoutPropertyOfTemplate(&node.Transform(), &Platform::ILayoutElement::PreferredHeight, 0, source),
        120);
    EXPECT_EQ(source, &a);
    // With no enabled element left the result falls back to 0, the same as for a null template.
    b.SetEnabled(false);
    a.SetEnabled(false);
    EXPECT_FLOAT_EQ(UIUtils::GetPreferredHeightOfTemplate(&node.Transform()), 0);
    EXPECT_FLOAT_EQ(UIUtils::GetPreferredHeightOfTemplate(nullptr), 0);
}

TEST_F(LayoutTest, LimitedContainerCountsChildrenOrRegistrationsOnly)
{
    // Created before the container is used, so that it catches the error the first Register logs.
    Testing::ErrorLines errors;
    Node& node = Box(canvasNode, "Slots", {0, 0}, {10, 10});
    auto& container = node.AddComponent<LimitedQuantityContainer>();
    Box(node, "one", {0, 0}, {1, 1});
    // One child leaves two free slots, so the container holds three by default.
    EXPECT_EQ(container.FreeSlots(), 2);
    container.Register();
    // Without manual mode, Register logs an error and leaves the count as it was.
    EXPECT_EQ(container.FreeSlots(), 2);
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"[LimitedQuantityContainer] Trying to register item in "
                                                        "container but manual mode is disabled!"}));
    container.SetManualMode(true);
    for (int i = 0; i < 5; ++i)
        container.Register();
    // Five registrations exceed the three places, and the result stops at 0 instead of going to
    // -2.
    EXPECT_EQ(container.FreeSlots(), 0);
}

// The two widths sit on either side of the limit: 1000 must still leave the image off and 1001
// must turn it on.
TEST_F(LayoutTest, DependentComponentIsOnOnlyForWideEnoughRects)
{
    for (float width : {1000.0f, 1001.0f}) {
        Node& node = Box(canvasNode, "Wide", {0, 0}, {width, 10});
        // Setup has to come before activation, so that the component already knows its rect and
        // its target when it first runs.
        node.SetActive(false);
        auto& image = node.AddComponent<Platform::Image>();
        node.AddComponent<RectDependencyComponent>().Setup(&node.Transform(), &image);
        node.SetActive(true);
        EXPECT_EQ(image.Enabled(), width >= 1001.0f) << width;
        node.Destroy();
    }
}

} // namespace
} // namespace Orvane::UI
