/*
 * Drives the running app to check the library's lists, their cards and the reader's column of
 * other formats. Tests act through the app's tabs, buttons and requests, let the loop run until a
 * condition holds, then judge by list totals, by the requests the back end recorded, or by a
 * captured frame held against a reference picture. The title catalogue is read once in setup, and
 * tests take their episode ids from it. The picture fixture builds on the plain one: it fixes the
 * screen size before the app starts and attaches a software renderer afterwards.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/backend/requests/catalogue/UpdateProgressRequestV2.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MyLibraryCategoryTab.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/discovery/home/YouMayAlsoLike.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButton.h"
#include "src/series/cards/ToonCardLibrary.h"
#include "src/series/formats/TryOtherFormatsController.h"
#include "src/series/formats/TryOtherFormatsView.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/ScrollerDataViewsContainer.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Discovery::MainScreen;
using nlohmann::json;
using LibraryTab = Discovery::MyLibraryTab::Tab;

// The app started to its main screen against the development back end.
class MyLibraryTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        // Startup passes through a stretch where the top screen is missing or of another type, and
        // Main() is null until it ends. A fatal failure in SetUp keeps the test body from running,
        // so the tests may use Main() without checking it first.
        ASSERT_TRUE(run->WaitUntil([&] { return Main() != nullptr; }));
        // One page of at most 100 titles is fetched, so Title() finds only what fits on it. The
        // episodes have to be included because the tests take episode ids from here.
        catalogue = backEnd.GetJson("/api/v2/toons/toons?per_page=100&include=episodes", *run->Auth().Token())["data"];
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // Null whenever another kind of screen is on top, such as a comic's page. List(),
    // ShowLibrary() and Total() dereference the result, so they need the main screen in front.
    MainScreen* Main() { return dynamic_cast<MainScreen*>(Screens().GetTopScreen()); }
    Discovery::MyLibraryCategoryTab& List(LibraryTab tab) { return *Main()->GetMyLibraryTab()->List(tab); }
    // The app opens on the home feed: a tap on the library's tab, as the reader would.
    void ShowLibrary()
    {
        // Tapped again until it takes and stays: a busy start may still be putting the first tab up.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // The condition does the tapping itself: each time it is evaluated with another tab
            // selected, it taps again.
            ASSERT_TRUE(run->WaitUntil([&] {
                if (Main()->SelectedTab() != MainScreen::Tab::MyLibrary)
                    Main()->Selector()->Buttons()[static_cast<int>(MainScreen::Tab::MyLibrary)]->OnClick().Invoke(0);
                return Main()->SelectedTab() == MainScreen::Tab::MyLibrary;
            }));
            // A selection seen once may still be replaced during startup. It counts only if it
            // survives another 400 ms and two frames; otherwise the next attempt taps again.
            run->loop.Advance(400);
            run->loop.RunFrames(2);
            if (Main()->SelectedTab() == MainScreen::Tab::MyLibrary)
                break;
        }
        ASSERT_EQ(Main()->SelectedTab(), MainScreen::Tab::MyLibrary);
    }
    // Gives -1 while the list has no controller or no request. That keeps "not asked yet" apart
    // from an empty library, so a wait for 0 cannot pass before the list has made a request.
    int Total(LibraryTab tab)
    {
        auto* controller = List(tab).Controller();
        return controller && controller->MultipageRequest() ? controller->MultipageRequest()->Total() : -1;
    }
    std::vector<std::string> LibraryQueries(const std::string& section) const
    {
        std::vector<std::string> queries;
        // The home feed's reading strip asks the library for comics alone.
        for (const json& request : backEnd.RequestsTo("GET", "/api/v2/library")) {
            // Both searches are plain substring matches on the recorded query, so they expect
            // brackets and commas unescaped and the four types in exactly this order.
            const std::string query = request["query"];
            if (query.find(section) != std::string::npos &&
                query.find("filter[type]=comic,novel,show,audio") != std::string::npos)
                queries.push_back(query);
        }
        return queries;
    }
    // Returns a reference into the catalogue, valid as long as that is not reassigned. An unknown
    // id throws, which ends the test with the id in the message.
    const json& Title(int id) const
    {
        for (const json& title : catalogue)
            if (title.at("id") == id)
                return title;
        throw std::runtime_error("no title " + std::to_string(id));
    }
    // Reports a position in the title's first episode, as the reader does.
    void Read(int toonId)
    {
        // The checked at() calls throw for a title without episodes.
        auto request = std::make_shared<Protocol::UpdateProgressRequestV2>(
            toonId, Title(toonId).at("episodes").at(0).at("id").get<int>());
        request->currentPosition = 2;
        // Sent through the app's own client but not through any screen, so progress changes on the
        // server without the reader being opened.
        Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending = request->SendAsync(run->Client());
        ASSERT_TRUE(run->WaitFor(sending));
    }
    // Walks the scroller's active cells, then the views in each row. Other kinds of cell and cards
    // without a title are skipped, so the result can be shorter than the list's total when rows
    // lie outside the active range.
    std::vector<Series::ToonCardLibrary*> Cards(LibraryTab tab)
    {
        std::vector<Series::ToonCardLibrary*> cards;
        auto* scroller = List(tab).GetNode().GetComponentInChildren<Platform::RecyclingScroller>();
        for (auto* cell : scroller->ActiveCellViews())
            if (auto* row = dynamic_cast<UI::ScrollerDataViewsContainer*>(cell))
                for (auto* view : row->dataViews)
                    if (auto* card = dynamic_cast<Series::ToonCardLibrary*>(view); card && card->Toon())
                        cards.push_back(card);
        return cards;
    }

    // A snapshot from setup: progress or favourites changed by a test do not show up here.
    json catalogue;
};

// Reloads are counted by recorded requests. Opening the library asks once for each of the three
// sections; after a title is read behind its back, the viewed section goes from 1 to 2 while
// favourites stay at 1.
TEST_F(MyLibraryTest, ATitleReadWhileTheLibraryIsHiddenAppearsOnceItIsShownAndItsCardOpensItsPage)
{
    ShowLibrary();
    ASSERT_TRUE(run->WaitUntil([&] { return Total(LibraryTab::RecentlyViewed) == 0; }));
    for (const char* section : {"filter[viewed]=1", "filter[favorites]=1", "filter[expiring]=1"}) {
        const std::vector<std::string> queries = LibraryQueries(section);
        ASSERT_EQ(queries.size(), 1u) << section;
        EXPECT_NE(queries[0].find("filter[type]=comic,novel,show,audio"), std::string::npos) << queries[0];
        EXPECT_NE(queries[0].find("include=tags"), std::string::npos) << queries[0];
    }
    // The library has to be off screen before the read, otherwise the list could reload at once
    // and the wait for its focus would not be tested.
    Main()->SelectTab(MainScreen::Tab::Home, false);
    Read(3);
    // That no request is sent cannot be waited for, so a fixed five frames give an unwanted reload
    // time to show up in the count.
    run->loop.RunFrames(5);
    EXPECT_EQ(LibraryQueries("filter[viewed]=1").size(), 1u) << "a hidden list waits";
    Main()->SelectTab(MainScreen::Tab::MyLibrary, false);
    // The total and the cards need separate checks: the request can know its total before the
    // scroller has built a row, and front() below needs at least one card.
    ASSERT_TRUE(run->WaitUntil(
        [&] { return Total(LibraryTab::RecentlyViewed) == 1 && !Cards(LibraryTab::RecentlyViewed).empty(); }));
    EXPECT_EQ(LibraryQueries("filter[viewed]=1").size(), 2u) << "reloaded once";
    EXPECT_EQ(LibraryQueries("filter[favorites]=1").size(), 1u) << "the other lists wait for their focus";

    Series::ToonCardLibrary& card = *Cards(LibraryTab::RecentlyViewed).front();
    EXPECT_EQ(card.Toon()->id, 3);
    EXPECT_NE(card.GetNode().Find("LastOpened")->GetComponent<Platform::Text>()->GetText().find("today"),
              std::string::npos);
    card.GetParts().button->onClick.Invoke();
    auto& pages = run->Managers()->Resolve<Series::ComicPageScreensManager>();
    // Until the page is up the top screen may still be the main one, so the cast can give null.
    // The title is read only once the manager is idle and the page initialized.
    ASSERT_TRUE(run->WaitUntil([&] {
        auto* page = dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen());
        return !pages.IsBusy() && page && page->IsInitialized();
    }));
    EXPECT_EQ(dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen())->ToonResource()->id, 3);
}

// The reader of a comic whose story also has a novel, a show and an audio story.
TEST_F(MyLibraryTest, TheReadersColumnOffersTheStorysOtherFormatsShowFirstAndATapOpensItsPage)
{
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    // Completion is followed through Screen() and IsLoading() instead of the call's result.
    reader.OpenOrUpdateAsync(3, Title(3).at("episodes").at(0).at("id").get<int>(), false);
    ASSERT_TRUE(run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); }));
    auto* controller = reader.Screen()->GetNode().GetComponentInChildren<Series::TryOtherFormatsController>();
    ASSERT_NE(controller, nullptr);
    // The column may fill after the reader has finished loading, so it gets its own wait.
    ASSERT_TRUE(run->WaitUntil([&] { return controller->ShownToons().size() == 3; }));
    std::vector<std::string> types;
    for (const auto& toon : controller->ShownToons())
        types.push_back(toon->type);
    EXPECT_EQ(types, (std::vector<std::string>{"show", "novel", "audio"}));
    // Index 1 is the novel by the order checked just above. The shared pointer is copied, so the
    // title stays alive for the last comparison even if the column lets go of it.
    const std::shared_ptr<Protocol::ToonResource> novel = controller->ShownToons()[1];
    // Views are matched by the identity of their title object, not by position, so the order of
    // the views does not matter.
    for (auto* view : controller->Views())
        if (view->ToonResource() == novel)
            view->GetNode().GetComponent<Platform::Button>()->onClick.Invoke();
    auto& pages = run->Managers()->Resolve<Series::ComicPageScreensManager>();
    ASSERT_TRUE(run->WaitUntil([&] {
        auto* page = dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen());
        return !pages.IsBusy() && page && page->IsInitialized();
    }));
    EXPECT_EQ(dynamic_cast<Series::ComicPageBase*>(Screens().GetTopScreen())->ToonResource()->id, novel->id);
}

// Pictures at a small phone's size.
class MyLibraryPictureTest : public MyLibraryTest {
protected:
    void SetUp() override
    {
        // Has to come before the base setup, which starts the app; the renderer below then takes
        // its dimensions from the same size.
        Platform::Screen::SetSize(360, 640);
        MyLibraryTest::SetUp();
        renderer = Platform::SdlRenderer::Software(Platform::Screen::Width(), Platform::Screen::Height());
        Platform::FramePresenter::Options options;
        options.followScreen = true;
        presenter = std::make_unique<Platform::FramePresenter>(run->loop, *renderer, options);
    }
    void TearDown() override
    {
        // The presenter was built on the app's loop, so it is released while that loop still
        // exists. The screen size is reset last, once nothing is drawing with it.
        presenter.reset();
        MyLibraryTest::TearDown();
        Platform::Screen::Reset();
    }
    // Once every fade has ended and every shown cover has arrived.
    void ExpectPicture(Platform::Node& screen, const std::string& label)
    {
        // One second passes in ten steps with a frame after each, so work done per frame
        // progresses along the way instead of meeting a single jump.
        for (int i = 0; i < 10; ++i) {
            run->loop.Advance(100);
            run->loop.RunFrames(1);
        }
        // The recommendations strips that asked for their titles have them.
        ASSERT_TRUE(run->WaitUntil([&] {
            // Strips are waited for before covers because their titles can bring new images; the
            // other way round, the cover check could pass before those images exist. A strip that
            // has made no request is left out, as it has no answer to wait for.
            for (auto* strip : screen.GetComponentsInChildren<Discovery::YouMayAlsoLike>())
                if (strip->Request() && !strip->ToonResources())
                    return false;
            return true;
        }));
        ASSERT_TRUE(run->WaitUntil([&] {
            // The tree is searched afresh on each evaluation, so images added meanwhile count too.
            // Hidden images and those without an address are skipped, since they might never load
            // and would hold the wait until it fails.
            for (auto* image : screen.GetComponentsInChildren<UI::LoadableImage>())
                if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                    return false;
            return true;
        }));
        // The last cover may have arrived only just now, so its fade gets a further second before
        // the capture.
        run->loop.Advance(1000);
        run->loop.RunFrames(2);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
        Platform::Testing::ExpectFrameMatchesReference(
            frame, w, h, std::string(QUILLORA_SOURCE_DIR) + "/tests/e2e/" + label + "_reference.png", label);
    }
    // Needs the library already on screen. As Cards() sees active cells only, the wait can pass
    // only if the whole list fits among them, which suits the totals of 3 and 2 used here.
    void ShowList(LibraryTab tab, int total)
    {
        Main()->GetMyLibraryTab()->SetSelectedTab(tab);
        ASSERT_TRUE(
            run->WaitUntil([&] { return Total(tab) == total && static_cast<int>(Cards(tab).size()) == total; }));
    }

    // Declared before the presenter that draws with it: members are destroyed in reverse order, so
    // the renderer outlives the presenter even without TearDown.
    std::unique_ptr<Platform::SdlRenderer> renderer;
    std::unique_ptr<Platform::FramePresenter> presenter;
};

TEST_F(MyLibraryPictureTest, AnEmptyLibrary)
{
    ShowLibrary();
    ASSERT_TRUE(run->WaitUntil([&] { return Total(LibraryTab::RecentlyViewed) == 0; }));
    ExpectPicture(Main()->GetNode(), "MyLibraryEmptyPicture");
}

TEST_F(MyLibraryPictureTest, TheRecentlyViewedAndFavouriteLists)
{
    // Marked before anything asks for the flags: a flag set while an older answer about it is
    // in flight would take that answer.
    auto& favorites = run->Managers()->Resolve<Series::FavoritesManager>();
    // Title 14 is both a favourite and read below. With 3 and 14 marked and 1, 14 and 5 read, the
    // lists hold two and three titles. Everything is in place before the library opens, so its
    // first load already has it.
    for (int id : {3, 14}) {
        Platform::Task<> marking = favorites.SetValueAsync(id, true);
        ASSERT_TRUE(run->WaitFor(marking));
    }
    for (int id : {1, 14, 5})
        Read(id);
    ShowLibrary();
    // Titles read in the same second have no order by time: the picture lists them by title.
    List(LibraryTab::RecentlyViewed)
        .GetNode()
        .GetComponentInChildren<OverlayDropdown>()
        ->SetSelectedIndex(static_cast<int>(Discovery::MyLibraryCategoryTab::Sorting::Title));
    ShowList(LibraryTab::RecentlyViewed, 3);
    ExpectPicture(Main()->GetNode(), "MyLibraryRecentlyViewedPicture");
    ShowList(LibraryTab::Favorite, 2);
    ExpectPicture(Main()->GetNode(), "MyLibraryFavoritesPicture");
}

TEST_F(MyLibraryPictureTest, TheReaderWithItsOtherFormatsColumn)
{
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    reader.OpenOrUpdateAsync(3, Title(3).at("episodes").at(0).at("id").get<int>(), false);
    // The parts of the picture arrive independently, so one condition covers them all: the reader
    // is loaded, the column has its three titles, and each active page slice has its image. The
    // early returns also keep a missing screen or controller from being dereferenced.
    ASSERT_TRUE(run->WaitUntil([&] {
        if (!reader.Screen() || reader.IsLoading())
            return false;
        auto* controller = reader.Screen()->GetNode().GetComponentInChildren<Series::TryOtherFormatsController>();
        if (!controller || controller->ShownToons().size() != 3)
            return false;
        for (auto* cell : reader.Screen()->Scroller()->ActiveCellViews())
            if (auto* slice = dynamic_cast<Reader::ReadPageSlice*>(cell);
                slice && slice->LoadingState() != Reader::ReadPageSlice::State::Success)
                return false;
        return true;
    }));
    // The column shows with the bars.
    auto* bars = reader.Screen()->GetNode().GetComponent<Reader::ReadPageUiVisibilityController>();
    ASSERT_NE(bars, nullptr);
    // The tap is sent only when the bars are hidden, since they may already be up. The second that
    // follows lets them settle before their state is checked.
    if (!bars->IsUiVisible())
        reader.Screen()->GetNode().Find("Scroller")->GetComponent<UI::PointerClickHelper>()->OnPointerClick().Invoke();
    run->loop.Advance(1000);
    run->loop.RunFrames(2);
    ASSERT_TRUE(bars->IsUiVisible());
    ExpectPicture(reader.Screen()->GetNode(), "ReaderOtherFormatsPicture");
}

} // namespace
} // namespace Orvane::E2e
