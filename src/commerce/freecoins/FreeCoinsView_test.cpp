/*
 * Tests the free-coins card and the separate watch-button controller against an ad manager double,
 * with the real card template and a loop the tests advance by hand. The fixture starts with a
 * loaded video and a reward of 15 coins, and each test changes the double before or after it
 * builds the card. A placement has to be added before the card is built, since the view looks it
 * up once in Start. Outcomes are read from the state, the card's nodes, the list of shown videos
 * and the open popup.
 */
#include "src/commerce/freecoins/FreeCoinsView.h"

#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/commerce/bank/Product.h"
#include "src/commerce/freecoins/FreeCoinsButtonController.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "tests/doubles/AdManagerDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

using Engagement::AdResult;
using State = FreeCoinsView::State;

// The shipped free-coins card over an ad manager double and one reward product.
class FreeCoinsViewTest : public ::testing::Test {
protected:
    // The baseline is a card that can be Ready, so a test only has to take away the condition it
    // is about.
    FreeCoinsViewTest()
    {
        FreeCoinsView::RegisterTemplates(stack.templates);
        ads.loaded["FreeCoins1"] = true;
        product.UpdateReward({CurrencyType::Coins, 15, Reward::Period::Once});
    }
    Engagement::Testing::PlacementDouble& Placement(int dailyViewLimit)
    {
        Engagement::Testing::PlacementDouble& placement = ads.Add("FreeCoins1", dailyViewLimit);
        // Ties the placement to the fixture's product; without a matching sku the card would be
        // Unavailable.
        placement.config.sku = product.Sku();
        return placement;
    }
    FreeCoinsView& View()
    {
        auto* view = stack.templates.Instantiate<FreeCoinsView>(FreeCoinsView::TemplatePath, &stack.layers.Screens(),
                                                                true, &stack.container);
        // The lookup is set after Instantiate, which has been given the container, and before the
        // frame in which the first check runs. It knows one product and answers null for any other
        // sku.
        view->SetProductLookup(
            [this](const std::string& sku) -> const Product* { return sku == product.Sku() ? &product : nullptr; });
        stack.loop.RunFrames(1);
        return *view;
    }
    static std::string Views(const FreeCoinsView& view)
    {
        return view.GetViews().limitContainer->GetComponent<Platform::Text>()->GetText();
    }
    static void Press(const FreeCoinsView& view) { view.GetViews().showButton->onClick.Invoke(); }
    bool NoAdsPopupOpen() const { return stack.screens.FindScreen<Orvane::Testing::NoAdsPopup>() != nullptr; }

    Engagement::Testing::AdManagerDouble ads;
    Product product{"quillora.ads.free_coins", Bank::ProductCategory::Ads, Bank::ProductType::None};
    // The ad manager double is declared above the stack, so it is built earlier and destroyed
    // later than the container that refers to it.
    Orvane::Testing::ScreenStackFixture stack{[this](Platform::Container& c) {
        c.Bind<Engagement::IAdManager>().FromInstance(ads);
        c.Bind<ScreenManager>().FromInstance(stack.screens);
    }};
};

TEST_F(FreeCoinsViewTest, ReadyShowsTheRewardAndTheViewsAgainstTheLimitUnlessUnlimited)
{
    // A limit of -1 stands for unlimited and shows the bare count, "3". With a limit the text is
    // count and limit: 2 views of 5 read "2/5", and no views yet read "0/1".
    const struct {
        int limit;
        int views;
        const char* text;
    } cases[] = {{-1, 3, "3"}, {5, 2, "2/5"}, {1, 0, "0/1"}};
    for (const auto& c : cases) {
        Placement(c.limit).views = c.views;
        FreeCoinsView& view = View();
        EXPECT_EQ(view.CurrentState(), State::Ready) << c.text;
        EXPECT_EQ(Views(view), c.text);
        EXPECT_EQ(view.GetViews().rewardField->GetText(), "+15");
        EXPECT_TRUE(view.GetViews().rewardContainer->ActiveSelf());
        EXPECT_FALSE(view.GetViews().loader->ActiveSelf());
        EXPECT_FALSE(view.GetViews().comingSoonLabel->ActiveSelf());
        // The card is removed so that the next case is checked on a fresh one alone.
        view.GetNode().Destroy();
    }
}

