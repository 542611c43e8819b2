/*
 * Buys premium through the real screens and the store's dialog, then checks the app and the back
 * end against each other. One test buys over a locked episode and follows the purchase to the
 * opened reader, the subscription list and the end of the subscription. The other buys on one data
 * folder and starts the app on a second one, where the same store user has to bring the buyer's
 * account back. The back end lives through all the starts of a test, so its list of requests keeps
 * growing and the counts cover the whole test.
 */
#include "tests/e2e/E2eTest_testsupport.h"
#include "tests/e2e/PricedComic_testsupport.h"

#include "platform/scene/Node.h"
#include "platform/sdk/LocalNativeAlerts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/identity/AuthService.h"
#include "src/commerce/CurrenciesManager.h"
#include "src/commerce/ToonsAccessManager.h"
#include "src/commerce/UnlockStripPopup.h"
#include "src/commerce/bank/BankController.h"
#include "src/commerce/premium/PremiumSubscriptionActivatedAnimation.h"
#include "src/commerce/premium/PremiumSubscriptionManager.h"
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"
#include "src/commerce/premium/PremiumSubscriptionScreen.h"
#include "src/commerce/subscriptions/SubscriptionManager.h"
#include "src/discovery/IOnboardingManager.h"
#include "src/discovery/MainScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// Both installs in the restore test start with this user, which is what links the second device to
// the purchase made on the first.
constexpr const char* StoreUser = "premium-tester";
constexpr const char* Yearly = "quillora.premium.yearly";

// Premium bought and restored through the phase tables against the development back end.
class PremiumTest : public E2eTest {
protected:
    // Only the data folder differs between calls: the back end and the store user stay the same,
    // so two folders act as two devices of one person.
    Startup::AppEnvironment Environment(const std::filesystem::path& dataFolder)
    {
        Startup::AppEnvironment environment =
            AppStart::Environment(dataFolder, backEnd.Root(), backEnd.CommunityRoot());
        environment.storeBilling.userId = StoreUser;
        return environment;
    }
    void StartApp(const std::filesystem::path& dataFolder)
    {
        Start(Environment(dataFolder));
        ASSERT_TRUE(run->FinishStart());
        ASSERT_NE(run->Managers(), nullptr);
    }
    // The result is read only after the wait has succeeded, as the order of the two operands
    // ensures. It is false on a timeout as well as when the bank reports that it is not ready.
    bool WaitReady()
    {
        Platform::Task<bool> ready = Bank().WaitForStatusReady({});
        return run->WaitFor(ready) && ready.GetResult();
    }
    Commerce::BankController& Bank() { return run->Managers()->Resolve<Commerce::BankController>(); }
    Commerce::SubscriptionManager& Subscriptions() { return run->Managers()->Resolve<Commerce::SubscriptionManager>(); }
    Platform::LocalNativeAlerts& Alerts() { return run->Project().Resolve<Platform::LocalNativeAlerts>(); }
    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    Platform::Node& AnimationLayer() { return run->Managers()->Resolve<UILayers>().AnimationLayer(); }
    std::vector<Commerce::PremiumSubscriptionActivatedAnimation*> Celebrations()
    {
        return AnimationLayer().GetComponentsInChildren<Commerce::PremiumSubscriptionActivatedAnimation>();
    }
    // Asks the back end's account, not the app's own copy of it.
    int AccountId() { return ServerAccount().at("id").get<int>(); }

    // Opens the premium screen and buys the yearly plan at the store's dialog.
    Commerce::PremiumSubscriptionScreen* BuyYearly()
    {
        // Gives null when the screen cannot be made or the store's dialog does not open. Otherwise
        // the purchase has just been confirmed and is still under way, so the caller waits for the
        // subscription itself.
        auto* screen = Screens().CreateScreen<Commerce::PremiumSubscriptionScreen>();
        if (screen == nullptr)
            return nullptr;
        run->WaitUntil([&] { return screen->IsUnlocked(); });
        const auto& plans = screen->GetViews().planViews;
        // The yearly plan is chosen by its kind, so this helper does not depend on the order of
        // the plans or on the default choice.
        for (auto* plan : plans)
            if (plan->IsYearly())
                plan->SetIsOn(true);
        screen->GetViews().buyButton->onClick.Invoke();
        if (!run->WaitUntil([&] { return Alerts().OpenDialog() != nullptr; }))
            return nullptr;
        Alerts().Press("Buy");
        return screen;
    }
};

