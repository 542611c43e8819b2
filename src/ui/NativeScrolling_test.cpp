/*
 * Drives scroll views with simulated pointer and wheel input and checks how they move, what
 * velocity a release leaves and who receives the events. The first group covers native settings,
 * the flick boost and drags whose content is moved from outside. The relay tests put a recorder on
 * the canvas node above the view and check that a gesture either moves the content or reaches the
 * recorder. The refresh tests share a fixture whose Pull helper turns a distance into a press, a
 * drag and an optional release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/ExecuteEvents.h"
#include "platform/ui/ScrollView_testsupport.h"
#include "src/ui/DragRecorder_testsupport.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/ScrollRectRefreshIndicator.h"
#include "src/ui/ScrollRectWithEventRelay.h"

namespace Orvane::UI {
namespace {

using Platform::InputEvent;
using Platform::ScrollViewFixture;
using Platform::Vector2;

TEST(OvScrollRectTest, TakesTheNativeValuesAtStart)
{
    // No frame is run here, so the native values must already be in place once the fixture is
    // built.
    ScrollViewFixture<CustomScrollRect> f;
    EXPECT_FLOAT_EQ(f.scroll->DecelerationRate(), 0.18f);
    EXPECT_FLOAT_EQ(f.scroll->Elasticity(), 0.13f);
    EXPECT_FLOAT_EQ(f.scroll->ScrollSensitivity(), 0.6375f);
    EXPECT_TRUE(f.scroll->Inertia());
}

TEST(OvScrollRectTest, WithoutNativeSettingsTheTemplateValuesStay)
{
    ScrollViewFixture<CustomScrollRect> f;
    // A second view is needed because the fixture's own has already taken the native values; this
    // one has its settings changed before its first frame.
    auto& own = f.canvasNode.CreateChild("Own").AddComponent<CustomScrollRect>();
    own.NativeSettings()._useNativeLikeSettings = false;
    own.SetDecelerationRate(0.3f);
    own.SetInertia(false);
    f.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(own.DecelerationRate(), 0.3f);
    // Elasticity and sensitivity were not set above, so these are the component's own defaults.
    EXPECT_FLOAT_EQ(own.Elasticity(), 0.1f);
    EXPECT_FLOAT_EQ(own.ScrollSensitivity(), 1.0f);
    EXPECT_FALSE(own.Inertia());
}

TEST(OvScrollRectTest, OnlyReleasesFasterThanTheThresholdAreBoosted)
{
    // The boost factor is 10290 / 8000 = 1.28625 and keeps the sign. A release at 6265 is still
    // left as it is, and with native settings off even 8000 stays.
    const struct {
        bool native;
        float released;
        float expected;
    } cases[] = {
        {true, 6265.0f, 6265.0f},    {true, 6000.0f, 6000.0f},  {true, 8000.0f, 10290.0f},
        {true, -8000.0f, -10290.0f}, {false, 8000.0f, 8000.0f},
    };
    for (const auto& c : cases) {
        ScrollViewFixture<CustomScrollRect> f;
        f.scroll->NativeSettings()._useNativeLikeSettings = c.native;
        // The velocity is set by hand and the end of the drag called directly, so only the release
        // step is under test, without the speed measured from movement.
        f.scroll->SetVelocity({0, c.released});
        Platform::PointerEventData data;
        f.scroll->OnEndDrag(data);
        EXPECT_FLOAT_EQ(f.scroll->Velocity().y, c.expected) << c.released;
    }
}

TEST(OvScrollRectTest, ReleaseVelocityIsTheLastFrameSpeedAndAFastOneIsBoosted)
{
    ScrollViewFixture<CustomScrollRect> f(100000.0f, 10.0f);
    float released = 0.0f;
    // Read inside the end event, before later frames can slow the view down.
    f.scroll->OnEndDragEvent.Add([&](Platform::PointerEventData&) { released = f.scroll->Velocity().y; });
    const Vector2 steps[] = {{0, 20}, {0, 80}, {0, 80}, {0, 80}};
    f.input.DragPath({100, 20}, steps);
    EXPECT_NEAR(released, 10290.0f, 0.5f); // 80 units in 10 ms = 8000 u/s, boosted
}

TEST(OvScrollRectTest, FingerStoppedBeforeLiftKeepsTheViewsOwnVelocity)
{
    ScrollViewFixture<CustomScrollRect> f(100000.0f, 10.0f);
    float released = 0.0f;
    f.scroll->OnEndDragEvent.Add([&](Platform::PointerEventData&) { released = f.scroll->Velocity().y; });
    // Three moving steps followed by two still ones. The expected 4000 * 0.81 = 3240 is too slow
    // for a boost, so the decay shows by itself.
    const Vector2 steps[] = {{0, 20}, {0, 40}, {0, 40}, {0, 0}, {0, 0}};
    f.input.DragPath({100, 20}, steps);
    // 4000 u/s while moving; two still frames let the view's own smoothing take it down by
    // a tenth each, instead of keeping the last movement's speed.
    EXPECT_NEAR(released, 4000.0f * 0.9f * 0.9f, 0.5f);
}

TEST(CustomScrollRectTest, ContentMovedDuringADragContinuesFromTheNewPlace)
{
    ScrollViewFixture<CustomScrollRect> f(100000.0f, 10.0f);
    std::vector<std::string> seen;
    f.scroll->OnBeginDragEvent.Add([&](Platform::PointerEventData&) { seen.push_back("begin"); });
    f.scroll->OnEndDragEvent.Add([&](Platform::PointerEventData&) { seen.push_back("end"); });
    f.input.Send(InputEvent::Down({100, 20}));
    f.input.Send(InputEvent::Move({100, 40}));
    f.input.Send(InputEvent::Move({100, 60}));
    EXPECT_TRUE(f.scroll->IsDragging());
    const float dragged = f.ContentY();
    // Moves the content in mid-drag, as a list that re-anchors itself would.
    f.scroll->SetContentPosition({0, dragged + 500.0f});
    f.input.Send(InputEvent::Move({100, 90}));
    // The last move adds 30, from 60 to 90, on top of the new place. A drag still measured from
    // its old start would throw the 500 away.
    EXPECT_NEAR(f.ContentY(), dragged + 500.0f + 30.0f, 1e-3f);
    f.input.Send(InputEvent::Up({100, 90}));
    EXPECT_FALSE(f.scroll->IsDragging());
    // The jump must not end and restart the drag, so each event is seen once.
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"}));
}

using Testing::DragRecorder;

TEST(ScrollRectWithEventRelayTest, DragsAlongTheOtherAxisGoToTheParent)
{
    const std::vector<std::string> relayed = {"begin", "drag", "end"};
    const struct {
        bool horizontal;
        Vector2 to;
        bool kept;
    } cases[] = {
        {false, {100, 200}, false}, // a vertical-only strip relays every drag
        {false, {180, 30}, false},
        {true, {180, 30}, true}, // horizontal strip keeps a horizontal drag
        {true, {110, 200}, false},
    };
    for (const auto& c : cases) {
        ScrollViewFixture<ScrollRectWithEventRelay> f(1000.0f);
        auto& parent = f.canvasNode.AddComponent<DragRecorder>();
        f.scroll->SetHorizontal(c.horizontal);
        f.scroll->SetVertical(!c.horizontal);
        // Larger than the view on both axes, so there is room to scroll whichever axis is switched
        // on.
        f.contentNode.Transform().SetSizeDelta({1000, 1000});
        const Vector2 before = f.contentNode.Transform().AnchoredPosition();
        // From (100, 20), the target (180, 30) is 80 across and 10 up, a horizontal drag; (110,
        // 200) is 10 across and 180 up, a vertical one.
        f.input.Drag({100, 20}, c.to, 5);
        EXPECT_EQ(parent.seen, c.kept ? std::vector<std::string>{} : relayed) << c.to.x << "," << c.to.y;
        EXPECT_EQ(f.contentNode.Transform().AnchoredPosition() != before, c.kept);
    }
}

// Stands in for an outer scroll view and counts the wheel events that reach it.
class WheelRecorder : public Platform::Component, public Platform::IScrollHandler {
public:
    int scrolls = 0;
    void OnScroll(Platform::PointerEventData&) override { ++scrolls; }
};

TEST(ScrollRectWithEventRelayTest, WheelGoesToTheParentUnlessAskedToScrollItself)
{
    for (bool pass : {true, false}) {
        ScrollViewFixture<ScrollRectWithEventRelay> f(1000.0f);
        auto& parent = f.canvasNode.AddComponent<WheelRecorder>();
        f.scroll->passScrollToParent = pass;
        f.input.Wheel({100, 150}, {0, -1}, 1);
        // The two checks are opposites: a wheel step is either counted by the parent or moves the
        // content, not both.
        EXPECT_EQ(parent.scrolls, pass ? 1 : 0);
        EXPECT_EQ(f.ContentY() != 0.0f, !pass);
    }
}

struct RefreshTest : ::testing::Test {
    RefreshTest()
    {
        // Lets the content follow the pointer past its edge, so the distance given to Pull is the
        // one the indicator reports.
        f.scroll->SetMovementType(Platform::ScrollRect::MovementType::Unrestricted);
        Platform::Node& spinner = f.canvasNode.CreateChild("Spinner");
        image = &spinner.AddComponent<Platform::Image>();
        indicator = &f.canvasNode.CreateChild("Refresh").AddComponent<ScrollRectRefreshIndicator>();
        indicator->Setup(f.scroll, image);
        indicator->OnRefresh.Add([this] { ++refreshes; });
        // Gives the new components a frame to start before a test pulls.
        f.loop.RunFrames(1);
    }
    // Presses near the top and pulls the content down by `distance`, releasing when asked.
    void Pull(float distance, bool release)
    {
        // The first 20 units only start the drag, so the distance counts from 270. Pull(186) ends
        // at 270 - 186 = 84.
        f.input.Send(InputEvent::Down({100, 290}));
        f.input.Send(InputEvent::Move({100, 270})); // the drag starts here
        f.input.Send(InputEvent::Move({100, 270 - distance}));
        if (release)
            f.input.Send(InputEvent::Up({100, 270 - distance}));
    }

    ScrollViewFixture<CustomScrollRect> f{1000.0f, 10.0f};
    Platform::Image* image = nullptr;
    ScrollRectRefreshIndicator* indicator = nullptr;
    int refreshes = 0;
};

TEST_F(RefreshTest, AlphaGrowsFromTheAppearToTheRefreshDistance)
{
    Pull(186.0f, false);
    EXPECT_FLOAT_EQ(indicator->PullDistance(), 186.0f);
    // A pull of 186 is halfway between the two distances, hence half alpha, and it does not arm
    // the refresh.
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
    EXPECT_FALSE(indicator->CanRefresh());
    // Lifts at the point where Pull stopped, so the release adds no movement.
    f.input.Send(InputEvent::Up({100, 84}));
    EXPECT_EQ(refreshes, 0); // released short of the refresh distance
    f.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
}

TEST_F(RefreshTest, ReleaseWhileArmedRefreshesOnceJumpsToTopAndPauses)
{
    Pull(250.0f, true);
    EXPECT_EQ(refreshes, 1);
    // The jump back to the top also lets the next pull start from zero again.
    EXPECT_NEAR(f.ContentY(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    Pull(250.0f, true); // within the 0.5 s pause
    EXPECT_EQ(refreshes, 1);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
    // Lets the pause run out; the same pull that was ignored before now counts.
    f.loop.Advance(500.0);
    Pull(250.0f, true);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RefreshTest, TopInsetCanBeAddedToBothDistances)
{
    // Leaves a strip above the safe area, which is the inset under test. The expected distances
    // are 308 - 184 = 124 apart.
    Platform::Screen::SetSafeArea({0, 0, 400, 340});
    indicator->SetAddTopSafeAreaToOffsets(true);
    EXPECT_FLOAT_EQ(indicator->OffsetToAppear(), 184.0f);
    EXPECT_FLOAT_EQ(indicator->OffsetToRefresh(), 308.0f);
}

} // namespace
} // namespace Orvane::UI