TEST_F(FreeCoinsViewTest, TheStateFollowsTheAdServiceEverySecondWhileEnabled)
{
    Placement(5);
    ads.status = Engagement::IAdManager::StatusType::InProgress;
    FreeCoinsView& view = View();
    EXPECT_EQ(view.CurrentState(), State::Loader);
    EXPECT_TRUE(view.GetViews().loader->ActiveSelf());
    EXPECT_FALSE(view.GetViews().limitContainer->ActiveSelf());
    // A video is loaded and the placement is ready, so this press gets past the popup branch and
    // is stopped by the state alone.
    Press(view);
    EXPECT_TRUE(ads.shown.empty()) << "nothing is shown while loading";

    ads.status = Engagement::IAdManager::StatusType::Ok;
    // One full check interval, so the loop runs its next check and sees the new status.
    stack.loop.Advance(1000);
    EXPECT_EQ(view.CurrentState(), State::Ready);

    view.GetNode().SetActive(false);
    ads.loaded.clear();
    // Three intervals pass without a check, because disabling the node cancelled the loop. The
    // card therefore still says Ready although the video is gone.
    stack.loop.Advance(3000);
    EXPECT_EQ(view.CurrentState(), State::Ready) << "no checks while disabled";
    view.GetNode().SetActive(true);
    // Enabling starts a new loop whose first check comes before its first wait, so a single frame
    // is enough.
    stack.loop.RunFrames(1);
    EXPECT_EQ(view.CurrentState(), State::Unavailable);
    EXPECT_TRUE(view.GetViews().comingSoonLabel->ActiveSelf());
}

TEST_F(FreeCoinsViewTest, UnavailableWhenTheVideoTheLimitOrTheProductIsMissing)
{
    // Each case breaks one condition and keeps the other two good, so a failure points to the
    // condition named in it.
    const struct {
        const char* what;
        int limit;
        bool loaded;
        const char* sku;
    } cases[] = {{"limit 0", 0, true, "quillora.ads.free_coins"},
                 {"no video", 5, false, "quillora.ads.free_coins"},
                 {"no product", 5, true, "quillora.ads.other"}};
    for (const auto& c : cases) {
        Placement(c.limit).config.sku = c.sku;
        // The double is shared by the cases, so the loaded videos are reset before each one.
        ads.loaded.clear();
        if (c.loaded)
            ads.loaded["FreeCoins1"] = true;
        FreeCoinsView& view = View();
        EXPECT_EQ(view.CurrentState(), State::Unavailable) << c.what;
        EXPECT_TRUE(view.GetViews().comingSoonLabel->ActiveSelf()) << c.what;
        view.GetNode().Destroy();
    }
}

TEST_F(FreeCoinsViewTest, APressShowsTheVideoAndAfterwardsTheNewCount)
{
    Engagement::Testing::PlacementDouble& placement = Placement(5);
    placement.views = 2;
    FreeCoinsView& view = View();
    // The count goes from 2 to 3 while the video is shown, before its result reaches the view.
    ads.onShow = [&](const Engagement::Placement&) { ++placement.views; };
    ads.answer = AdResult::Success;
    Press(view);
    EXPECT_EQ(ads.shown, std::vector<std::string>{"FreeCoins1"});
    // The loop has not been advanced since the press, so the new text comes from the video's
    // callback and not from a timed check.
    EXPECT_EQ(Views(view), "3/5");
    EXPECT_FALSE(NoAdsPopupOpen());
}

