/*
 * Follows a reader who has too few coins: the run-out screen opens, a pack is bought in it, and
 * the new balance unlocks an episode. The fixture starts the app on a small phone and reaches the
 * wallet, access and screen managers through the app's own containers. The balance links the
 * steps: it is set to 2, grows to 102 with the purchase and then falls by the episode's price. Two
 * pictures are taken on the way, one without the premium block and one with it.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "tests/e2e/PricedComic_testsupport.h"

#include "platform/render/SdlRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/ToonsAccessManager.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/runout/RunOutCurrencyPack.h"
#include "src/commerce/runout/RunOutScreen.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Commerce::CurrencyType;
using Commerce::PurchasedItemType;
using nlohmann::json;

// The run-out screen through the app's own tables against the development back end.
class RunOutTest : public PictureE2eTest {
protected:
    void StartApp() { StartSmallPhone(); }
    // Brings the account to an exact balance by granting the difference on the server: from 5
    // coins, SetBalance(2) adds -3. The profile is then refreshed, because the app goes by its own
    // copy of the balance.
    void SetBalance(int coins)
    {
        backEnd.AddBalances(ServerAccount()["id"].get<int>(), coins - run->Profile().Balance(), 0);
        const Platform::Task<bool> refreshing = run->Profile().UpdateAccountInfoAsync();
        ASSERT_TRUE(run->WaitFor(refreshing));
        ASSERT_EQ(run->Profile().Balance(), coins);
    }
    Commerce::CurrenciesManager& Wallet() { return run->Managers()->Resolve<Commerce::CurrenciesManager>(); }
    Commerce::ToonsAccessManager& Access() { return run->Managers()->Resolve<Commerce::ToonsAccessManager>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Platform::LocalNativeAlerts& Alerts() { return run->Project().Resolve<Platform::LocalNativeAlerts>(); }
    Commerce::RunOutScreen* RunOut() { return Screens().FindScreen<Commerce::RunOutScreen>(); }
    // Flushes the analytics to their file first, so events that were still waiting to be written
    // are found too.
    std::vector<json> Events(const std::string& name)
    {
        std::vector<json> named;
        for (json& event : EventLines(run->FlushedAnalyticsFile()))
            if (event["name"] == name)
                named.push_back(std::move(event));
        return named;
    }
};

TEST_F(RunOutTest, TooFewCoinsOpenTheRunOutScreenWhosePackBuysCoinsThatThenUnlock)
{
    StartApp();
    // Premium does not cover it: the first drawer has no premium block.
    const PricedComic title = FindPricedComic(backEnd, *run->Auth().Token(),
                                              [](const json& access) { return !access.value("subscription", false); });
    ASSERT_NE(title.id, 0);
    SetBalance(2);

    // False means that the coins do not suffice, and the call opens the run-out screen itself. The
    // same call returns true near the end, when the balance covers the price.
    EXPECT_FALSE(Wallet().IsNeedShowRunOutOrLogIn(CurrencyType::Coins, title.price, title.subscription, false,
                                                  PurchasedItemType::Episode));
    // The screen must also be on top, not merely exist, before its views are read.
    ASSERT_TRUE(run->WaitUntil([&] { return RunOut() != nullptr && Screens().GetTopScreen() == RunOut(); }));
    Commerce::RunOutScreen& screen = *RunOut();
    EXPECT_FALSE(screen.IsFullscreenOpaqueWhenFadedIn());
    // These views belong to this one screen and are used only until it closes; the second opening
    // fetches its own.
    const Commerce::RunOutScreen::Views& v = screen.GetViews();
    EXPECT_EQ(v.purchasedItemValueText->GetText(), std::to_string(title.price));
    EXPECT_EQ(v.purchasedItemTypeText->LocalizationKey(), "next_episode_price");
    EXPECT_EQ(v.balanceText->GetText(), "2");

    ASSERT_TRUE(run->WaitUntil([&] {
        for (Commerce::RunOutCurrencyPack* pack : screen.Packs())
            if (!pack->IsFilled())
                return false;
        // The loop above finds nothing unfilled in an empty list, so the count is what makes the
        // wait hold on until the packs are there.
        return screen.Packs().size() == 3;
    }));
    struct Shown {
        std::string name;
        std::string amount;
        std::string extra;
    };
    const std::vector<Shown> expected = {
        {"coins_pack_1", "100", ""}, {"coins_pack_3", "500", "+50"}, {"coins_pack_5", "2000", "+600"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Commerce::RunOutCurrencyPack::Elements& p = screen.Packs()[i]->GetElements();
        EXPECT_EQ(screen.Packs()[i]->Data().name, expected[i].name);
        EXPECT_EQ(p.currencyAmountText->GetText(), expected[i].amount);
        // A pack without a bonus hides the label instead of showing an empty one: coins_pack_1 has
        // none, while coins_pack_3 shows "+50".
        EXPECT_EQ(p.currencyAdditionalAmountText->GetNode().ActiveSelf(), !expected[i].extra.empty());
        if (!expected[i].extra.empty()) {
            EXPECT_EQ(p.currencyAdditionalAmountText->GetText(), expected[i].extra);
        }
        EXPECT_FALSE(p.priceText->GetText().empty());
        EXPECT_EQ(p.badgesContainer->ChildCount(), i == 0 ? 0u : 1u) << expected[i].name;
    }
    // The run-out screen does not cover what lies behind it, so the home feed has to be loaded
    // before the picture is taken.
    ASSERT_TRUE(WaitForHomeFeed());
    EXPECT_FALSE(v.premiumSubscription->ActiveSelf());
    Picture("RunOutScreenPicture");

    screen.Packs()[0]->GetElements().button->onClick.Invoke();
    // The purchase waits for a confirmation in a native alert, which the test answers by pressing
    // "Buy".
    ASSERT_TRUE(run->WaitUntil([&] { return Alerts().OpenDialog() != nullptr; }));
    ASSERT_TRUE(Alerts().Press("Buy"));
    // The 2 coins from before plus the 100 of the first pack. The screen stays open and updates
    // its balance.
    ASSERT_TRUE(run->WaitUntil([&] { return RunOut() != nullptr && v.balanceText->GetText() == "102"; }));
    const std::vector<json> initiated = Events("purchase_initiated");
    ASSERT_EQ(initiated.size(), 1u);
    // Searching the whole event as text checks the product, the place of purchase and the price
    // without relying on where each field sits.
    const std::string line = initiated[0].dump();
    EXPECT_NE(line.find("quillora.coins.100"), std::string::npos) << line;
    EXPECT_NE(line.find("runout_popup"), std::string::npos) << line;
    EXPECT_NE(line.find("0.99"), std::string::npos) << line;
    EXPECT_EQ(run->Profile().Balance(), 102);
    // Lets pending work finish first; checked at once, a popup that was still on its way would be
    // missed.
    run->Settle();
    EXPECT_EQ(Screens().FindScreen<UniversalPopup>(), nullptr) << "no success popup with the run-out in front";

    screen.CloseScreen(true);
    // The old screen must be gone, or the next wait could find it in place of the new one.
    ASSERT_TRUE(run->WaitUntil([&] { return RunOut() == nullptr; }));

    // A whole title that premium also covers: the premium block, its terms and restore.
    EXPECT_FALSE(Wallet().IsNeedShowRunOutOrLogIn(CurrencyType::Coins, 5000, true, false, PurchasedItemType::FullToon));
    ASSERT_TRUE(run->WaitUntil([&] {
        Commerce::RunOutScreen* premium = RunOut();
        if (premium == nullptr || Screens().GetTopScreen() != premium || premium->Packs().size() != 3)
            return false;
        for (Commerce::RunOutCurrencyPack* pack : premium->Packs())
            if (!pack->IsFilled())
                return false;
        return true;
    }));
    const Commerce::RunOutScreen::Views& p = RunOut()->GetViews();
    EXPECT_EQ(p.purchasedItemTypeText->LocalizationKey(), "full_story_price");
    for (Platform::Node* shown : {p.premiumSubscription, p.subscriptionTerms, p.restorePurchasesContainer})
        EXPECT_TRUE(shown->ActiveSelf()) << shown->Name();
    Picture("RunOutScreenWithPremiumPicture");
    RunOut()->CloseScreen(true);
    ASSERT_TRUE(run->WaitUntil([&] { return RunOut() == nullptr; }));

    // The coins now cover the episode: one unlock, the reader on it.
    ASSERT_TRUE(Wallet().IsNeedShowRunOutOrLogIn(CurrencyType::Coins, title.price, title.subscription, false,
                                                 PurchasedItemType::Episode));
    const int fourth = title.episodes[3];
    const Platform::Task<bool> unlocking =
        Access().UnlockEpisode(title.id, fourth, Commerce::AccessType::Coins, Protocol::ToonTypeSingle::Comic, true);
    ASSERT_TRUE(run->WaitFor(unlocking));
    EXPECT_TRUE(unlocking.GetResult());
    // Counts the requests at the server, so an unlock sent twice would show here even if the
    // balance were right.
    EXPECT_EQ(backEnd
                  .RequestsTo("POST", "/api/v1/toons/" + std::to_string(title.id) + "/episodes/" +
                                          std::to_string(fourth) + "/unlock/coins")
                  .size(),
              1u);
    // The price is taken off once: at a price of 5, for example, 97 coins would be left.
    EXPECT_EQ(run->Profile().Balance(), 102 - title.price);
}

} // namespace
} // namespace Orvane::E2e
