/*
 * Exercises the pager and its auto swiper in a scene run by a manual clock of 10 ms frames.
 * PagerFixture builds the scroll view, the pagination and both components, adds panels and records
 * the pages that OnItemSelected reports. Tests then act by direct calls, by DragTo, which sets the
 * release position and speed exactly, or by simulated input through the event system.
 * TargetPanelId changes at once and is checked right after the action, while the strip needs Glide
 * to come to rest. LoggedErrors collects the engine's error lines for the tests of misuse.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/EngineLog.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "src/ui/carousel/Carousel.h"
#include "src/ui/carousel/CarouselAutoSwiper.h"
#include "src/ui/carousel/CarouselFixture_testsupport.h"

namespace Orvane::UI::Testing {
namespace {

using Platform::InputEvent;

constexpr const char* ToggleTemplate = "Test/PageToggle";

// The errors the engine log receives.
struct LoggedErrors {
    // Collecting starts here, so a test that makes this after its fixture sees only the errors of
    // its own steps.
    LoggedErrors()
    {
        subscription = Platform::EngineLog::AddCallback(
            [this](const std::string& message, const Platform::StackTrace&, Platform::LogType type) {
                if (type != Platform::LogType::Error)
                    return;
                // The callback and Lines share this lock, so a line logged from another thread
                // can't be added while the list is copied.
                const std::lock_guard lock(mutex);
                lines.push_back(message);
            });
    }
    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(mutex);
        return lines;
    }

    std::mutex mutex;
    std::vector<std::string> lines;
    // Declared last and so destroyed first, before the lines and the mutex its callback uses.
    Platform::Subscription subscription;
};

// A pager over a 1000 x 400 viewport with its page toggles below it and an auto swiper.
struct PagerFixture : CanvasFixture {
    // Unless `start`, its first frame has not run yet.
    explicit PagerFixture(int count, bool start = true) : CanvasFixture(1000, 600)
    {
        // Has to come before the first AddPanel, since the carousel makes each panel's toggle from
        // this template.
        Platform::TemplateRegistry::Shared().Register(ToggleTemplate, [](Platform::Node& root) {
            Place(root, 0, 0, 20, 20);
            root.AddComponent<Platform::Image>();
            root.AddComponent<Platform::Toggle>();
        });
        Place(viewNode, 0, 100, 1000, 400);
        viewNode.AddComponent<Platform::Image>();
        Platform::RectTransform& content = contentNode.Transform();
        content.SetAnchorMin({0, 0});
        // Stretched in height only, so the content keeps the viewport's 400 units, while its width
        // is left to the carousel.
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 0});
        content.SetSizeDelta({0, 0});
        scroll = &viewNode.AddComponent<Platform::ScrollRect>();
        scroll->SetContent(&content);
        scroll->SetViewport(&viewNode.Transform());
        scroll->SetVertical(false);
        Place(paginationNode, 0, 0, 1000, 50);
        pagination = &paginationNode.AddComponent<Platform::ToggleGroup>();
        carousel = &viewNode.AddComponent<Carousel>();
        carousel->SetScrollRect(scroll);
        carousel->SetToggleTemplate(ToggleTemplate);
        carousel->SetPagination(pagination);
        swiper = &viewNode.AddComponent<CarouselAutoSwiper>();
        swiper->SetCarousel(carousel);
        carousel->SetAutoSwiper(swiper);
        carousel->OnItemSelected.Add([this](int page) { selected.push_back(page); });
        for (int i = 0; i < count; ++i)
            AddPanel();
        if (start)
            loop.RunFrames(1);
        // Drops the selections reported during the setup, so that tests see only those they cause.
        selected.clear();
    }
    ~PagerFixture() { Platform::TemplateRegistry::Shared().Unregister(ToggleTemplate); }
    PagerFixture(const PagerFixture&) = delete;
    PagerFixture& operator=(const PagerFixture&) = delete;

    // The list keeps the order of creation and is not touched by Insert or Remove on the carousel,
    // so panels[2] is still the same node after it has been taken out.
    Platform::Node& AddPanel()
    {
        Platform::Node& panel = canvasNode.CreateChild("Page " + std::to_string(panels.size()));
        panel.AddComponent<Platform::Image>();
        panels.push_back(&panel);
        carousel->Add(panel);
        return panel;
    }
    // The strip glides to the target.
    void Glide() { loop.RunFrames(200); }
    // 0 is the first page at rest and 1 the last; in between, page i of n rests at i / (n - 1).
    float Position() const { return scroll->HorizontalNormalizedPosition(); }
    // A drag by hand: begins at the current place, ends at `position` with `velocity`.
    void DragTo(float position, float velocity)
    {
        Platform::PointerEventData data;
        // Comes before the strip is moved, so that the drag starts from the page at rest and not
        // from the release position. The scroll view gets no drag of its own; the two setters
        // below place it by hand.
        carousel->OnBeginDrag(data);
        scroll->SetHorizontalNormalizedPosition(position);
        scroll->SetVelocity({velocity, 0});
        carousel->OnEndDrag(data);
    }

    Platform::Node& viewNode = parentNode.CreateChild("Pager");
    Platform::Node& contentNode = viewNode.CreateChild("Content");
    Platform::Node& paginationNode = parentNode.CreateChild("Pagination");
    Platform::ScrollRect* scroll = nullptr;
    Platform::ToggleGroup* pagination = nullptr;
    Carousel* carousel = nullptr;
    CarouselAutoSwiper* swiper = nullptr;
    std::vector<Platform::Node*> panels;
    std::vector<int> selected;
};

TEST(CarouselTest, PanelsSitSideBySideAtTheViewportsSize)
{
    PagerFixture f(3);
    // Three pages of 1000 and two gaps of the default 50; each left edge lies 1050 on from the one
    // before.
    EXPECT_FLOAT_EQ(f.contentNode.Transform().GetRect().width, 3100.0f);
    const float lefts[] = {0.0f, 1050.0f, 2100.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const Platform::RectTransform& rect = f.panels[i]->Transform();
        EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, lefts[i]);
        EXPECT_FLOAT_EQ(rect.GetRect().width, 1000.0f);
        EXPECT_FLOAT_EQ(rect.GetRect().height, 400.0f);
        EXPECT_EQ(f.panels[i]->Parent(), &f.contentNode);
    }
    ASSERT_EQ(f.carousel->Toggles().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.carousel->Toggles()[i]->GetNode().Name(), "Toggle for (Page " + std::to_string(i) + ")");
        EXPECT_EQ(f.carousel->Toggles()[i]->IsOn(), i == 0);
        EXPECT_EQ(f.paginationNode.GetChild(i), &f.carousel->Toggles()[i]->GetNode());
    }
    EXPECT_TRUE(f.scroll->Enabled());
    EXPECT_TRUE(f.paginationNode.ActiveSelf());
}

TEST(CarouselTest, ReleaseTurnsAtMostOnePageBySpeedOrPlace)
{
    // Content 3100 units wide for 3 pages: a quarter of it per second is 775 units/s.
    const struct {
        const char* name;
        int pages;
        int start;
        // Multiplied by pages - 1 it gives the place in pages: 0.3 with 3 pages is 0.6, nearer to
        // page 1 than to page 0.
        float releasedAt; // normalized position
        // Units per second, negative when the content moves left towards the next page. At -775
        // the page turns though 0.1 is only 0.2 of a page along; at -770 that place decides and
        // the page stays.
        float velocity;
        // At most one page from the start: 0.75 with 5 pages is the place of page 3, yet a drag
        // from page 0 ends at 1.
        int target;
    } cases[] = {
        {"flick left at the threshold", 3, 0, 0.1f, -775.0f, 1},
        {"just under it stays", 3, 0, 0.1f, -770.0f, 0},
        {"flick right", 3, 1, 0.45f, 775.0f, 0},
        {"flick right at the first page", 3, 0, 0.0f, 2000.0f, 0},
        {"slow drag nearer the next page", 3, 0, 0.3f, 0.0f, 1},
        {"long drag across three pages", 5, 0, 0.75f, 0.0f, 1},
        {"long drag back", 5, 4, 0.0f, 0.0f, 3},
    };
    for (const auto& c : cases) {
        PagerFixture f(c.pages);
        f.carousel->MoveToPanel(c.start, true);
        f.selected.clear();
        int began = 0;
        int ended = 0;
        f.carousel->OnDragBegan.Add([&] { ++began; });
        f.carousel->OnDragEnded.Add([&] { ++ended; });
        f.DragTo(c.releasedAt, c.velocity);
        EXPECT_EQ(f.carousel->TargetPanelId(), c.target) << c.name;
        EXPECT_TRUE(f.carousel->Toggles()[static_cast<std::size_t>(c.target)]->IsOn()) << c.name;
        EXPECT_EQ(began, 1) << c.name;
        EXPECT_EQ(ended, 1) << c.name;
        f.Glide();
        EXPECT_NEAR(f.Position(), static_cast<float>(c.target) / static_cast<float>(c.pages - 1), 1e-4f) << c.name;
    }
}

TEST(CarouselTest, AShortFlickThroughTheEventSystemTurnsOnePage)
{
    PagerFixture f(3);
    f.input.Fling({700, 300}, {550, 300}, 3); // 150 pixels, far less than half a page
    // Pages lie 1050 units apart, so 150 pixels are a seventh of a step; only the speed can have
    // turned the page.
    EXPECT_EQ(f.carousel->TargetPanelId(), 1);
    f.Glide();
    EXPECT_NEAR(f.Position(), 0.5f, 1e-4f);
    EXPECT_NEAR(f.panels[1]->Transform().GetWorldRect().x, 0.0f, 0.1f);
}

TEST(CarouselTest, NextAndPreviousWrapAround)
{
    const struct {
        int start;
        bool next;
        int target;
    } cases[] = {{2, true, 0}, {0, false, 2}, {1, true, 2}, {1, false, 0}};
    for (const auto& c : cases) {
        PagerFixture f(3);
        f.carousel->MoveToPanel(c.start, true);
        f.selected.clear();
        if (c.next)
            f.carousel->ShowNextPanel();
        else
            f.carousel->ShowPreviousPanel();
        // The wraps are from 2 on to 0 and from 0 back to 2; starting at 1 shows the plain steps
        // both ways.
        EXPECT_EQ(f.carousel->TargetPanelId(), c.target);
        EXPECT_EQ(f.selected.back(), c.target);
    }
}

TEST(CarouselTest, TheFirstFrameJumpsAndLaterOnesGlide)
{
    // The first frame is held back, so the move below is made before the carousel has updated
    // once.
    PagerFixture f(3, false);
    f.carousel->MoveToPanel(2, false);
    f.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(f.Position(), 1.0f);
    f.carousel->MoveToPanel(0, false);
    f.loop.RunFrames(1);
    const float first = f.Position();
    // One frame on, the strip is under way: no longer at page 2 and not yet at page 0.
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    f.Glide();
    EXPECT_NEAR(f.Position(), 0.0f, 1e-4f);
}

TEST(CarouselTest, OnePanelNeitherScrollsNorPaginatesNorSwipes)
{
    PagerFixture f(1);
    EXPECT_FALSE(f.scroll->Enabled());
    EXPECT_FALSE(f.paginationNode.ActiveSelf());
    // The swiper's own check of the page count turns this start down.
    f.carousel->StartAutoSwipe();
    EXPECT_FALSE(f.swiper->IsSwiping());
    f.loop.Advance(10000);
    f.Glide();
    EXPECT_FLOAT_EQ(f.Position(), 0.0f);
    EXPECT_EQ(f.carousel->TargetPanelId(), 0);
    // The second page brings scrolling and pagination back at once, without a frame in between.
    f.AddPanel();
    EXPECT_TRUE(f.scroll->Enabled());
    EXPECT_TRUE(f.paginationNode.ActiveSelf());
}

TEST(CarouselTest, InsertingBeforeTheTargetKeepsItsNumber)
{
    PagerFixture f(3);
    f.carousel->MoveToPanel(1, true);
    Platform::Node& fresh = f.canvasNode.CreateChild("Fresh");
    f.carousel->Insert(fresh, 0);
    // The number stays and the panel under it changes: 1 was Page 1, and now it is Page 0, which
    // moved one place to the right.
    EXPECT_EQ(f.carousel->TargetPanelId(), 1);
    EXPECT_EQ(f.carousel->Toggles()[0]->GetNode().Name(), "Toggle for (Fresh)");
    EXPECT_FLOAT_EQ(fresh.Transform().AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(f.panels[0]->Transform().AnchoredPosition().x, 1050.0f);
    EXPECT_EQ(f.carousel->PanelsCount(), 4);
    EXPECT_TRUE(f.carousel->Contains(fresh));
}

TEST(CarouselTest, RemovingTheTargetedLastPageSelectsTheNewLast)
{
    PagerFixture f(3);
    f.carousel->MoveToPanel(2, true);
    f.selected.clear();
    f.carousel->Remove(*f.panels[2]);
    // Index 2 no longer exists, so the target falls back to the new last page, and that is
    // reported as a selection.
    EXPECT_EQ(f.carousel->TargetPanelId(), 1);
    EXPECT_EQ(f.selected.back(), 1);
    EXPECT_EQ(f.carousel->Toggles().size(), 2u);
    EXPECT_FALSE(f.panels[2]->ActiveSelf());
    EXPECT_FALSE(f.panels[2]->IsDestroyed()); // taken out, not destroyed
    EXPECT_FALSE(f.carousel->Contains(*f.panels[2]));
    EXPECT_FLOAT_EQ(f.contentNode.Transform().GetRect().width, 2050.0f);
}

TEST(CarouselTest, RemovingAPanelItDoesNotHoldLogsAndChangesNothing)
{
    PagerFixture f(2);
    LoggedErrors errors;
    Platform::Node& stranger = f.canvasNode.CreateChild("Stranger");
    f.carousel->Remove(stranger);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{"You're trying to remove a panel that hasn't been added"});
    EXPECT_EQ(f.carousel->PanelsCount(), 2);
    EXPECT_TRUE(stranger.ActiveSelf());
}

TEST(CarouselTest, NextAndPreviousOnAnEmptyCarouselOnlyLog)
{
    PagerFixture f(0);
    LoggedErrors errors;
    f.carousel->ShowNextPanel();
    f.carousel->ShowPreviousPanel();
    f.carousel->MoveToPanel(0, true);
    // With no panels the last allowed index is 0 - 1, which is why the range reads 0..-1. The two
    // wrapping steps have a text of their own.
    const std::vector<std::string> expected = {
        "[Carousel] Index out of range: there is no panel to show",
        "[Carousel] Index out of range: there is no panel to show",
        "[Carousel] Index out of range: you passed 0, allowed values are 0..-1",
    };
    EXPECT_EQ(errors.Lines(), expected);
    EXPECT_EQ(f.carousel->TargetPanelId(), 0);
    EXPECT_TRUE(f.selected.empty());
    // Updates with no pages must leave the position a plain zero; a NaN would fail the comparison
    // as well.
    f.loop.RunFrames(3);
    EXPECT_FLOAT_EQ(f.Position(), 0.0f);
}

TEST(CarouselTest, ATapOnAPageToggleSelectsItsPage)
{
    PagerFixture f(3);
    for (std::size_t i = 0; i < 3; ++i)
        f.carousel->Toggles()[i]->Transform().SetAnchoredPosition({100.0f * static_cast<float>(i), 0});
    // The third toggle is 20 wide from x = 200, so 210 is its middle.
    f.input.Tap({210, 10});
    EXPECT_EQ(f.carousel->TargetPanelId(), 2);
    EXPECT_FALSE(f.carousel->Toggles()[0]->IsOn());
    f.Glide();
    EXPECT_NEAR(f.Position(), 1.0f, 1e-4f);
}

TEST(CarouselTest, TheTogglesViewFollowsTheSelectedToggleToItsCentre)
{
    // Ten toggles 20 wide in a view 100 wide: the toggle of page 4 spans 80..100.
    const struct {
        int togglesCount;
        // The strip of 200 in a view of 100 leaves 100 to scroll. Toggle 4 has its centre at 90
        // and the view at 50, so the strip moves 40, or 0.4; for an even count the toggle's left
        // edge at 80 is centred instead, which gives 30, or 0.3.
        float position;
    } cases[] = {
        {5, 0.4f}, // its centre at the view's centre
        {4, 0.3f}, // an even count centres the view between it and the toggle before it
    };
    for (const auto& c : cases) {
        PagerFixture f(0, false);
        Platform::Node& togglesView = f.parentNode.CreateChild("Toggles");
        Place(togglesView, 0, 0, 100, 20);
        togglesView.AddComponent<Platform::Image>();
        auto& togglesScroll = togglesView.AddComponent<Platform::ScrollRect>();
        // The pagination itself becomes the content of the toggles' scroll view, so scrolling that
        // view moves the toggles.
        f.paginationNode.SetParent(&togglesView, false);
        Platform::RectTransform& strip = f.paginationNode.Transform();
        strip.SetAnchorMin({0, 0});
        strip.SetAnchorMax({0, 1});
        strip.SetPivot({0, 0});
        strip.SetAnchoredPosition({0, 0});
        strip.SetSizeDelta({200, 0});
        togglesScroll.SetContent(&strip);
        togglesScroll.SetViewport(&togglesView.Transform());
        togglesScroll.SetVertical(false);
        f.carousel->SetRestrictVisibleToggleCount(&togglesScroll, c.togglesCount, 0.2f);
        for (int i = 0; i < 10; ++i)
            f.AddPanel();
        for (std::size_t i = 0; i < 10; ++i)
            f.carousel->Toggles()[i]->Transform().SetAnchoredPosition({20.0f * static_cast<float>(i), 0});
        // Lets the carousel's first frame and any move of the toggles' view pass, so the one
        // measured below starts from rest.
        f.loop.RunFrames(30);
        f.carousel->MoveToPanel(4, true);
        // Half of the 0.2 s: the page was told to jump, but its toggle is still being brought to
        // the centre.
        f.loop.RunFrames(10);
        EXPECT_GT(togglesScroll.HorizontalNormalizedPosition(), 0.0f) << c.togglesCount; // on its way
        EXPECT_LT(togglesScroll.HorizontalNormalizedPosition(), c.position - 0.05f) << c.togglesCount;
        f.loop.RunFrames(20);
        EXPECT_NEAR(togglesScroll.HorizontalNormalizedPosition(), c.position, 1e-4f) << c.togglesCount;
    }
}

TEST(CarouselAutoSwiperTest, TurnsEveryFiveSecondsAndFiveAfterTheFingerLifts)
{
    PagerFixture f(3);
    f.carousel->StartAutoSwipe();
    EXPECT_TRUE(f.swiper->IsSwiping());
    f.loop.Advance(4990);
    EXPECT_EQ(f.carousel->TargetPanelId(), 0);
    f.loop.Advance(20);
    EXPECT_EQ(f.carousel->TargetPanelId(), 1);
    f.Glide();

    f.input.Send(InputEvent::Down({500, 300}));
    f.input.Send(InputEvent::Move({480, 300}));
    EXPECT_FALSE(f.swiper->IsSwiping());
    f.loop.Advance(20000);
    f.input.Send(InputEvent::Up({480, 300}));
    // The strip was pulled only 20 pixels and then held still, so the release goes back to page 1.
    EXPECT_EQ(f.carousel->TargetPanelId(), 1);
    EXPECT_TRUE(f.swiper->IsSwiping());
    // The release started a new wait; the 2 s spent in Glide before the drag don't count towards
    // it.
    f.loop.Advance(4980);
    EXPECT_EQ(f.carousel->TargetPanelId(), 1);
    f.loop.Advance(30);
    EXPECT_EQ(f.carousel->TargetPanelId(), 2);

    f.carousel->StopAutoSwipe();
    f.loop.Advance(10000);
    EXPECT_EQ(f.carousel->TargetPanelId(), 2);
}

TEST(CarouselAutoSwiperTest, StopsWhenOnlyOnePageIsLeft)
{
    PagerFixture f(2);
    f.carousel->StartAutoSwipe();
    f.carousel->Remove(*f.panels[1]);
    // The removal alone stops it, with no frame in between, since the count has dropped to one.
    EXPECT_FALSE(f.swiper->IsSwiping());
    f.loop.Advance(6000);
    EXPECT_EQ(f.carousel->TargetPanelId(), 0);
}

} // namespace
} // namespace Orvane::UI::Testing
