/*
 * Exercises the scene helpers on real nodes, and the colour and vector helpers on plain values.
 * The fixture gives each scene test its own loop, scene and root node, so tests share no nodes.
 * The template registry is the exception: it is process-wide, and the test that registers a
 * template also removes it. Misuse, such as passing null, is checked through the error lines it
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/core/util/CommonExtensions.h"
#include "src/core/util/ComponentExtensions.h"
#include "src/core/util/RectTransformExtensions.h"
#include "src/core/util/SceneObjectExtensions.h"
#include "src/core/util/TransformExtensions.h"

namespace Orvane {
namespace {

using Platform::Node;

// Carries no behaviour; it only marks which nodes count as items.
class Item : public Platform::Component { };

struct SceneHelpersTest : ::testing::Test {
    // Anchors and pivot all sit at the parent's lower left corner, so position and size read
    // directly as that corner's offset and the extent.
    Node& Box(Node& parent, const char* name, Platform::Vector2 position, Platform::Vector2 size)
    {
        Node& node = parent.CreateChild(name);
        node.Transform().SetAnchorMin({0, 0});
        node.Transform().SetAnchorMax({0, 0});
        node.Transform().SetPivot({0, 0});
        node.Transform().SetAnchoredPosition(position);
        node.Transform().SetSizeDelta(size);
        return node;
    }

    // Declaration order matters: the scene is built from the loop and the root from the scene, and
    // destruction runs in reverse.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Node& root = scene.CreateNode("Root");
};

TEST_F(SceneHelpersTest, ContainsAnyPointCountsTouchingEdges)
{
    Node& container = Box(root, "container", {100, 100}, {100, 100});
    // The container spans 100 to 200 on both axes and the element is 50 wide and high. At x 200
    // their sides touch, and at y 50 the element's top is exactly 100; y 40 ends at 90 and x 201
    // starts one unit too far right.
    const struct {
        Platform::Vector2 position;
        bool overlaps;
    } cases[] = {{{150, 150}, true}, {{200, 120}, true}, {{120, 50}, true}, {{120, 40}, false}, {{201, 120}, false}};
    for (const auto& c : cases) {
        Node& element = Box(root, "element", c.position, {50, 50});
        EXPECT_EQ(RectTransformExtensions::ContainsAnyPoint(element.Transform(), container.Transform()), c.overlaps)
            << c.position.x << "," << c.position.y;
        element.Destroy();
    }
    // The inner box reaches from 80 to 120 in a container 100 high, so its top sticks out by 20.
    Node& inner = Box(container, "inner", {0, 80}, {10, 40});
    EXPECT_FLOAT_EQ(RectTransformExtensions::GetTopOverflow(inner.Transform(), container.Transform()), 20);
}

TEST_F(SceneHelpersTest, EnsureEnoughItemsHidesTheOldOnesAndMakesCountNewOnes)
{
    // The template adds the Item component itself; the helper is asked for items by this template
    // name.
    Platform::TemplateRegistry::Shared().Register("Tests/Item", [](Node& n) { n.AddComponent<Item>(); });
    const struct {
        int existing;
        int created;
        std::size_t children;
    } cases[] = {{2, 5, 7}, {5, 0, 5}, {6, 0, 6}};
    // Five items are requested each time. With two present the test expects five new ones, not the
    // missing three, which makes seven; with five or six present it expects none.
    for (const auto& c : cases) {
        Node& container = root.CreateChild("container");
        container.CreateChild("not an item");
        for (int i = 0; i < c.existing; ++i)
            container.CreateChild("old").AddComponent<Item>();
        std::vector<Item*> handed;
        TransformExtensions::EnsureEnoughItems<Item>(&container, 5, nullptr, "Tests/Item",
                                                     [&](Item& item) { handed.push_back(&item); });
        EXPECT_EQ(static_cast<int>(handed.size()), c.created) << c.existing;
        // The extra one is the "not an item" child, which has to survive.
        EXPECT_EQ(container.ChildCount(), c.children + 1);
        // Items old and new must end up inactive, while the child without the component stays
        // active.
        for (const auto& child : container.Children())
            EXPECT_EQ(child->ActiveSelf(), child->GetComponent<Item>() == nullptr);
        // The callback may receive new items only, never one that was there before.
        for (Item* item : handed)
            EXPECT_NE(item->GetNode().Name(), "old");
        container.Destroy();
    }
    // A null container must be tolerated, even with an empty callback.
    TransformExtensions::EnsureEnoughItems<Item>(nullptr, 5, nullptr, "Tests/Item", {});
    Platform::TemplateRegistry::Shared().Unregister("Tests/Item");
}

TEST_F(SceneHelpersTest, VisibilityHelpersLogInsteadOfFailing)
{
    Testing::ErrorLines errors;
    Item& a = root.CreateChild("a").AddComponent<Item>();
    Item& b = root.CreateChild("b").AddComponent<Item>();
    a.GetNode().SetActive(false);
    b.GetNode().SetActive(false);
    // The null in the middle shows that one bad entry is logged and the entries after it are still
    // handled.
    const std::vector<Item*> items = {&a, nullptr, &b};
    ComponentExtensions::SetActiveAll(&items, true);
    EXPECT_TRUE(a.GetNode().ActiveSelf());
    EXPECT_TRUE(b.GetNode().ActiveSelf());
    Item& gone = root.CreateChild("gone").AddComponent<Item>();
    // Only the component is destroyed, not its node, so the node's flag can still be read to show
    // that SetActive left it alone.
    gone.Destroy();
    ComponentExtensions::SetActive(&gone, false);
    EXPECT_TRUE(gone.GetNode().ActiveSelf());
    ComponentExtensions::ToggleActive<Item>(nullptr);
    ComponentExtensions::SetActiveAll<Item>(nullptr, true);
    ComponentExtensions::SetActiveIfNotNull(nullptr, true);
    // The lines follow call order: the null list entry, the destroyed component, the null toggle,
    // then the null list. SetActiveIfNotNull adds no line.
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{
                                  "[ComponentExtensions] SetActive skipped, the component is null",
                                  "[ComponentExtensions] SetActive skipped, the component is null",
                                  "[ComponentExtensions] ToggleActive skipped, the component is null",
                                  "[ComponentExtensions] SetActiveAll skipped, the component is null",
                              }));
}

TEST_F(SceneHelpersTest, PathsAndOwnActiveFlags)
{
    Node& panel = root.CreateChild("Panel");
    Node& button = panel.CreateChild("Button");
    EXPECT_EQ(SceneObjectExtensions::GetPath(button), "Root/Panel/Button");
    EXPECT_EQ(SceneObjectExtensions::GetPath(root), "Root");
    EXPECT_FALSE(TransformExtensions::IsAnyChildActive(button.Transform()));
    // Switching off the root leaves the button's own flag set, which is what the next check relies
    // on.
    root.SetActive(false);
    EXPECT_TRUE(TransformExtensions::IsAnyChildActive(panel.Transform())); // own flag only
    button.SetActive(false);
    EXPECT_FALSE(TransformExtensions::IsAnyChildActive(panel.Transform()));
}

TEST(CommonExtensionsTest, ColoursAndVectors)
{
    const Platform::Color32 faded = CommonExtensions::WithAlpha(Platform::Color32{10, 20, 30, 255}, 0);
    EXPECT_EQ(faded, (Platform::Color32{10, 20, 30, 0}));
    EXPECT_TRUE(CommonExtensions::Approximately({1, 2, 3}, {1.0000001f, 2, 3}));
    EXPECT_FALSE(CommonExtensions::Approximately({1, 2, 3}, {1.001f, 2, 3}));
    EXPECT_TRUE(CommonExtensions::Approximately({0, 0, 0}, {0, 0, 0}));
    const Platform::Color fallback{0.1f, 0.2f, 0.3f, 0.4f};
    // Six digits mean full opacity, while eight carry alpha last: hex 80 is 128, hence 128 / 255.
    // Five digits or letters outside the hex range give the fallback.
    const struct {
        const char* text;
        Platform::Color expected;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#0000FF", {0, 0, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"#12345", fallback},
        {"#GG0000", fallback},
        {"", fallback},
    };
    for (const auto& c : cases) {
        const Platform::Color got = CommonExtensions::ParseHtmlColor(c.text, fallback);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.text;
    }
}

} // namespace
} // namespace Orvane
