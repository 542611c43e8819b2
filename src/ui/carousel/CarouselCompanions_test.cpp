/*
 * Checks the parts that go with the wrapping carousel: page dots, the auto scroller, the setter of
 * initial items and the setter of the panel width. BannerFixture wires carousel, dots and scroller
 * together for the first two; the setters' tests build a bare carousel of their own. Time is the
 * manual clock in 10 ms frames, so a test counts frames to place a fade, and steps to just short
 * of a turn and then just past it to pin the moment down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "src/ui/carousel/CarouselFixture_testsupport.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselAutoScroller.h"
#include "src/ui/carousel/InfiniteCarouselDotsIndicator.h"
#include "src/ui/carousel/InfiniteCarouselIndicatorDot.h"
#include "src/ui/carousel/InfiniteCarouselInitialItemsSetter.h"
#include "src/ui/carousel/InfiniteCarouselPanelWidthSetter.h"

namespace Orvane::UI::Testing {
namespace {

using Platform::InputEvent;

constexpr const char* DotTemplate = "Test/CarouselDot";
const Platform::Color DotOn(1.0f, 1.0f, 1.0f);
const Platform::Color DotOff(0.2f, 0.4f, 0.6f);

// A banner carousel with page dots and an auto scroller, built inactive and then shown as a
// template would be.
struct BannerFixture : CanvasFixture {
    BannerFixture() : CanvasFixture(1080, 600)
    {
        RegisterDotTemplate(DotTemplate, DotOn, DotOff);
        // The components get their carousel, template and sizes while this branch is inactive, so
        // they are wired by the time it is switched on.
        banner.SetActive(false);
        Place(banner, 0, 0, 1080, 600);
        Place(carouselNode, 0, 100, 1080, 300);
        carouselNode.AddComponent<Platform::Image>();
        carousel = &carouselNode.AddComponent<InfiniteCarousel>();
        carousel->SetPanelWidth(1000.0f);
        carousel->SetHorizontalSpacing(20.0f);
        Place(dotsNode, 0, 0, 1080, 40);
        dots = &dotsNode.AddComponent<InfiniteCarouselDotsIndicator>();
        dots->SetCarousel(carousel);
        dots->SetDotTemplate(DotTemplate);
        scroller = &carouselNode.AddComponent<InfiniteCarouselAutoScroller>();
        scroller->SetCarouselIndicator(dots);
        banner.SetActive(true);
    }
    ~BannerFixture() { Platform::TemplateRegistry::Shared().Unregister(DotTemplate); }
    BannerFixture(const BannerFixture&) = delete;
    BannerFixture& operator=(const BannerFixture&) = delete;

    void AddPanels(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Naming by the current count keeps the numbers running over calls: one panel and then
            // two give Banner 0, Banner 1 and Banner 2.
            RecordingPanel& panel = MakePanel("Banner " + std::to_string(carousel->PanelsCount()));
            carousel->Add(panel);
        }
    }
    // Lays the dots out in a row 40 pixels apart from x = 100 and lets their buttons start.
    void SpreadDots()
    {
        for (std::size_t i = 0; i < dots->Dots().size(); ++i)
            dots->Dots()[i]->Transform().SetAnchoredPosition({100.0f + 40.0f * static_cast<float>(i), 10.0f});
        loop.RunFrames(1);
    }
    float DotWidth(std::size_t i) const { return dots->Dots()[i]->Transform().GetRect().width; }

    // Members are initialized in order of declaration, so the banner has to come before the two
    // nodes made under it; the base's parentNode is ready by then.
    Platform::Node& banner = parentNode.CreateChild("Banner");
    Platform::Node& carouselNode = banner.CreateChild("Carousel");
    Platform::Node& dotsNode = banner.CreateChild("Dots");
    InfiniteCarousel* carousel = nullptr;
    InfiniteCarouselDotsIndicator* dots = nullptr;
    InfiniteCarouselAutoScroller* scroller = nullptr;
};

TEST(InfiniteCarouselDotsTest, OneDotPerPanelShownOnlyWithTwoOrMore)
{
    BannerFixture f;
    EXPECT_FALSE(f.dotsNode.ActiveSelf());
    f.AddPanels(1);
    EXPECT_FALSE(f.dotsNode.ActiveSelf());
    f.AddPanels(2);
    EXPECT_TRUE(f.dotsNode.ActiveSelf());
    ASSERT_EQ(f.dots->Dots().size(), 3u);
    // Panel 0 is selected from the start, so its dot has the full 24 and the others the 8 of an
    // unselected one.
    const float expected[] = {24.0f, 8.0f, 8.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.dots->Dots()[i]->Index, static_cast<int>(i));
        EXPECT_FLOAT_EQ(f.DotWidth(i), expected[i]);
    }
    EXPECT_EQ(f.dots->Dots()[1]->GetNode().GetComponent<Platform::Image>()->GetColor(), DotOff);

    InfiniteCarouselIndicatorDot* last = f.dots->Dots().back();
    f.carousel->Remove(*f.carousel->Panels()[0]);
    EXPECT_EQ(f.dots->Dots().size(), 2u);
    EXPECT_TRUE(last->GetNode().IsDestroyed()); // always the last dot goes
    // The panels have moved up, so index 0 is now another panel; taking it leaves one, and a
    // single page shows no dots.
    f.carousel->Remove(*f.carousel->Panels()[0]);
    EXPECT_FALSE(f.dotsNode.ActiveSelf());
}

TEST(InfiniteCarouselDotsTest, SelectionFadesTheDotsLinearly)
{
    BannerFixture f;
    f.AddPanels(3);
    f.carousel->SelectNext();
    f.loop.RunFrames(10); // half of the 0.2 s
    // The tolerances allow one frame: 10 ms of 200 ms is 0.05 of the state, 0.8 of the 16 pixels
    // between the widths and 0.02 of the blue between 0.6 and 1.
    EXPECT_NEAR(f.dots->Dots()[1]->State(), 0.5f, 0.051f);
    EXPECT_NEAR(f.DotWidth(1), 16.0f, 0.81f);
    EXPECT_NEAR(f.DotWidth(0), 16.0f, 0.81f);
    const Platform::Color half = f.dots->Dots()[1]->GetNode().GetComponent<Platform::Image>()->GetColor();
    EXPECT_NEAR(half.b, 0.8f, 0.021f);
    // Turned back halfway, the dot needs only half the time to get there.
    const float reached = f.dots->Dots()[1]->State();
    f.carousel->SelectPrevious();
    // The way back takes the reached share of 20 frames; the cast drops the fraction, so one frame
    // is added. From 0.5 that is 10 + 1 frames.
    f.loop.RunFrames(static_cast<int>(reached * 20.0f) + 1);
    EXPECT_FLOAT_EQ(f.dots->Dots()[1]->State(), 0.0f);
    EXPECT_FLOAT_EQ(f.DotWidth(1), 8.0f);
    EXPECT_FLOAT_EQ(f.DotWidth(0), 24.0f);
}

TEST(InfiniteCarouselDotsTest, ClickingADotSelectsItsPanel)
{
    BannerFixture f;
    f.AddPanels(3);
    f.SpreadDots();
    int inputs = 0;
    f.dots->OnUserInput.Add([&] { ++inputs; });
    // That dot starts at x = 100 + 2 * 40 = 180 and y = 10, so the tap lands in the middle of its
    // 8 x 8 square.
    f.input.Tap({184, 14}); // the third dot
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 2);
    // Of three panels the last is one step back from the first across the wrap, hence -1 and not
    // 2.
    EXPECT_FLOAT_EQ(f.carousel->TargetOffset(), -1.0f);
    EXPECT_EQ(inputs, 1);
}

TEST(InfiniteCarouselAutoScrollerTest, TurnsEveryFiveSecondsAndWaitsThirtyAfterInput)
{
    BannerFixture f;
    f.AddPanels(3);
    f.SpreadDots();
    // SpreadDots has already run one 10 ms frame, so this reaches 4.99 s and the next step 5.01 s.
    f.loop.Advance(4980);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 0);
    f.loop.Advance(20);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 1);
    f.loop.Advance(5010);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 2);
    f.loop.RunFrames(100);

    // Never while a finger holds the strip, and only 30 s after it lets go.
    f.input.Send(InputEvent::Down({540, 250}));
    f.input.Send(InputEvent::Move({560, 250}));
    ASSERT_TRUE(f.carousel->IsDragging());
    // Longer than the 30 s pause itself, so it is the drag that holds the turn off and not a wait
    // since the last input.
    f.loop.Advance(40000);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 2);
    f.input.Send(InputEvent::Up({560, 250}));
    f.loop.RunFrames(100);
    f.loop.Advance(28990); // 29.99 s after the release
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 2);
    f.loop.Advance(20);
    // From the last of three panels the scroller goes on to the first.
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 0);

    // A dot click puts the next turn 30 s off as well.
    f.loop.Advance(1000);
    // The second dot spans 140 to 148, so this taps its middle.
    f.input.Tap({144, 14});
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 1);
    f.loop.Advance(29990);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 1);
    f.loop.Advance(20);
    EXPECT_EQ(f.carousel->SelectedPanelIndex(), 2);
}

// A panel that remembers the container its template was injected from.
class InjectedPanel : public InfiniteCarouselPanel {
public:
    Platform::Container* injectedFrom = nullptr;
    void Inject(Platform::Container& container) override { injectedFrom = &container; }
};

TEST(InfiniteCarouselInitialItemsSetterTest, AddsTheTemplatesInOrderWithInjection)
{
    CanvasFixture f(1080, 600);
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    for (const char* path : {"Test/BannerA", "Test/BannerB"})
        templates.Register(path, [](Platform::Node& root) { root.AddComponent<InjectedPanel>(); });
    Platform::Container container(&f.loop);
    container.Build();
    Platform::Node& node = f.parentNode.CreateChild("Carousel");
    // Inactive until the templates are set and the container is injected, so the setter has both
    // when it is activated.
    node.SetActive(false);
    Place(node, 0, 0, 1080, 300);
    auto& carousel = node.AddComponent<InfiniteCarousel>();
    carousel.SetPanelWidth(1000.0f);
    node.AddComponent<InfiniteCarouselInitialItemsSetter>().SetInitialItemsTemplates({"Test/BannerA", "Test/BannerB"});
    Platform::InjectSubtree(node, container);
    node.SetActive(true);
    f.loop.RunFrames(1);
    ASSERT_EQ(carousel.PanelsCount(), 2);
    EXPECT_EQ(carousel.Panels()[0]->GetNode().Name(), "BannerA");
    EXPECT_EQ(carousel.Panels()[1]->GetNode().Name(), "BannerB");
    for (InfiniteCarouselPanel* panel : carousel.Panels())
        EXPECT_EQ(dynamic_cast<InjectedPanel*>(panel)->injectedFrom, &container);
    templates.Unregister("Test/BannerA");
    templates.Unregister("Test/BannerB");
}

TEST(InfiniteCarouselPanelWidthSetterTest, PanelsTakeTheWidthLessTheSideOffsets)
{
    CanvasFixture f(1080, 600);
    Platform::Node& node = f.parentNode.CreateChild("Carousel");
    node.SetActive(false);
    Place(node, 0, 0, 1080, 300);
    auto& carousel = node.AddComponent<InfiniteCarousel>();
    RecordingPanel& panel = f.MakePanel("Panel");
    // Added before the width setter exists, so the panel also shows that a later width reaches
    // panels already there.
    carousel.Add(panel);
    node.AddComponent<InfiniteCarouselPanelWidthSetter>().SetCarousel(&carousel);
    node.SetActive(true);
    // The offsets take 80 in all: 1080 gives 1000 here, and 880 gives 800 below.
    EXPECT_FLOAT_EQ(carousel.PanelWidth(), 1000.0f);
    // No frame runs after the resize, so the new width has to reach the carousel and its panel at
    // once.
    node.Transform().SetSizeDelta({880, 300});
    EXPECT_FLOAT_EQ(carousel.PanelWidth(), 800.0f);
    EXPECT_FLOAT_EQ(panel.Transform().GetRect().width, 800.0f);
}

} // namespace
} // namespace Orvane::UI::Testing
