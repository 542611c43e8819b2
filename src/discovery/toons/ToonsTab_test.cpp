/*
 * Drives the toons tab inside a MainScreen and checks the catalogue requests it sends, along with
 * the nodes, counters and analytics that follow from them. A test calls Open() first, which fills
 * the `main` pointer that the node and tab helpers read. It then changes the sorting, filters,
 * language or sub-tab and compares the newest "/v2/toons/toons" URL with the expected one.
 * Answer() plays the server when a test depends on what the list holds.
 */
#include "src/discovery/toons/ToonsTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/toons/MultipageScrollerContainer.h"
#include "src/discovery/toons/TagFiltersPopup.h"
#include "src/discovery/toons/ToonsFixture_testsupport.h"
#include "src/screens/overlay/OverlayDropdown.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/series/cards/ToonCardSorted.h"
#include "src/ui/ScrollRectRefreshIndicator.h"

namespace Orvane::Discovery {
namespace {

using Type = Protocol::ToonTypeFlags;

class ToonsTabTest : public Testing::ToonsFixture {
protected:
    // Settles twice: once for the new screen and once after the tab is selected, so that the
    // opening request is already recorded when the caller gets the tab.
    ToonsTab& Open()
    {
        main = stack.screens.CreateScreen<MainScreen>();
        Settle();
        main->SelectTab(MainScreen::Tab::Toons, false);
        Settle();
        return Tab();
    }
    ToonsTab& Tab() const { return *dynamic_cast<ToonsTab*>(main->ToonsTab()); }
    std::string Last() const { return LastUrl("/v2/toons/toons"); }
    // Looks at the newest request only. After an action that sends nothing, it would still be
    // matching the URL from the step before.
    bool Has(const std::string& part) const { return Last().find(part) != std::string::npos; }
    Platform::Node& Node(const std::string& path) const { return *main->GetNode().Find("ToonsTab/" + path); }
    // Answers the newest request, not the oldest one waiting, then runs until the tab's request
    // object reports `total`, so callers can check the views straight away. A failed ASSERT_TRUE
    // leaves only this helper; the calling test goes on.
    void Answer(int count, int total)
    {
        client.Answer(CallsTo("/v2/toons/toons").back(), 200, Testing::ToonsPage(count, total));
        ASSERT_TRUE(RunUntil([&] { return Tab().Controller()->MultipageRequest()->Total() == total; }));
        Settle();
    }

