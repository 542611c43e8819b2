/*
 * Checks how alpha, input switches and masks reach a node through its ancestors. The fixture
 * builds a three-level tree; the tests change its groups and masks and read the outcome at the
 * button, through the static queries and through the image itself.
 */
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {
namespace {

// root (group) > panel (group) > button (image): a 100 x 100 image centred at the origin.
class CanvasGroupTest : public ::testing::Test {
protected:
    CanvasGroupTest()
    {
        root.SetActive(true);
        rootGroup = &root.AddComponent<CanvasGroup>();
        panelGroup = &panel.AddComponent<CanvasGroup>();
        image = &button.AddComponent<Image>();
        image->SetColor(Color(1, 1, 1, 0.8f));
    }

    // Members are initialised in the order declared, so the loop has to come before the scene that
    // takes it, and the scene before the nodes it creates.
    Loop loop;
    Scene scene{loop};
    Node& root = scene.CreateNode("root");
    Node& panel = root.CreateChild("panel");
    Node& button = panel.CreateChild("button");
    CanvasGroup* rootGroup = nullptr;
    CanvasGroup* panelGroup = nullptr;
    Image* image = nullptr;
};

TEST_F(CanvasGroupTest, AlphaMultipliesThroughAncestorsUntilAGroupIgnoresParents)
{
    rootGroup->SetAlpha(0.5f);
    panelGroup->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(button), 0.2f);
    // The groups give 0.5 * 0.4 = 0.2, and the image's own colour alpha of 0.8 brings that to
    // 0.16.
    EXPECT_FLOAT_EQ(image->AlphaInHierarchy(), 0.16f);

    panelGroup->SetIgnoreParentGroups(true);
    // The root's 0.5 drops out, while the panel's own 0.4 still counts.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(button), 0.4f);

    panelGroup->SetIgnoreParentGroups(false);
    panelGroup->SetEnabled(false); // a disabled group does not count
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaInHierarchy(button), 0.5f);

    rootGroup->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(rootGroup->Alpha(), 1.0f);
}

TEST_F(CanvasGroupTest, InputGatingThroughAncestors)
{
    // The first five fields are the switches to set, the last two the expected results. Rows two
    // and three turn off one root switch each, to show that neither affects the other's result.
    struct Case {
        bool rootInteractable, rootBlocks, panelInteractable, panelBlocks, panelIgnoresParents;
        bool interactable, raycastHits;
    };
    const Case cases[] = {
        {true, true, true, true, false, true, true},
        {false, true, true, true, false, false, true},
        {true, false, true, true, false, true, false},
        {true, true, false, false, false, false, false},
        // A group that ignores its parents cuts the chain for input too.
        {false, false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // All five switches are set for each row, so no row depends on what the one before it left
        // behind.
        rootGroup->SetInteractable(c.rootInteractable);
        rootGroup->SetBlocksRaycasts(c.rootBlocks);
        panelGroup->SetInteractable(c.panelInteractable);
        panelGroup->SetBlocksRaycasts(c.panelBlocks);
        panelGroup->SetIgnoreParentGroups(c.panelIgnoresParents);
        EXPECT_EQ(CanvasGroup::InteractableInHierarchy(button), c.interactable);
        // The point lies well inside the image, so the groups alone decide the hit. On failure the
        // five inputs are printed as digits to identify the row.
        EXPECT_EQ(image->Raycast(Vector2(10, 10)), c.raycastHits)
            << c.rootInteractable << c.rootBlocks << c.panelInteractable << c.panelBlocks << c.panelIgnoresParents;
    }
}

TEST_F(CanvasGroupTest, RaycastNeedsTargetRectangleAndEveryMask)
{
    // The image spans -50 to 50 on both axes, so 40 is inside and 60 is not.
    EXPECT_TRUE(image->Raycast(Vector2(40, -40)));
    EXPECT_FALSE(image->Raycast(Vector2(60, 0))); // outside its own rectangle

    // The panel clips to 50 x 50 around the origin.
    panel.Transform().SetSizeDelta(Vector2(50, 50));
    panel.AddComponent<RectMask2D>();
    // The mask spans -25 to 25, so this point, hit a moment ago, is now cut off, while 20 still
    // passes.
    EXPECT_FALSE(image->Raycast(Vector2(40, -40)));
    EXPECT_TRUE(image->Raycast(Vector2(20, -20)));
    const auto clip = Mask::ClipRect(button);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, Rect(-25, -25, 50, 50));
    EXPECT_FALSE(Mask::ClipRect(panel).has_value()); // a mask clips what is below it, not itself

    image->SetRaycastTarget(false);
    EXPECT_FALSE(image->Raycast(Vector2(0, 0)));
    // Switched back on so that the last miss can only come from the inactive node.
    image->SetRaycastTarget(true);
    button.SetActive(false);
    EXPECT_FALSE(image->Raycast(Vector2(0, 0)));
}

} // namespace
} // namespace Platform
