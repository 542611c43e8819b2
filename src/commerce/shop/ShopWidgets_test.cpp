/*
 * Drives the shop's small widgets through scene nodes: the new-content dot on the Subscriptions
 * tab, and the restore buttons of the store and the run-out screen. The hand-built widgets are
 * wired and injected while their node is inactive, then the node is activated and frames are run,
 * so enabling and first-frame code meets finished wiring. Results are read from node activity, a
 * stored preference and a count of recoveries.
 */
#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "src/commerce/runout/RunOutScreen.h"
#include "src/commerce/shop/RestorePurchasesButton.h"
#include "src/commerce/shop/SubscriptionStoreTabNewContentIndicator.h"
#include "src/commerce/store/StoreBank.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/storage/AppPreferences.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

// The store's two tab buttons, each with its dot, and the Subscriptions tab's indicator, over
// preferences that outlive a restart.
class StoreTabDotTest : public ::testing::Test {
protected:
    struct Strip {
        Platform::Node* root = nullptr;
        TabSelector* selector = nullptr;
        Platform::Node* subscriptionsDot = nullptr;
    };
    // A new container and strip are made on each call, but the preferences come from services, so
    // a second call after Reload stands for the next run of the app.
    Strip Build()
    {
        container = std::make_unique<Platform::Container>();
        container->Bind<StorageSystem::AppPreferences>().FromInstance(*services.preferences);
        container->Build();
        Strip strip;
        strip.root = &scene.CreateNode("Tabs");
        // The strip stays inactive until the selector and the preferences are set, because the
        // indicator's OnEnable leaves the dot alone when either is null.
        strip.root->SetActive(false);
        std::vector<TabSelectorButton*> buttons;
        std::vector<Platform::CanvasGroup*> panels;
        for (const char* name : {"Coins", "Subscriptions"}) {
            Platform::Node& node = strip.root->CreateChild(name);
            auto& button = node.AddComponent<TabSelectorButtonWithColorTransition>();
            button.SetButton(&node.AddComponent<Platform::Button>());
            Platform::Node& dot = node.CreateChild("Dot");
            dot.SetActive(false);
            button.SetNewContentIndicator(&dot);
            buttons.push_back(&button);
            panels.push_back(
                &strip.root->CreateChild(std::string(name) + "Panel").AddComponent<Platform::CanvasGroup>());
            // Overwritten on each pass, so the dot of the last name, Subscriptions, is the one
            // kept. It belongs to tab index 1.
            strip.subscriptionsDot = &dot;
        }
        strip.selector = &strip.root->AddComponent<TabSelector>();
        strip.selector->SetButtons(buttons);
        strip.selector->SetTabs(panels);
        auto& indicator = strip.root->AddComponent<SubscriptionStoreTabNewContentIndicator>();
        indicator.SetTabSelector(strip.selector);
        indicator.Inject(*container);
        strip.root->SetActive(true);
        // Gives the indicator's Start a frame in which to subscribe to the selector; without that,
        // SelectTab would not reach it.
        services.loop.RunFrames(1);
        return strip;
    }

    // Order matters: the scene is constructed from the loop of services, so services must be
    // declared first.
    Config::Testing::ConfigServices services;
    Platform::Scene scene{services.loop};
    std::unique_ptr<Platform::Container> container;
};

TEST_F(StoreTabDotTest, TheDotShowsOnEveryEnablingUntilTheTabIsSelectedAndNeverAfterARestart)
{
    Strip strip = Build();
    EXPECT_TRUE(strip.subscriptionsDot->ActiveSelf());
    // Switching off and on runs OnEnable again, which reads the stored flag anew.
    strip.root->SetActive(false);
    strip.root->SetActive(true);
    EXPECT_TRUE(strip.subscriptionsDot->ActiveSelf()) << "not seen yet";

    strip.selector->SelectTab(0, false);
    EXPECT_TRUE(strip.subscriptionsDot->ActiveSelf()) << "the Coins tab says nothing";
    strip.selector->SelectTab(1, false);
    EXPECT_FALSE(strip.subscriptionsDot->ActiveSelf());
    // The key is spelled out here, so a change to its text, which would orphan flags already
    // stored, fails the test.
    EXPECT_TRUE(services.preferences->GetBool("HasSeenSubscriptionsTabPrefsKey"));
    strip.root->SetActive(false);
    strip.root->SetActive(true);
    EXPECT_FALSE(strip.subscriptionsDot->ActiveSelf());

    // The old strip goes before the reload, and Build then binds whatever preferences services
    // holds afterwards.
    strip.root->Destroy();
    services.Reload();
    EXPECT_FALSE(Build().subscriptionsDot->ActiveSelf()) << "after a restart";
}

// The restore buttons over a scripted bank that counts recoveries.
class RestoreButtonsTest : public ::testing::Test {
protected:
    RestoreButtonsTest()
    {
        bank.recoverInterruptedPurchases = [this] { ++recoveries; };
    }

    StoreBank bank;
    int recoveries = 0;
    // The callback binds the bank by reference, so the bank has to be declared above the stack.
    Orvane::Testing::ScreenStackFixture stack{
        [this](Platform::Container& c) { c.Bind<StoreBank>().FromInstance(bank); }};
};

TEST_F(RestoreButtonsTest, TheStoresRestoreButtonHidesItselfOnItsFirstFrameAndRecoversOnATap)
{
    Platform::Node& root = stack.layers.Screens().CreateChild("Restore");
    root.SetActive(false);
    auto& restore = root.AddComponent<RestorePurchasesButton>();
    Platform::Button& button = root.AddComponent<Platform::Button>();
    restore.SetButton(&button);
    restore.Inject(stack.container);
    root.SetActive(true);
    EXPECT_TRUE(root.ActiveSelf()) << "until its first frame";
    stack.loop.RunFrames(1);
    EXPECT_FALSE(root.ActiveSelf());
    // The event is invoked directly, so this checks that the listener is still attached although
    // the node is now hidden.
    button.onClick.Invoke();
    EXPECT_EQ(recoveries, 1);
}

TEST_F(RestoreButtonsTest, TheRunOutScreensRestoreRecoversOncePerTap)
{
    RunOutScreen::RegisterTemplates(stack.templates);
    auto* screen = dynamic_cast<RunOutScreen*>(stack.screens.CreateScreen(RunOutScreen::ScreenType));
    ASSERT_NE(screen, nullptr);
    screen->Init(CurrencyType::Coins, 30, PurchasedItemType::Episode, true);
    stack.loop.RunFrames(2);
    // Checked with ASSERT because the direct Invoke below would count a recovery even if the
    // button were hidden.
    ASSERT_TRUE(screen->GetViews().restorePurchasesContainer->ActiveSelf());
    screen->GetViews().restorePurchasesButton->onClick.Invoke();
    EXPECT_EQ(recoveries, 1);
}

} // namespace
} // namespace Orvane::Commerce
