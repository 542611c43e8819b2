/*
 * Takes a new account through onboarding, reading, the feed, a popup and a series page, and checks
 * screens, back-end requests, analytics and two pictures on the way. A second test answers the
 * library request with malformed data. The steps of the long test depend on their order: request
 * counts are compared with counts taken earlier, and the end matches the whole way against the
 * analytics file and the request log. The fixture's helpers look screens and blocks up anew on
 * each call, so wait conditions can poll them while the app is still building.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "platform/window/FramePresenter.h"
#include "src/community/ILoginController.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeSimpleBlocks.h"
#include "src/discovery/home/HomeTab.h"
#include "src/discovery/home/HomeTabBlocks.h"
#include "src/discovery/home/HomeTabCards.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/onboarding/OnboardingScreen.h"
#include "src/discovery/onboarding/OnboardingToonCard.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageContinueReadingButton.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/helpers/UrlButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Discovery::HomeTab;
using Discovery::MainScreen;

// A new reader's way from the first start to the feed and back into a title, on the manual
// clock against the development back end.
class DiscoveryEndToEndTest : public PictureE2eTest {
protected:
    // Set before the app starts, so its screens are laid out for the small phone from the
    // beginning. The base class's TearDown resets the size.
    void SetUp() override { Platform::Screen::SetSize(360, 640); }

    // Dereferences the managers, so this helper and those built on it need a finished start.
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    MainScreen* Main() { return Screens().FindScreen<MainScreen>(); }
    // Needs the main screen to exist. Wait conditions that may run earlier test Main() for null
    // before they call anything that goes through here.
    HomeTab& Home() { return *dynamic_cast<HomeTab*>(Main()->HomeTab()); }
    Discovery::HomeTabCategoryTab& All() { return *Home().Category(HomeTab::Tab::All); }
    // Gives null while the block with this slug has not been created, which lets a wait condition
    // tell "not built yet" from "built but empty".
    template <class T>
    T* SimpleBlock(const std::string& slug)
    {
        const auto& blocks = All().InstantiatedSimpleBlocks();
        const auto found = blocks.find(slug);
        return found == blocks.end() ? nullptr : found->second->GetComponent<T>();
    }
    Discovery::HomeTabContinueReading* Strip()
    {
        return SimpleBlock<Discovery::HomeTabContinueReading>("continue_reading");
    }
    // The strip's own library requests (the library tab asks for pages).
    std::size_t LibraryRequests() const
    {
        // Counts over the whole request log, so callers compare with a count taken earlier instead
        // of expecting a fixed number.
        std::size_t count = 0;
        for (const auto& request : backEnd.RequestsTo("GET", "/api/v2/library"))
            count += request["query"].get<std::string>().find("per_page=5") != std::string::npos ? 1 : 0;
        return count;
    }
    Reader::ReadPageScreenManager& Reader() { return run->Managers()->Resolve<Reader::ReadPageScreenManager>(); }
    bool ReaderOnTop()
    {
        // The reader's screen exists before its episode is loaded, so being on top is not enough;
        // loading must be over too.
        return Reader().Screen() && !Reader().IsLoading() && Screens().GetTopScreen() == Reader().Screen();
    }
    // Back out of the top screen and wait until the one below has it.
    void Back(BaseScreen* below)
    {
        Screens().GetTopScreen()->OnBackButtonPressed();
        // Compares pointers: the very screen object that lay below must be on top again, not a new
        // one of the same type.
        ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() == below; }));
    }
    // The category loses and gains the focus again, as a reader switching categories makes it.
    void RefocusAll()
    {
        // The detour through another category is what gives the All category a new focus. Two
        // frames follow each switch so that it takes effect before the next step.
        Home().SetSelectedTab(HomeTab::Tab::Shows);
        run->loop.RunFrames(2);
        Home().SetSelectedTab(HomeTab::Tab::All);
        run->loop.RunFrames(2);
    }
    std::vector<std::string> ScreenOpens()
    {
        std::vector<std::string> ids;
        // An event without a screen id is kept with an empty one, which matches none of the ids
        // looked for later.
        for (const nlohmann::json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "screen_open")
                ids.push_back(event["params"].value("screen_id", ""));
        return ids;
    }
    void Picture(const std::string& label)
    {
        // The base class brings animations to rest but does not wait for downloads, and a cover
        // arriving late would change the frame.
        ASSERT_TRUE(run->WaitUntil([&] { return EveryShownPictureLoaded(); }));
        PictureE2eTest::Picture(label);
    }

    // Part of the fixture, so it exists before the first start and the check at the end covers the
    // whole run.
    Testing::ErrorLines errors;
};

TEST_F(DiscoveryEndToEndTest, ANewReaderPicksReadsBrowsesTheFeedAndContinuesATitle)
{
    backEnd.OfferOnboarding();
    StartSignedIn();
    Onboarding::OnboardingScreen* onboarding = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().TryFindScreen(onboarding); }));
    // The presenter draws from the running app's loop, so it can be attached only once the app has
    // been started.
    AttachPresenter();

    // The comic of the choice, read from its first episode.
    auto& cards = onboarding->Cards();
    // A card may have no title yet, so that is tested before its type is read.
    const auto comic = std::find_if(cards.begin(), cards.end(),
                                    [](const auto* card) { return card->Toon() && card->Toon()->type == "comic"; });
    ASSERT_NE(comic, cards.end());
    // The ids are copied before the click because they are needed long after the onboarding screen
    // has left the stack.
    const int comicId = (*comic)->Toon()->id;
    const int firstEpisodeId = (*comic)->Toon()->episodes->front()->id;
    (*comic)->GetParts().button->onClick.Invoke();
    // The main screen is built while the reader lies on top. Strip() goes through it, so the next
    // wait must not run before it exists.
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOnTop() && Main() != nullptr; }));
    // Reading on uploads the position, which only marks the strip for its next focus.
    ASSERT_TRUE(run->WaitUntil([&] { return Strip() && !Strip()->IsLoading(); }));
    EXPECT_FALSE(Strip()->GetNode().ActiveSelf()) << "nothing read yet";
    const std::size_t beforeReading = LibraryRequests();
    Platform::RecyclingScroller& strip = *Reader().Screen()->Scroller();
    // Thirty percent of the scroll length: for a length of 10,000 the position becomes 3,000.
    strip.SetScrollPosition(strip.ScrollSize() * 0.3f);
    run->loop.RunFrames(2);
    ASSERT_TRUE(run->WaitUntil([&] {
        return !backEnd
                    .RequestsTo("POST", "/api/v2/toons/" + std::to_string(comicId) + "/episodes/" +
                                            std::to_string(firstEpisodeId) + "/progress")
                    .empty();
    }));
    // Both halves matter: the strip has noted that it is out of date, yet no request has gone out
    // while it is without focus.
    EXPECT_TRUE(Strip()->RefreshOnFocusEnter());
    EXPECT_EQ(LibraryRequests(), beforeReading);

    // Back on the feed, the reading strip has loaded at its focus and shows the comic.
    Back(Main());
    ASSERT_EQ(Main()->SelectedTab(), MainScreen::Tab::Home);
    // Not loading would also be true before the reload begins, so the wait asks for a visible
    // strip with titles in it.
    ASSERT_TRUE(run->WaitUntil([&] {
        return Strip() && !Strip()->IsLoading() && Strip()->GetNode().ActiveSelf() && !Strip()->Row()->Items().empty();
    }));
    EXPECT_EQ(Strip()->Row()->Items().front()->id, comicId);
    EXPECT_EQ(LibraryRequests(), beforeReading + 1);
    const nlohmann::json library = backEnd.RequestsTo("GET", "/api/v2/library");
    // The last library request is the strip's reload. The whole query is compared, so the order of
    // its parameters counts as well.
    EXPECT_EQ(library.back()["query"], "filter[type]=comic&sort=-lastOpened&include=tags&filter[viewed]=1&per_page=5");
    Picture("DiscoveryFeedWithReadingStripPicture");

    // The web version with the account, and the information popup that only closes.
    auto* web = SimpleBlock<UI::UrlButton>("go_web");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->Url(), "https://quillora.app?user_id=" + std::to_string(run->Profile().Id()));
    auto* info = SimpleBlock<Discovery::HomeTabInfoBanner>("info_banner");
    ASSERT_NE(info, nullptr);
    info->ShowPopup();
    UniversalPopup* popup = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().TryFindScreen(popup); }));
    EXPECT_EQ(popup->HeaderKey(), "home_info_header");
    // Asserted, not just expected, because the next lines index the first button and press it.
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0].localizationKey, "ok_btn");
    Picture("DiscoveryInfoPopupPicture");
    popup->PressButton(0);
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() == Main(); }));
    // Neither the reader, the onboarding nor the popup may be left behind under or over the main
    // screen.
    EXPECT_EQ(Screens().Screens().size(), 1u);

    // Down the feed to a comic of the editors, its page, the reader and back again.
    All().BaseScrollRect()->SetVerticalNormalizedPosition(0);
    // Gives the feed two frames at its new position before its created blocks are searched.
    run->loop.RunFrames(2);
    Discovery::HomeTabStaffPickedBlock* picked = nullptr;
    // Blocks of other types give null in the cast and are skipped; the first match is kept.
    for (const auto& [slug, block] : All().InstantiatedBlocks())
        if (!picked)
            picked = dynamic_cast<Discovery::HomeTabStaffPickedBlock*>(block);
    ASSERT_NE(picked, nullptr);
    auto* card = dynamic_cast<Discovery::HomeTabStaffPickedToonCard*>(picked->List()->Cards().back());
    ASSERT_NE(card, nullptr);
    const int pageToonId = card->Toon()->id;
    card->Click();
    auto& pages = run->Managers()->Resolve<Series::ComicPageScreensManager>();
    Series::ComicPageBase* page = nullptr;
    // The predicate sets the page itself, so it is valid once the wait succeeds. The button must
    // be interactable because its click handler is invoked directly afterwards.
    ASSERT_TRUE(run->WaitUntil([&] {
        page = dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen());
        return !pages.IsBusy() && page && page->IsInitialized() && page->ContinueReadingButton()->Interactable();
    }));
    page->ContinueReadingButton()->Button()->onClick.Invoke();
    ASSERT_TRUE(run->WaitUntil([&] { return ReaderOnTop(); }));
    Back(page);
    Back(Main());

    // Account and progress changes wait for the next focus; so does a load older than five minutes.
    // The second reading's upload is taken first.
    Barrier();
    // Uses up the refresh that the second reading left pending. Without this, the count taken
    // below could grow for a reason other than the login event.
    RefocusAll();
    ASSERT_TRUE(run->WaitUntil([&] { return !Strip()->IsLoading(); }));
    run->Settle();
    const std::size_t loaded = LibraryRequests();
    // Raises the event by hand; the account itself stays the same, so a later reload comes from
    // the event alone.
    run->Managers()->Resolve<Login::ILoginController>().OnLoginStatusChanged().Invoke(true);
    Barrier();
    EXPECT_EQ(LibraryRequests(), loaded) << "no reload on the event itself";
    EXPECT_TRUE(Strip()->RefreshOnFocusEnter());
    RefocusAll();
    // Waits for the count to rise as well, since the strip is also not loading before its request
    // has been sent.
    ASSERT_TRUE(run->WaitUntil([&] { return LibraryRequests() > loaded && !Strip()->IsLoading(); }));
    Barrier();
    const std::size_t reloaded = LibraryRequests();
    RefocusAll();
    Barrier();
    EXPECT_EQ(LibraryRequests(), reloaded) << "nothing pending, not yet due";
    run->Settle();
    // 301,000 milliseconds are five minutes and one second, just past the age at which a focus
    // loads the strip again without a pending change.
    run->loop.Advance(301'000);
    RefocusAll();
    ASSERT_TRUE(run->WaitUntil([&] { return LibraryRequests() > reloaded; }));

    // The screens in the order the reader went; the feed's own opens come between them.
    const std::vector<std::string> opens = ScreenOpens();
    auto at = opens.begin();
    // Each search begins behind the previous match, so other opens may lie between but the order
    // must hold. The series page stands twice, once before the reader and once after backing out
    // of it.
    for (const char* id : {"app_loading", "gdpr_popup", "onboarding_shows_selection", "home_info_popup", "toon_page",
                           "toon_read_page", "toon_page", "main_screen/home/all"}) {
        at = std::find(at, opens.end(), id);
        ASSERT_NE(at, opens.end()) << id << " in order among " << testing::PrintToString(opens);
        ++at;
    }

    // The back end saw the way in the same order (the first feed builds while the reader opens).
    const nlohmann::json requests = backEnd.Requests();
    // Index behind the last matched request. A match moves it on, while a failed search leaves it
    // in place, so the checks that follow still search from the last good point.
    std::size_t next = 0;
    const auto seen = [&](const std::string& method, const std::string& path, const std::string& pathEnd,
                          const std::string& query) {
        for (std::size_t i = next; i < requests.size(); ++i) {
            const std::string at = requests[i]["path"];
            if (requests[i]["method"] == method && at.starts_with(path) && at.ends_with(pathEnd) &&
                requests[i]["query"].get<std::string>().find(query) != std::string::npos) {
                next = i + 1;
                return true;
            }
        }
        return false;
    };
    const std::string comicEpisode =
        "/api/v2/toons/" + std::to_string(comicId) + "/episodes/" + std::to_string(firstEpisodeId);
    const std::string pageEpisodes = "/api/v2/toons/" + std::to_string(pageToonId) + "/episodes";
    EXPECT_TRUE(seen("GET", "/api/v2/toons/toons", "", "filter[semantic_id]=")) << "the onboarding's titles";
    EXPECT_TRUE(seen("GET", comicEpisode + "/strip", "", "")) << "the picked comic's first episode";
    EXPECT_TRUE(seen("POST", comicEpisode + "/progress", "", "")) << "its reading position";
    EXPECT_TRUE(seen("GET", "/api/v2/library", "", "per_page=5")) << "the strip again, back on the feed";
    EXPECT_TRUE(seen("GET", pageEpisodes, "", "page=1")) << "the series page's episodes";
    // The test does not know which episode the page chose, so the path is matched by its beginning
    // and its end.
    EXPECT_TRUE(seen("GET", pageEpisodes + "/", "/strip", "")) << "the episode the page continued with";
    EXPECT_TRUE(errors.Lines().empty()) << testing::PrintToString(errors.Lines());

    // The next start goes straight to the feed.
    presenter.reset();
    // Back end and data folder are the same as before, so the app finds the account and the
    // choices of the first run.
    AppStart& again = Start();
    ASSERT_TRUE(again.FinishStart());
    ASSERT_TRUE(run->WaitUntil([&] { return Main() != nullptr && Screens().GetTopScreen() == Main(); }));
    EXPECT_TRUE(run->WaitUntil([&] { return Main()->Selector()->IsInitialized(); }));
    EXPECT_EQ(Main()->SelectedTab(), MainScreen::Tab::Home);
    EXPECT_EQ(Screens().FindScreen<Onboarding::OnboardingScreen>(), nullptr);
}

// An answer that is no library leaves the strip up without titles, as a failed call does.
TEST_F(DiscoveryEndToEndTest, AMalformedLibraryAnswerLeavesTheStripEmptyAndLogs)
{
    // Set before the start, so that the strip's very first load already meets the malformed
    // answer.
    backEnd.AddFault({{"path", "/api/v2/library"}, {"malformed", true}});
    StartSignedIn();
    // Waiting for the request first keeps the next wait from passing on a strip that has not begun
    // to load.
    ASSERT_TRUE(run->WaitUntil([&] { return Main() != nullptr && Strip() != nullptr && LibraryRequests() > 0; }));
    ASSERT_TRUE(run->WaitUntil([&] { return !Strip()->IsLoading(); }));
    EXPECT_TRUE(Strip()->GetNode().ActiveSelf());
    EXPECT_TRUE(Strip()->Row()->Items().empty());
    bool named = false;
    // The log entry must name the response type that could not be read, so that the failing call
    // can be told from the log.
    for (const std::string& line : errors.On("ClientRequest"))
        named = named || line.find("GetUsersLibraryResponse") != std::string::npos;
    EXPECT_TRUE(named) << testing::PrintToString(errors.Lines());
}

} // namespace
} // namespace Orvane::E2e
