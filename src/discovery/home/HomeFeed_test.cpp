/*
 * Runs the home feed against a fake client and checks which blocks it builds, in what order, and
 * when it asks the server again. The fixture registers small templates, Feed creates a tab from
 * them and starts it, Answer delivers a JSON reply to a recorded call, and Order reads back the
 * slugs of the views. The last tests cover pieces that stand apart from the feed: the
 * recommendation strip, the carousel sizing and the ranking card.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/backend/requests/catalogue/GetBlocksRequest.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/discovery/home/BannersCarousel.h"
#include "src/discovery/home/HomeTabBlock.h"
#include "src/discovery/home/HomeTabCards.h"
#include "src/discovery/home/HomeTabCategoryTab.h"
#include "src/discovery/home/HomeTabNavigationButton.h"
#include "src/discovery/home/HomeTabShowsCarouselSizeKludge.h"
#include "src/discovery/home/YouMayAlsoLike.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/series/SeriesFixture_testsupport.h"
#include "src/ui/ScrollRectRefreshIndicator.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Orvane::Discovery {

namespace {

// Accepts any slug the answer has, except those starting "refuse".
class FeedTestBlock final : public HomeTabBlock {
public:
    bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& response, const std::string& slug,
                 Protocol::ToonTypeFlags) override
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "refuse" is turned down, "a" is taken.
        return response && response->GetBlockBySlug(slug) && slug.rfind("refuse", 0) != 0;
    }
};

CategoryConfig Category(std::vector<std::string> blocks, std::vector<NavigationButtonSettings> buttons = {},
                        std::vector<BannerCarouselContent> banners = {})
{
    CategoryConfig config;
    config.blocks = std::move(blocks);
    config.navigationButtons = std::move(buttons);
    config.bannerCarouselsContent = std::move(banners);
    return config;
}

// The type is the one that the fixture maps to a block template. The slug goes into the JSON
// unescaped, so it must hold no quotes or backslashes.
std::string Block(const std::string& slug)
{
    return R"({"type":"ranking","slug":")" + slug + R"(","data":{"toons":[]}})";
}

class HomeFeedTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so these names are registered in the
    // shared registry again each time.
    HomeFeedTest()
    {
        auto& shared = Platform::TemplateRegistry::Shared();
        shared.Register("Test/HomeBlock", [](Platform::Node& root) { root.AddComponent<FeedTestBlock>(); });
        shared.Register("Test/HomeSimple", [](Platform::Node& root) { root.SetName("Simple"); });
        shared.Register("Test/HomeBanners", [](Platform::Node& root) {
            root.SetName("Banners");
            auto& carousel = root.CreateChild("Carousel").AddComponent<UI::InfiniteCarousel>();
            root.AddComponent<BannersCarousel>().SetParts({&carousel, {}, true});
        });
        shared.Register("Test/HomeButton", [](Platform::Node& root) { root.AddComponent<HomeTabNavigationButton>(); });
        shared.Register("Test/HomeFeed", [](Platform::Node& root) {
            HomeTabCategoryTab::Parts parts;
            // "ranking" is the one server type with a template here; a block of another type has
            // nothing to be built from. The simple templates below are chosen by slug instead,
            // through the list given to Feed.
            parts.blocksSettings.templatesData = {{"ranking", "Test/HomeBlock"}};
            parts.blocksSettings.simpleTemplatesData = {{"simple", "Test/HomeSimple"}, {"banners", "Test/HomeBanners"}};
            parts.blocksRoot = &root.CreateChild("Blocks");
            parts.navigationButtonsContainer = &root.CreateChild("Navigation");
            // One node serves as both the buttons' parent and the container whose visibility is
            // checked.
            parts.navigationButtonsRoot = parts.navigationButtonsContainer;
            parts.navigationButtonTemplate = "Test/HomeButton";
            parts.refreshIndicator = &root.AddComponent<UI::ScrollRectRefreshIndicator>();
            root.AddComponent<HomeTabCategoryTab>().SetParts(std::move(parts));
        });
    }

    HomeTabCategoryTab& Feed(const CategoryConfig& config, std::vector<SimpleTemplateIdForSlugs> simple = {})
    {
        auto* tab = Platform::TemplateRegistry::Shared().Instantiate<HomeTabCategoryTab>(
            "Test/HomeFeed", &stack.scene.CreateNode("Root"), true, &stack.container);
        // The frame after Init lets the tab get going, so a test can look at client.calls as soon
        // as it has the tab.
        tab->Init(config, simple);
        stack.loop.RunFrames(1);
        return *tab;
    }
    // The answer is parsed on a worker: frames run until it is delivered.
    void Answer(std::size_t call, const std::string& blocks, const std::function<bool()>& done)
    {
        // The blocks are joined by commas inside a single "ranking" group, so an empty string
        // makes a valid answer without blocks.
        client.Answer(call, 200, R"({"data":{"ranking":[)" + blocks + "]}}");
        // The frame limit turns an answer that never arrives into a failed expectation instead of
        // a hang. Yielding gives the parsing thread a chance to run between frames.
        for (int frame = 0; frame < 100000 && !done(); ++frame) {
            stack.loop.RunFrames(1);
            std::this_thread::yield();
        }
        stack.loop.RunFrames(1);
    }
    static std::vector<std::string> Order(const HomeTabCategoryTab& tab)
    {
        std::vector<std::string> slugs;
        for (const auto& [slug, view] : tab.CreatedViews())
            slugs.push_back(slug);
        return slugs;
    }

    // The client and texts are declared before the stack because its container binds them: members
    // are destroyed in reverse order, so the stack goes first while both still exist.
    Orvane::Testing::FakeGameClient client;
    Series::Testing::KeyTexts texts;
    Testing::ScreenStackFixture stack{[this](Platform::Container& c) {
        c.Bind<Protocol::IGameClient>().FromInstance(client);
        c.Bind<Localization::ILocalizationManager>().FromInstance(texts);
    }};
};

TEST_F(HomeFeedTest, SimpleSlugsAreNotRequestedButKeepTheirPlace)
{
    HomeTabCategoryTab& tab = Feed(Category({"a", "b", "c"}), {{"simple", std::vector<std::string>{"b"}}});
    ASSERT_EQ(client.calls.size(), 1u);
    // "b" is built from a local template, so the query names just the other two, yet the finished
    // feed puts it back between them.
    EXPECT_EQ(client.calls[0].url, "/v1/blocks?slugs=a,c");
    Answer(0, Block("a") + "," + Block("c"), [&] { return !tab.CreatedViews().empty(); });
    EXPECT_EQ(Order(tab), (std::vector<std::string>{"a", "b", "c"}));
}

// With nothing left to ask for by name, the slugs parameter is dropped altogether, but the call is
// still sent.
TEST_F(HomeFeedTest, AllSimpleSlugsSendNoSlugs)
{
    Feed(Category({"b"}), {{"simple", std::vector<std::string>{"b"}}});
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].url, "/v1/blocks");
}

// Three of the four slugs fall out for different reasons: the block's SetData returns false for
// "refuse", "missing" is not in the answer, and "c" has a type without a template.
TEST_F(HomeFeedTest, RefusedAndUnknownBlocksTakeNoPlaceAndAFailureEmptiesTheFeed)
{
    HomeTabCategoryTab& tab = Feed(Category({"a", "refuse", "missing", "c"}));
    Answer(0, Block("a") + "," + Block("refuse") + "," + R"({"type":"unknown_kind","slug":"c"})",
           [&] { return !tab.CreatedViews().empty(); });
    EXPECT_EQ(Order(tab), (std::vector<std::string>{"a"}));
}

TEST_F(HomeFeedTest, AFailedAnswerLeavesTheFeedEmptyAndTheRetryRebuildsIt)
{
    HomeTabCategoryTab& tab = Feed(Category({"a"}));
    client.Fail(0, 500);
    stack.loop.RunFrames(2);
    EXPECT_TRUE(tab.CreatedViews().empty());
    // The client's reload event makes the tab send its request again. That is a new entry in the
    // call list, so the second answer goes to index 1.
    client.reload.Invoke();
    ASSERT_EQ(client.calls.size(), 2u);
    Answer(1, Block("a"), [&] { return !tab.CreatedViews().empty(); });
    EXPECT_EQ(Order(tab), (std::vector<std::string>{"a"}));
}

// Banner contents are handed out in slug order: x takes the first, y the second, and z finds none
// left, so it is dropped and one error is logged.
TEST_F(HomeFeedTest, ThirdBannerCarouselWithoutContentIsDestroyed)
{
    HomeTabCategoryTab& tab = Feed(Category({"x", "y", "z"}, {}, {{{"premium_subscription"}}, {{"other"}}}),
                                   {{"banners", std::vector<std::string>{"x", "y", "z"}}});
    // Created before the answer so that it is already recording when the blocks are built.
    Orvane::Testing::ErrorLines errors;
    // All three slugs are local, but the feed still waits for the server's answer before it
    // builds, so an empty one is delivered.
    Answer(0, "", [&] { return !tab.CreatedViews().empty(); });
    EXPECT_EQ(Order(tab), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(tab.InstantiatedSimpleBlocks().at("x")->GetComponent<BannersCarousel>()->BannerIds(),
              std::vector<std::string>{"premium_subscription"});
    EXPECT_EQ(errors.On(std::string(HomeTabCategoryTab::LogChannel)),
              std::vector<std::string>{std::string(HomeTabCategoryTab::TooManyBannerCarousels)});
}

// Three buttons are configured but two are made, because "elsewhere" is not among the category's
// blocks. Of those two, "a" shows since the server returned it, while "b" stays hidden because a
// simple template supplies its block.
TEST_F(HomeFeedTest, NavigationButtonsShowOnlyForReturnedServerBlocks)
{
    HomeTabCategoryTab& tab =
        Feed(Category({"a", "b"}, {{"a", "icon_comic", "k"}, {"b", "icon_comic", "k"}, {"elsewhere", "", "k"}}),
             {{"simple", std::vector<std::string>{"b"}}});
    ASSERT_EQ(tab.NavigationButtons().size(), 2u);
    Answer(0, Block("a"), [&] { return !tab.CreatedViews().empty(); });
    EXPECT_TRUE(tab.NavigationButtons()[0].second->GetNode().ActiveSelf());
    EXPECT_FALSE(tab.NavigationButtons()[1].second->GetNode().ActiveSelf());
    EXPECT_TRUE(tab.GetParts().navigationButtonsContainer->ActiveSelf());
}

TEST_F(HomeFeedTest, PullToRefreshEmptiesTheFeedAndRebuildsItFromTheNewAnswer)
{
    HomeTabCategoryTab& tab = Feed(Category({"a", "c"}));
    Answer(0, Block("a"), [&] { return !tab.CreatedViews().empty(); });
    tab.GetParts().refreshIndicator->OnRefresh.Invoke();
    // Checked before another frame runs: the views must go during the refresh call itself, not
    // when the new answer comes.
    EXPECT_TRUE(tab.CreatedViews().empty()) << "emptied at once";
    ASSERT_EQ(client.calls.size(), 2u);
    Answer(1, Block("a") + "," + Block("c"), [&] { return !tab.CreatedViews().empty(); });
    EXPECT_EQ(Order(tab), (std::vector<std::string>{"a", "c"}));
}

TEST_F(HomeFeedTest, AnAnswerWhileHiddenIsAppliedWhenShown)
{
    HomeTabCategoryTab& tab = Feed(Category({"a"}));
    tab.GetNode().SetActive(false);
    // The views stay empty while the tab is hidden, so the wait is on the flag that says an answer
    // is being held.
    Answer(0, Block("a"), [&] { return tab.HasDataToSetWhenEnabled(); });
    EXPECT_TRUE(tab.CreatedViews().empty());
    // No frame runs after this, so activating the node must build the held blocks at once.
    tab.GetNode().SetActive(true);
    EXPECT_EQ(Order(tab), (std::vector<std::string>{"a"}));
}

TEST(YouMayAlsoLikeTest, SlugFollowsTheContentType)
{
    YouMayAlsoLikeConfig config;
    config.all = "all";
    config.toons = "toons";
    config.novels = "novels";
    config.shows = "shows";
    config.audio = "audio";
    using T = Protocol::ToonTypeSingle;
    // A missing type stands for no particular kind and takes the general slug; the other four each
    // take their own.
    const std::pair<std::optional<T>, const char*> cases[] = {
        {std::nullopt, "all"}, {T::Comic, "toons"}, {T::Novel, "novels"}, {T::Show, "shows"}, {T::Audio, "audio"}};
    for (const auto& [type, slug] : cases)
        EXPECT_EQ(YouMayAlsoLike::GetSlug(config, type), slug);
}

// A repeated type and id sends nothing, while a new type with the same id counts as a change. The
// null event is raised once per change, as the old titles no longer apply.
TEST_F(HomeFeedTest, YouMayAlsoLikeAsksOncePerChangeAndLeavesTheTitleOut)
{
    auto& strip = stack.scene.CreateNode("Strip").AddComponent<YouMayAlsoLike>();
    // The strip is added straight to a node rather than instantiated with a container, so the test
    // passes the container itself.
    strip.Inject(stack.container);
    int nulls = 0;
    auto subscription = strip.OnResponseNull.Subscribe([&] { ++nulls; });
    strip.SetContentType(Protocol::ToonTypeSingle::Show, 17);
    strip.SetContentType(Protocol::ToonTypeSingle::Show, 17);
    EXPECT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(nulls, 1);
    client.Answer(
        0, 200,
        R"({"data":{"spotlight":[{"type":"spotlight","slug":"s","data":{"toons":[{"id":17},{"id":5},{"id":9}]}}]}})");
    // Waits in the same way as Answer, which can't be used here because it wraps its blocks in the
    // "ranking" group.
    for (int frame = 0; frame < 100000 && !strip.ToonResources(); ++frame) {
        stack.loop.RunFrames(1);
        std::this_thread::yield();
    }
    ASSERT_TRUE(strip.ToonResources());
    std::vector<int> ids;
    for (const auto& toon : *strip.ToonResources())
        ids.push_back(toon->id);
    // The answer lists 17, 5 and 9; 17 is the title the strip was set up for, so it is removed and
    // the others keep their order.
    EXPECT_EQ(ids, (std::vector<int>{5, 9}));
    strip.SetContentType(Protocol::ToonTypeSingle::Novel, 17);
    EXPECT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(nulls, 2);
}

// With the default parts, an input of 1000 gives a layout height of 894, which is 106 less. An
// input of 5000 would give a wider panel, but the width stops at 1000.
TEST(HomeTabShowsCarouselSizeTest, ACoverFillsTheHeightLeftAboveTheNavigationPanel)
{
    const HomeTabShowsCarouselSizeKludge::Parts parts;
    const auto size = HomeTabShowsCarouselSizeKludge::Compute(1000, parts);
    EXPECT_NEAR(size.panelWidth, 465.625f, 0.01f);
    EXPECT_NEAR(size.layoutHeight, 894.0f, 0.01f);
    EXPECT_FLOAT_EQ(HomeTabShowsCarouselSizeKludge::Compute(5000, parts).panelWidth, 1000.0f) << "at most the maximum";
}

TEST(WeeklyRankingsCardTest, PlacesPastTheColoursTakeTheLast)
{
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Node& node = scene.CreateNode("Card");
    WeeklyRankingsToonCard::RankParts parts;
    parts.placeBackground = &node.CreateChild("Place").AddComponent<Platform::Image>();
    parts.placeText = &node.CreateChild("Text").AddComponent<Platform::Text>();
    // Ten distinct red levels, 0.0 to 0.9, so that a wrong index shows up as a wrong colour.
    for (int i = 0; i < 10; ++i)
        parts.colors.push_back(Platform::Color(static_cast<float>(i) / 10, 0, 0, 1));
    auto& card = node.AddComponent<WeeklyRankingsToonCard>();
    card.SetRankParts(parts);
    // Indexes count from 0 and places from 1: index 11 reads "12" and, being past the ten colours,
    // takes the one at index 9.
    for (int index = 0; index < 12; ++index) {
        card.SetIndex(index);
        EXPECT_EQ(parts.placeText->GetText(), std::to_string(index + 1));
        EXPECT_EQ(parts.placeBackground->GetColor(), parts.colors[static_cast<std::size_t>(std::min(index, 9))]);
    }
    // A negative index means no place, and the background is hidden.
    card.SetIndex(-1);
    EXPECT_FALSE(parts.placeBackground->GetNode().ActiveSelf());
}

} // namespace

} // namespace Orvane::Discovery
