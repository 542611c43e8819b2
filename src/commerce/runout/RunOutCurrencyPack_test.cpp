/*
 * Checks the pack's bonus split, the item line keys, and the pack's path from loading to filled to
 * bought. The first two tests call static functions directly. The others build a real pack view in
 * a scene over a scripted store, where the test decides when the bank is ready and whether sign-in
 * is needed, then read the view, the error lines, the purchases and the analytics journal.
 */
#include "src/commerce/runout/RunOutCurrencyPack.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "src/commerce/runout/PurchasedItemTypeExtension.h"
#include "src/commerce/store/StoreBadgesManager.h"
#include "src/commerce/store/StoreBank_testsupport.h"
#include "src/core/logging/ErrorLines_testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

TEST(RunOutPackAmounts, TheBonusIsShownApartOnlyWhenItIsAPartOfTheReward)
{
    StoreAdditionalCurrencyConfig config;
    // The second "coins.120" entry shows that the first one wins: 20 is expected, not 50.
    // "coins.full" equals the reward of 120 and "coins.over" exceeds it, so both must give 0.
    config.data = {{"coins.120", 20}, {"coins.120", 50}, {"coins.full", 120}, {"coins.over", 200}};
    struct Case {
        const char* sku;
        int reward;
        int extra;
    };
    const Case cases[] = {
        {"coins.120", 120, 20}, {"coins.full", 120, 0}, {"coins.over", 120, 0}, {"coins.none", 120, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RunOutCurrencyPack::AdditionalAmount(&config, c.sku, c.reward), c.extra) << c.sku;
    // A missing config means no bonus, not a failure.
    EXPECT_EQ(RunOutCurrencyPack::AdditionalAmount(nullptr, "coins.120", 120), 0);
}

TEST(PurchasedItemTypeExtension, EachKindOfItemHasItsLineOrNone)
{
    std::string key;
    EXPECT_TRUE(PurchasedItemTypeExtension::TryGetChooseToUnlockLocalizationKey(PurchasedItemType::FullToon, key));
    EXPECT_EQ(key, "full_story_price");
    EXPECT_TRUE(PurchasedItemTypeExtension::TryGetChooseToUnlockLocalizationKey(PurchasedItemType::Episode, key));
    EXPECT_EQ(key, "next_episode_price");
    // Cleared first, so that the last check proves a failed lookup writes nothing to the key.
    key.clear();
    EXPECT_FALSE(PurchasedItemTypeExtension::TryGetChooseToUnlockLocalizationKey(PurchasedItemType::Unknown, key));
    EXPECT_EQ(key, "");
}

// A pack over a scripted bank that knows one product.
class RunOutPackTest : public Testing::ScriptedStoreFixture {
protected:
    // The bank knows only "coins.100", at $0.99 for 100 coins. Any other sku stands for a missing
    // product.
    RunOutPackTest() : ScriptedStoreFixture("coins.100", "$0.99", 100) { services.Build(); }
    // Follows the order the pack needs: view, then Inject, then Init. The empty badge id makes
    // Fill skip the badge.
    RunOutCurrencyPack& Pack(const std::string& sku)
    {
        Platform::Node& root = scene.CreateNode("Pack");
        RunOutCurrencyPack::BuildView(root);
        auto* pack = root.GetComponent<RunOutCurrencyPack>();
        pack->Inject(services);
        pack->Init(Store::StoreData{"coins_pack_1", sku, 0, 0, "", "", ""}, "", "runout_popup");
        return *pack;
    }

    Platform::Scene scene{loop};
    Orvane::Testing::ErrorLines errors;
};

TEST_F(RunOutPackTest, PacksOpenedBeforeTheBankIsReadyFillTogetherAtReady)
{
    // Two packs wait on the same bank, so this also shows that one waiting pack does not take the
    // ready signal from the other.
    RunOutCurrencyPack& first = Pack("coins.100");
    RunOutCurrencyPack& second = Pack("coins.100");
    for (RunOutCurrencyPack* pack : {&first, &second}) {
        EXPECT_TRUE(pack->GetElements().loadingState->ActiveSelf());
        EXPECT_FALSE(pack->GetElements().content->ActiveSelf());
    }
    BecomeReady();
    for (RunOutCurrencyPack* pack : {&first, &second}) {
        const RunOutCurrencyPack::Elements& v = pack->GetElements();
        EXPECT_TRUE(pack->IsFilled());
        EXPECT_FALSE(v.loadingState->ActiveSelf());
        EXPECT_TRUE(v.content->ActiveSelf());
        EXPECT_EQ(v.priceText->GetText(), "$0.99");
        EXPECT_EQ(v.currencyAmountText->GetText(), "100");
        // No bonus applies to this sku, so the full 100 is the main amount and the bonus text is
        // hidden.
        EXPECT_FALSE(v.currencyAdditionalAmountText->GetNode().ActiveSelf());
    }
}

TEST_F(RunOutPackTest, APackWhoseProductIsMissingStaysLoadingWithALogLine)
{
    // Set before Pack is called, because Init asks the bank at once; Fill then runs inside Init
    // and fails there.
    ready = true;
    RunOutCurrencyPack& pack = Pack("coins.gone");
    EXPECT_FALSE(pack.IsFilled());
    EXPECT_TRUE(pack.GetElements().loadingState->ActiveSelf());
    // Compares the whole list, so a second line on the channel would fail the test as well.
    EXPECT_EQ(errors.On("RunOutCurrencyPack"), std::vector<std::string>{"Can't find product data for sku coins.gone"});
    // Fill returned before connecting the button, so the tap reaches nothing.
    pack.GetElements().button->onClick.Invoke();
    EXPECT_TRUE(purchases.empty());
}

TEST_F(RunOutPackTest, ATapReportsThePurchaseAndBuysOrAsksToSignIn)
{
    ready = true;
    RunOutCurrencyPack& pack = Pack("coins.100");
    // Signed out and with login required, the tap must lead to one prompt and no purchase.
    login.signedIn = false;
    login.storeLoginRequired = true;
    pack.GetElements().button->onClick.Invoke();
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(login.prompts.size(), 1u);
    // The same pack is tapped again, which shows that a refused tap does not use up the button.
    login.storeLoginRequired = false;
    pack.GetElements().button->onClick.Invoke();
    EXPECT_EQ(purchases, std::vector<std::string>{"coins.100"});
    // One entry after two taps: the tap that ended in a prompt adds none. The assert also guards
    // the indexing below.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_NE(journal[0].find("purchase_initiated"), std::string::npos);
    EXPECT_NE(journal[0].find("runout_popup"), std::string::npos);
}

} // namespace
} // namespace Orvane::Commerce
