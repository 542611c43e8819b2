/*
 * Drives the main screen and its library over a fake game client: the fixture opens the screen,
 * taps tabs, answers the recorded /v2/library calls by hand and moves the clock itself. The tests
 * then read back the journal, the URLs asked for and the state of the lists. Open or OpenLibrary
 * has to come first, because List and AnswerLibraryCalls go through the screen pointer they store.
 * A list knows its length only some frames after its answer, since pages are parsed on a worker
 * thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTemplates.h"
#include "src/discovery/MyLibraryCategoryTab.h"
#include "src/discovery/MyLibraryTab.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButton.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/series/cards/ToonCardTemplates.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/ui/ContentLoaderPool.h"

namespace Orvane::Discovery {
namespace {

using Tab = MainScreen::Tab;
using LibraryTab = MyLibraryTab::Tab;

// The least a FavoritesManager needs as a user profile. No test here raises changed; the account
// change is played by calling RequestDataReloadAllTabs directly.
class Account final : public Login::IUserProfile {
public:
    Platform::Event<>& OnUserChanged() override { return changed; }
    Platform::Event<> changed;
};

// Records what the end cell's strip is asked for.
class RecordingStrip final : public Platform::Component, public IYouMayAlsoLike {
public:
    // Being both a component and an IYouMayAlsoLike, the strip is found by the list's
    // GetComponentInChildren lookup when the end cell is bound.
    void SetContentType(std::optional<Protocol::ToonTypeSingle> type, std::optional<int> excluded) override
    {
        calls.emplace_back(type, excluded);
    }
    // One (type, excluded id) pair for each call, the latest at the back.
    std::vector<std::pair<std::optional<Protocol::ToonTypeSingle>, std::optional<int>>> calls;
};

// Builds a single-page answer with ids counting up from 100. LibraryPage(2) gives ids 100 and 101,
// from 1, to 2, per_page 20 and total 2; LibraryPage(0) gives empty data with from and to null and
// total 0. per_page grows with count, so 30 titles still fit on the one page.
std::string LibraryPage(int count)
{
    std::string data;
    for (int i = 0; i < count; ++i)
        data += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(100 + i) +
                R"(,"type":"comic","title":"T","episodes_count":4,"finished_episode_count":1})";
    const std::string from = count ? "1" : "null";
    const std::string to = count ? std::to_string(count) : "null";
    return R"({"data":[)" + data + R"(],"meta":{"current_page":1,"last_page":1,"from":)" + from + R"(,"to":)" + to +
           R"(,"per_page":)" + std::to_string(std::max(20, count)) + R"(,"total":)" + std::to_string(count) + "}}";
}

// The main screen from its template on the regular stack, over a content client answered by hand.
class MainScreenTest : public ::testing::Test {
protected:
    MainScreenTest()
    {
        stack.UseAppCanvas();
        MainScreenTemplates::Register(stack.templates);
        // The lists make their cells from the shared registry, not from the fixture's own, so the
        // templates have to be in both.
        MainScreenTemplates::Register(Platform::TemplateRegistry::Shared());
        Series::ToonCardTemplates::Register(Platform::TemplateRegistry::Shared());
    }
    // A test may replace a template in the shared registry, as the empty list test does with
    // LibraryEnd. Registering again puts the regular ones back for the tests that follow in the
    // same process.
    ~MainScreenTest() override { MainScreenTemplates::Register(Platform::TemplateRegistry::Shared()); }

    MainScreen& Open()
    {
        auto* screen = stack.screens.CreateScreen<MainScreen>();
        EXPECT_NE(screen, nullptr);
        // List and the tests that use main directly read this pointer, so nothing of the library
        // can be reached before Open has run.
        main = screen;
        return *screen;
    }
    // Start runs in a frame, not on creation, so a freshly opened screen needs this before its
    // lists exist.
    void Settle(int frames = 2) { stack.loop.RunFrames(frames); }
    // The app opens on the home feed: the library is a tap on its tab away.
    MainScreen& OpenLibrary()
    {
        MainScreen& screen = Open();
        Settle();
        screen.Selector()->Buttons()[static_cast<int>(Tab::MyLibrary)]->OnClick().Invoke(0);
        // The clock counts in milliseconds; 400 is enough for the tab's fade to be over.
        stack.loop.Advance(400);
        Settle();
        EXPECT_EQ(screen.SelectedTab(), Tab::MyLibrary);
        return screen;
    }
    // Returns the screen ids in the order they were journalled, cut from lines of the form
    // "screen_open screen_id=main_screen/home/all".
    std::vector<std::string> ScreenOpens() const
    {
        std::vector<std::string> opens;
        for (const std::string& line : stack.journal)
            if (line.rfind("screen_open", 0) == 0)
                opens.push_back(line.substr(std::string("screen_open screen_id=").size()));
        return opens;
    }
    // Answered calls stay in the client's record, so this list only grows; the tests compare its
    // size before and after a step.
    std::vector<std::string> LibraryCalls() const
    {
        std::vector<std::string> urls;
        for (const auto& call : client.calls)
            if (call.url.rfind("/v2/library", 0) == 0)
                urls.push_back(call.url);
        return urls;
    }
    MyLibraryCategoryTab& List(LibraryTab tab) const { return *main->GetMyLibraryTab()->List(tab); }
    // The lists parse their pages on a worker: frames run, without moving the clock, until
    // every list knows its length.
    void AnswerLibraryCalls(int count)
    {
        // The index runs over all calls, not just the library's, because Answer takes a position
        // in the whole record. Library calls answered earlier are answered again.
        for (std::size_t i = 0; i < client.calls.size(); ++i)
            if (client.calls[i].url.rfind("/v2/library", 0) == 0)
                client.Answer(i, 200, LibraryPage(count));
        // The wait below may take many frames. With a step of 0 they add no time, so waiting
        // cannot push a list past its 300 s reload age.
        const double step = stack.loop.ManualFrameStep();
        stack.loop.SetManualFrameStep(0);
        // Total() is negative until the first page has been parsed. Premium is left out because it
        // is given no request and would keep this false for good.
        const auto known = [&] {
            for (LibraryTab tab : {LibraryTab::RecentlyViewed, LibraryTab::Favorite, LibraryTab::Limited}) {
                auto* controller = List(tab).Controller();
                if (!controller || !controller->MultipageRequest() || controller->MultipageRequest()->Total() < 0)
                    return false;
            }
            return true;
        };
        // The frame limit turns a lost answer into a failed expectation instead of a hang, and the
        // yield gives the parsing thread a chance to run between frames.
        for (int frame = 0; frame < 100000 && !known(); ++frame) {
            stack.loop.RunFrames(1);
            std::this_thread::yield();
        }
        EXPECT_TRUE(known());
        stack.loop.SetManualFrameStep(step);
        Settle();
    }

    // Order matters from here to stack: the binding function builds favorites from client, account
    // and popups, so these are declared before it. Members are destroyed in reverse, so the stack
    // and its screens go first, while the bound services are still alive.
    Orvane::Testing::FakeGameClient client;
    Series::Testing::KeyTexts texts;
    UI::ContentLoaderPool pool{nullptr};
    Account account;
    Platform::Event<int> popups;
    std::unique_ptr<Series::FavoritesManager> favorites;
    Testing::ScreenStackFixture stack{[this](Platform::Container& c) {
        favorites = std::make_unique<Series::FavoritesManager>(client, account, popups);
        c.Bind<Protocol::IGameClient>().FromInstance(client);
        c.Bind<Localization::ILocalizationManager>().FromInstance(texts);
        c.Bind<UI::ContentLoaderPool>().FromInstance(pool);
        c.Bind<Series::FavoritesManager>().FromInstance(*favorites);
    }};
    MainScreen* main = nullptr;
};

TEST_F(MainScreenTest, TheScreenOpenNamesTheTabAndSubTabShownAndNothingIsSentBeforeTheFirstStart)
{
    MainScreen& screen = Open();
    EXPECT_TRUE(ScreenOpens().empty()) << "focused, but not started";
    Settle();
    EXPECT_EQ(ScreenOpens(), std::vector<std::string>{"main_screen/home/all"});
    screen.SelectTab(Tab::MyLibrary, false);
    screen.SelectTab(Tab::Home, false);
    // The library is hidden at this point, yet its sub-tab change is journalled too, under the tab
    // that is shown. That is why home/all appears twice in a row in the list below.
    screen.GetMyLibraryTab()->SetSelectedTab(LibraryTab::Favorite);
    screen.SelectTab(Tab::MyLibrary, false);
    screen.SelectTab(Tab::Toons, false);
    EXPECT_EQ(ScreenOpens(),
              (std::vector<std::string>{"main_screen/home/all", "main_screen/my_library/recently_viewed",
                                        "main_screen/home/all", "main_screen/home/all",
                                        "main_screen/my_library/favorites", "main_screen/toons/full_screen_view"}));
    EXPECT_EQ(screen.AnalyticsScreenId(), "main_screen/toons/full_screen_view");
}

TEST_F(MainScreenTest, TheBackKeyGoesHomeAnimatedAndOnHomeStaysThere)
{
    MainScreen& screen = OpenLibrary();
    screen.OnBackButtonPressed();
    EXPECT_EQ(screen.SelectedTab(), Tab::Home);
    auto* home = screen.GetNode().Find("HomeTab")->GetComponent<Platform::CanvasGroup>();
    // Checked before the clock moves, so it proves that the back key starts a fade rather than
    // switching at once.
    EXPECT_LT(home->Alpha(), 1.0f) << "fading in";
    stack.loop.Advance(400);
    Settle();
    EXPECT_FLOAT_EQ(home->Alpha(), 1.0f);
    screen.OnBackButtonPressed();
    EXPECT_EQ(screen.SelectedTab(), Tab::Home);
    EXPECT_EQ(stack.screens.GetTopScreen(), &screen) << "the root screen is never closed";
    EXPECT_NE(dynamic_cast<IMainScreen*>(&screen), nullptr);
}

TEST_F(MainScreenTest, TheSelectedTabTappedAgainScrollsItsListToTheTopInATenthOfASecond)
{
    MainScreen& screen = OpenLibrary();
    // Thirty rows make the list taller than its view, so it has somewhere to scroll.
    AnswerLibraryCalls(30);
    Platform::ScrollRect& scroll = *List(LibraryTab::RecentlyViewed).BaseScrollRect();
    // 0 is the bottom of the list and 1 the top.
    scroll.SetVerticalNormalizedPosition(0.0f);
    Settle();
    ASSERT_LT(scroll.VerticalNormalizedPosition(), 0.5f);
    screen.Selector()->Buttons()[0]->OnClick().Invoke(0);
    bool between = false;
    // Twelve advances of 10 ms make 120 ms, just past the tenth of a second the move may take.
    // between stays true once a single step has seen the list strictly inside 0 and 1, which a
    // jump would not show.
    for (int step = 0; step < 12; ++step) {
        stack.loop.Advance(10);
        Settle(1);
        const float position = scroll.VerticalNormalizedPosition();
        between = between || (position > 0.0f && position < 1.0f);
    }
    EXPECT_TRUE(between) << "a move, not a jump";
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
}

TEST_F(MainScreenTest, TheThreeListsAskTheLibraryWithTheirFilterAndSortAndPremiumStaysDisabled)
{
    MainScreen& screen = OpenLibrary();
    const std::string common = "/v2/library?filter[type]=comic,novel,show,audio&sort=";
    // The order is that of MyLibraryTab::Start: viewed, favourites, expiring. Each sort key comes
    // from the option preselected in that list's own dropdown.
    EXPECT_EQ(LibraryCalls(),
              (std::vector<std::string>{common + "-lastOpened&include=tags&filter[viewed]=1&page=1",
                                        common + "title&include=tags&filter[favorites]=1&page=1",
                                        common + "accessExpire&include=tags&filter[expiring]=1&page=1"}));
    MyLibraryTab& library = *screen.GetMyLibraryTab();
    // Selecting a disabled tab is ignored, so the recent list stays selected.
    library.SetSelectedTab(LibraryTab::Premium);
    EXPECT_EQ(library.SelectedTab(), LibraryTab::RecentlyViewed);
    EXPECT_FALSE(library.Selector()->Buttons()[3]->GetNode().ActiveSelf());
    EXPECT_TRUE(screen.Selector()->Buttons()[3]->GetNode().ActiveSelf()) << "the shop tab";

    // A new order asks again from the first page.
    auto* dropdown =
        screen.GetNode().Find("MyLibraryTab/Lists/LimitedList/Sort/Dropdown")->GetComponent<OverlayDropdown>();
    dropdown->SetSelectedIndex(static_cast<int>(MyLibraryCategoryTab::Sorting::Updates));
    // Three first loads plus one: only the list whose dropdown changed asks again, and it does so
    // at once although it is not the one shown.
    ASSERT_EQ(LibraryCalls().size(), 4u);
    EXPECT_NE(LibraryCalls()[3].find("sort=-lastEpisodeDate&"), std::string::npos);
    EXPECT_NE(LibraryCalls()[3].find("filter[expiring]=1&page=1"), std::string::npos);
    EXPECT_EQ(MyLibraryCategoryTab::SortValue(7), "title");
    EXPECT_EQ(stack.errors.back(), "[MyLibraryCategoryTab] Unknown sorting type 7. Sorting by title will be applied.");
}

TEST_F(MainScreenTest, AListFocusedAgainReloadsOnlyAfterFiveMinutesOrWhenFlagged)
{
    OpenLibrary();
    AnswerLibraryCalls(2);
    const std::size_t before = LibraryCalls().size();
    MyLibraryCategoryTab& recent = List(LibraryTab::RecentlyViewed);
    ASSERT_TRUE(recent.HasFocus());
    recent.OnTabFocusLeave();
    stack.loop.Advance(299000);
    recent.OnTabFocusEnter();
    Settle();
    EXPECT_EQ(LibraryCalls().size(), before) << "299 s";
    // The visit at 299 s did not reload and so did not restart the age. Two more seconds make 301
    // s since the first load, past the limit of 300 s.
    recent.OnTabFocusLeave();
    stack.loop.Advance(2000);
    recent.OnTabFocusEnter();
    Settle();
    EXPECT_EQ(LibraryCalls().size(), before + 1) << "301 s";
    AnswerLibraryCalls(2);

    // An account change while the library shows the recent list: it reloads at once, the
    // others only when they are next focused, the premium list never.
    main->GetMyLibraryTab()->RequestDataReloadAllTabs();
    Settle();
    EXPECT_EQ(LibraryCalls().size(), before + 2);
    EXPECT_TRUE(List(LibraryTab::Favorite).IsReloadOnFocusEnter());
    EXPECT_TRUE(List(LibraryTab::Limited).IsReloadOnFocusEnter());
    EXPECT_FALSE(List(LibraryTab::Premium).IsReloadOnFocusEnter());
    // This list is flagged and, by now, also more than 300 s old. Both reasons together still give
    // one request, hence before + 3.
    main->GetMyLibraryTab()->SetSelectedTab(LibraryTab::Limited);
    Settle();
    EXPECT_EQ(LibraryCalls().size(), before + 3);
    EXPECT_NE(LibraryCalls().back().find("filter[expiring]=1"), std::string::npos);
    EXPECT_FALSE(List(LibraryTab::Limited).IsReloadOnFocusEnter());
}

TEST_F(MainScreenTest, UnfavouritingReloadsTheFavouritesList)
{
    MainScreen& screen = OpenLibrary();
    AnswerLibraryCalls(2);
    favorites->SetValue(100, true);
    favorites->SetValue(100, false);
    EXPECT_TRUE(List(LibraryTab::Favorite).IsReloadOnFocusEnter()) << "hidden: flagged";
    // Taken after both changes, while the list is only flagged. The one extra call counted below
    // therefore comes from focusing it.
    const std::size_t before = LibraryCalls().size();
    screen.GetMyLibraryTab()->SetSelectedTab(LibraryTab::Favorite);
    Settle();
    ASSERT_EQ(LibraryCalls().size(), before + 1);
    EXPECT_NE(LibraryCalls().back().find("filter[favorites]=1"), std::string::npos);
    favorites->SetValue(100, true);
    Settle();
    EXPECT_EQ(LibraryCalls().size(), before + 2) << "focused: at once";
}

TEST_F(MainScreenTest, AnEmptyListShowsItsEmptyCellAndTheEndCellsStripAsksForEveryType)
{
    // Has to happen before the library opens, because cells are made from whatever the shared
    // registry holds under this name at that time. The scroller needs the cell view component on
    // the root.
    Platform::TemplateRegistry::Shared().Register(
        std::string(MainScreenTemplates::LibraryEnd), [](Platform::Node& root) {
            root.AddComponent<Platform::RecyclingScrollerCellView>();
            root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(100);
            root.AddComponent<RecordingStrip>();
        });
    OpenLibrary();
    AnswerLibraryCalls(0);
    Platform::RecyclingScroller& scroller =
        *List(LibraryTab::RecentlyViewed).GetNode().GetComponentInChildren<Platform::RecyclingScroller>();
    bool empty = false;
    RecordingStrip* strip = nullptr;
    // The empty cell and the end cell are on screen together, so one pass over the active cells
    // finds both.
    for (auto* cell : scroller.ActiveCellViews()) {
        empty = empty || cell->GetNode().Name() == "LibraryEmpty";
        if (auto* found = cell->GetNode().GetComponent<RecordingStrip>())
            strip = found;
    }
    EXPECT_TRUE(empty);
    ASSERT_NE(strip, nullptr);
    ASSERT_FALSE(strip->calls.empty());
    // No type means every type, and no id means that no title is excluded.
    EXPECT_EQ(strip->calls.back().first, std::nullopt);
    EXPECT_EQ(strip->calls.back().second, std::nullopt);
}

} // namespace
} // namespace Orvane::Discovery
