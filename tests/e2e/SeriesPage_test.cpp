/*
 * End-to-end checks of series pages: tests open comics, novels, shows and audio series through the
 * page stack and compare the outcome with the back end's request record, the log and the analytics
 * events. The fixture signs in and takes one catalogue from the back end; tests pick a title from
 * it, open it, wait until its page is ready, then act on the page. Derived fixtures add access to
 * a page's blocks and comparison of drawn frames with stored pictures. Faults and altered fields
 * must be set before the page that should meet them is opened, and requests cleared before the
 * step whose calls are counted.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/records/ToonResource.h"
#include "src/community/ILoginController.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/discovery/home/YouMayAlsoLike.h"
#include "src/reader/ToonReadingProgressService.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/screens/ScreenManager.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageContinueReadingButton.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/series/page/ComicPageScreens.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/page/ComicPageUIControlContainer.h"
#include "src/series/page/ComicPageViewsController.h"
#include "src/series/page/ComicEpisodePreviewCellView.h"
#include "src/series/page/ComicPageCardBlockView.h"
#include "src/series/page/ComicPagePreviewEpisodesView.h"
#include "src/series/page/ComicPageScreenViewsController.h"
#include "src/series/page/ComicPageTryOtherFormatsView.h"
#include "src/series/page/ComicPreviewEpisodeInfiniteCarouselPanel.h"
#include "src/series/page/ComicPreviewScreen.h"
#include "src/series/page/OtherFormatElementView.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "platform/ui/Text.h"
#include "src/core/util/NumbersDisplayExtensions.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/ScrollRectRefreshIndicator.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using Series::ComicPageBase;
using Series::ComicPageScreensManager;

// Series pages opened through the page stack against the development back end.
class SeriesPageTest : public E2eTest {
protected:
    // Signing in comes first because the catalogue request needs the account's token. Clearing the
    // requests last keeps the catalogue fetch out of the record, so a test that looks up calls
    // sees those made after setup.
    void SetUp() override
    {
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        // Episodes are included so that tests can take episode ids and locales straight from a
        // title, for example `episodes.at(2)` for the third one.
        catalogue = backEnd.GetJson("/api/v2/toons/toons?per_page=100&include=episodes", *run->Auth().Token())["data"];
        backEnd.ClearRequests();
    }

    Platform::Container& Managers() { return *run->Managers(); }
    ComicPageScreensManager& Pages() { return Managers().Resolve<ComicPageScreensManager>(); }
    ScreenManager& Screens() { return Managers().Resolve<ScreenManager>(); }

    // Titles of the type as a list hands them out: without their languages. `withRu` picks
    // those published in Russian too (or those not).
    std::vector<json> Titles(const std::string& type, std::optional<bool> withRu = std::nullopt) const
    {
        std::vector<json> found;
        // Ids divisible by 3 stand for titles published in Russian: id 6 matches `true`, id 7
        // matches `false`, and without `withRu` both are taken. Catalogue order is kept, so
        // `at(0)` picks the same title on each call within a test.
        for (const json& title : catalogue)
            if (title.at("type") == type && (!withRu || (title.at("id").get<int>() % 3 == 0) == *withRu))
                found.push_back(title);
        return found;
    }
    // Carries just id, type and title, so whatever else a page shows has to come from its own
    // requests. Each call makes a new object, which lets a test change the type without touching
    // the catalogue or other toons.
    static std::shared_ptr<Protocol::ToonResource> Toon(const json& title)
    {
        auto toon = std::make_shared<Protocol::ToonResource>();
        toon->id = title.at("id").get<int>();
        toon->type = title.at("type").get<std::string>();
        toon->title = title.at("title").get<std::string>();
        return toon;
    }

    // Looks the page up afresh on each call and gives null when the manager has no entry for the
    // type. Waits rely on that null to notice that a page has been closed.
    ComicPageBase* Page(std::string_view type) const
    {
        const auto& map = run->Managers()->Resolve<ComicPageScreensManager>().ScreenInfoByType();
        auto found = map.find(type);
        return found == map.end() ? nullptr : found->second.instance;
    }
    // A type without an entry counts as 0, the same as one that was never opened. Two comics in
    // the history give 2 although they share one page.
    int UseCount(std::string_view type)
    {
        const auto& map = Pages().ScreenInfoByType();
        auto found = map.find(type);
        return found == map.end() ? 0 : found->second.useCount;
    }
    // The continue button shows once the page has the reading progress and has picked its cards
    // again with it; until then a late answer still changes the cards and the bars.
    static bool Ready(ComicPageBase* page)
    {
        // The order of the tests matters: null and an uninitialized page end the check before its
        // request and button are touched. A page whose episode list is still incomplete is not
        // ready, so tests that stop partway through loading wait on their own condition.
        return page && page->IsInitialized() && page->MultipageRequest() &&
               page->MultipageRequest()->IsEverythingLoaded() && page->ContinueReadingButton()->Interactable() &&
               page->ContinueReadingButton()->GetNode().ActiveSelf();
    }
    // Opens the title and waits until its page shows every card.
    ComicPageBase* OpenAndWait(const json& title)
    {
        // The map is keyed by the manager's own page type, so the key is asked from the manager
        // rather than taken from the title's JSON type.
        const std::string type = ComicPageScreensManager::GetComicPageType(*Toon(title));
        Pages().Open(Toon(title));
        // The id has to match because titles of one type share a page: when a second comic opens
        // over a first, the entry already exists and may still show the first. The expectation is
        // non-fatal since a fatal one cannot be used in a function that returns a value; callers
        // check the returned pointer instead.
        EXPECT_TRUE(run->WaitUntil([&] {
            ComicPageBase* page = Page(type);
            return !Pages().IsBusy() && Ready(page) && page->ToonResource()->id == title.at("id").get<int>();
        })) << "page of "
            << title.at("id");
        run->loop.RunFrames(2);
        return Page(type);
    }
    bool WaitIdle()
    {
        // Waits until the manager is idle and each open page is ready. With no page open the loop
        // has nothing to refuse, so an empty stack counts as idle, and callers that expect a page
        // must look it up afterwards.
        return run->WaitUntil([&] {
            if (Pages().IsBusy())
                return false;
            for (const auto& [type, info] : Pages().ScreenInfoByType())
                if (!Ready(info.instance))
                    return false;
            return true;
        });
    }
    // Ids come in history order, oldest first, so opening B and then C reads as {B, C}.
    std::vector<int> OrderIds()
    {
        std::vector<int> ids;
        for (const auto& entry : Pages().Order())
            ids.push_back(entry.toon->id);
        return ids;
    }
    // Collects the parameters of the screen openings found in the flushed analytics. Callers
    // search the list for a matching entry rather than rely on its length or on the position of an
    // event.
    std::vector<json> ScreenOpens()
    {
        std::vector<json> opens;
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "screen_open")
                opens.push_back(event["params"]);
        return opens;
    }
    // Gives the episode numbers as the row shows them. Cards are sorted by their place among their
    // siblings, since the list's own order need not be the one on screen, and cards that are
    // hidden or hold no episode are left out.
    static std::vector<int> CardNumbers(ComicPageBase& page)
    {
        std::vector<int> numbers;
        auto cards = page.ViewsController()->EpisodesListView()->Cards();
        std::sort(cards.begin(), cards.end(),
                  [](auto* a, auto* b) { return a->GetNode().GetSiblingIndex() < b->GetNode().GetSiblingIndex(); });
        for (Series::ItemCardEpisodeBase* card : cards)
            if (card->GetNode().ActiveSelf() && card->EpisodeResource())
                numbers.push_back(card->EpisodeResource()->number);
        return numbers;
    }

    // A snapshot taken in setup. Fields changed later on the back end do not show up here, so
    // expectations built from it describe the title as it was first served.
    json catalogue;
};

// The four pages are opened one over another without closing any, so each pass also checks that a
// new type comes to the top of the pages already there.
TEST_F(SeriesPageTest, EachContentTypeOpensItsPageWithItsScreenEventAndEpisodeList)
{
    const std::map<std::string, std::string> screenIds{
        {"comic", "toon_page"}, {"novel", "novel_page"}, {"show", "shows_page"}, {"audio", "audio_page"}};
    for (const auto& [type, screenId] : screenIds) {
        SCOPED_TRACE(type);
        const json title = Titles(type).at(0);
        const int id = title.at("id").get<int>();
        ComicPageBase* page = OpenAndWait(title);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->AnalyticsScreenId(), screenId);
        EXPECT_EQ(Screens().GetTopScreen(), page);
        bool sent = false;
        // Both ids are compared, as openings from earlier passes may still be in the list. The
        // content id is sent as text, hence the conversion of the number.
        for (const json& params : ScreenOpens())
            if (params.value("screen_id", "") == screenId && params.value("content_id", "") == std::to_string(id))
                sent = true;
        EXPECT_TRUE(sent) << "screen_open of " << screenId;

        // The title is fetched with its languages, which a list leaves out.
        const json toonCalls = backEnd.RequestsTo("GET", "/api/v2/toons/toons/" + std::to_string(id));
        ASSERT_FALSE(toonCalls.empty());
        EXPECT_NE(toonCalls[0]["query"].get<std::string>().find("contentLocales"), std::string::npos);
        const json episodes = backEnd.RequestsTo("GET", "/api/v2/toons/" + std::to_string(id) + "/episodes");
        // The list is asked with its media and metadata but without a page size, which leaves the
        // size to the back end. Another test depends on this when it sets the size there.
        ASSERT_FALSE(episodes.empty());
        const std::string query = episodes[0]["query"];
        EXPECT_NE(query.find("include=media,toon"), std::string::npos) << query;
        EXPECT_NE(query.find("fields=metadata"), std::string::npos) << query;
        EXPECT_EQ(query.find("per_page"), std::string::npos) << query;
        EXPECT_EQ(Header(episodes[0], "X-Locale"), "en");
    }
    // Four different types do not replace each other in the history, unlike several titles of one
    // type.
    EXPECT_EQ(Pages().Order().size(), 4u);
}

// Titles of one type share a single page, and the history keeps two of them at most. Opening A, B
// and C drops A: the order is {B, C}, the use count is 2 and the map still has one entry.
TEST_F(SeriesPageTest, ThreeComicsLeaveOnePageWithTheLastTwoInTheHistory)
{
    const auto comics = Titles("comic");
    ASSERT_GE(comics.size(), 3u);
    OpenAndWait(comics[0]);
    OpenAndWait(comics[1]);
    ComicPageBase* page = OpenAndWait(comics[2]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ToonResource()->id, comics[2].at("id").get<int>());
    EXPECT_EQ(OrderIds(), (std::vector<int>{comics[1].at("id").get<int>(), comics[2].at("id").get<int>()}));
    EXPECT_EQ(UseCount(Series::ComicPageScreen::ScreenType), 2);
    EXPECT_EQ(Pages().ScreenInfoByType().size(), 1u);
}

TEST_F(SeriesPageTest, BackOnANovelOverAComicReloadsTheComicPage)
{
    const json comic = Titles("comic").at(0);
    const json novel = Titles("novel").at(0);
    OpenAndWait(comic);
    ComicPageBase* novelPage = OpenAndWait(novel);
    ASSERT_NE(novelPage, nullptr);
    EXPECT_EQ(Pages().ScreenInfoByType().size(), 2u);
    novelPage->OnBackButtonPressed();
    // The novel's entry must be gone before waiting for idle. Straight after the press both pages
    // may still look ready, and the idle wait could then pass before the comic has been loaded
    // again.
    ASSERT_TRUE(run->WaitUntil([&] { return Page(Series::ComicPageNovelScreen::ScreenType) == nullptr; }));
    ASSERT_TRUE(WaitIdle());
    ComicPageBase* comicPage = Page(Series::ComicPageScreen::ScreenType);
    ASSERT_NE(comicPage, nullptr);
    EXPECT_EQ(comicPage->ToonResource()->id, comic.at("id").get<int>());
    EXPECT_EQ(Screens().GetTopScreen(), comicPage);
    EXPECT_EQ(OrderIds(), (std::vector<int>{comic.at("id").get<int>()}));
}

// The stack is built as first comic, reader, second comic. Both comics use one page, so going back
// cannot simply remove it: its use count falls from 2 to 1, it takes the first comic again and the
// reader ends up above it.
TEST_F(SeriesPageTest, BackWithTwoComicsOverTheReaderBringsTheReaderUpAndReloadsThePreviousComic)
{
    const auto comics = Titles("comic");
    OpenAndWait(comics[0]);
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    ComicPageBase* page = OpenAndWait(comics[1]);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(UseCount(Series::ComicPageScreen::ScreenType), 2);
    page->OnBackButtonPressed();
    ASSERT_TRUE(run->WaitUntil([&] { return UseCount(Series::ComicPageScreen::ScreenType) == 1; }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Screens().GetTopScreen()->TypeName(), "ReadPageScreen");
    // The pointer taken before going back is still used here on purpose: it is the same page, now
    // holding the earlier title.
    EXPECT_EQ(page->ToonResource()->id, comics[0].at("id").get<int>());
    const auto& screens = Screens().Screens();
    // Comparing with `end() - 1` rules out two cases at once: the page being the last, topmost
    // entry, and the page being absent, for which the search would give `end()`.
    EXPECT_LT(std::find(screens.begin(), screens.end(), page), screens.end() - 1) << "the page sits below the reader";
}

// Both titles are picked from those without Russian, so the switch leaves neither page anything to
// show, and the page map and the history must both end up empty.
TEST_F(SeriesPageTest, SwitchingToALanguageNeitherTitleHasClosesBothPages)
{
    const json comic = Titles("comic", false).at(0);
    const json novel = Titles("novel", false).at(0);
    OpenAndWait(comic);
    OpenAndWait(novel);
    run->Get<Localization::LocalizationManager>().SetLanguage("ru");
    ASSERT_TRUE(run->WaitUntil([&] { return Pages().ScreenInfoByType().empty() && !Pages().IsBusy(); }));
    EXPECT_TRUE(Pages().Order().empty());
    run->Get<Localization::LocalizationManager>().SetLanguage("en");
}

// The open comic has Russian and survives the switch; the one opened next does not have it. The
// refused title must neither be added to the history nor push out the comic already there.
TEST_F(SeriesPageTest, ATitleNotInTheLanguageLeavesTheHistoryAsItWas)
{
    const json comic = Titles("comic", true).at(0);
    OpenAndWait(comic);
    run->Get<Localization::LocalizationManager>().SetLanguage("ru");
    ASSERT_TRUE(WaitIdle());
    // Confirms the starting point, so that the equal check at the end compares against a history
    // known to hold just this comic.
    ASSERT_EQ(OrderIds(), (std::vector<int>{comic.at("id").get<int>()}));
    Pages().Open(Toon(Titles("comic", false).at(0)));
    ASSERT_TRUE(run->WaitUntil([&] { return !Pages().IsBusy(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(OrderIds(), (std::vector<int>{comic.at("id").get<int>()}));
    run->Get<Localization::LocalizationManager>().SetLanguage("en");
}

TEST_F(SeriesPageTest, UnwindingToTheMainScreenClosesEveryPage)
{
    OpenAndWait(Titles("comic").at(0));
    OpenAndWait(Titles("audio").at(0));
    Screens().CloseScreensExceptMain();
    // The manager's records are expected to be empty as soon as the call returns, without running
    // a frame. The screens themselves may take longer to go, which is why only the search for a
    // page is waited for.
    EXPECT_TRUE(Pages().ScreenInfoByType().empty());
    EXPECT_TRUE(Pages().Order().empty());
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<ComicPageBase>() == nullptr; }));
}

TEST_F(SeriesPageTest, FailedAccessClosesThePageWithItsErrorLine)
{
    const json comic = Titles("comic").at(0);
    const std::string id = std::to_string(comic.at("id").get<int>());
    // The fault has to be in place before the title is opened, because access is requested as part
    // of opening.
    backEnd.AddFault({{"path", "/api/v1/toons/" + id + "/access"}, {"status", 500}});
    Pages().Open(Toon(comic));
    // The history and the page map are waited for separately, since the title may leave the
    // history before its page entry is removed.
    ASSERT_TRUE(run->WaitUntil([&] { return !Pages().IsBusy() && Pages().Order().empty(); }));
    ASSERT_TRUE(run->WaitUntil([&] { return Page(Series::ComicPageScreen::ScreenType) == nullptr; }));
    EXPECT_FALSE(
        log.EntriesWith(
               "[ComicPageScreen] Unable to init screen, ToonsAccessManager can't get toon access! Screen will be "
               "closed, see logs.")
            .empty());
}

// Both bad inputs are turned down within the call itself, so the checks follow without any wait.
// An unknown type and a null toon have different log lines, which tells the two paths apart.
TEST_F(SeriesPageTest, AnUnknownTypeIsLoggedAndNothingIsRecorded)
{
    auto toon = Toon(Titles("comic").at(0));
    toon->type = "podcast";
    Pages().Open(toon);
    EXPECT_TRUE(Pages().Order().empty());
    EXPECT_FALSE(log.EntriesWith("Unknown toon type!").empty());
    Pages().Open(nullptr);
    EXPECT_FALSE(log.EntriesWith("Unable to open comic page when toonResource is null!").empty());
}

TEST_F(SeriesPageTest, ContinueOpensTheReaderAtTheSavedEpisodeAfterLoadingEveryPage)
{
    const json comic = Titles("comic").at(0);
    const int id = comic.at("id").get<int>();
    const int third = comic.at("episodes").at(2).at("id").get<int>();
    // A few episodes a page, so the row waits for the rest and continue asks for them.
    backEnd.SetEpisodesPageSize(3);
    // Progress on the first episode; the reader last had the third open.
    backEnd.PostJson("/api/v2/toons/" + std::to_string(id) + "/episodes/" +
                         std::to_string(comic.at("episodes").at(0).at("id").get<int>()) +
                         "/progress?current_position=1",
                     *run->Auth().Token());
    // The two sources disagree on purpose: the back end has progress on the first episode while
    // local storage names the third. The strip request checked below shows that the locally saved
    // episode decides.
    StorageSystem::AccountSpecificStorageExtensions::SaveReadEpisodeId(
        Managers().Resolve<StorageSystem::AccountSpecificStorage>(), id, third);
    // Opened without the usual helper, which would wait for the whole episode list. The button
    // must be pressed while pages of the list are still to come.
    Pages().Open(Toon(comic));
    ComicPageBase* page = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        page = Page(Series::ComicPageScreen::ScreenType);
        return page && page->IsInitialized() && page->MultipageRequest() && !Pages().IsBusy();
    }));
    // Guards the premise: if the list were complete already, pressing continue would not show that
    // the button loads the rest.
    ASSERT_FALSE(page->MultipageRequest()->IsEverythingLoaded());
    backEnd.ClearRequests();
    page->ContinueReadingButton()->Button()->onClick.Invoke();
    auto& reader = Managers().Resolve<Reader::ReadPageScreenManager>();
    ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); }));
    const std::string strip = "/toons/" + std::to_string(id) + "/episodes/" + std::to_string(third) + "/strip";
    // Either version of the strip address will do, so both are counted and the sum must be 1. A
    // second request, or one for another episode, fails the check.
    EXPECT_EQ(backEnd.RequestsTo("GET", "/api/v1" + strip).size() + backEnd.RequestsTo("GET", "/api/v2" + strip).size(),
              1u)
        << backEnd.Requests().dump();
    EXPECT_TRUE(page->MultipageRequest()->IsEverythingLoaded());
    // Back from the reader: the page is there again.
    reader.Screen()->OnBackButtonPressed();
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() == page; }));
}

// The episode list may be complete before the title's progress answers: the cards are picked
// again around the episode to read once it does.
TEST_F(SeriesPageTest, ProgressAnsweringAfterTheListStillSelectsTheEpisodeToRead)
{
    const json comic = Titles("comic").at(0);
    const int id = comic.at("id").get<int>();
    backEnd.PostJson("/api/v2/toons/" + std::to_string(id) + "/episodes/" +
                         std::to_string(comic.at("episodes").at(2).at("id").get<int>()) +
                         "/progress?current_position=1",
                     *run->Auth().Token());
    // The delay applies only to reading the title's progress, so the episode list can complete
    // first and the first choice of cards is made without it.
    backEnd.AddFault(
        {{"path", "/api/v2/toons/" + std::to_string(id) + "/progress"}, {"method", "GET"}, {"delay_ms", 400}});
    ComicPageBase* page = OpenAndWait(comic);
    ASSERT_NE(page, nullptr);
    // The progress was posted on index 2, which is episode number 3. The row of four starts one
    // episode before the one to read, giving 2, 3, 4, 5; cards chosen without progress would not
    // centre on it.
    EXPECT_EQ(page->ViewsController()->EpisodesListView()->EpisodeNumberToRead(), 3);
    EXPECT_EQ(CardNumbers(*page), (std::vector<int>{2, 3, 4, 5}));
}

// Progress that lands while the reader covers the page is laid out once, when the page is back.
TEST_F(SeriesPageTest, ProgressArrivingWhileCoveredRebuildsTheCardsOnceOnReturn)
{
    const json comic = Titles("comic").at(0);
    const int id = comic.at("id").get<int>();
    ComicPageBase* page = OpenAndWait(comic);
    ASSERT_NE(page, nullptr);
    Series::ComicPageEpisodesListViewBase& list = *page->ViewsController()->EpisodesListView();
    page->ContinueReadingButton()->Button()->onClick.Invoke();
    auto& reader = Managers().Resolve<Reader::ReadPageScreenManager>();
    ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); }));
    // The page has to be inactive before progress is sent, otherwise an arrival could be laid out
    // at once and the count below would not describe a covered page.
    ASSERT_TRUE(run->WaitUntil([&] { return !page->GetNode().ActiveInHierarchy(); })) << "the reader covers the page";

    auto& progress = Managers().Resolve<Reader::ToonReadingProgressService>();
    // Only arrivals for this title are counted. The counter is declared before the subscription
    // whose handler refers to it, so it outlives that subscription when the test ends.
    int received = 0;
    Platform::Subscription counting = progress.OnReadingProgressReceived().Subscribe(
        [&](int toonId, const Reader::ToonReadingProgressService::Progress&) { received += toonId == id; });
    const int before = list.Rebuilds();
    // Two arrivals are needed to tell one rebuild for all of them from one rebuild for each:
    // starting from 3, the count must end at 4 and not at 5.
    for (int arrival = 1; arrival <= 2; ++arrival) {
        // The page asks again for progress that went stale.
        progress.InvalidateCache(id);
        ASSERT_TRUE(run->WaitUntil([&] { return received >= arrival; })) << arrival;
    }
    EXPECT_EQ(list.Rebuilds(), before) << "nothing is laid out under the reader";

    reader.Screen()->OnBackButtonPressed();
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() == page && !Pages().IsBusy(); }));
    // A few frames give the page time to lay itself out, and would also let an unwanted second
    // rebuild show up in the count.
    run->loop.RunFrames(5);
    EXPECT_EQ(list.Rebuilds(), before + 1);
    EXPECT_EQ(CardNumbers(*page).size(), 4u);
}

TEST_F(SeriesPageTest, PullToRefreshFetchesTheTitleWithItsLanguagesAndShowsItAgain)
{
    const json comic = Titles("comic").at(0);
    const std::string id = std::to_string(comic.at("id").get<int>());
    ComicPageBase* page = OpenAndWait(comic);
    ASSERT_NE(page, nullptr);
    backEnd.ClearRequests();
    // Raises the indicator's event directly, so the test covers what a refresh does and not the
    // pull gesture.
    page->GetNode().GetComponentInChildren<UI::ScrollRectRefreshIndicator>()->OnRefresh.Invoke();
    // The page was ready before the refresh, so waiting for idle alone could pass before anything
    // had started. The request for the episodes shows that the refresh is under way.
    ASSERT_TRUE(
        run->WaitUntil([&] { return !backEnd.RequestsTo("GET", "/api/v2/toons/" + id + "/episodes").empty(); }));
    ASSERT_TRUE(WaitIdle());
    const json toonCalls = backEnd.RequestsTo("GET", "/api/v2/toons/toons/" + id);
    // The refresh must fetch the title once and with the complete query, and it must not add a
    // second history entry for the same title.
    ASSERT_EQ(toonCalls.size(), 1u) << toonCalls.dump();
    EXPECT_EQ(toonCalls[0]["query"], "include=media,episodes,tags,contentLocales");
    EXPECT_EQ(page->ToonResource()->id, comic.at("id").get<int>());
    EXPECT_EQ(Pages().Order().size(), 1u);
}

TEST_F(SeriesPageTest, ALanguageTheTitleHasOrALoginFetchesItsAccessAgain)
{
    const json comic = Titles("comic", true).at(0);
    const std::string access = "/api/v1/toons/" + std::to_string(comic.at("id").get<int>()) + "/access";
    ComicPageBase* page = OpenAndWait(comic);
    // Opening the page has already asked for access. Without clearing, that earlier request would
    // satisfy the wait below at once.
    backEnd.ClearRequests();
    run->Get<Localization::LocalizationManager>().SetLanguage("ru");
    ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", access).empty(); }));
    ASSERT_TRUE(WaitIdle());
    // The title has Russian, so the page must be kept and reloaded: the same pointer is expected,
    // not a new page of the same type.
    EXPECT_EQ(Page(Series::ComicPageScreen::ScreenType), page);
    run->Get<Localization::LocalizationManager>().SetLanguage("en");
    ASSERT_TRUE(WaitIdle());

    // So does a login or a logout.
    backEnd.ClearRequests();
    // Raises the status event by hand; no account changes. It checks the page's reaction to the
    // event and nothing of the login itself.
    Managers().Resolve<Login::ILoginController>().OnLoginStatusChanged().Invoke(true);
    ASSERT_TRUE(run->WaitUntil([&] { return !backEnd.RequestsTo("GET", access).empty(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(CardNumbers(*page).size(), 4u);
}

TEST_F(SeriesPageTest, BadAnswersAreLoggedAndNothingBreaks)
{
    // A title without covers still shows its page.
    const json comic = Titles("comic").at(0);
    // Set before opening, so the page's own requests for the title get the empty media list.
    backEnd.SetToonFields(comic.at("id").get<int>(), {{"media", json::array()}});
    ComicPageBase* page = OpenAndWait(comic);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Screens().GetTopScreen(), page);

    // An episode list that is not JSON leaves the row empty and the continue button waiting.
    const json novel = Titles("novel").at(0);
    backEnd.AddFault(
        {{"path", "/api/v2/toons/" + std::to_string(novel.at("id").get<int>()) + "/episodes"}, {"malformed", true}});
    // The usual helper would wait for a complete episode list, which this answer can never give,
    // so the wait stops at an initialized page.
    Pages().Open(Toon(novel));
    ASSERT_TRUE(run->WaitUntil([&] {
        ComicPageBase* novelPage = Page(Series::ComicPageNovelScreen::ScreenType);
        return !Pages().IsBusy() && novelPage && novelPage->IsInitialized();
    }));
    // Moves the clock on and runs a few frames before the negative checks, so that a button
    // enabled late or cards added late would still be noticed.
    run->loop.Advance(1000);
    run->loop.RunFrames(3);
    ComicPageBase* novelPage = Page(Series::ComicPageNovelScreen::ScreenType);
    ASSERT_NE(novelPage, nullptr);
    EXPECT_FALSE(novelPage->ContinueReadingButton()->Interactable());
    EXPECT_TRUE(CardNumbers(*novelPage).empty());
}

// The blocks of a page: the header's texts, the previews and their popup, the other formats.
class SeriesPageBlocksTest : public SeriesPageTest {
protected:
    // Works only for pages whose views controller is the comic kind: the cast to a reference
    // throws `std::bad_cast` for another one. The previews view must exist as well, since it is
    // dereferenced unchecked.
    static Series::ComicPagePreviewEpisodesView& Previews(ComicPageBase& page)
    {
        return *dynamic_cast<Series::ComicPageScreenViewsController&>(*page.ViewsController()).PreviewEpisodesView();
    }
    // The view may hold more cells than it uses, so only active ones count. Their order is kept,
    // which lets a cell's index be compared with a panel's index in the popup.
    static std::vector<Series::ComicEpisodePreviewCellView*> ShownCells(ComicPageBase& page)
    {
        std::vector<Series::ComicEpisodePreviewCellView*> cells;
        for (auto* cell : Previews(page).Cells())
            if (cell->GetNode().ActiveSelf())
                cells.push_back(cell);
        return cells;
    }
    // An active element without a title is a placeholder and is left out, so the size reaches its
    // expected value only once real titles are in.
    static std::vector<Series::OtherFormatElementView*> ShownFormats(ComicPageBase& page)
    {
        std::vector<Series::OtherFormatElementView*> elements;
        for (auto* element : page.ViewsController()->TryOtherFormatsView()->Elements())
            if (element->GetNode().ActiveSelf() && element->ToonResource())
                elements.push_back(element);
        return elements;
    }
    // A missing node and a node without a text component both give an empty string. Comparing with
    // a non-empty text therefore also proves that the path exists.
    static std::string TextAt(ComicPageBase& page, std::string_view path)
    {
        Platform::Node* node = page.GetNode().Find(path);
        return node && node->GetComponent<Platform::Text>() ? node->GetComponent<Platform::Text>()->GetText() : "";
    }
};

TEST_F(SeriesPageBlocksTest, TheComicHeaderAndItsPreviewsOpenThePopupOnTheTappedCover)
{
    const json comic = Titles("comic").at(0);
    ComicPageBase* page = OpenAndWait(comic);
    ASSERT_NE(page, nullptr);
    const std::string header = "Body/Content/CardBlock/";
    EXPECT_EQ(TextAt(*page, header + "Name"), comic.at("title").get<std::string>());
    // The expected text goes through the display formatter, so this checks that the title's count
    // reaches the header and not how large numbers are shortened.
    EXPECT_EQ(TextAt(*page, header + "Views/Text"),
              Extensions::NumbersDisplayExtensions::To1kString(comic.at("views_count").get<int>()));
    EXPECT_EQ(TextAt(*page, header + "ReleaseState/Text"),
              comic.at("is_completed").get<bool>() ? "Completed" : "Ongoing");
    EXPECT_EQ(TextAt(*page, "Body/Content/Description/Author"), "Quillora");

    // The vertical covers of the first five episodes in the reader's language.
    std::vector<int> expected;
    for (std::size_t i = 0; i < 5 && i < comic.at("episodes").size(); ++i) {
        const json& locales = comic.at("episodes").at(i).at("locales");
        if (std::find(locales.begin(), locales.end(), "en") != locales.end())
            expected.push_back(comic.at("episodes").at(i).at("id").get<int>());
    }
    // The strip is offered the episodes the card selection walks, which stops once the row is
    // full: with the first episode to read, the first four.
    const auto cells = ShownCells(*page);
    // Two cells are the least the test can work with, as it taps the one at index 1. The upper
    // bound keeps `expected[i]` within range in the loop below.
    ASSERT_GE(cells.size(), 2u);
    ASSERT_LE(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NE(cells[i]->Url().find("episode" + std::to_string(expected[i]) + "-cover_vertical"), std::string::npos)
            << cells[i]->Url();
    }
    // The tapped cover is waited for first, so the popup opens from a cell that already has its
    // picture.
    ASSERT_TRUE(run->WaitUntil([&] { return cells[1]->Cover()->IsLoaded(); }));
    cells[1]->Button()->onClick.Invoke();
    // The popup is looked up right after the tap without running a frame, so it has to be on top
    // by the time the click handler returns.
    auto* popup = dynamic_cast<Series::ComicPreviewScreen*>(Screens().GetTopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Carousel()->PanelsCount(), static_cast<int>(cells.size()));
    // Index 1 is the tapped cell, so the popup must neither start at its first panel nor load
    // another cover there. The transparency is checked only after two frames, when the centred
    // panel should be fully opaque.
    EXPECT_EQ(popup->Carousel()->SelectedPanelIndex(), 1);
    auto* centred = dynamic_cast<Series::ComicPreviewEpisodeInfiniteCarouselPanel*>(popup->Carousel()->Panels()[1]);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->LoadableImage()->Url(), cells[1]->Url());
    run->loop.RunFrames(2);
    EXPECT_FLOAT_EQ(centred->CanvasGroup()->Alpha(), 1.0f);
    bool sent = false;
    for (const json& params : ScreenOpens())
        sent = sent || params.value("screen_id", "") == "toon_preview_episode_page";
    EXPECT_TRUE(sent);
}

TEST_F(SeriesPageBlocksTest, AShowListsItsStorysOtherFormatsAudioFirstAndATapOpensOne)
{
    // The second show shares its story with a comic, a novel and an audio series.
    const json show = Titles("show").at(1);
    ComicPageBase* page = OpenAndWait(show);
    ASSERT_NE(page, nullptr);
    const std::string group = show.at("story_group_id");
    const json lookups = backEnd.RequestsTo("GET", "/api/v2/stories/" + group + "/toons");
    // One lookup must serve the whole block. Its filter names the three other types and leaves out
    // the show's own.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0]["query"], "filter[type]=comic,novel,audio&include=media");
    ASSERT_TRUE(run->WaitUntil([&] { return ShownFormats(*page).size() == 3; }));
    std::vector<std::string> types;
    for (auto* element : ShownFormats(*page))
        types.push_back(element->ToonResource()->type);
    // The request lists comic, novel, audio, while the elements must read audio, novel, comic. The
    // view's order thus does not follow the order of the types in the query.
    EXPECT_EQ(types, (std::vector<std::string>{"audio", "novel", "comic"}));
    EXPECT_TRUE(page->ViewsController()->TryOtherFormatsView()->GetNode().ActiveSelf());

    ComicPageBase* showPage = page;
    ASSERT_TRUE(run->WaitUntil([&] { return ShownFormats(*showPage)[0]->Cover()->IsLoaded(); }));
    Series::OtherFormatElementView* audio = ShownFormats(*showPage)[0];
    // The id is copied before the tap, so the wait below does not depend on the element still
    // holding this title once the other page is open.
    const int audioId = audio->ToonResource()->id;
    audio->Button()->onClick.Invoke();
    ASSERT_TRUE(run->WaitUntil([&] {
        ComicPageBase* audioPage = Page(Series::ComicPageAudioScreen::ScreenType);
        return !Pages().IsBusy() && Ready(audioPage) && audioPage->ToonResource()->id == audioId;
    }));
    EXPECT_EQ(Screens().GetTopScreen(), Page(Series::ComicPageAudioScreen::ScreenType));

    // A language change looks the groups up again.
    backEnd.ClearRequests();
    run->Get<Localization::LocalizationManager>().SetLanguage("ru");
    ASSERT_TRUE(
        run->WaitUntil([&] { return !backEnd.RequestsTo("GET", "/api/v2/stories/" + group + "/toons").empty(); }));
    run->Get<Localization::LocalizationManager>().SetLanguage("en");
}

TEST_F(SeriesPageBlocksTest, BadAnswersLeaveTheBlocksQuiet)
{
    // A story group that answers 404: logged, the placeholders stay.
    backEnd.AddFault({{"path", "/api/v2/stories/*"}, {"status", 404}});
    // Without its vertical cover the header asks for the title's media once more.
    const json comic = Titles("comic").at(1);
    const int id = comic.at("id").get<int>();
    backEnd.SetToonFields(id, {{"media", json::array()}});
    ComicPageBase* page = OpenAndWait(comic);
    ASSERT_NE(page, nullptr);
    // The failed lookup is not part of what makes a page ready, so its log line needs a wait of
    // its own.
    ASSERT_TRUE(run->WaitUntil([&] {
        return !log.EntriesWith("[ComicPageTryOtherFormatsView] Unable to add to other formats view! Reason: ").empty();
    }));
    bool mediaAsked = false;
    // The whole query is compared because the ordinary fetch of the title also includes media,
    // along with more. Only the exact `include=media` marks the extra request.
    for (const json& call : backEnd.RequestsTo("GET", "/api/v2/toons/toons/" + std::to_string(id)))
        mediaAsked = mediaAsked || call["query"] == "include=media";
    EXPECT_TRUE(mediaAsked);
    // The changed media list stays in force for the extra request too, so there is still no cover
    // and the picture's address remains empty.
    EXPECT_EQ(page->GetNode().Find("Body/Content/CardBlock/Cover/Picture")->GetComponent<UI::LoadableImage>()->Url(),
              "");
    // The page stays; the client's failed-request popup offers the lookup again.
    EXPECT_TRUE(Screens().HasScreen(*page));
    EXPECT_EQ(Screens().GetTopScreen()->TypeName(), "FailedRequestPopup");
}

} // namespace
} // namespace Orvane::E2e

namespace Orvane::E2e {
namespace {

// The pages on a phone-sized canvas, each with its title's cards.
class SeriesPagePictureTest : public SeriesPageTest {
protected:
    void SetUp() override
    {
        // The size is set before the base setup, so the screens it starts are laid out for 360 by
        // 640 from the beginning. Teardown runs the other way round and resets the shared size
        // only after the base has finished.
        Platform::Screen::SetSize(360, 640);
        SeriesPageTest::SetUp();
    }
    void TearDown() override
    {
        SeriesPageTest::TearDown();
        Platform::Screen::Reset();
    }
    // `lower` also takes the page scrolled to its end.
    void ExpectPicture(const json& title, const std::string& label, const std::string& lower = "")
    {
        // The presenter is given a reference to this renderer, so the renderer is declared first
        // and is destroyed last.
        auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        Platform::FramePresenter presenter(run->loop, *renderer, options);
        // The page picks its cards when the episode list is complete, with whatever progress
        // is cached by then; a first answer that comes later does not pick them again.
        const Platform::Task<Reader::ToonReadingProgressService::Progress> progress =
            Managers().Resolve<Reader::ToonReadingProgressService>().GetReadingProgressAsync(title.at("id").get<int>());
        ASSERT_TRUE(run->WaitFor(progress));
        ComicPageBase* page = OpenAndWait(title);
        ASSERT_NE(page, nullptr);
        ExpectSettledFrame(presenter, *page, label);
        if (lower.empty())
            return;
        page->GetNode().Find("Body")->GetComponent<Platform::ScrollRect>()->SetNormalizedPosition({0, 0});
        // Scrolling can bring new covers into view, so the second picture goes through the full
        // settling again before it is taken.
        ExpectSettledFrame(presenter, *page, lower);
    }
    // The strip at the page's end has its titles and has laid out their cards.
    bool SimilarTitlesArrived(ComicPageBase& page)
    {
        // A strip that has made no request is skipped, since there is no answer to wait for, and a
        // page without strips passes at once. A strip with a request holds the wait until its
        // titles are there.
        const bool arrived = run->WaitUntil([&] {
            for (auto* strip : page.GetNode().GetComponentsInChildren<Discovery::YouMayAlsoLike>())
                if (strip->Request() && !strip->ToonResources())
                    return false;
            return true;
        });
        run->loop.RunFrames(2);
        return arrived;
    }
    void ExpectSettledFrame(Platform::FramePresenter& presenter, ComicPageBase& page, const std::string& label)
    {
        // Covers and fades settle.
        for (int i = 0; i < 20; ++i) {
            // Twenty steps of 100 with a frame after each let fades advance as they would in use;
            // one jump of 2000 would give them a single frame.
            run->loop.Advance(100);
            run->loop.RunFrames(1);
        }
        // The similar titles have arrived; then the other formats have been looked up and every
        // shown cover has arrived.
        ASSERT_TRUE(SimilarTitlesArrived(page));
        // A lookup that was never started has an invalid task and counts as finished, otherwise a
        // page without one would wait for ever. Hidden images and images without an address are
        // passed over for the same reason.
        ASSERT_TRUE(run->WaitUntil([&] {
            const Platform::Task<>& lookup = page.ViewsController()->TryOtherFormatsView()->Lookup();
            if (lookup.IsValid() && !lookup.IsCompleted())
                return false;
            for (auto* image : page.GetNode().GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
            return true;
        }));
        run->Settle();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
        // The label names both the stored picture and the result: `SeriesPageNovelPicture` is
        // compared with `SeriesPageNovelPicture_reference.png`. Renaming a label therefore means
        // renaming its picture.
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + label + "_reference.png", label);
    }
};

TEST_F(SeriesPagePictureTest, AComicWithProgress)
{
    const json comic = Titles("comic").at(0);
    const int id = comic.at("id").get<int>();
    // The first episode is left at position 6 and the second at position 1, so the picture shows
    // two episodes with different progress. Both are posted before the page opens, as the cards
    // are chosen from the progress known by then.
    for (int n : {0, 1})
        backEnd.PostJson("/api/v2/toons/" + std::to_string(id) + "/episodes/" +
                             std::to_string(comic.at("episodes").at(n).at("id").get<int>()) +
                             "/progress?current_position=" + std::to_string(n == 0 ? 6 : 1),
                         *run->Auth().Token());
    ExpectPicture(comic, "SeriesPageComicPicture", "SeriesPageComicLowerPicture");
}

// Builds its own renderer and presenter instead of using the shared picture helper, because the
// popup has to be opened between loading the page and capturing the frame.
TEST_F(SeriesPagePictureTest, ThePreviewPopupOverAComic)
{
    auto renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(run->loop, *renderer, options);
    ComicPageBase* page = OpenAndWait(Titles("comic").at(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(SimilarTitlesArrived(*page));
    // The page's own covers show dimmed behind the popup; the rows' later cells come in a
    // frame or two after the first ones, so the covers are waited for again once at rest.
    const auto pageCoversLoaded = [&] {
        for (auto* image : page->GetNode().GetComponentsInChildren<UI::LoadableImage>())
            if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                return false;
        return true;
    };
    ASSERT_TRUE(run->WaitUntil(pageCoversLoaded));
    run->Settle();
    ASSERT_TRUE(run->WaitUntil(pageCoversLoaded));
    auto& previews =
        *dynamic_cast<Series::ComicPageScreenViewsController&>(*page->ViewsController()).PreviewEpisodesView();
    // The second cell is tapped so that the carousel opens away from its first panel. `at` throws
    // if the strip has fewer than two cells.
    Series::ComicEpisodePreviewCellView* second = previews.Cells().at(1);
    ASSERT_TRUE(run->WaitUntil([&] { return second->Cover()->IsLoaded(); }));
    second->Button()->onClick.Invoke();
    auto* popup = dynamic_cast<Series::ComicPreviewScreen*>(Screens().GetTopScreen());
    ASSERT_NE(popup, nullptr);
    // Stricter than the check on the page: here hidden images and images without an address are
    // waited for as well, so each panel of the popup must have its cover.
    ASSERT_TRUE(run->WaitUntil([&] {
        for (auto* image : popup->GetNode().GetComponentsInChildren<UI::LoadableImage>())
            if (!image->IsLoaded())
                return false;
        return true;
    }));
    for (int i = 0; i < 10; ++i) {
        run->loop.Advance(100);
        run->loop.RunFrames(1);
    }
    // The carousel's neighbours and the page's late cells, at rest and drawn.
    const auto everyCoverLoaded = [&] {
        for (auto* root : {&page->GetNode(), &popup->GetNode()})
            for (auto* image : root->GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
        return true;
    };
    ASSERT_TRUE(run->WaitUntil(everyCoverLoaded));
    run->Settle();
    ASSERT_TRUE(run->WaitUntil(everyCoverLoaded));
    run->loop.RunFrames(2);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/SeriesPagePreviewPopupPicture_reference.png",
        "SeriesPagePreviewPopupPicture");
}

// The novel, the show and the audio series are pictured without posted progress and only at the
// top of the page; the comic alone also has a picture of its lower end.
TEST_F(SeriesPagePictureTest, ANovel)
{
    ExpectPicture(Titles("novel").at(0), "SeriesPageNovelPicture");
}
TEST_F(SeriesPagePictureTest, AShow)
{
    ExpectPicture(Titles("show").at(0), "SeriesPageShowPicture");
}
TEST_F(SeriesPagePictureTest, AnAudioSeries)
{
    ExpectPicture(Titles("audio").at(0), "SeriesPageAudioPicture");
}

} // namespace
} // namespace Orvane::E2e
