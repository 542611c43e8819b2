/*
 * Opens the all-episodes screens from the series page's see-all button and from the reader's
 * drawer button, then checks their contents, requests, screen events and closing against the back
 * end. SetUp signs in and keeps the server's title list, from which the tests pick a title by type
 * and language. The helpers press the same buttons as a user and return once the list is complete,
 * so a test can read cards and episodes straight away. The picture tests repeat this at a fixed
 * screen size and compare the frame with a stored image; their presenter has to be started before
 * the capture.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/series/cards/ItemCardEpisodeBase.h"
#include "src/series/episodes/AllEpisodesBottomDrawerScreen.h"
#include "src/series/episodes/ComicEpisodesScreens.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageEpisodesListViewBase.h"
#include "src/series/page/ComicPageScreens.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/page/ComicPageViewsController.h"
#include "src/ui/LoadableImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using Series::ComicEpisodesScreenBase;

// The all-episodes screens as the series page and the reader open them, against the
// development back end.
class AllEpisodesTest : public E2eTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes the test fail without running its body, so the tests can rely
        // on the managers and the token.
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        catalogue = backEnd.GetJson("/api/v2/toons/toons?per_page=100&include=episodes", *run->Auth().Token())["data"];
        // Cleared last, so that the request log starts with what the app asks for after its start,
        // without the catalogue request above.
        backEnd.ClearRequests();
    }

    // Both come from the run's managers, so they need the signed-in start that SetUp makes.
    Series::ComicPageScreensManager& Pages() { return run->Managers()->Resolve<Series::ComicPageScreensManager>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }

    // Titles of the type; `withRu` picks those published in Russian too (or those not).
    std::vector<json> Titles(const std::string& type, std::optional<bool> withRu = std::nullopt) const
    {
        // A title counts as published in Russian when its id is divisible by 3: id 6 passes for
        // true and id 7 for false. Without withRu the type alone decides. Catalogue order is kept,
        // and a caller's at(0) throws if nothing matches.
        std::vector<json> found;
        for (const json& title : catalogue)
            if (title.at("type") == type && (!withRu || (title.at("id").get<int>() % 3 == 0) == *withRu))
                found.push_back(title);
        return found;
    }
    // Fills in id, type and title and leaves the other fields at their defaults, so the page has
    // to get the rest itself.
    static std::shared_ptr<Protocol::ToonResource> Toon(const json& title)
    {
        auto toon = std::make_shared<Protocol::ToonResource>();
        toon->id = title.at("id").get<int>();
        toon->type = title.at("type").get<std::string>();
        toon->title = title.at("title").get<std::string>();
        return toon;
    }
    Series::ComicPageBase* OpenPage(const json& title)
    {
        Pages().Open(Toon(title));
        Series::ComicPageBase* page = nullptr;
        // Looks the page up again on each try, because it may appear or be replaced while waiting.
        // The id is compared as well: with another title's page still open, a fully loaded page
        // could be the wrong one.
        EXPECT_TRUE(run->WaitUntil([&] {
            page = Screens().FindScreen<Series::ComicPageBase>();
            return !Pages().IsBusy() && page && page->IsInitialized() && page->MultipageRequest() &&
                   page->MultipageRequest()->IsEverythingLoaded() &&
                   page->ToonResource()->id == title.at("id").get<int>();
        }));
        run->loop.RunFrames(2);
        return page;
    }
    // The page's see-all button, then the screen once its list is complete.
    template <class T>
    T* SeeAll(Series::ComicPageBase& page)
    {
        // T has to be the screen class that belongs to the title's type, for example
        // ComicEpisodesAudioScreen for audio. If another class opens, FindScreen never finds T and
        // the wait fails.
        page.ViewsController()->EpisodesListView()->SeeAllButton()->onClick.Invoke();
        T* screen = nullptr;
        EXPECT_TRUE(run->WaitUntil([&] {
            screen = Screens().FindScreen<T>();
            return screen && Loaded(*screen);
        }));
        run->loop.Advance(500);
        run->loop.RunFrames(2);
        return screen;
    }
    static bool Loaded(const ComicEpisodesScreenBase& screen)
    {
        // Needs both: the request has fetched all its pages, and the controller holds data to
        // show.
        return screen.MultipageRequest() && screen.MultipageRequest()->IsEverythingLoaded() &&
               screen.Controller()->Data() != nullptr;
    }
    // The episodes of the title the server lists in the language.
    std::vector<int> ServerEpisodeIds(int toonId, const std::string& language)
    {
        // An episode without locales counts as having none. The break keeps an id from being added
        // twice if its language is listed twice.
        std::vector<int> ids;
        // Reads a single page, so the comparison holds for titles of up to 100 episodes.
        const json page =
            backEnd.GetJson("/api/v2/toons/" + std::to_string(toonId) + "/episodes?per_page=100", *run->Auth().Token());
        for (const json& episode : page["data"])
            for (const json& locale : episode.value("locales", json::array()))
                if (locale == language) {
                    ids.push_back(episode.at("id").get<int>());
                    break;
                }
        return ids;
    }
    std::vector<json> ScreenOpens()
    {
        // Taken from the flushed analytics file, so events still waiting in the app's buffer at
        // the call are included.
        std::vector<json> opens;
        for (const json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == "screen_open")
                opens.push_back(event["params"]);
        return opens;
    }
    // Presses the reader's episode-list button and waits for its drawer's full list.
    Series::AllEpisodesBottomDrawerScreen* OpenReaderDrawer()
    {
        // The button is found by its node's name. If no node is called AllEpisodes, nothing is
        // pressed and the wait below reports the failure.
        Reader::ReadPageScreen* reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>().Screen();
        for (auto* button : reader->GetNode().GetComponentsInChildren<Platform::Button>())
            if (button->GetNode().Name() == "AllEpisodes")
                button->onClick.Invoke();
        Series::AllEpisodesBottomDrawerScreen* drawer = nullptr;
        EXPECT_TRUE(run->WaitUntil([&] {
            drawer = Screens().FindScreen<Series::AllEpisodesBottomDrawerScreen>();
            return drawer && Loaded(*drawer);
        }));
        run->loop.Advance(500);
        run->loop.RunFrames(2);
        return drawer;
    }

    // The title objects as the server sent them, fetched once per test and read through Titles.
    json catalogue;
};

TEST_F(AllEpisodesTest, SeeAllOpensEveryEpisodeOfTheTitleInTheLanguageWithItsScreenEvent)
{
    const json comic = Titles("comic").at(0);
    const int id = comic.at("id").get<int>();
    Series::ComicPageBase* page = OpenPage(comic);
    ASSERT_NE(page, nullptr);
    auto* screen = SeeAll<Series::ComicEpisodesScreen>(*page);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Screens().GetTopScreen(), screen);
    // Taken before ServerEpisodeIds sends its own GET to the same path. That one carries just
    // per_page=100, and as the latest request it would fail the check for include below.
    const json requests = backEnd.RequestsTo("GET", "/api/v2/toons/" + std::to_string(id) + "/episodes");
    std::vector<int> listed;
    for (const auto& episode : screen->Episodes())
        listed.push_back(episode.id);
    // Compares the order too, so the screen must list the episodes as the server does.
    EXPECT_EQ(listed, ServerEpisodeIds(id, "en"));

    ASSERT_FALSE(requests.empty());
    const std::string query = requests.back()["query"].get<std::string>();
    EXPECT_NE(query.find("include=media,toon"), std::string::npos) << query;
    // The metadata fields are asked for with audio titles, as the next test checks; a comic's
    // request must go without them.
    EXPECT_EQ(query.find("fields="), std::string::npos) << query;
    Barrier();
    // Other screens log screen_open as well, so one event that matches both the screen and this
    // title is enough.
    bool sent = false;
    for (const json& open : ScreenOpens())
        sent = sent || (open.value("screen_id", "") == "toon_all_episodes_page" &&
                        open.value("content_id", "") == std::to_string(id));
    EXPECT_TRUE(sent);
}

TEST_F(AllEpisodesTest, AnAudioTitleAsksForTheEpisodesMetadata)
{
    const json audio = Titles("audio").at(0);
    Series::ComicPageBase* page = OpenPage(audio);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(SeeAll<Series::ComicEpisodesAudioScreen>(*page), nullptr);
    const json requests =
        backEnd.RequestsTo("GET", "/api/v2/toons/" + std::to_string(audio.at("id").get<int>()) + "/episodes");
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back()["query"].get<std::string>().find("fields=metadata"), std::string::npos);
}

TEST_F(AllEpisodesTest, TheReadersButtonOpensTheDrawerOverTheReaderWithCurrentOfTotal)
{
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    auto* drawer = OpenReaderDrawer();
    ASSERT_NE(drawer, nullptr);
    Reader::ReadPageScreen* reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>().Screen();
    EXPECT_TRUE(Screens().HasScreen(*reader));
    EXPECT_TRUE(reader->GetNode().ActiveInHierarchy()) << "the reader stays visible below";
    const auto toon = drawer->ToonResource();
    ASSERT_NE(toon, nullptr);
    // The reader is on the first episode, so a title with 12 episodes shows 1/12.
    EXPECT_EQ(drawer->EpisodesCountText()->GetText(), "1/" + std::to_string(toon->episodesCount));

    // The episode the reader shows: its card closes the drawer and nothing else.
    Series::ItemCardEpisodeBase* current = nullptr;
    for (auto* card : drawer->Cards())
        if (card->EpisodeResource() && card->EpisodeResource()->number == 1)
            current = card;
    ASSERT_NE(current, nullptr);
    current->OnClick().Invoke(*current);
    run->loop.Advance(500);
    run->loop.RunFrames(3);
    EXPECT_EQ(Screens().FindScreen<Series::AllEpisodesBottomDrawerScreen>(), nullptr);
    // The same reader object must be on top again, which shows that the click didn't open a new
    // one.
    EXPECT_EQ(Screens().GetTopScreen(), reader);
}

TEST_F(AllEpisodesTest, AScreenOpenedFromTheReaderClosesOnceTheReaderShowsTheChosenEpisode)
{
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    auto& readers = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    Reader::ReadPageScreen* reader = readers.Screen();
    const auto toon = readers.GetToonResourceWrapper()->GetToonResource();
    // As the end of an episode opens it: the full screen, over the reader.
    auto* screen = Screens().CreateScreen<Series::ComicEpisodesScreen>();
    ASSERT_NE(screen, nullptr);
    // The reader goes in as the last argument. No button leads here in this test, so the screen is
    // created and set up by hand.
    screen->Setup(toon, {}, nullptr, reader);
    // Waits for cards too, as the loop below searches them and a complete list alone doesn't prove
    // they have been built.
    ASSERT_TRUE(run->WaitUntil([&] { return Loaded(*screen) && !screen->Cards().empty(); }));
    run->loop.Advance(500);
    run->loop.RunFrames(2);
    Series::ItemCardEpisodeBase* second = nullptr;
    for (auto* card : screen->Cards())
        if (card->EpisodeResource() && card->EpisodeResource()->number == 2)
            second = card;
    ASSERT_NE(second, nullptr);
    // Copied before the click, because the click leads to the screen closing and the card goes
    // with it.
    const int secondId = second->EpisodeResource()->id;
    second->OnClick().Invoke(*second);
    // The new episode must be open and finished loading before the screen is expected to be gone.
    EXPECT_TRUE(
        run->WaitUntil([&] { return readers.IsReadPageAlreadyOpened(toon->id, secondId) && !readers.IsLoading(); }));
    run->loop.RunFrames(2);
    EXPECT_EQ(Screens().FindScreen<Series::ComicEpisodesScreen>(), nullptr);
}

TEST_F(AllEpisodesTest, ThreeComicsCloseTheFirstOnesAllEpisodesScreen)
{
    const std::vector<json> comics = Titles("comic");
    ASSERT_GE(comics.size(), 3u);
    Series::ComicPageBase* page = OpenPage(comics[0]);
    ASSERT_NE(page, nullptr);
    auto* first = SeeAll<Series::ComicEpisodesScreen>(*page);
    ASSERT_NE(first, nullptr);
    OpenPage(comics[1]);
    // One more comic leaves the first title's screen open; the third one pushes it out.
    EXPECT_TRUE(Screens().HasScreen(*first));
    OpenPage(comics[2]);
    run->loop.Advance(500);
    run->loop.RunFrames(3);
    // Searches by type and not through first, which may no longer exist once its screen has
    // closed.
    EXPECT_EQ(Screens().FindScreen<Series::ComicEpisodesScreen>(), nullptr);
}

TEST_F(AllEpisodesTest, SwitchingToALanguageTheTitleLacksClosesItsScreenFirst)
{
    // Passing false picks a comic whose id isn't divisible by 3, which has no Russian edition.
    const json comic = Titles("comic", false).at(0);
    Series::ComicPageBase* page = OpenPage(comic);
    ASSERT_NE(page, nullptr);
    auto* screen = SeeAll<Series::ComicEpisodesScreen>(*page);
    ASSERT_NE(screen, nullptr);
    bool closedBeforeSwitch = false;
    auto& localization = run->Get<Localization::LocalizationManager>();
    // The handler records whether the screen was already gone when the language change was
    // announced. The subscription is kept in a variable so that it lasts through SetLanguage.
    Platform::Subscription watch = localization.OnLanguageChanged().Subscribe(
        [&](const std::string&) { closedBeforeSwitch = !Screens().HasScreen(*screen); });
    localization.SetLanguage("ru");
    // No frame runs in between, so both the closing and the announcement must happen inside
    // SetLanguage.
    EXPECT_TRUE(closedBeforeSwitch);
}

TEST_F(AllEpisodesTest, ABrokenEpisodeListIsLoggedAndTheScreenStaysUsable)
{
    const json novel = Titles("novel").at(0);
    Series::ComicPageBase* page = OpenPage(novel);
    ASSERT_NE(page, nullptr);
    // Added once the page has loaded, so that it hits the request of the screen and doesn't get in
    // the way of opening the page.
    backEnd.AddFault(
        {{"path", "/api/v2/toons/" + std::to_string(novel.at("id").get<int>()) + "/episodes"}, {"malformed", true}});
    // Pressed directly and not through SeeAll, which would wait for a complete list that a
    // malformed answer can't give.
    page->ViewsController()->EpisodesListView()->SeeAllButton()->onClick.Invoke();
    auto* screen = Screens().FindScreen<Series::ComicEpisodesNovelScreen>();
    ASSERT_NE(screen, nullptr);
    // The log entry marks the moment the bad answer was handled; checking for an empty list
    // earlier would prove nothing.
    EXPECT_TRUE(run->WaitUntil([&] { return !log.EntriesWith("ListPublishedEpisodesRequest").empty(); }));
    run->loop.Advance(500);
    run->loop.RunFrames(3);
    EXPECT_TRUE(screen->Episodes().empty());
    screen->CloseScreen();
    run->loop.Advance(500);
    run->loop.RunFrames(3);
    EXPECT_EQ(Screens().GetTopScreen(), page);
}

// The screens on a phone-sized canvas.
class AllEpisodesPictureTest : public AllEpisodesTest {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so that the app already starts at this size. TearDown
        // undoes both in the opposite order.
        Platform::Screen::SetSize(360, 640);
        AllEpisodesTest::SetUp();
    }
    void TearDown() override
    {
        AllEpisodesTest::TearDown();
        Platform::Screen::Reset();
    }
    void ExpectPicture(BaseScreen& screen, const std::string& label)
    {
        // Covers and fades settle.
        for (int i = 0; i < 20; ++i) {
            // Twenty steps of 100 ms with a frame after each give two seconds of gradual movement.
            run->loop.Advance(100);
            run->loop.RunFrames(1);
        }
        // Images on inactive nodes are left out, as they may never load and would hold the wait up
        // until it fails.
        ASSERT_TRUE(run->WaitUntil([&] {
            for (auto* image : screen.GetNode().GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->IsLoaded())
                    return false;
            return true;
        }));
        // The last image may have arrived just now, so one more second lets its fade end before
        // the capture.
        run->loop.Advance(1000);
        run->loop.RunFrames(2);
        int w = 0, h = 0;
        // The label names the reference: AllEpisodesComicPicture is compared with
        // AllEpisodesComicPicture_reference.png in this folder.
        const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + label + "_reference.png", label);
    }
    // Needs the started app's loop and the screen size from SetUp, so it is called from the test
    // body.
    void StartPresenter()
    {
        renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }

    // Declared before the presenter, which refers to it: members are destroyed in reverse order,
    // so the presenter goes first.
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(AllEpisodesPictureTest, TheComicsAllEpisodesScreen)
{
    StartPresenter();
    Series::ComicPageBase* page = OpenPage(Titles("comic").at(0));
    ASSERT_NE(page, nullptr);
    auto* screen = SeeAll<Series::ComicEpisodesScreen>(*page);
    ASSERT_NE(screen, nullptr);
    ExpectPicture(*screen, "AllEpisodesComicPicture");
}

TEST_F(AllEpisodesPictureTest, TheAudioAllEpisodesScreen)
{
    StartPresenter();
    Series::ComicPageBase* page = OpenPage(Titles("audio").at(0));
    ASSERT_NE(page, nullptr);
    auto* screen = SeeAll<Series::ComicEpisodesAudioScreen>(*page);
    ASSERT_NE(screen, nullptr);
    ExpectPicture(*screen, "AllEpisodesAudioPicture");
}

TEST_F(AllEpisodesPictureTest, TheDrawerOverTheComicReader)
{
    StartPresenter();
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    auto* drawer = OpenReaderDrawer();
    ASSERT_NE(drawer, nullptr);
    ExpectPicture(*drawer, "AllEpisodesDrawerComicPicture");
}

TEST_F(AllEpisodesPictureTest, TheDrawerOverTheNovelReader)
{
    StartPresenter();
    ASSERT_TRUE(OpenFirstEpisodeOf("novel"));
    // The novel reader opens the same drawer class as the comic reader, so one helper serves both.
    auto* drawer = OpenReaderDrawer();
    ASSERT_NE(drawer, nullptr);
    ExpectPicture(*drawer, "AllEpisodesDrawerNovelPicture");
}

} // namespace
} // namespace Orvane::E2e
