/*
 * Checks the horizontal carousel: when it wraps, which way it goes round, where a swipe snaps on
 * release, who gets a drag, and what inserting, removing and resizing panels does to the view. The
 * fixture records selection events and its helpers clear the list, so a test sees only its own.
 * Offsets count panels and a leftward movement raises them; with the default sizes one panel is
 * 1000 + 20 = 1020 units. Several tests compare positions without running a frame, which shows
 * that the change is immediate.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/carousel/CarouselFixture_testsupport.h"
#include "src/ui/carousel/InfiniteCarousel.h"

namespace Orvane::UI::Testing {
namespace {

using Platform::InputEvent;
using Platform::Vector2;

// A 1080 wide carousel over the bottom of the screen.
struct HorizontalFixture : CanvasFixture {
    explicit HorizontalFixture(float panelWidth = 1000.0f, float spacing = 20.0f) : CanvasFixture(1080, 600)
    {
        Place(carouselNode, 0, 0, 1080, 300);
        carouselNode.AddComponent<Platform::Image>(); // takes the raycasts for the drags
        carousel = &carouselNode.AddComponent<InfiniteCarousel>();
        carousel->SetPanelWidth(panelWidth);
        carousel->SetHorizontalSpacing(spacing);
        carousel->OnSelectedPanelIndexChanged.Add([this](int i) { selections.push_back(i); });
        loop.RunFrames(1);
    }

    void AddPanels(int count)
    {
        for (int i = 0; i < count; ++i) {
            RecordingPanel& panel = MakePanel("Panel " + std::to_string(panels.size()));
            panels.push_back(&panel);
            carousel->Add(panel);
        }
        // Whatever adding the panels recorded is dropped, so a test starts from an empty list.
        selections.clear();
    }
    // Shows the panel at once, as the episode preview popup does.
    void ShowNow(int index)
    {
        carousel->SetSelectedPanelIndex(index);
        // Puts the offset on the target without running frames, so a swipe can start exactly at
        // this panel.
        carousel->CompleteAnimationInstantly();
        selections.clear();
    }
    float X(int panel) const { return panels[static_cast<std::size_t>(panel)]->Transform().AnchoredPosition().x; }

    Platform::Node& carouselNode = parentNode.CreateChild("Carousel");
    InfiniteCarousel* carousel = nullptr;
    std::vector<RecordingPanel*> panels;
    std::vector<int> selections;
};

TEST(InfiniteCarouselTest, WrapsOnceThePanelsOutgrowTheCarousel)
{
    // The carousel wraps when its width is at most spacing x n + panel width x (n - 1). Panels
    // stand 1020 apart, so the second of two waits at +1020, while on a ring the last one is
    // placed at -1020, as the left neighbour of the first.
    const struct {
        int panels;
        bool wraps;
        float lastPanelX; // where the last panel waits while the first is in view
    } cases[] = {
        {2, false, 1020.0f}, // 1080 > 20 x 2 + 1000
        {3, true, -1020.0f}, // 1080 <= 20 x 3 + 2000: the last panel waits on the left
        {5, true, -1020.0f},
    };
    for (const auto& c : cases) {
        HorizontalFixture f;
        f.AddPanels(c.panels);
        EXPECT_EQ(f.carousel->IsInfinite(), c.wraps) << c.panels;
        EXPECT_FLOAT_EQ(f.X(c.panels - 1), c.lastPanelX) << c.panels;
    }
}

TEST(InfiniteCarouselTest, SelectingGoesTheShortestWayAroundTheRing)
{
    // On a ring of five, panel 4 is one step back or four on, and panel 2 is two on or three back.
    // Without the ring the only way to panel 4 is through the others, so the target is 4 itself.
    const struct {
        bool wrapping;
        int select;
        float target;
    } cases[] = {
        {true, 4, -1.0f}, // one step back around, not four on
        {true, 2, 2.0f},
        {false, 4, 4.0f},
    };
    for (const auto& c : cases) {
        HorizontalFixture f;
        f.carousel->SetForceNotInfinite(!c.wrapping);
        f.AddPanels(5);
        f.carousel->SetSelectedPanelIndex(c.select);
        EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), c.target);
        EXPECT_EQ(f.carousel->SelectedPanelIndex(), c.select);
        EXPECT_EQ(f.selections, std::vector<int>{c.select});
        // The settle runs on the frame time and ends exactly on the panel.
        f.loop.RunFrames(100);
        EXPECT_FLOAT_EQ(f.carousel->Offset(), c.target);
        EXPECT_FLOAT_EQ(f.X(c.select), 0.0f);
        EXPECT_FLOAT_EQ(f.panels[static_cast<std::size_t>(c.select)]->selected, 1.0f);
        EXPECT_NEAR(f.panels[0]->selected, c.select == 0 ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST(InfiniteCarouselTest, SettlingMovesEveryFrameAndRaisesMove)
{
    HorizontalFixture f;
    f.AddPanels(3);
    int moves = 0;
    f.carousel->OnMove().Add([&] { ++moves; });
    // The target becomes 1; each of the five frames must bring the offset closer, and the last
    // must still fall short of it.
    f.carousel->SelectNext();
    std::vector<float> offsets;
    for (int i = 0; i < 5; ++i) {
        f.loop.RunFrames(1);
        offsets.push_back(f.carousel->Offset());
    }
    for (std::size_t i = 1; i < offsets.size(); ++i)
        EXPECT_GT(offsets[i], offsets[i - 1]);
    EXPECT_LT(offsets.back(), 1.0f);
    EXPECT_GE(moves, 5);
    // Turned back in mid-settle. Selection events follow the target and not the strip, so 1 was
    // reported although the strip had not arrived there.
    f.carousel->SetSelectedPanelIndex(0);
    f.loop.RunFrames(100);
    EXPECT_FLOAT_EQ(f.carousel->Offset(), 0.0f);
    EXPECT_EQ(f.selections, (std::vector<int>{1, 0}));
}

TEST(InfiniteCarouselTest, OutOfRangeSelectionThrowsAndChangesNothing)
{
    HorizontalFixture f;
    f.AddPanels(3);
    // The nearest wrong values on either side of the valid 0 to 2.
    for (int bad : {-1, 3}) {
        EXPECT_THROW(f.carousel->SetSelectedPanelIndex(bad), std::out_of_range) << bad;
        EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), 0.0f);
        EXPECT_TRUE(f.selections.empty());
    }
}

TEST(InfiniteCarouselTest, ReleaseSnapsByPositionAndSpeed)
{
    // Panels 980 + spacing 20: one panel is 1000 units. Each swipe starts at panel 2 of 5; the
    // speed is what the last 0.05 s of movements give, so only the last two moves count.
    const struct {
        const char* name;
        std::vector<std::pair<double, float>> moves; // ms before the move, dx
        // Waiting 100 ms before letting go outlasts the 0.05 s window, so no speed is left and the
        // position alone decides: -500 in sum gives 2.5 and -1500 gives 3.5.
        double holdMs;
        float target;
    } cases[] = {
        {"2.4, fast left", {{0, -100}, {100, -100}, {100, -165}, {100, -15}, {10, -20}}, 0, 3.0f}, // -3500
        {"2.4, slower left", {{0, -100}, {100, -100}, {100, -175}, {100, -10}, {10, -15}}, 0, 2.0f}, // -2500
        {"2.4, fast right", {{0, -100}, {100, -100}, {100, -235}, {100, 15}, {10, 20}}, 0, 2.0f}, // +3500
        {"2.5, still", {{0, -250}, {100, -250}}, 100, 2.0f}, // halves go to the even panel
        {"3.5, still", {{0, -750}, {100, -750}}, 100, 4.0f},
    };
    for (const auto& c : cases) {
        HorizontalFixture f(980.0f, 20.0f);
        f.AddPanels(5);
        f.ShowNow(2);
        // The time between moves is set by hand here, since the release speed depends on it.
        ManualSwipe<InfiniteCarousel> swipe(f.loop, *f.carousel);
        for (const auto& [ms, dx] : c.moves)
            swipe.Move(ms, {dx, 0});
        EXPECT_TRUE(f.carousel->IsDragging()) << c.name;
        swipe.Release(c.holdMs);
        EXPECT_FALSE(f.carousel->IsDragging()) << c.name;
        EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), c.target) << c.name;
    }
}

TEST(InfiniteCarouselTest, TheStripFollowsTheFingerExactlyAndSnapsBack)
{
    HorizontalFixture f(980.0f, 20.0f);
    f.AddPanels(5);
    f.ShowNow(2);
    std::vector<bool> dragging;
    // Should be raised once when the drag begins and once when it ends, with IsDragging already up
    // to date.
    f.carousel->OnDraggingChanged.Add([&] { dragging.push_back(f.carousel->IsDragging()); });
    f.input.Send(InputEvent::Down({540, 150}));
    for (int i = 1; i <= 10; ++i)
        f.input.Send(InputEvent::Move({540.0f - 30.0f * static_cast<float>(i), 150}));
    // 300 pixels to the left: three tenths of a panel on, not more.
    EXPECT_NEAR(f.carousel->Offset(), 2.3f, 1e-5f);
    EXPECT_NEAR(f.X(2), -300.0f, 1e-3f);
    // The level is 1 less the distance from the centre in panels: panel 2 is 0.3 away and gets
    // 0.7, panel 3 is 0.7 away and gets 0.3, and panel 1 is 1.3 away and gets 0.
    EXPECT_NEAR(f.panels[2]->selected, 0.7f, 1e-5f);
    EXPECT_NEAR(f.panels[3]->selected, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(f.panels[1]->selected, 0.0f);
    f.loop.RunFrames(10); // the finger rests, so the release is slow
    f.input.Send(InputEvent::Up({240, 150}));
    EXPECT_EQ(dragging, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), 2.0f);
    f.loop.RunFrames(100);
    EXPECT_FLOAT_EQ(f.X(2), 0.0f);
    // The strip went from 2 to 2.3 and back, so the selected index never changed; the parent got
    // no part of the gesture.
    EXPECT_TRUE(f.selections.empty());
    EXPECT_TRUE(f.parent->seen.empty());
}

TEST(InfiniteCarouselTest, DragsItDoesNotTakeGoToTheParent)
{
    // A single panel refuses even a straight sideways drag; the second drag goes 10 across and 250
    // vertically.
    const struct {
        int panels;
        Vector2 to;
    } cases[] = {
        {1, {200, 150}}, // one panel never drags
        {3, {530, 400}}, // more vertical than horizontal
    };
    for (const auto& c : cases) {
        HorizontalFixture f;
        f.AddPanels(c.panels);
        f.input.Drag({540, 150}, c.to, 5);
        EXPECT_EQ(f.parent->seen, (std::vector<std::string>{"begin", "drag", "end"})) << c.panels;
        EXPECT_FLOAT_EQ(f.carousel->Offset(), 0.0f);
        EXPECT_FALSE(f.carousel->IsDragging());
    }
}

TEST(InfiniteCarouselTest, WithoutWrappingTheLimitKeepsTheFirstPanelInPlace)
{
    // Five moves of 40 pull the strip 200 to the right while the first panel is in view.
    // Unlimited, the offset becomes -200 / 1020, about -0.196; limited, it stays at 0. After the
    // release both rest at 0.
    for (bool limit : {true, false}) {
        HorizontalFixture f;
        f.carousel->SetForceNotInfinite(true);
        f.carousel->SetLimitDragWhenNotInfinite(limit);
        f.AddPanels(3);
        f.input.Send(InputEvent::Down({300, 150}));
        for (int i = 1; i <= 5; ++i)
            f.input.Send(InputEvent::Move({300.0f + 40.0f * static_cast<float>(i), 150}));
        EXPECT_NEAR(f.carousel->Offset(), limit ? 0.0f : -200.0f / 1020.0f, 1e-5f) << limit;
        // The finger rests so that no speed is left and the position decides the snap.
        f.loop.RunFrames(10);
        f.input.Send(InputEvent::Up({500, 150}));
        f.loop.RunFrames(100);
        EXPECT_FLOAT_EQ(f.carousel->Offset(), 0.0f) << limit;
        EXPECT_EQ(f.carousel->SelectedPanelIndex(), 0);
    }
}

TEST(InfiniteCarouselTest, OnePanelNeverMoves)
{
    HorizontalFixture f;
    f.AddPanels(1);
    // With one panel there is nowhere to step, so neither the target nor the selection may change.
    f.carousel->SelectNext();
    f.carousel->SelectPrevious();
    f.loop.RunFrames(10);
    EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), 0.0f);
    EXPECT_FLOAT_EQ(f.X(0), 0.0f);
    EXPECT_TRUE(f.selections.empty());
}

TEST(InfiniteCarouselTest, InsertingBeforeTheViewedPanelKeepsItInView)
{
    HorizontalFixture f;
    f.AddPanels(4);
    f.ShowNow(2);
    int added = 0;
    f.carousel->OnPanelAdded.Add([&] { ++added; });
    RecordingPanel& fresh = f.MakePanel("Fresh");
    // The viewed panel moves from index 2 to 3, and target and offset move along with it, so
    // nothing slides on the screen. The index is a new one, so it is reported although the same
    // panel stays in view.
    f.carousel->Insert(fresh, 0);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 3);
    EXPECT_EQ(f.selections, std::vector<int>{3});
    EXPECT_EQ(added, 1);
    EXPECT_EQ(f.carousel->Panels()[3], f.panels[2]);
    EXPECT_FLOAT_EQ(f.X(2), 0.0f);
    EXPECT_FLOAT_EQ(f.carousel->Offset(), 3.0f);
    // An index beyond the count inserts at the front as well.
    f.carousel->Insert(f.MakePanel("Far"), 9);
    // The order is now Far, Fresh, 0, 1, 2, 3, which puts the viewed panel at 4.
    EXPECT_EQ(f.carousel->Panels()[4], f.panels[2]);
    EXPECT_FLOAT_EQ(f.X(2), 0.0f);
}

TEST(InfiniteCarouselTest, RemovingThePanelInViewShowsTheOneThatSlidIn)
{
    HorizontalFixture f;
    f.AddPanels(5);
    f.ShowNow(2);
    int removed = 0;
    f.carousel->OnPanelRemoved.Add([&] { ++removed; });
    // Panels 0, 1, 3 and 4 remain. The selected index is still 2, so no selection event comes
    // although a different panel now shows there.
    f.carousel->Remove(*f.panels[2]);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(f.carousel->PanelsCount(), 4);
    EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), 2.0f);
    EXPECT_FLOAT_EQ(f.X(3), 0.0f); // the old panel 3 is now panel 2, in view
    EXPECT_TRUE(f.selections.empty());
    EXPECT_TRUE(f.panels[2]->GetNode().IsDestroyed());
    // A panel that is not in the carousel is ignored.
    f.carousel->Remove(f.MakePanel("Stranger"));
    EXPECT_EQ(removed, 1);
}

TEST(InfiniteCarouselTest, RemovingSoThatItStopsWrappingJumpsWithoutAnimation)
{
    HorizontalFixture f;
    f.AddPanels(3);
    f.ShowNow(2);
    // Two panels give 20 x 2 + 1000 = 1040, less than the 1080 of the carousel, so it stops
    // wrapping. The viewed panel drops from index 2 to 1, and the offset is there at once, with no
    // frame run.
    f.carousel->Remove(*f.panels[0]);
    ASSERT_FALSE(f.carousel->IsInfinite());
    EXPECT_FLOAT_EQ(f.carousel->Offset(), 1.0f);
    EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), 1.0f);
    EXPECT_FLOAT_EQ(f.X(2), 0.0f);
    EXPECT_EQ(f.selections, std::vector<int>{1});
}

TEST(InfiniteCarouselTest, RemoveAllDestroysFromTheLastAndReturnsToTheStart)
{
    HorizontalFixture f;
    f.AddPanels(3);
    f.ShowNow(1);
    int removed = 0;
    f.carousel->OnPanelRemoved.Add([&] { ++removed; });
    // Three removals but a single selection event: the index goes from 1 to 0 and is reported
    // once, not for each panel.
    f.carousel->RemoveAll();
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(f.carousel->PanelsCount(), 0);
    EXPECT_FLOAT_EQ(f.carousel->Offset(), 0.0f);
    EXPECT_EQ(f.selections, std::vector<int>{0});
    for (RecordingPanel* panel : f.panels)
        EXPECT_TRUE(panel->GetNode().IsDestroyed());
}

TEST(InfiniteCarouselTest, ANewPanelWidthGoesToEveryPanel)
{
    HorizontalFixture f;
    f.AddPanels(3);
    f.carousel->SetPanelWidth(800.0f);
    for (RecordingPanel* panel : f.panels)
        EXPECT_FLOAT_EQ(panel->Transform().GetRect().width, 800.0f);
    // 800 plus the spacing of 20: the neighbours are moved together with the resize, without
    // waiting for a frame.
    EXPECT_FLOAT_EQ(f.X(1), 820.0f);
}

} // namespace
} // namespace Orvane::UI::Testing
