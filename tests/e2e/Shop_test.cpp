/*
 * These tests open the store in its two homes, the shop screen and the main screen's shop tab, and
 * then make the store fail to see both closed. StartApp comes first, after any back-end fault,
 * since the bank begins to call the store during the start. Tabs, packs and prices arrive over
 * several frames, so a test waits until a tab is built and its items are filled before it compares
 * names, prices or pictures.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "tests/e2e/FreeCoins_testsupport.h"

#include "platform/input/PointerEventData.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/shop/ShopScreen.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/commerce/store/StoreItem.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenShopTab.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The shop through the app's own tables against the development back end.
class ShopTest : public PictureE2eTest {
protected:
    // Held for what its construction and destruction do around the test; nothing in the fixture
    // reads it.
    AdSdkProcessState adSdks;
    void StartApp() { StartSmallPhone(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // The store items of a tab, in order.
    static std::vector<Commerce::StoreItem*> Items(const Commerce::StoreTab& tab)
    {
        // A tab that is being refilled can still hold items whose nodes are already destroyed.
        // They are left out, or the count of packs would be too high.
        std::vector<Commerce::StoreItem*> live;
        for (Commerce::StoreItem* item : tab.GetViews().content->GetComponentsInChildren<Commerce::StoreItem>())
            if (!item->GetNode().IsDestroyed())
                live.push_back(item);
        return live;
    }
    static bool Filled(const std::vector<Commerce::StoreItem*>& items)
    {
        // An item counts as filled once its loading group is off. An empty list gives true, so a
        // caller that needs items must check their number as well.
        for (const Commerce::StoreItem* item : items)
            if (item->GetElements().loadingGroup->GetNode().ActiveSelf())
                return false;
        return true;
    }
};

TEST_F(ShopTest, TheShopListsTheConfiguredPacksWithStorePricesAndBlocksTheCounters)
{
    StartApp();
    auto* shop = Screens().CreateScreen<Commerce::ShopScreen>();
    ASSERT_NE(shop, nullptr);
    // The tab list has its full length before the tabs themselves exist, with null for those not
    // yet built. Both the size and the first entry are therefore checked before the entry is used.
    ASSERT_TRUE(run->WaitUntil([&] { return shop->BuiltTabs().size() == 2 && shop->BuiltTabs()[0] != nullptr; }));
    ASSERT_TRUE(run->WaitUntil([&] { return Filled(Items(*shop->BuiltTabs()[0])); }));
    // The free coins view has a state of its own, not covered by Filled. Until it is ready the
    // picture below could catch it halfway.
    ASSERT_TRUE(WaitForFreeCoins(*run, *shop->BuiltTabs()[0], Commerce::FreeCoinsView::State::Ready));
    run->Settle();
    const std::vector<Commerce::StoreItem*> coins = Items(*shop->BuiltTabs()[0]);
    // The count must be asserted before the loop, which indexes coins by the five expected names.
    ASSERT_EQ(coins.size(), 5u);
    const std::vector<std::string> names = {"coins_pack_1", "coins_pack_2", "coins_pack_3", "coins_pack_4",
                                            "coins_pack_5"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(coins[i]->Data().name, names[i]);
    EXPECT_EQ(coins[0]->GetElements().priceText->GetText(), "$0.99");
    // Counter interactivity is requested per screen, so the question is what this shop asked for,
    // not what the counter ends up with when several screens have a say.
    EXPECT_EQ(run->Managers()
                  ->Resolve<Commerce::ICountersManager>()
                  .GetCounterManager(Commerce::CurrencyType::Coins)
                  .GetRequestedInteractivity(*shop),
              Commerce::CounterInteractivity::BlockAll);
    Picture("ShopScreenCoinsPicture");

    // The second tab is built by being selected. No frame runs before the check that follows, so
    // the building has to happen within the call.
    shop->SelectTab(StoreTabId::Subscriptions, false);
    ASSERT_NE(shop->BuiltTabs()[1], nullptr);
    EXPECT_GT(shop->BuiltTabs()[1]->GetViews().content->ChildCount(), 0u);
    Picture("ShopScreenSubscriptionsPicture");
}

TEST_F(ShopTest, TheMainScreensShopTabHoldsTheStoreAndBlocksTheCounters)
{
    StartApp();
    auto* main = Screens().FindScreen<Discovery::MainScreen>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitForHomeFeed());
    // A tap on the tab bar's own Shop button, as the reader would.
    TabSelectorButton* shopButton =
        main->Selector()->Buttons()[static_cast<std::size_t>(Discovery::MainScreen::Tab::Shop)];
    // The click handler is called directly, without a hit test, and would work on a hidden button
    // too. This check keeps the tap honest.
    ASSERT_TRUE(shopButton->GetNode().ActiveInHierarchy());
    Platform::PointerEventData tap;
    shopButton->GetNode().GetComponent<Platform::Button>()->OnPointerClick(tap);
    ASSERT_TRUE(run->WaitUntil([&] { return main->SelectedTab() == Discovery::MainScreen::Tab::Shop; }));
    auto* shop = dynamic_cast<Discovery::MainScreenShopTab*>(main->ShopTab());
    ASSERT_NE(shop, nullptr);
    // The order of the conditions matters: an empty list must not be indexed, nor a null tab
    // dereferenced. The count of 5 stands before Filled because Filled accepts an empty list.
    ASSERT_TRUE(run->WaitUntil([&] {
        return !shop->BuiltTabs().empty() && shop->BuiltTabs()[0] != nullptr &&
               Items(*shop->BuiltTabs()[0]).size() == 5 && Filled(Items(*shop->BuiltTabs()[0]));
    }));
    ASSERT_TRUE(WaitForFreeCoins(*run, *shop->BuiltTabs()[0], Commerce::FreeCoinsView::State::Ready));
    // The shop tab has no screen of its own, so the request is looked up under the main screen.
    EXPECT_EQ(run->Managers()
                  ->Resolve<Commerce::ICountersManager>()
                  .GetCounterManager(Commerce::CurrencyType::Coins)
                  .GetRequestedInteractivity(*main),
              Commerce::CounterInteractivity::BlockAll);
    Picture("MainScreenShopTabPicture");
}

TEST_F(ShopTest, AStoreThatFailsClosesTheStoresSelectsHomeAndAsksToSignInToTheStore)
{
    // Every store call dropped: the bank's tries fail, 3 s apart.
    backEnd.AddFault(json{{"path", "/store/*"}, {"drop", true}});
    StartApp();
    auto& bank = run->Managers()->Resolve<Commerce::BankController>();
    using Status = Commerce::BankController::StatusType;
    ASSERT_TRUE(run->WaitUntil([&] { return bank.Status() == Status::Failed; }));
    auto* main = Screens().FindScreen<Discovery::MainScreen>();
    ASSERT_NE(main, nullptr);
    // 3100 ms steps just past the 3 s pause, so the bank is caught at work on its second try. The
    // screens below have to open during that try, before it fails.
    run->loop.Advance(3100);
    ASSERT_EQ(bank.Status(), Status::Busy) << "the second try";

    // While it tries, the shop tab, the shop and the run-out screen open.
    main->SelectTab(Discovery::MainScreen::Tab::Shop, false);
    ASSERT_NE(Screens().CreateScreen<Commerce::ShopScreen>(), nullptr);
    // The call returns false, yet the run-out screen is expected to follow. It comes up later than
    // the call, hence the wait.
    EXPECT_FALSE(run->Managers()->Resolve<Commerce::CurrenciesManager>().IsNeedShowRunOutOrLogIn(
        Commerce::CurrencyType::Coins, 100000, false, false, Commerce::PurchasedItemType::Episode));
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<Commerce::IRunOutScreen>() != nullptr; }));

    // The status was Busy above, so this wait cannot be met by the first failure. The popup has a
    // wait of its own because it may appear some frames after the status changes.
    ASSERT_TRUE(run->WaitUntil([&] { return bank.Status() == Status::Failed; }));
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<UniversalPopup>() != nullptr; }));
    EXPECT_EQ(Screens().FindScreen<Commerce::ShopScreen>(), nullptr);
    EXPECT_EQ(Screens().FindScreen<Commerce::IRunOutScreen>(), nullptr);
    EXPECT_EQ(main->SelectedTab(), Discovery::MainScreen::Tab::Home);
    EXPECT_EQ(Screens().FindScreen<UniversalPopup>()->BodyKey(), "authorization_required_google_play");
}

} // namespace
} // namespace Orvane::E2e
