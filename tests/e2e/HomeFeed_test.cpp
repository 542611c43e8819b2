/*
 * Runs the home tab against the development back end and checks which blocks it asks for, which
 * views it builds from the answer and how they look. Open brings the app to the home tab and has
 * to come first, since the accessors dereference the main screen and its tabs unchecked. Pictures
 * go through a helper that waits for covers and stops the carousels, because both would otherwise
 * change the pixels between runs. The long test walks one app through the feed, a series page, the
 * category tabs and the spotlight screen, so its steps depend on their order; the short one starts
 * from an empty blocks answer.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/media/MpvPreviewPlayer.h"
#include "platform/media/PreviewFirstFrame_testsupport.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeSimpleBlocks.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabBlocks.h"
#include "src/discovery/home/HomeTabCards.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/home/HomeTabToonsCarousel.h"
#include "src/discovery/home/SpotlightScreen.h"
#include "src/media/preview/VideoPreviewController.h"
#include "src/media/preview/VideoPreviewSession.h"
#include "src/media/preview/VideoPreviewView.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselAutoScroller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::E2e {
namespace {

using Discovery::HomeTab;
using Discovery::MainScreen;

// The home tab of the app started against the development back end, pictured at a small
// phone's size.
class HomeFeedTest : public PictureE2eTest {
protected:
    // The fatal gtest assertions used in this and the other void helpers return from the enclosing
    // function, which therefore cannot return a value. Back end answers meant for the first load
    // have to be set before this call.
    void Open()
    {
        StartSmallPhone();
        // The main screen is looked up anew at each call and is null until it exists, so this wait
        // comes before the first use of its members.
        ASSERT_TRUE(run->WaitUntil([&] { return Main() != nullptr; }));
        // The strip takes a selection only once it has started.
        ASSERT_TRUE(run->WaitUntil([&] { return Main()->Selector()->IsInitialized(); }));
        Main()->SelectTab(MainScreen::Tab::Home, false);
        ASSERT_EQ(Main()->SelectedTab(), MainScreen::Tab::Home);
    }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    MainScreen* Main() { return Screens().FindScreen<MainScreen>(); }
    HomeTab& Home() { return *dynamic_cast<HomeTab*>(Main()->HomeTab()); }
    Discovery::HomeTabCategoryTab& Feed(HomeTab::Tab tab) { return *Home().Category(tab); }
    // True from the first created view on; it says nothing of covers or clips still loading, which
    // the picture helper waits for.
    bool Built(HomeTab::Tab tab) { return !Feed(tab).CreatedViews().empty(); }
    template <class T>
    T* BlockOf(HomeTab::Tab tab)
    {
        // Gives the first block whose dynamic type fits T, or null when the feed has none, so
        // callers check the result before using it.
        for (const auto& [slug, block] : Feed(tab).InstantiatedBlocks())
            if (auto* found = dynamic_cast<T*>(block))
                return found;
        return nullptr;
    }
    // Once every fade has ended and every shown cover has arrived.
    void ExpectPicture(Platform::Node& screen, const std::string& label)
    {
        // Covers that are hidden or have no address are passed over, as waiting for them could
        // hold the picture up for good.
        ASSERT_TRUE(run->WaitUntil([&] {
            for (auto* image : screen.GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
            // The reading strip shows or hides with its answer.
            for (auto* strip : screen.GetComponentsInChildren<Discovery::HomeTabContinueReading>(true))
                if (strip->IsLoading())
                    return false;
            return true;
        }));
        // Done after the wait and right before the picture, so no carousel has time to turn away
        // again.
        RestCarousels(screen);
        Picture(label);
    }
    // The top carousels turn on their own: at rest on their first title for a picture.
    static void RestCarousels(Platform::Node& screen)
    {
        // The scrollers are switched off first; one still running could move a carousel on after
        // it was put back to its first panel.
        for (auto* scroller : screen.GetComponentsInChildren<UI::InfiniteCarouselAutoScroller>())
            scroller->SetEnabled(false);
        // A carousel without panels has no index 0 to select. For the others the move started by
        // the selection is finished at once, so the picture does not catch it half way.
        for (auto* carousel : screen.GetComponentsInChildren<UI::InfiniteCarousel>())
            if (carousel->PanelsCount() > 0) {
                carousel->SetSelectedPanelIndex(0);
                carousel->CompleteAnimationInstantly();
            }
    }
    // The centred show plays its clip in real time: for a picture it is held on its first frame.
    void HoldCentredShowOnFirstFrame()
    {
        // With the carousel back on panel 0, the first item of the list is the centred one, which
        // is the one taken below.
        RestCarousels(Main()->GetNode());
        const auto& items = Feed(HomeTab::Tab::Shows).GetParts().carousel->Items();
        ASSERT_FALSE(items.empty());
        auto* item = dynamic_cast<Discovery::HomeTabShowsCarouselItem*>(items.front());
        ASSERT_NE(item, nullptr);
        auto* view = dynamic_cast<VideoPreviewView*>(item->VideoPreviewView());
        ASSERT_NE(view, nullptr);
        auto& previews = run->Managers()->Resolve<VideoPreviewController>();
        const VideoPreviewSession* session = nullptr;
        Platform::MpvPreviewPlayer* player = nullptr;
        // Looks up the session and its player afresh on every poll and leaves them in the outer
        // variables, so later steps use the current pair and not one from an earlier poll. The
        // player is null without a session, so the session is read only when there is one.
        const auto find = [&] {
            session = previews.SessionOf(view->RawImage());
            player = session ? dynamic_cast<Platform::MpvPreviewPlayer*>(session->videoPlayer.get()) : nullptr;
            return player && player->IsPrepared() && session->renderTexture;
        };
        ASSERT_TRUE(run->WaitUntil(find)) << "the centred show's clip never loaded";
        // The expected pixels come from the same address the player uses, so the comparison holds
        // for whichever clip the feed puts first.
        const std::vector<std::uint8_t> firstFrame = Platform::Testing::FirstFrameOf(run->loop, player->Url(), 30000);
        ASSERT_FALSE(firstFrame.empty()) << "no first frame of " << player->Url();
        // Calling find first makes sure the session is there before its texture is read.
        const auto showsFirstFrame = [&] {
            return find() && Platform::Testing::Shows(*session->renderTexture, firstFrame);
        };
        ASSERT_TRUE(run->WaitUntil([&] {
            // Past its first frame, so that going back to it shows it afresh, and over the cover:
            // the clip is put over the cover only once it plays, which a pause before would stop.
            return find() && player->FramesShown() > 0 && player->Frame() > 0 && !showsFirstFrame() &&
                   view->RawImage()->GetNode().ActiveSelf() && view->RawImage()->GetColor().a == 1.0f;
        })) << "the centred show's clip never played";
        // The player and session passed here are the ones the last successful poll found.
        ASSERT_TRUE(Platform::Testing::HoldOnFirstFrame(run->loop, *player, *session->renderTexture, firstFrame, 30000))
            << "the centred show's clip never went back to its first frame";
    }
};

TEST_F(HomeFeedTest, TheFeedsTheirCardsAndTheSpotlightScreen)
{
    Open();
    ASSERT_TRUE(run->WaitUntil([&] { return Built(HomeTab::Tab::All); }));
    // The library's recommendation strips ask for the spotlight block; of the feeds only the shown one asks.
    std::vector<std::string> feeds;
    // Only a query of exactly this one slug is dropped; a feed's request that named spotlight
    // among others would stay in the list and fail the comparison.
    for (const auto& request : backEnd.RequestsTo("GET", "/api/v1/blocks"))
        if (request["query"].get<std::string>() != "slugs=spotlight")
            feeds.push_back(request["query"].get<std::string>());
    // A list of one entry: the shown feed asks for its blocks in a single request, and the
    // category feeds that are not shown have sent none.
    EXPECT_EQ(feeds, std::vector<std::string>{"slugs=home_carousel,editors_choice_comics,editors_choice_novels,"
                                              "editors_choice_v2_shows,ranking_top,genres,offers"});
    std::vector<std::string> shown;
    for (const auto& [slug, view] : Feed(HomeTab::Tab::All).CreatedViews())
        shown.push_back(slug);
    // Compared in order. home_carousel and offers were requested but have no view here, while
    // continue_reading, banners_carousel, info_banner and go_web are shown without having been
    // requested.
    EXPECT_EQ(shown, (std::vector<std::string>{"continue_reading", "editors_choice_comics", "banners_carousel",
                                               "editors_choice_novels", "editors_choice_v2_shows", "ranking_top",
                                               "genres", "info_banner", "go_web"}))
        << "the carousel is on top, offers have no view";
    ExpectPicture(Main()->GetNode(), "HomeAllFeedPicture");

    Feed(HomeTab::Tab::All).BaseScrollRect()->SetVerticalNormalizedPosition(0);
    ExpectPicture(Main()->GetNode(), "HomeAllFeedScrolledPicture");

    // A comic card opens its series page.
    auto* comics = BlockOf<Discovery::HomeTabStaffPickedBlock>(HomeTab::Tab::All);
    ASSERT_NE(comics, nullptr);
    auto* card = dynamic_cast<Discovery::HomeTabStaffPickedToonCard*>(comics->List()->Cards().front());
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->EpisodeCoversUrls().empty()) << "the strip has the episodes' covers";
    card->Click();
    auto& pages = run->Managers()->Resolve<Series::ComicPageScreensManager>();
    // The cast gives null while another screen is on top, so the wait ends only with the series
    // page in front, initialised, and its manager no longer busy.
    ASSERT_TRUE(run->WaitUntil([&] {
        auto* page = dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen());
        return !pages.IsBusy() && page && page->IsInitialized();
    }));
    EXPECT_EQ(dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen())->ToonResource()->id, card->Toon()->id);
    // The steps below work on the main screen again, so the series page is closed and the main
    // screen awaited on top first.
    Screens().CloseScreensExceptMain();
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() == Main(); }));

    // Each category's top carousel carries featured titles of that category alone.
    const std::vector<std::pair<HomeTab::Tab, std::string>> categories = {{HomeTab::Tab::Toons, "comic"},
                                                                          {HomeTab::Tab::Novels, "novel"},
                                                                          {HomeTab::Tab::Audio, "audio"},
                                                                          {HomeTab::Tab::Shows, "show"}};
    // Shows comes last on purpose: the analytics id, the held clip and the picture after the loop
    // all belong to the tab this loop leaves selected.
    for (const auto& category : categories) {
        // The lambda below captures the tab, which a structured binding would not allow before
        // C++20.
        const HomeTab::Tab tab = category.first;
        const std::string& type = category.second;
        Home().SetSelectedTab(tab);
        ASSERT_TRUE(run->WaitUntil([&] { return Built(tab); })) << type;
        const auto& items = Feed(tab).GetParts().carousel->Items();
        EXPECT_FALSE(items.empty()) << type;
        for (const auto* item : items) {
            ASSERT_NE(item->Toon(), nullptr) << type;
            EXPECT_EQ(item->Toon()->type, type);
        }
    }
    EXPECT_EQ(Main()->GetCurrentTabAnalyticsId(), "main_screen/home/shows");
    // Has to come before the picture, whose helper waits for covers but does nothing about a
    // playing clip.
    HoldCentredShowOnFirstFrame();
    ExpectPicture(Main()->GetNode(), "HomeShowsFeedPicture");

    Home().SetSelectedTab(HomeTab::Tab::Audio);
    ASSERT_TRUE(run->WaitUntil([&] { return Built(HomeTab::Tab::Audio); }));
    auto* spotlight = BlockOf<Discovery::HomeTabSpotlightBlock>(HomeTab::Tab::Audio);
    ASSERT_NE(spotlight, nullptr);
    spotlight->ClickSeeAll();
    Discovery::SpotlightScreen* screen = nullptr;
    // The search hands the screen back through its reference argument, so the pointer is set once
    // the wait succeeds.
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().TryFindScreen(screen); }));
    EXPECT_EQ(screen->Header(), "Spotlight");
    // The screen must list as many titles as the block it was opened from, no more and no fewer.
    EXPECT_EQ(screen->Toons().size(), spotlight->List()->Items().size());
    ExpectPicture(screen->GetNode(), "HomeSpotlightScreenPicture");
}

TEST_F(HomeFeedTest, AnEmptyAnswerLeavesAnEmptyFeed)
{
    // Set before the app starts, so the feed's very first request already gets the empty object.
    backEnd.SetBlocks(nlohmann::json::object());
    Open();
    auto* carousel = Feed(HomeTab::Tab::All).GetParts().carousel;
    ASSERT_TRUE(run->WaitUntil([&] { return carousel->Items().empty(); }));
    // Only the simple blocks, which need no server block.
    std::vector<std::string> shown;
    for (const auto& [slug, view] : Feed(HomeTab::Tab::All).CreatedViews())
        shown.push_back(slug);
    EXPECT_EQ(shown, (std::vector<std::string>{"continue_reading", "banners_carousel", "info_banner", "go_web"}));
    ExpectPicture(Main()->GetNode(), "HomeEmptyFeedPicture");
}

} // namespace
} // namespace Orvane::E2e