TEST_F(PremiumTest, BuyingPremiumOverALockedEpisodeOpensItWithoutCoins)
{
    StartSignedIn();
    ASSERT_NE(run->Managers(), nullptr);
    const std::string token = *run->Auth().Token();
    // Asks for a comic that a subscription opens and whose fifth episode is still locked. Index 4
    // is within range because FindPricedComic passes over titles with fewer than five episodes
    // before it calls the condition.
    const PricedComic comic = FindPricedComic(backEnd, token, [](const json& access) {
        return access.at("subscription").get<bool>() && !access.at("episodes").at(4).at("access").get<bool>();
    });
    // An id of 0 is the default of PricedComic, returned when no title fits.
    ASSERT_NE(comic.id, 0);
    const int episodeId = comic.episodes.at(4);

    auto& access = run->Managers()->Resolve<Commerce::ToonsAccessManager>();
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching = access.GetToonAccess(comic.id, true, {});
    ASSERT_TRUE(run->WaitFor(fetching));
    // The popup takes resource objects, so a title and an episode are built by hand with the few
    // fields set here. Number 5 belongs to index 4 of the comic's episodes, which are in reading
    // order.
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = comic.id;
    toon->type = "comic";
    auto episode = std::make_shared<Protocol::EpisodeResource>();
    episode->id = episodeId;
    episode->number = 5;
    episode->toon = toon;
    episode->locales = std::vector<std::string>{"en"};
    auto* popup = Screens().CreateScreen<Commerce::UnlockStripPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(episode, fetching.GetResult(), false, std::nullopt);
    run->Settle();

    auto* screen = Screens().CreateScreen<Commerce::PremiumSubscriptionScreen>();
    ASSERT_NE(screen, nullptr);
    run->loop.RunFrames(2);
    // Until the bank is ready nothing can be chosen or bought.
    if (Bank().Status() != Commerce::BankController::StatusType::Ready) {
        // Checked only if the bank is still not ready after two frames; on a quick start the block
        // is skipped and the test goes on with the unlocked screen.
        EXPECT_FALSE(screen->IsUnlocked());
        EXPECT_FALSE(screen->GetViews().buyButton->Interactable());
        for (auto* plan : screen->GetViews().planViews)
            EXPECT_FALSE(plan->Interactable());
    }
    ASSERT_TRUE(run->WaitUntil([&] { return screen->IsUnlocked(); }));
    const auto& plans = screen->GetViews().planViews;
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_TRUE(plans[0]->IsOn()) << "the first plan is the default choice";
    EXPECT_TRUE(screen->GetViews().buyButton->Interactable());
    ASSERT_TRUE(run->WaitUntil([&] { return plans[0]->IsReady() && plans[1]->IsReady(); }));
    // The default choice is the yearly plan, so the purchase below needs no tap on a plan. Its
    // price is spread over 52 weeks: 59.99 / 52 = 1.153..., shown as 1.15.
    EXPECT_EQ(plans[0]->Sku(), Yearly);
    // The store sells the yearly plan at $59.99: $1.15 a week.
    EXPECT_EQ(plans[0]->GetElements().pricePerWeekText->GetText(), "1.15$");

    // Taken before the purchase and compared once the reader is open, to show that the episode
    // cost no coins.
    const int coinsBefore =
        run->Managers()->Resolve<Commerce::CurrenciesManager>().GetAmount(Commerce::CurrencyType::Coins);
    int changes = 0;
    // The subscription object is kept in a variable so that it lasts to the end of the test. One
    // purchase must be announced exactly once.
    Platform::Subscription watch = Subscriptions().OnSubscriptionsChanged().Subscribe([&] { ++changes; });
    screen->GetViews().buyButton->onClick.Invoke();
    ASSERT_TRUE(run->WaitUntil([&] { return Alerts().OpenDialog() != nullptr; }));
    ASSERT_TRUE(Alerts().Press("Buy"));
    ASSERT_TRUE(run->WaitUntil([&] { return Subscriptions().HasSubscriptionByType("premium"); }));
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(run->WaitUntil([&] { return Screens().FindScreen<Commerce::PremiumSubscriptionScreen>() == nullptr; }));
    ASSERT_EQ(Celebrations().size(), 1u);
    EXPECT_EQ(Celebrations()[0]->GetElements().crownImage->GetSprite(), Celebrations()[0]->GetElements().yearlySprite);
    EXPECT_TRUE(
        run->Managers()->Resolve<Commerce::PremiumSubscriptionManager>().IsBannerHidden("premium_subscription"));

    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    // The same episode that the popup offered is opened without another tap, and the wait goes on
    // until its pages have loaded.
    ASSERT_TRUE(
        run->WaitUntil([&] { return reader.IsReadPageAlreadyOpened(comic.id, episodeId) && !reader.IsLoading(); }));
    EXPECT_EQ(backEnd.RequestsTo("POST", "/pmt/quillora-android/validate").size(), 1u);
    // None of the other ways to unlock may have been used: for each word the back end must have
    // had no POST to that episode's unlock path.
    for (const char* word : {"coins", "daily_pass", "ad_pass"})
        EXPECT_TRUE(backEnd
                        .RequestsTo("POST", "/api/v1/toons/" + std::to_string(comic.id) + "/episodes/" +
                                                std::to_string(episodeId) + "/unlock/" + word)
                        .empty())
            << word;
    EXPECT_EQ(run->Managers()->Resolve<Commerce::CurrenciesManager>().GetAmount(Commerce::CurrencyType::Coins),
              coinsBefore);
    EXPECT_EQ(Screens().FindScreen<UniversalPopup>(), nullptr) << "no success popup";

    // The back end's list: premium with its expiry in ms and the order's validation data.
    const json listed = backEnd.GetJson("/api/v2/account/subscriptions", token)["data"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["type"], "premium");
    EXPECT_EQ(listed[0]["sku_name"], Yearly);
    EXPECT_TRUE(listed[0]["is_active"].get<bool>());
    // Tells milliseconds from seconds: a present-day time is about 1.7 million million in
    // milliseconds but only about 1.7 thousand million in seconds, which would fail here.
    EXPECT_GT(listed[0]["expires_at"].get<int64_t>(), int64_t{1'000'000'000'000});

    // Ended at the store: the list says so and the title's episode is locked again.
    backEnd.SetSubscription(AccountId(), listed[0]["expires_at"].get<int64_t>(), false);
    // The list is fetched again, since the json held in listed is a copy from before the change.
    EXPECT_FALSE(backEnd.GetJson("/api/v2/account/subscriptions", token)["data"][0]["is_active"].get<bool>());
    const json record = backEnd.GetJson("/api/v1/toons/" + std::to_string(comic.id) + "/access", token);
    EXPECT_FALSE(record.at("episodes").at(4).at("access").get<bool>());
}

