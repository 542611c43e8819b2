/*
 * Drives a real drawer popup on a screen stack with a hand-advanced clock and checks where it
 * comes to rest. The fixture registers a template that builds the popup, its panel and its handle,
 * and opens a shop screen underneath. Each test opens the drawer, sends drag events straight to
 * the handle, advances the loop past the animation and reads the position or the top of the stack.
 */
#include "src/screens/BottomDrawerScreenAnimations.h"

#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Orvane::Testing {
namespace {

constexpr float Normal = 300.0f;
constexpr float Full = 960.0f; // 96 % of a 1000 pixel display

// Carries a pointer to its own animations, so a test can read the drawer's position from the popup
// it opened.
class DrawerPopup : public NoAdsPopup {
public:
    // CreateScreen goes by this name, so opening a DrawerPopup runs the template registered under
    // NoAdsPopup in the fixture.
    static constexpr std::string_view ScreenType = "NoAdsPopup";
    BottomDrawerScreenAnimations* drawer = nullptr;
};

class BottomDrawerTest : public ::testing::Test {
protected:
    BottomDrawerTest()
    {
        // At a height of 1000, one percent of the display is 10 pixels. The size is global state,
        // which is why the destructor resets it.
        Platform::Screen::SetSize(400, 1000);
        t.layers.Screens().Parent()->AddComponent<Platform::Canvas>();
        // The builder runs at each opening and reads panelHeight through this, so a test can
        // change the height of the next drawer by setting the field first.
        t.templates.Register("Popups/NoAdsPopup", [this](Platform::Node& root) {
            root.SetName("drawer");
            Platform::RectTransform& rect = root.Transform();
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({1, 1});
            rect.SetSizeDelta({0, 0});
            auto& popup = root.AddComponent<DrawerPopup>();
            popup.journal = &t.journal;
            Platform::Node& panel = root.CreateChild("Panel");
            Platform::RectTransform& panelRect = panel.Transform();
            // Both vertical anchors and the pivot sit at the bottom edge, so the y of the size
            // delta is the panel's height itself and the panel grows upwards.
            panelRect.SetAnchorMin({0, 0});
            panelRect.SetAnchorMax({1, 0});
            panelRect.SetPivot({0.5f, 0});
            panelRect.SetSizeDelta({0, panelHeight});
            Platform::Node& handle = panel.CreateChild("Handle");
            auto& animations = root.AddComponent<BottomDrawerScreenAnimations>();
            animations.SetParts(nullptr, &panelRect, &handle.AddComponent<DragHandle>(), nullptr);
            animations.SetCanDragToFullScreen(true);
            // Drag speed is measured on the loop's own time, so the milliseconds passed to Advance
            // fix it exactly.
            animations.SetClock(t.loop);
            popup.SetScreenAnimationsOverride(&animations);
            popup.drawer = &animations;
        });
        // Gives the stack a screen below the drawer, which becomes the top one again when a drag
        // closes the popup.
        t.Open<ShopScreen>("shop");
    }
    ~BottomDrawerTest() override { Platform::Screen::Reset(); }

    DrawerPopup& OpenDrawer()
    {
        auto& popup = t.Open<DrawerPopup>("drawer");
        // Longer than the 200 ms of AnimationSeconds, so the drawer is at rest when it is
        // returned.
        t.loop.Advance(300);
        return popup;
    }
    // One drag from y = 500: each step waits its milliseconds, then moves the pointer by dy in
    // one event (a step of 0 only waits). A slow release rests long enough to empty the speed
    // window; a quick one comes 10 ms after the last move, carrying its delta.
    void Drag(DragHandle& handle, const std::vector<std::pair<double, float>>& steps, bool quickRelease)
    {
        // One event object serves the whole drag: its position adds up over the steps, and the
        // last delta is still in it at a quick release.
        Platform::PointerEventData e;
        e.position = {200, 500};
        handle.OnBeginDrag(e);
        for (auto [ms, dy] : steps) {
            t.loop.Advance(ms);
            if (dy == 0)
                continue;
            e.delta = {0, dy};
            e.position.y += dy;
            handle.OnDrag(e);
        }
        t.loop.Advance(quickRelease ? 10 : 100);
        if (!quickRelease)
            e.delta = {0, 0};
        handle.OnEndDrag(e);
    }
    DragHandle& Handle(DrawerPopup& popup) { return *popup.GetNode().GetComponentInChildren<DragHandle>(); }

