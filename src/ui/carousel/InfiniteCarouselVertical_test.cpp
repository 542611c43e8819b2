/*
 * Checks the vertical carousel by sending it pointer input or selection calls, running frames and
 * comparing offsets, panel positions and recorded events. The cases cover stepping, refusing drags
 * during a settle, the CanSwipe veto, handing drags to the parent and the full-screen height.
 * Upward movement lowers the offset, and one panel is 500 units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/carousel/CarouselFixture_testsupport.h"
#include "src/ui/carousel/InfiniteCarouselVertical.h"

namespace Orvane::UI::Testing {
namespace {

using Platform::InputEvent;

// What the parent should record for a whole gesture; the tests expect the same three entries
// however many moves it took.
const std::vector<std::string> HandedOver = {"begin", "drag", "end"};

// A 400 x 1000 carousel of 500 high panels: two panels do not wrap, three do.
struct VerticalFixture : CanvasFixture {
    explicit VerticalFixture(int count = 3) : CanvasFixture(400, 1000)
    {
        Place(carouselNode, 0, 0, 400, 1000);
        // Gives the pointer something to hit, so that input reaches the carousel.
        carouselNode.AddComponent<Platform::Image>();
        carousel = &carouselNode.AddComponent<InfiniteCarouselVertical>();
        carousel->SetPanelHeight(500.0f);
        for (int i = 0; i < count; ++i) {
            RecordingPanel& panel = MakePanel("Panel " + std::to_string(i));
            panels.push_back(&panel);
            carousel->Add(panel);
        }
        // Subscribed after the panels are in, so both lists hold only what a test causes.
        carousel->OnSelectedPanelIndexChanged.Add([this](int i) { selections.push_back(i); });
        carousel->OnSwipePanelFinished.Add([this](bool forward) { finished.push_back(forward); });
        // One Update has to run first: drags are refused until it has found the strip at rest.
        loop.RunFrames(1);
    }
    void Settle() { loop.RunFrames(100); }
    float Y(int panel) const { return panels[static_cast<std::size_t>(panel)]->Transform().AnchoredPosition().y; }

    Platform::Node& carouselNode = parentNode.CreateChild("Carousel");
    InfiniteCarouselVertical* carousel = nullptr;
    std::vector<RecordingPanel*> panels;
    std::vector<int> selections;
    std::vector<bool> finished;
};

TEST(InfiniteCarouselVerticalTest, SelectNextGoesToTheLowerIndexAndReportsAForwardSwipeOnceSettled)
{
    VerticalFixture f;
    ASSERT_TRUE(f.carousel->IsInfinite());
    // From 0 the target becomes -1, which on a ring of three is panel 2.
    f.carousel->SelectNext();
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 2);
    EXPECT_EQ(f.selections, std::vector<int>{2});
    f.loop.RunFrames(3);
    EXPECT_TRUE(f.finished.empty());
    f.Settle();
    EXPECT_EQ(f.finished, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(f.Y(2), 0.0f);
    EXPECT_FLOAT_EQ(f.Y(0), 500.0f); // higher indexes sit above
    f.carousel->SelectPrevious();
    f.Settle();
    EXPECT_EQ(f.selections, (std::vector<int>{2, 0}));
    EXPECT_EQ(f.finished, (std::vector<bool>{true, false}));
}

TEST(InfiniteCarouselVerticalTest, SwipesAreSwallowedWhileTheStripSettles)
{
    VerticalFixture f;
    f.carousel->SelectNext();
    // One frame leaves the strip short of -1, so the swipe below begins while drags are still
    // refused.
    f.loop.RunFrames(1);
    f.input.Send(InputEvent::Down({200, 300}));
    f.input.Send(InputEvent::Move({200, 340}));
    f.input.Send(InputEvent::Move({200, 380}));
    EXPECT_FALSE(f.carousel->IsDragging());
    EXPECT_TRUE(f.parent->seen.empty()); // swallowed, not passed on
    EXPECT_NE(f.carousel->Offset(), f.carousel->TargetOffset());
    f.input.Send(InputEvent::Up({200, 380}));
    f.Settle();
    EXPECT_EQ(f.selections, std::vector<int>{2});

    // Settled: the next swipe drags the strip.
    f.input.Send(InputEvent::Down({200, 300}));
    f.input.Send(InputEvent::Move({200, 340}));
    EXPECT_TRUE(f.carousel->IsDragging());
    // 40 of 500 units upward take 0.08 off the settled -1, giving -1.08.
    EXPECT_NEAR(f.carousel->Offset(), -1.0f - 40.0f / 500.0f, 1e-5f);
    EXPECT_TRUE(f.carousel->IsForwardSwipe());
    f.input.Send(InputEvent::Up({200, 340}));
}

TEST(InfiniteCarouselVerticalTest, AVetoedSwipeEndsAtOnceAndTheRestOfTheDragGoesToTheParent)
{
    // Slow: three allowed moves make 18 units, so the strip stands at 1 - 18 / 500 = 0.964 and
    // returns to 1. Fast: two make 120 units and leave it at 0.76, which is also nearer to 1, so
    // it is the speed that carries it to 0.
    const struct {
        const char* name;
        std::vector<float> moves; // upward pixels per frame
        int allowed; // moves CanSwipe lets through
        int target;
    } cases[] = {
        {"slow: snaps back", {12, 3, 3, 3, 3, 3}, 3, 1},
        {"fast: goes on", {60, 60, 60, 60}, 2, 0}, // 12000 units/s upward: the panel below
    };
    for (const auto& c : cases) {
        VerticalFixture f;
        f.carousel->SetSelectedPanelIndex(1);
        f.Settle();
        // Going to panel 1 was recorded too; only the swipe should count.
        f.selections.clear();
        f.finished.clear();
        int asked = 0;
        std::vector<bool> directions;
        f.carousel->CanSwipe = [&](bool forward) {
            directions.push_back(forward);
            return asked++ < c.allowed;
        };
        float y = 300.0f;
        f.input.Send(InputEvent::Down({200, y}));
        for (float dy : c.moves) {
            y += dy;
            f.input.Send(InputEvent::Move({200, y}));
        }
        EXPECT_FALSE(f.carousel->IsDragging()) << c.name;
        EXPECT_EQ(asked, c.allowed + 1) << c.name; // never asked again once vetoed
        EXPECT_EQ(directions, std::vector<bool>(static_cast<std::size_t>(c.allowed + 1), true)) << c.name;
        EXPECT_EQ(f.carousel->SelectedPanelIndex(), c.target) << c.name;
        // Taken after the veto, to show below that the strip was still between panels and settled
        // later.
        const float offsetAfterVeto = f.carousel->Offset();
        f.input.Send(InputEvent::Up({200, y}));
        EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), static_cast<float>(c.target)) << c.name;
        EXPECT_EQ(f.parent->seen, HandedOver) << c.name;
        f.Settle();
        EXPECT_NE(offsetAfterVeto, f.carousel->Offset()) << c.name;
        EXPECT_FLOAT_EQ(f.carousel->Offset(), static_cast<float>(c.target)) << c.name;
        // True in the slow case too, where the strip goes back: the flag holds the direction of
        // the last allowed movement, not the panel reached.
        EXPECT_EQ(f.finished, std::vector<bool>{true}) << c.name;
    }
}

TEST(InfiniteCarouselVerticalTest, DragsItDoesNotTakeGoToTheParent)
{
    // A single panel refuses even a straight upward drag; the second drag goes 180 across and only
    // 20 up.
    const struct {
        int panels;
        Platform::Vector2 to;
    } cases[] = {
        {1, {200, 600}}, // one panel never drags
        {3, {380, 320}}, // more horizontal than vertical
    };
    for (const auto& c : cases) {
        VerticalFixture f(c.panels);
        f.input.Drag({200, 300}, c.to, 5);
        EXPECT_EQ(f.parent->seen, HandedOver) << c.panels;
        EXPECT_FLOAT_EQ(f.carousel->Offset(), 0.0f) << c.panels;
    }
}

TEST(InfiniteCarouselVerticalTest, AFullScreenStripTakesTheScreenHeightAndAlwaysWraps)
{
    VerticalFixture f(2);
    EXPECT_FALSE(f.carousel->IsInfinite());
    // Scaled first, because the panels are sized when the full-screen height is switched on.
    f.carouselNode.Transform().SetLocalScale({2, 2, 1});
    f.carousel->SetIsFullScreenHeight(true);
    EXPECT_TRUE(f.carousel->IsInfinite());
    EXPECT_FLOAT_EQ(f.carousel->PanelHeight(), 500.0f); // 1000 screen pixels at scale 2
    for (RecordingPanel* panel : f.panels)
        EXPECT_FLOAT_EQ(panel->Transform().GetRect().height, 500.0f);
}

TEST(InfiniteCarouselVerticalTest, WithoutWrappingSelectNextStopsAtTheFirstPanel)
{
    VerticalFixture f(2);
    // The target of -1 is clamped to 0, so the index stays and no event comes. SelectPrevious then
    // has room to go to 1.
    f.carousel->SelectNext();
    f.Settle();
    EXPECT_FLOAT_EQ(f.carousel->Offset(), 0.0f);
    EXPECT_TRUE(f.selections.empty());
    f.carousel->SelectPrevious();
    f.Settle();
    EXPECT_FLOAT_EQ(f.carousel->Offset(), 1.0f);
    EXPECT_EQ(f.selections, std::vector<int>{1});
}

} // namespace
} // namespace Orvane::UI::Testing