TEST_F(PremiumTest, ASecondInstallOfTheStoreUserBecomesTheBuyersAccountOnce)
{
    StartApp(dataDir.Path());
    ASSERT_TRUE(WaitReady());
    // Noted on the first device, before its run ends, to be compared with the account that the
    // second device arrives at.
    const int buyer = AccountId();
    ASSERT_NE(BuyYearly(), nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return Subscriptions().HasSubscriptionByType("premium"); }));
    // The first app is shut down before the second one starts.
    run.reset();

    // A fresh folder holds no saved account, so the second start begins as a new device and can
    // reach the buyer's id only through the restore.
    Platform::Testing::TempFolder secondDevice;
    StartApp(secondDevice.Path());
    // The restore goes on after the start has finished, so the id is waited for, with a longer
    // limit than the other waits use.
    ASSERT_TRUE(run->WaitUntil([&] { return run->Auth().Id() == std::to_string(buyer); }, 60000))
        << "the device's account becomes the buyer's";
    const json restores = backEnd.RequestsTo("POST", "/api/v2/pvs/user/restore");
    ASSERT_EQ(restores.size(), 1u);
    EXPECT_NE(restores[0].dump().find("text/plain"), std::string::npos) << restores[0].dump();
    ASSERT_TRUE(WaitReady());
    EXPECT_NE(Screens().FindScreen<Discovery::MainScreen>(), nullptr);
    EXPECT_TRUE(run->Managers()->Resolve<Onboarding::IOnboardingManager>().IsOnboardingSkipped());
    // The cast gives null if another kind of screen is on top, so the assertion also proves that
    // the popup is the topmost screen.
    auto* restored = dynamic_cast<UniversalPopup*>(Screens().GetTopScreen());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->AnalyticsScreenId(), "account_restored_popup");
    run.reset();

    // The same second folder again: the account restored there is already saved, and the count of
    // restore requests must stay at the one sent before.
    StartApp(secondDevice.Path());
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(backEnd.RequestsTo("POST", "/api/v2/pvs/user/restore").size(), 1u) << "its next start sends none";
}

} // namespace
} // namespace Orvane::E2e