    float panelHeight = Normal;
    ScreenStackFixture t;
};

TEST_F(BottomDrawerTest, ReleasesAndFlicksSettleOpenFullOrClosed)
{
    // A marker outside the range of real positions, which start at 0.
    constexpr float Closed = -1.0f;
    struct Case {
        const char* name;
        std::vector<std::pair<double, float>> steps;
        bool quickRelease;
        float settles;
    };
    // The way from 300 to 960 is 660 long, with its middle at 630. These moves end at 696 and 564,
    // one on each side of it.
    const float past = 0.6f * (Full - Normal), shortOf = 0.4f * (Full - Normal);
    // In the flick rows, the 100 ms wait empties the speed window, so the long move before it does
    // not count towards the flick. Speed alone decides two rows: a flick up ending at 340 goes to
    // full though it is below 630, and a flick down ending at 180 closes though a slow release
    // there would settle at 300.
    const std::vector<Case> cases{
        {"slow release at 30 %", {{50, -210}}, false, Closed},
        {"slow release at 40 %", {{50, -180}}, false, Normal},
        {"slow release past halfway to full", {{50, past}}, false, Full},
        {"slow release short of halfway to full", {{50, shortOf}}, false, Normal},
        {"flick up from below normal", {{50, -100}, {100, 0}, {10, 20}}, true, Normal},
        {"flick up above normal", {{10, 40}}, true, Full},
        {"flick down below normal", {{50, -100}, {100, 0}, {10, -20}}, true, Closed},
        {"flick down from above normal", {{50, 300}, {100, 0}, {10, -20}}, true, Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawerPopup& popup = OpenDrawer();
        // Also shows that a new popup starts at the normal height after an earlier case ended
        // full.
        ASSERT_FLOAT_EQ(popup.drawer->DrawerPosition(), Normal);
        Drag(Handle(popup), c.steps, c.quickRelease);
        t.loop.Advance(300);
        if (c.settles == Closed) {
            // Looks only at the stack, since the drag has already closed the popup.
            EXPECT_EQ(t.screens.GetTopScreen()->TypeName(), "ShopScreen");
        } else {
            EXPECT_EQ(t.screens.GetTopScreen(), &popup);
            EXPECT_NEAR(popup.drawer->DrawerPosition(), c.settles, 0.5f);
            // Removes a drawer that stayed open, so the next case starts with the shop on top
            // again.
            t.screens.CloseScreen(popup, true, true);
        }
        t.loop.Advance(300);
    }
}

TEST_F(BottomDrawerTest, AFullDrawerReopensFullAndAnEmptyOneOpensToItsNewHeight)
{
    DrawerPopup& popup = OpenDrawer();
    // 40 pixels in 10 ms is a flick, so the drawer goes to full from only 340.
    Drag(Handle(popup), {{10, 40}}, true);
    t.loop.Advance(300);
    ASSERT_TRUE(popup.drawer->LastPositionIsFullScreen());
    // Called on the animations and not through the stack, so the popup stays open and the same
    // object can be shown again.
    popup.drawer->HideAnimation();
    t.loop.Advance(300);
    ASSERT_FLOAT_EQ(popup.drawer->DrawerPosition(), 0.0f);
    popup.drawer->ShowAnimation(false);
    t.loop.Advance(300);
    EXPECT_NEAR(popup.drawer->DrawerPosition(), Full, 0.5f);
    t.screens.CloseScreen(popup, true, true);

    panelHeight = 0;
    DrawerPopup& empty = OpenDrawer();
    EXPECT_FLOAT_EQ(empty.drawer->DrawerHeight(), 0.0f);
    // The handle's parent is the panel, which is the drawer's measured part.
    empty.GetNode().GetComponentInChildren<DragHandle>()->GetNode().Parent()->Transform().SetSizeDelta({0, 250});
    empty.drawer->UpdateContentHeight();
    // No time is advanced in between: the new height applies at once, without an animation.
    EXPECT_FLOAT_EQ(empty.drawer->DrawerPosition(), 250.0f);
}

} // namespace
} // namespace Orvane::Testing
