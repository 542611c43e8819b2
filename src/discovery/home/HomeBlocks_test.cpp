/*
 * Checks the home tab's blocks, cards and banner carousel in a real scene with a screen stack.
 * Block builds a block with its parts, Response turns short JSON into the data it is given, and
 * what a click does is read from FiltersDouble or from the screen that opened. FiltersDouble
 * stands in for the catalogue inside the main screen and exists only once OpenMain has run, so
 * tests that read its calls open the main screen first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/discovery/IToonsTabFilters.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenTab.h"
#include "src/discovery/home/BannersCarousel.h"
#include "src/discovery/home/HomeTabBlocks.h"
#include "src/discovery/home/HomeTabCards.h"
#include "src/discovery/home/ICarouselBannersVisibilitySetter.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/series/page/ComicPreviewScreen.h"
#include "src/ui/ContentLoaderPool.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/helpers/AppIcons.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Orvane::Discovery {

namespace {

// The catalogue as the blocks steer it, recording each call.
class FiltersDouble final : public MainScreenTab, public IToonsTabFilters {
public:
    void ScrollToTop() override { }
    void SetFilters(const std::unordered_set<int>& tagIds, Protocol::ToonTypeFlags contentTypes) override
    {
        // Writes the tags and then the types as a number, so tag 7 with types 2 reads "filters {7}
        // 2".
        calls.push_back("filters " + Ids(tagIds) + " " + std::to_string(static_cast<int>(contentTypes)));
    }
    void SetSettingsFilterData(const Protocol::SettingsFilterData& data) override
    {
        // Keeps the sort order only; the other filter data does not show up in the recorded call.
        calls.push_back("settings " + data.orderBy);
    }
    void OpenFiltersPopupWithNewFilters(const std::unordered_set<int>& tagIds,
                                        Protocol::ToonTypeFlags contentTypes) override
    {
        calls.push_back("popup " + Ids(tagIds) + " " + std::to_string(static_cast<int>(contentTypes)));
    }
    // Joins the ids without a separator and in the set's own order, so the text is predictable
    // only for none or one id.
    static std::string Ids(const std::unordered_set<int>& ids)
    {
        std::string text = "{";
        for (int id : ids)
            text += std::to_string(id);
        return text + "}";
    }
    std::vector<std::string> calls;
};

// Changing the hidden set tells nobody: a test must invoke the event, or rebuild the banners
// itself, for the change to show.
class RecordingSetter final : public ICarouselBannersVisibilitySetter {
public:
    Platform::Event<>& OnBannersVisibilityChanged() override { return changed; }
    bool IsBannerHidden(const std::string& bannerId) override { return hidden.contains(bannerId); }
    Platform::Event<> changed;
    std::unordered_set<std::string> hidden;
};

// Wraps the given JSON in the outer "data" object, so a test writes only the lists it is about.
std::shared_ptr<Protocol::GetBlocksResponse> Response(const std::string& data)
{
    return std::make_shared<Protocol::GetBlocksResponse>(
        Json::JsonMapper::FromJson<Protocol::GetBlocksResponse>(R"({"data":)" + data + "}"));
}

class HomeBlocksTest : public ::testing::Test {
protected:
    HomeBlocksTest()
    {
        // Two registries are in use: cards and banner panels are registered in the shared one, the
        // main screen in the stack's own, and the comic preview in both.
        auto& shared = Platform::TemplateRegistry::Shared();
        shared.Register("Test/HomeCard", [](Platform::Node& root) { root.AddComponent<HomeTabStaffPickedShowCard>(); });
        shared.Register("Test/HomeGenre", [](Platform::Node& root) { root.AddComponent<GenreCard>(); });
        shared.Register("Test/HomeBanner",
                        [](Platform::Node& root) { root.AddComponent<UI::InfiniteCarouselPanel>(); });
        stack.templates.Register("Screens/MainScreen", [this](Platform::Node& root) {
            // Runs when the main screen is created, which is the moment the fixture's pointer to
            // the double becomes valid.
            filters = &root.CreateChild("Toons").AddComponent<FiltersDouble>();
            root.AddComponent<MainScreen>().SetParts(nullptr, nullptr, filters, nullptr, nullptr);
        });
        Series::ComicPreviewScreen::RegisterTemplates(stack.templates);
        Series::ComicPreviewScreen::RegisterTemplates(shared);
    }

    template <class TBlock>
    TBlock& Block(const char* cardTemplate)
    {
        Platform::Node& node = stack.scene.CreateNode("Block");
        HomeTabListBlockParts parts;
        parts.header = &node.CreateChild("Header").AddComponent<Platform::Text>();
        parts.seeAllButton = &node.CreateChild("SeeAll").AddComponent<Platform::Button>();
        parts.listContent = &node.CreateChild("List");
        parts.cardTemplate = cardTemplate;
        auto& block = node.AddComponent<TBlock>();
        block.SetParts(parts);
        // The parts and the container are given before Awake, so the block wakes with its header,
        // button, list and card template in place.
        block.Inject(stack.container);
        block.Awake();
        return block;
    }
    // A failed assertion here leaves only this helper, not the test that called it.
    void OpenMain() { ASSERT_NE(stack.screens.CreateScreen("MainScreen"), nullptr); }

    FiltersDouble* filters = nullptr;
    // Declared before the stack, so it is built first and destroyed last: the container in the
    // stack is bound to this very object.
    UI::ContentLoaderPool pool{nullptr};
    Testing::ScreenStackFixture stack{[this](Platform::Container& c) {
        c.Bind<IScreenManager>().FromInstance(static_cast<IScreenManager&>(stack.screens));
        c.Bind<UI::ContentLoaderPool>().FromInstance(pool);
    }};
};

TEST_F(HomeBlocksTest, EditorsChoiceTakesTheNewerListRefusesAnEmptyOneAndHidesSeeAllWithoutFilter)
{
    auto& block = Block<HomeTabStaffPickedBlock>("Test/HomeCard");
    // Both lists hold the slug "s", the old one with one title and the new one with two, so a
    // count of 2 shows which was taken. The new entry has no filter, which is why See All is
    // hidden.
    EXPECT_TRUE(block.SetData(
        Response(R"({"editors_choice":[{"slug":"s","title":"old","data":{"toons":[{"id":1}],"filter":{}}}],
                    "editors_choice_v2":[{"slug":"s","title":"new","data":{"toons":[{"id":2},{"id":3}]}}]})"),
        "s", Protocol::ToonTypeFlags::All));
    EXPECT_EQ(block.List()->Cards().size(), 2u);
    EXPECT_FALSE(block.GetNode().Find("SeeAll")->ActiveSelf());
    // An empty list is refused here, as is a null response below.
    EXPECT_FALSE(block.SetData(Response(R"({"editors_choice":[{"slug":"s","data":{"toons":[]}}]})"), "s",
                               Protocol::ToonTypeFlags::All));
    EXPECT_FALSE(block.SetData(nullptr, "s", Protocol::ToonTypeFlags::All));
}

TEST_F(HomeBlocksTest, EmptySpotlightAndRankingAreShownButAMissingListIsNot)
{
    auto& spotlight = Block<HomeTabSpotlightBlock>("Test/HomeCard");
    auto& ranking = Block<HomeTabWeeklyRankingsBlock>("Test/HomeCard");
    // Unlike the editors' choice, these two blocks accept a list that is present but empty.
    EXPECT_TRUE(spotlight.SetData(Response(R"({"spotlight":[{"slug":"s","data":{"toons":[]}}]})"), "s",
                                  Protocol::ToonTypeFlags::All));
    EXPECT_TRUE(ranking.SetData(Response(R"({"ranking":[{"slug":"s","data":{"toons":[]}}]})"), "s",
                                Protocol::ToonTypeFlags::All));
    // Here the list itself is absent, and in the next check no entry has the requested slug; both
    // are refused.
    EXPECT_FALSE(
        ranking.SetData(Response(R"({"ranking":[{"slug":"s","data":{}}]})"), "s", Protocol::ToonTypeFlags::All));
    EXPECT_FALSE(ranking.SetData(Response(R"({"ranking":[{"slug":"other","data":{"toons":[]}}]})"), "s",
                                 Protocol::ToonTypeFlags::All));
}

TEST_F(HomeBlocksTest, SeeAllHandsTheFilterToTheCatalogue)
{
    // Without the main screen there would be no catalogue for See All to reach, and filters would
    // still be null.
    OpenMain();
    auto& block = Block<HomeTabStaffPickedBlock>("Test/HomeCard");
    ASSERT_TRUE(block.SetData(
        Response(R"({"editors_choice":[{"slug":"s","data":{"toons":[{"id":1}],"filter":{"order_by":"-likes"}}}]})"),
        "s", Protocol::ToonTypeFlags::Show));
    block.ClickSeeAll();
    // The order_by of the JSON arrives unchanged, minus sign included.
    EXPECT_EQ(filters->calls, std::vector<std::string>{"settings -likes"});
}

TEST_F(HomeBlocksTest, GenresOpenTheCatalogueWithTheCategorysTypes)
{
    OpenMain();
    auto& block = Block<HomeTabGenresBlock>("Test/HomeGenre");
    ASSERT_TRUE(block.SetData(Response(R"({"genres":[{"slug":"g","data":{"genres":[{"id":7,"name":"Drama"}]}}]})"), "g",
                              Protocol::ToonTypeFlags::Novel));
    // The checked at() throws if no card was made, instead of reading past the end.
    auto* card = dynamic_cast<GenreCard*>(block.List()->Cards().at(0));
    ASSERT_NE(card, nullptr);
    card->Click();
    block.ClickSeeAll();
    // The card click sets its own tag, 7, with the block's types. See All makes the other two
    // calls: it clears the tags and then opens the popup, also without tags. The 2 in each line is
    // the number of Novel.
    EXPECT_EQ(filters->calls, (std::vector<std::string>{"filters {7} 2", "filters {} 2", "popup {} 2"}));
}

TEST_F(HomeBlocksTest, AGenreColourThatDoesNotParseKeepsTheLastOne)
{
    Platform::Node& node = stack.scene.CreateNode("Genre");
    auto& name = node.CreateChild("Name").AddComponent<Platform::Text>();
    auto& button = node.AddComponent<UI::MultiGraphicsButton>();
    auto& card = node.AddComponent<GenreCard>();
    card.SetParts(&button, nullptr, &name);
    stack.loop.RunFrames(1);
    Protocol::TagResource tag;
    tag.color = "#ff0000";
    card.SetDataOrNull(&tag);
    stack.loop.RunFrames(5);
    // The text's own colour after the valid tag is the reference, so the test depends on no exact
    // colour value, only on the bad one changing nothing.
    const Platform::Color red = name.GetColor();
    tag.color = "not a colour";
    card.SetDataOrNull(&tag);
    stack.loop.RunFrames(5);
    EXPECT_EQ(name.GetColor(), red);
}

TEST_F(HomeBlocksTest, AnEpisodeCoverOpensThePreviewAtItsPlace)
{
    Platform::Node& node = stack.scene.CreateNode("Episode");
    auto& card = node.AddComponent<HomeTabStaffPickedEpisodeCard>();
    card.Inject(stack.container);
    // The place is counted from 0, so 2 is the last of the three covers, and the preview must open
    // on that panel.
    card.SetAdditionalData({"a", "b", "c"}, 2);
    card.Click();
    auto* preview = stack.screens.FindScreen<Series::ComicPreviewScreen>();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->Carousel(), nullptr);
    EXPECT_EQ(preview->Carousel()->SelectedPanelIndex(), 2);
}

TEST(HomeBlurTest, TheFourthCardOfThreeSpritesTakesTheFirst)
{
    Platform::Loop loop;
    Platform::Scene scene{loop};
    HomeTabBlurParts blur;
    blur.blurBackground = &scene.CreateNode("Blur").AddComponent<Platform::Image>();
    // The first sprite is made from a different icon than the other two, so taking the wrong one
    // can be told apart.
    for (int i = 0; i < 3; ++i)
        blur.blurSprites.push_back(UI::AppIcons::Sprite(i == 0 ? UI::AppIcons::Comic : UI::AppIcons::Novel));
    // Index 3 is the fourth card; with three sprites it wraps round to index 0.
    blur.SetDataIndex(3);
    EXPECT_EQ(blur.blurBackground->GetSprite(), blur.blurSprites[0]);
}

TEST_F(HomeBlocksTest, HiddenAndUnknownBannersAreLeftOutAndAllHiddenHidesTheCarousel)
{
    RecordingSetter setter;
    Platform::Node& node = stack.scene.CreateNode("Banners");
    // Inactive while it is put together, so that OnEnable runs only once the parts and the setter
    // are in place.
    node.SetActive(false);
    auto& carousel = node.CreateChild("Carousel").AddComponent<UI::InfiniteCarousel>();
    auto& banners = node.AddComponent<BannersCarousel>();
    banners.SetParts({&carousel, {{{"premium_subscription", "Test/HomeBanner"}, {"x", "Test/HomeBanner"}}}, true});
    banners.Construct(&stack.container, {&setter});
    setter.hidden = {"premium_subscription"};
    // OnEnable runs now: with no ids set yet it builds nothing, but it subscribes to the setter,
    // which the last step needs.
    node.SetActive(true);
    Orvane::Testing::ErrorLines errors;
    // The three ids take the three ways through the rebuild: the hidden one is dropped silently,
    // the unknown one is logged, and "x" gets a panel.
    banners.SetBannerIds({"premium_subscription", "unknown", "x"});
    EXPECT_EQ(banners.ShownBannerIds(), std::vector<std::string>{"x"});
    EXPECT_EQ(errors.On(std::string(BannersCarousel::LogChannel)),
              std::vector<std::string>{"Unknown banner id: unknown"});
    // No event is sent for this change, so the rebuild is called by hand; with no panel left the
    // carousel's node goes inactive.
    setter.hidden = {"premium_subscription", "x"};
    banners.CreateBanners();
    EXPECT_FALSE(carousel.GetNode().ActiveSelf());
    setter.hidden.clear();
    // Here the rebuild comes from the subscription. It is still alive because only the child node
    // of the carousel was hidden, not the node that holds the banners component.
    setter.changed.Invoke();
    EXPECT_TRUE(carousel.GetNode().ActiveSelf());
    EXPECT_EQ(banners.ShownBannerIds(), (std::vector<std::string>{"premium_subscription", "x"}));
}

} // namespace

} // namespace Orvane::Discovery
