/*
 * Takes the shop's free-coins card through a watched video and through a day without its
 * placement, comparing pictures of what is drawn. Both tests start the app, open the shop, take
 * its first tab and wait for the card to reach a given state before reading it. The first then
 * presses the card's button, lets the video run, closes the overlay and follows the view count
 * from 0/3 to 1/3. The second puts its remote config in place before the start and ends on the
 * wallet screen.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "tests/e2e/FreeCoins_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalAdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/freecoins/FreeCoinsView.h"
#include "src/commerce/runout/WalletScreen.h"
#include "src/commerce/shop/ShopScreen.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/engagement/ads/AdManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using State = Commerce::FreeCoinsView::State;

// The shop's free-coins card over the app's own rewarded-ad manager and its stand-in network.
class FreeCoinsTest : public PictureE2eTest {
protected:
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Platform::Sdk::LocalAdMediation& Sdk() { return run->Project().Resolve<Platform::Sdk::LocalAdMediation>(); }
    // The shop's Coins tab, built.
    const Commerce::StoreTab* CoinsTab()
    {
        // The screen exists before its tabs do, so the wait covers both an empty list and a first
        // entry that is still null. A null result tells the caller that the shop or its tab never
        // came.
        auto* shop = Screens().CreateScreen<Commerce::ShopScreen>();
        if (shop == nullptr ||
            !run->WaitUntil([&] { return !shop->BuiltTabs().empty() && shop->BuiltTabs()[0] != nullptr; }))
            return nullptr;
        return shop->BuiltTabs()[0];
    }
    static std::string Views(const Commerce::FreeCoinsView& view)
    {
        return view.GetViews().limitContainer->GetComponent<Platform::Text>()->GetText();
    }
    bool PressClose()
    {
        // Looks the overlay up at the moment of the press and finds the button by its node's name.
        // With no overlay or no such button it returns false, which fails the caller's assertion.
        Platform::Node* overlay = Sdk().Overlay();
        if (overlay == nullptr)
            return false;
        for (Platform::Button* button : overlay->GetComponentsInChildren<Platform::Button>())
            if (button->GetNode().Name() == "Close") {
                button->onClick.Invoke();
                return true;
            }
        return false;
    }

    // As a fixture member it resets the state before the test body starts the app, and again when
    // the fixture is destroyed.
    AdSdkProcessState adSdks;
};

TEST_F(FreeCoinsTest, AVideoWatchedFromTheCardCountsAgainstTheDailyLimit)
{
    StartSmallPhone();
    const Commerce::StoreTab* tab = CoinsTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(WaitForFreeCoins(*run, *tab, State::Ready));
    Commerce::FreeCoinsView& view = *FreeCoinsIn(*tab);
    EXPECT_TRUE(view.GetNode().ActiveInHierarchy());
    EXPECT_EQ(Views(view), "0/3") << "the shipped limit";
    // Searching backwards from position 0 can match only at the very start, so 0 means the text
    // begins with a plus sign; otherwise the result is npos.
    EXPECT_EQ(view.GetViews().rewardField->GetText().rfind('+', 0), 0u) << view.GetViews().rewardField->GetText();

    view.GetViews().showButton->onClick.Invoke();
    ASSERT_TRUE(run->WaitUntil([&] { return !Sdk().LinesNamed("show_rewarded_ad").empty(); }));
    // Five steps of 1000 ms with a frame after each, so frame-driven code sees the time pass
    // gradually instead of in one jump.
    for (int second = 0; second < 5; ++second) {
        run->loop.Advance(1000.0);
        run->loop.RunFrames(1);
    }
    // The reward must have been reported before the overlay is closed; the new count is awaited
    // only after the close.
    ASSERT_TRUE(run->WaitUntil([&] { return !Sdk().LinesNamed("reward_callback").empty(); }));
    ASSERT_TRUE(PressClose());
    ASSERT_TRUE(run->WaitUntil([&] { return Views(view) == "1/3"; }));
    EXPECT_EQ(run->Managers()->Resolve<Engagement::AdManager>().GetPlacement("FreeCoins1")->ViewsCount(), 1);
    EXPECT_EQ(view.CurrentState(), State::Ready) << "the video is still there; the cool-down only blocks a press";
    // The reward's credit holds the blocker's shade over the shop a little longer.
    ASSERT_TRUE(run->WaitUntil([&] { return !run->Get<UiBlocker>().IsBlocked(); }));
    Picture("FreeCoinsReadyPicture");
}

TEST_F(FreeCoinsTest, APlacementOffForTheDayShowsComingSoonAndTheWalletIsAFrame)
{
    // The inner object is dumped because the config value is itself JSON text. A daily limit of 0
    // switches FreeCoins1 off, while AdPass1 keeps its 5.
    backEnd.SetRemoteConfig(
        json{{"placements_config",
              json{{"version", {{"major", 99}, {"minor", 0}, {"patch", 0}}},
                   {"placements",
                    json::array({{{"id", "AdPass1"}, {"sku", "quillora.ads.ad_pass"}, {"dailyViewLimit", 5}},
                                 {{"id", "FreeCoins1"}, {"sku", "quillora.ads.free_coins"}, {"dailyViewLimit", 0}}})}}
                  .dump()}});
    StartSmallPhone();
    const Commerce::StoreTab* tab = CoinsTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(WaitForFreeCoins(*run, *tab, State::Unavailable));
    Commerce::FreeCoinsView& view = *FreeCoinsIn(*tab);
    EXPECT_TRUE(view.GetViews().comingSoonLabel->ActiveSelf());
    EXPECT_FALSE(view.GetViews().rewardContainer->ActiveSelf());
    Picture("FreeCoinsUnavailablePicture");

    auto* wallet = dynamic_cast<Commerce::WalletScreen*>(Screens().CreateScreen(Commerce::WalletScreen::ScreenType));
    ASSERT_NE(wallet, nullptr);
    // The picture is taken only once the wallet is the top screen, not merely created.
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().GetTopScreen() == wallet; }));
    Picture("WalletScreenPicture");
}

} // namespace
} // namespace Orvane::E2e
