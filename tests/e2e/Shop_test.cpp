#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/input/PointerEventData.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/CurrencyCounterManager.h"
#include "src/commerce/ICountersManager.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/shop/ShopScreen.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/commerce/store/StoreItem.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/MainScreenShopTab.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

// The shop through the app's own tables against the development back end.
class ShopTest : public PictureE2eTest {
protected:
    void StartApp() { StartSmallPhone(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // The store items of a tab, in order.
    static std::vector<Commerce::StoreItem*> Items(const Commerce::StoreTab& tab)
    {
        std::vector<Commerce::StoreItem*> live;
        for (Commerce::StoreItem* item : tab.GetViews().content->GetComponentsInChildren<Commerce::StoreItem>())
            if (!item->GetNode().IsDestroyed())
                live.push_back(item);
        return live;
    }
    static bool Filled(const std::vector<Commerce::StoreItem*>& items)
    {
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
    ASSERT_TRUE(run->WaitUntil([&] { return shop->BuiltTabs().size() == 2 && shop->BuiltTabs()[0] != nullptr; }));
    ASSERT_TRUE(run->WaitUntil([&] { return Filled(Items(*shop->BuiltTabs()[0])); }));
    run->Settle();
    const std::vector<Commerce::StoreItem*> coins = Items(*shop->BuiltTabs()[0]);
    ASSERT_EQ(coins.size(), 5u);
    const std::vector<std::string> names = {"coins_pack_1", "coins_pack_2", "coins_pack_3", "coins_pack_4",
                                            "coins_pack_5"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(coins[i]->Data().name, names[i]);
    EXPECT_EQ(coins[0]->GetElements().priceText->GetText(), "$0.99");
    EXPECT_EQ(run->Managers()
                  ->Resolve<Commerce::ICountersManager>()
                  .GetCounterManager(Commerce::CurrencyType::Coins)
                  .GetRequestedInteractivity(*shop),
              Commerce::CounterInteractivity::BlockAll);
    Picture("ShopScreenCoinsPicture");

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
    ASSERT_TRUE(shopButton->GetNode().ActiveInHierarchy());
    Platform::PointerEventData tap;
    shopButton->GetNode().GetComponent<Platform::Button>()->OnPointerClick(tap);
    ASSERT_TRUE(run->WaitUntil([&] { return main->SelectedTab() == Discovery::MainScreen::Tab::Shop; }));
    auto* shop = dynamic_cast<Discovery::MainScreenShopTab*>(main->ShopTab());
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] {
        return !shop->BuiltTabs().empty() && shop->BuiltTabs()[0] != nullptr &&
               Items(*shop->BuiltTabs()[0]).size() == 5 && Filled(Items(*shop->BuiltTabs()[0]));
    }));
    EXPECT_EQ(run->Managers()
                  ->Resolve<Commerce::ICountersManager>()
                  .GetCounterManager(Commerce::CurrencyType::Coins)
                  .GetRequestedInteractivity(*main),
              Commerce::CounterInteractivity::BlockAll);
    Picture("MainScreenShopTabPicture");
}

} // namespace
} // namespace Orvane::E2e