TEST_F(FreeCoinsViewTest, APressAtTheLimitOrWithoutAVideoOpensTheNoAdsPopup)
{
    Engagement::Testing::PlacementDouble& placement = Placement(5);
    // Views equal to the limit do not change the state, since Evaluate only tests whether the
    // limit is 0. The placement not being ready is what sends the press to the popup.
    placement.views = 5;
    placement.ready = false;
    FreeCoinsView& view = View();
    EXPECT_EQ(view.CurrentState(), State::Ready) << "the video is still there";
    Press(view);
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_TRUE(NoAdsPopupOpen());
}

TEST_F(FreeCoinsViewTest, ARewardInAnotherCurrencyIsLoggedAndShown)
{
    Orvane::Testing::ErrorLines errors;
    // Replaces the 15 coins of the fixture before the card is built, so the first check already
    // meets the wrong currency.
    product.UpdateReward({CurrencyType::AdPass, 1, Reward::Period::Once});
    Placement(5);
    FreeCoinsView& view = View();
    EXPECT_EQ(view.GetViews().rewardField->GetText(), "+1");
    ASSERT_FALSE(errors.On("FreeCoinsView").empty());
    EXPECT_EQ(errors.On("FreeCoinsView").front(), "Incorrect currency type for reward");
}

// The run-out's watch button over the same double.
class FreeCoinsButtonControllerTest : public FreeCoinsViewTest {
protected:
    FreeCoinsButtonController& Controller()
    {
        // Built inactive, as a template is, so it wakes with its fields set.
        Platform::Node& root = stack.layers.Screens().CreateChild("FreeCoinsButton");
        root.SetActive(false);
        Platform::Node& buttonNode = root.CreateChild("Button");
        button = &buttonNode.AddComponent<Platform::Button>();
        auto& controller = root.AddComponent<FreeCoinsButtonController>();
        controller.SetButton(button);
        // This node is made by hand and not from a template, so the test injects it itself, and
        // does so before activation wakes the controller.
        controller.Inject(stack.container);
        root.SetActive(true);
        return controller;
    }
    Platform::Button* button = nullptr;
};

TEST_F(FreeCoinsButtonControllerTest, TheButtonIsShownExactlyWhileThePlacementIsReady)
{
    // Starts not ready, so the first check must leave the button hidden even though the loop is
    // running.
    Engagement::Testing::PlacementDouble& placement = Placement(5);
    placement.ready = false;
    FreeCoinsButtonController& controller = Controller();
    EXPECT_FALSE(button->GetNode().ActiveSelf()) << "hidden until the first check";
    stack.loop.RunFrames(1);
    EXPECT_TRUE(controller.IsLooping());
    EXPECT_FALSE(button->GetNode().ActiveSelf());
    placement.ready = true;
    // The controller notices the change at its next check, within one second.
    stack.loop.Advance(1000);
    EXPECT_TRUE(button->GetNode().ActiveSelf());

    // Showing the video uses up the placement. The button must then hide without the loop being
    // advanced, which proves a check right after the video.
    ads.onShow = [&](const Engagement::Placement&) { placement.ready = false; };
    ads.answer = AdResult::Success;
    button->onClick.Invoke();
    EXPECT_EQ(ads.shown, std::vector<std::string>{"FreeCoins1"});
    EXPECT_FALSE(button->GetNode().ActiveSelf()) << "re-checked after the video";
}

TEST_F(FreeCoinsButtonControllerTest, ADisabledPlacementNeverStartsTheLoop)
{
    // A limit of 0 means the placement is switched off. Five seconds would cover several checks if
    // the loop had been started.
    Placement(0);
    FreeCoinsButtonController& controller = Controller();
    stack.loop.Advance(5000);
    EXPECT_FALSE(controller.IsLooping());
    EXPECT_FALSE(button->GetNode().ActiveSelf());
}

} // namespace
} // namespace Orvane::Commerce