    // Null until Open() has run; Tab() and Node() dereference it unchecked.
    MainScreen* main = nullptr;
};

TEST_F(ToonsTabTest, AFreshTabAsksForShowsByTitleWithoutTagsAndItsFiltersButtonIsInactive)
{
    ToonsTab& tab = Open();
    ASSERT_EQ(CallsTo("/v2/toons/toons").size(), 1u);
    EXPECT_EQ(Last(), "/v2/toons/toons?filter[type]=show&include=media,episodes,tags&sort=title&page=1");
    EXPECT_EQ(Header(CallsTo("/v2/toons/toons")[0], "X-Locale"), "en");
    EXPECT_TRUE(tab.IsFiltersDefault());
    EXPECT_EQ(tab.ActiveFiltersCount(), 0);
    EXPECT_FALSE(Node("Views/SortRow/FiltersButton/Counter").ActiveSelf());
    EXPECT_FALSE(Node("Views/SortRow/FiltersButton/ActiveMark").ActiveSelf());
    EXPECT_EQ(Node("Views/SortRow/FiltersButton/Icon").GetComponent<Platform::Image>()->GetSprite(),
              Node("Views/SortRow/FiltersButton/ActiveMark").GetComponent<Platform::Image>()->GetSprite())
        << "both show the inactive sprite";

    // Title comes last on purpose: a fresh tab already sorts by title, so in first place its check
    // would pass on the opening request. The closing "&" pins the end of the value.
    const struct {
        ToonsTab::Sorting sorting;
        const char* sort;
    } sorts[] = {{ToonsTab::Sorting::Views, "sort=-views&"},
                 {ToonsTab::Sorting::Likes, "sort=-likes&"},
                 {ToonsTab::Sorting::Updates, "sort=-lastEpisodeDate&"},
                 {ToonsTab::Sorting::Title, "sort=title&"}};
    for (const auto& sort : sorts) {
        // The enum's number doubles as the dropdown index, so the options must stay in the order
        // of ToonsTab::Sorting.
        tab.SortingDropdown()->SetSelectedIndex(static_cast<int>(sort.sorting));
        EXPECT_TRUE(Has(sort.sort)) << Last();
        EXPECT_TRUE(Has("page=1")) << "from the top";
    }
    // Values out of range don't fail hard: the sorting falls back to "title" and the analytics id
    // to an empty string, each with a logged error.
    EXPECT_EQ(ToonsTab::SortValue(9), "title");
    EXPECT_TRUE(HasError("[ToonsTab] Unsupported sorting 9"));
    EXPECT_EQ(ToonsTab::AnalyticsIdOf(5), "");
    EXPECT_TRUE(HasError("[ToonsTab] Unknown tab index = 5"));
}

TEST_F(ToonsTabTest, TheFiltersCountIsTheTagsPlusOneForOtherTypesThanShows)
{
    ToonsTab& tab = Open();
    // Types add one to the count however many are chosen: Novel and Comic without tags give 1,
    // while tags 4 and 2 with Show give 2 + 0 = 2. Unknown is treated as Show, so it counts 0. The
    // ids and type names are expected in sorted order, {4, 2} becoming "2,4", because an unordered
    // set has no order of its own.
    const struct {
        std::unordered_set<int> tags;
        Type types;
        int count;
        const char* query;
    } cases[] = {
        {{}, Type::Novel | Type::Comic, 1, "filter[type]=comic,novel&"},
        {{4, 2}, Type::Show, 2, "filter[tag_id]=2,4&filter[type]=show&"},
        {{}, Type::Unknown, 0, "filter[type]=show&"},
    };
    for (const auto& c : cases) {
        tab.SetFilters(c.tags, c.types);
        EXPECT_EQ(tab.ActiveFiltersCount(), c.count);
        EXPECT_EQ(tab.IsFiltersDefault(), c.count == 0);
        EXPECT_EQ(Node("Views/SortRow/FiltersButton/Counter").ActiveSelf(), c.count != 0);
        if (c.count) {
            EXPECT_EQ(Node("Views/SortRow/FiltersButton/Counter").GetComponent<Platform::Text>()->GetText(),
                      std::to_string(c.count));
        }
        EXPECT_TRUE(Has(c.query)) << Last();
    }
    // The last case follows one with tags, so this also shows that the old tags are gone from the
    // query.
    EXPECT_FALSE(Has("filter[tag_id]")) << "no empty tag filter";
}

TEST_F(ToonsTabTest, ABlocksSeeAllPicksItsOrderAndTagsAndAlwaysShows)
{
    ToonsTab& tab = Open();
    // Starts from Comic so that "filter[type]=show" below can only come from the block's data
    // replacing the type.
    tab.SetFilters({}, Type::Comic);
    Protocol::SettingsFilterData data;
    data.orderBy = "views";
    data.genres = std::vector<int>{3};
    data.tags = std::vector<int>{7};
    // Genres and tags end up in one tag filter: {3} and {7} are sent as "3,7".
    tab.SetSettingsFilterData(data);
    EXPECT_EQ(tab.SortingDropdown()->SelectedIndex(), static_cast<int>(ToonsTab::Sorting::Views));
    EXPECT_TRUE(Has("filter[tag_id]=3,7&filter[type]=show&include=media,episodes,tags&sort=-views&")) << Last();

    // The block's order names carry no minus sign. "views" is known and is sent as "-views", but
    // "-views" as input is not, so the sorting falls back to Title.
    data.orderBy = "-views";
    data.genres.reset();
    data.tags.reset();
    tab.SetSettingsFilterData(data);
    EXPECT_TRUE(HasError("[ToonsTab] Unsupported sorting -views"));
    EXPECT_EQ(tab.SortingDropdown()->SelectedIndex(), static_cast<int>(ToonsTab::Sorting::Title));
    EXPECT_TRUE(tab.GetFilters().empty()) << "missing lists count as empty";
}

TEST_F(ToonsTabTest, ALanguageChangeDropsOnlyTheTagsAndAsksInTheNewLanguage)
{
    ToonsTab& tab = Open();
    tab.SetFilters({5}, Type::Novel);
    tab.SortingDropdown()->SetSelectedIndex(static_cast<int>(ToonsTab::Sorting::Likes));
    // The code changes before the event fires, so that whatever reads it in response already gets
    // "ru".
    texts.code = "ru";
    texts.OnLanguageChanged().Invoke("ru");
    EXPECT_TRUE(tab.GetFilters().empty());
    // SetFilters takes combinable flags while GetContentTypes returns a set of ToonTypeSingle
    // numbers, hence the different enum here.
    EXPECT_EQ(tab.GetContentTypes(), (std::unordered_set<int>{static_cast<int>(Protocol::ToonTypeSingle::Novel)}));
    EXPECT_EQ(Last(), "/v2/toons/toons?filter[type]=novel&include=media,episodes,tags&sort=-likes&page=1");
    EXPECT_EQ(Header(CallsTo("/v2/toons/toons").back(), "X-Locale"), "ru");
}

TEST_F(ToonsTabTest, ASubTabSwitchReloadsFromPageOneAndEmptyOrNotFollowsTheTotal)
{
    ToonsTab& tab = Open();
    Answer(0, 0);
    auto* full = Node("Views/FullScreenView").GetComponent<MultipageScrollerContainer>();
    EXPECT_TRUE(full->NoComicsContainer()->ActiveSelf());
    EXPECT_FALSE(full->HasComicsContainer()->ActiveSelf());
    const float height = Node("Views/FullScreenView/List").Transform().GetRect().height;
    EXPECT_FLOAT_EQ(full->ScrollerControllerSettings().baseSize.y, height) << "a cell is as tall as the view";

    // Baseline for the counts below: the switch to Grid adds one request, the new sorting a second
    // and the refresh a third, while opening Search adds none.
    const std::size_t before = CallsTo("/v2/toons/toons").size();
    tab.SetSelectedTab(ToonsTab::Tab::Grid);
    Settle();
    EXPECT_EQ(CallsTo("/v2/toons/toons").size(), before + 1);
    EXPECT_TRUE(Has("page=1"));
    auto* grid = Node("Views/Grid").GetComponent<MultipageScrollerContainer>();
    EXPECT_FALSE(grid->NoComicsContainer()->ActiveSelf()) << "not known yet: the list shows";
    EXPECT_TRUE(grid->HasComicsContainer()->ActiveSelf());
    // The sorting changes while the grid's first request is still unanswered, so Answer() below
    // replies to the Likes request, the newest one.
    tab.SortingDropdown()->SetSelectedIndex(static_cast<int>(ToonsTab::Sorting::Likes));
    Answer(3, 3);
    EXPECT_TRUE(grid->HasComicsContainer()->ActiveSelf());
    const auto cards = Node("Views/Grid").GetComponentsInChildren<Series::ToonCardSorted>();
    ASSERT_FALSE(cards.empty());
    for (const auto* card : cards)
        EXPECT_EQ(card->GetSorting(), Series::ToonCardSorted::Sorting::Likes) << "the card shows the order's figure";
    const std::string beforeRefresh = Last();
    grid->ScrollRectRefreshIndicator()->OnRefresh.Invoke();
    Settle();
    EXPECT_EQ(Last(), beforeRefresh) << "the same list again from page 1";
    EXPECT_EQ(CallsTo("/v2/toons/toons").size(), before + 3);
    EXPECT_EQ(tab.GetOpenedTabAnalyticsId(), "main_screen/toons/grid_view");
    tab.SetSelectedTab(ToonsTab::Tab::Search);
    Settle();
    EXPECT_EQ(CallsTo("/v2/toons/toons").size(), before + 3) << "search keeps the list";
    std::vector<std::string> opens;
    // Keeps the journal lines that begin with the tab's prefix (rfind from position 0 is a
    // starts-with test) and cuts them down to the screen id.
    for (const std::string& line : stack.journal)
        if (line.rfind("screen_open screen_id=main_screen/toons/", 0) == 0)
            opens.push_back(line.substr(std::string("screen_open screen_id=").size()));
    // The full-screen view comes first although the test never selects it: it is the sub-tab the
    // tab opens with.
    EXPECT_EQ(opens, (std::vector<std::string>{"main_screen/toons/full_screen_view", "main_screen/toons/grid_view",
                                               "main_screen/toons/search"}));
}

TEST_F(ToonsTabTest, TheFiltersButtonOpensThePopupWithTheTabsChoiceAndItsCloseSetsTheFilters)
{
    ToonsTab& tab = Open();
    tab.SetFilters({8}, Type::Comic);
    tab.OpenFiltersPopup();
    Settle();
    auto* popup = dynamic_cast<TagFiltersPopup*>(stack.screens.GetTopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SelectedFilters(), (std::unordered_set<int>{8}));
    // SelectedFilters() gives access to the popup's own set, so this insert stands in for the user
    // picking a tag. The tab sees it once the popup closes.
    popup->SelectedFilters().insert(9);
    popup->CloseScreen(true);
    Settle();
    EXPECT_EQ(tab.GetFilters(), (std::unordered_set<int>{8, 9}));
    EXPECT_TRUE(Has("filter[tag_id]=8,9&filter[type]=comic&")) << Last();

    // The popup must start from the arguments here, not from the tab's current {8, 9} and Comic.
    tab.OpenFiltersPopupWithNewFilters({1}, Type::Audio);
    Settle();
    popup = dynamic_cast<TagFiltersPopup*>(stack.screens.GetTopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SelectedFilters(), (std::unordered_set<int>{1}));
    EXPECT_EQ(popup->SelectedContentTypes(),
              (std::unordered_set<int>{static_cast<int>(Protocol::ToonTypeSingle::Audio)}));
}

} // namespace
} // namespace Orvane::Discovery
