/*
 * Runs the revenue events against recording SDKs: a test pays an impression, reports an episode or
 * sends a purchase, then reads which events reached Firebase or attribution, in what order and
 * with what values. RevenueHarness ties the fake ad source, the price catalogue and the account
 * storage to one started analytics service. The running ad sums live in the preferences and the
 * episode lists in the account storage, so some tests look there as well as at the events.
 */
#include "src/engagement/AnalyticsHarness_testsupport.h"

#include "platform/sdk/IBillingCatalogue.h"
#include "platform/sdk/LocalAttribution.h"
#include "src/commerce/TransactionData.h"
#include "src/core/storage/LocalStorage.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/AppsFlyerAnalytics.h"
#include "src/engagement/BankAnalyticsControllerExtensions.h"
#include "src/engagement/IAdProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Analytics::RevenueEventsTesting {

using namespace Orvane::Analytics::Testing;

// An ad provider with nothing to show: it reports itself initialized and without ads, and its one
// active part is the impression event that Pay raises.
class ImpressionSource final : public IAdProvider {
public:
    bool IsInitialized() const override { return true; }
    void Init(const std::string&, Config::GameBalanceController&, bool) override { }
    void ValidateIntegration() override { }
    bool IsRewardedVideoAvailable(std::string_view) const override { return false; }
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::string_view, std::function<void(AdDisplayResult)>) override { }
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::string_view, std::function<void(AdResult)>) override { }
    Platform::Event<>& OnAdStared() override { return _started; }
    Platform::Event<>& OnAdEnded() override { return _ended; }
    ImpressionEvent& OnImpressionDataReady() override { return impressions; }
    void Subscribe() override { }
    void Unsubscribe() override { }

    // Raises one impression with the given revenue. The other fields are fixed and differ from one
    // another, so a test can tell which field ended up under which parameter, as unit-name under
    // ad_type and unit-1 under ad_unit.
    void Pay(double revenue)
    {
        auto impression = std::make_shared<AdImpressionData>();
        impression->revenue = revenue;
        impression->adPlatform = "AppLovin";
        impression->adSource = "LocalNetwork";
        impression->adUnitName = "unit-name";
        impression->adFormat = "REWARDED";
        impression->placement = "AdPass1";
        impression->adUnitId = "unit-1";
        impressions.Invoke(impression);
    }

    ImpressionEvent impressions;

private:
    Platform::Event<> _started;
    Platform::Event<> _ended;
};

class Catalogue final : public Platform::Sdk::IBillingCatalogue {
public:
    std::optional<Platform::Sdk::BillingProductPrice> GetProductPrice(const std::string& productId) const override
    {
        const auto found = prices.find(productId);
        if (found == prices.end())
            return std::nullopt;
        return found->second;
    }
    std::map<std::string, Platform::Sdk::BillingProductPrice> prices;
};

// The analytics service with the revenue events over a local attribution SDK, a real account
// storage and the harness's recording SDKs.
struct RevenueHarness {
    // Hands over the revenue services before Create, then starts the service and picks the
    // account. The start is checked with EXPECT because ASSERT returns from its function and can't
    // be used in a constructor.
    RevenueHarness()
    {
        harness.revenue = {&ads, &accountStorage, &attributionSdk, &catalogue};
        harness.Create();
        EXPECT_TRUE(harness.Start());
        harness.SetAccount(0);
    }

    std::vector<std::string> FirebaseNames() const { return harness.FirebaseEventNames(); }
    std::vector<std::string> AttributionNames() const { return harness.AttributionEventNames(); }
    // Reads the value parameter of a Firebase event by its position. A missing event, a missing
    // parameter or one that isn't a double throws, which fails the test.
    double Value(std::size_t index) const
    {
        return std::get<double>(harness.sdk.analytics.events.at(index).parameters.at("value"));
    }

    // Declared first because the initializers of attributionSdk, storage and accountStorage read
    // it, and members are built in the order of declaration.
    AnalyticsHarness harness;
    ImpressionSource ads;
    Catalogue catalogue;
    Platform::Sdk::LocalAttribution attributionSdk{harness.identity.h.folder.Path() / "sdk" / "attribution.jsonl"};
    StorageSystem::LocalStorage storage{harness.identity.h.folders};
    StorageSystem::AccountSpecificStorage accountStorage{*harness.profile, storage};
};

TEST(RevenueEvents, ImpressionsReportEachAndTheirSumsPastOneAndFiveCents)
{
    RevenueHarness r;
    // The sum runs 0.004, 0.008, 0.012: the third payment is the first past 0.01, so the total
    // follows it and carries the whole 0.012, not just the excess.
    for (int i = 0; i < 3; ++i)
        r.ads.Pay(0.004);
    ASSERT_EQ(r.FirebaseNames(), (std::vector<std::string>{"ad_impression_monetization", "ad_impression_monetization",
                                                           "ad_impression_monetization", "total_monetization"}));
    // Clear events: the impression's own fields only, no common parameters.
    const Platform::Sdk::AnalyticsParameters& first = r.harness.sdk.analytics.events[0].parameters;
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(std::get<std::string>(first.at("currency")), "USD");
    EXPECT_EQ(std::get<std::string>(first.at("placement")), "AdPass1");
    EXPECT_DOUBLE_EQ(r.Value(0), 0.004);
    EXPECT_NEAR(r.Value(3), 0.012, 1e-12);
    EXPECT_EQ(r.harness.sdk.analytics.events[3].parameters.size(), 2u);

    // Payments 4 to 13. The twelfth brings the 5-cent sum to 0.048 and the thirteenth to 0.052,
    // the first value past 0.05. The expected tail holds no total_monetization, as the 1-cent sum
    // starts over after each report and stands at 0.004 again.
    for (int i = 3; i < 13; ++i)
        r.ads.Pay(0.004);
    const std::vector<std::string> names = r.FirebaseNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"ad_impression_monetization", "ad_impression_5_cent_monetization",
                                        "total_monetization_5_cent"}));
    EXPECT_NEAR(r.Value(names.size() - 2), 0.052, 1e-12);
    EXPECT_NEAR(r.Value(names.size() - 1), 0.052, 1e-12);

    // Every ads event, the 5-cent one included, logs its attribution ad-revenue record.
    const auto records = r.attributionSdk.SdkCallsNamed("log_ad_revenue");
    // 13 single impressions and the one 5-cent impression; the two kinds of total make no record.
    ASSERT_EQ(records.size(), 14u);
    EXPECT_NEAR(records.back()["revenue"].get<double>(), 0.052, 1e-12);
    EXPECT_EQ(records.back()["monetization_network"], "AppLovin");
    EXPECT_EQ(records.back()["currency"], "USD");
    EXPECT_EQ(records.back()["parameters"]["event_source"], "client");
    EXPECT_EQ(records.back()["parameters"]["ad_unit"], "unit-1");
    EXPECT_EQ(records.back()["parameters"]["ad_type"], "unit-name");
}

TEST(RevenueEvents, TheSumsSurviveARestart)
{
    const std::string oneCent(AnalyticsConstants::AdsImpressionValueCentsKey);
    {
        RevenueHarness r;
        r.ads.Pay(0.004);
        r.ads.Pay(0.004);
        r.harness.identity.store.Save();
        // A second store over the same file shows what was written to disk, not what the first
        // still holds in memory.
        Platform::PreferenceStore reread(r.harness.identity.h.folder.Path() / "prefs.json");
        StorageSystem::AppPreferences preferences(reread);
        EXPECT_NEAR(preferences.GetDouble(oneCent), 0.008, 1e-12);
    }
    // A fresh harness stands for the restarted app and gets the stored sum by hand. It is set
    // after the start, so the service has to read it when the payment comes: 0.008 + 0.004 = 0.012
    // passes 0.01 at once.
    RevenueHarness r;
    r.harness.identity.preferences.SetDouble(oneCent, 0.008);
    r.ads.Pay(0.004);
    EXPECT_EQ(r.FirebaseNames(), (std::vector<std::string>{"ad_impression_monetization", "total_monetization"}));
}

TEST(RevenueEvents, ExactlyOneCentIsNotPastIt)
{
    RevenueHarness r;
    // 0.01 alone sends no total because the limit has to be exceeded. The next payment makes
    // 0.011, and the total carries both.
    r.ads.Pay(0.01);
    r.ads.Pay(0.001);
    EXPECT_EQ(r.FirebaseNames(), (std::vector<std::string>{"ad_impression_monetization", "ad_impression_monetization",
                                                           "total_monetization"}));
    EXPECT_NEAR(r.Value(2), 0.011, 1e-12);
}

TEST(RevenueEvents, EpisodeMilestonesGoToAttributionOnlyAtOneAndEachStep)
{
    RevenueHarness r;
    AppsFlyerAnalytics& milestones = *r.harness.analytics->GetAppsFlyerAnalytics();
    // Episodes 1 to 12 make counts 1 to 12, of which 1, 5 and 10 are reported.
    for (int episode = 1; episode <= 12; ++episode)
        milestones.SendEpisodeStartedAccumulatedEventIfRequired(episode);
    // Episode 5 is already in the started list, so the count stays at 12 and nothing is sent.
    milestones.SendEpisodeStartedAccumulatedEventIfRequired(5);
    EXPECT_EQ(r.AttributionNames(),
              (std::vector<std::string>{"episode_started_accumulated_1", "episode_started_accumulated_5",
                                        "episode_started_accumulated_10"}));
    EXPECT_TRUE(r.FirebaseNames().empty());
    EXPECT_EQ(r.harness.attribution.events[0].values.at("event_source"), "client");
    EXPECT_GT(r.harness.attribution.events[0].values.size(), 1u) << "with the common parameters of the moment";

    // A progress of 0.79 doesn't complete an episode and 0.8 does. The number in the event name is
    // the count of completed episodes, here 1, not the episode's 7.
    milestones.SendEpisodeCompletedAccumulatedEventIfRequired(7, 0.79f);
    EXPECT_EQ(r.harness.attribution.events.size(), 3u);
    milestones.SendEpisodeCompletedAccumulatedEventIfRequired(7, 0.8f);
    ASSERT_EQ(r.harness.attribution.events.size(), 4u);
    EXPECT_EQ(r.harness.attribution.events[3].name, "episode_completed_accumulated_1");
    milestones.SendEpisodeCompletedAccumulatedEventIfRequired(7, 1.0f);
    EXPECT_EQ(r.harness.attribution.events.size(), 4u) << "an episode completes once";
    // Each episode is stored once, so the repeated start of 5 and the second completion of 7 add
    // nothing.
    auto stored = r.accountStorage.GetOrNew<AppsFlyerEpisodesSaveData>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->completedEpisodes, (std::vector<int>{7}));
    EXPECT_EQ(stored->startedEpisodes.size(), 12u);
}

TEST(RevenueEvents, APurchaseIsPricedByTheCatalogueAndAnUnknownProductIsSkipped)
{
    RevenueHarness r;
    r.catalogue.prices["coins.100"] = {1.99, "EUR"};
    // Stands before the sends so that it catches the line logged for the unknown product.
    ErrorLines errors;
    r.harness.analytics->GetAppsFlyerAnalytics()->SendAfPurchaseEvent({"GPA.1", "receipt", "coins.100"});
    r.harness.analytics->GetAppsFlyerAnalytics()->SendAfPurchaseEvent({"GPA.2", "receipt", "gone.sku"});
    ASSERT_EQ(r.AttributionNames(), (std::vector<std::string>{"af_purchase"}));
    const auto& values = r.harness.attribution.events[0].values;
    EXPECT_EQ(values.at("af_currency"), "EUR");
    EXPECT_EQ(values.at("af_revenue"), "1.99");
    EXPECT_EQ(values.at("af_quantity"), "1");
    EXPECT_EQ(values.at("af_content_id"), "coins.100");
    EXPECT_EQ(values.at("af_order_id"), "GPA.1");
    EXPECT_EQ(values.at("user_id"), "4242");
    EXPECT_EQ(values.at("ghost_id"), "ghost-4242");
    EXPECT_EQ(values.size(), 8u) << "a clear event: no common parameters";
    EXPECT_EQ(
        errors.On("AppsFlyerAnalytics"),
        (std::vector<std::string>{"Skipping af_purchase of gone.sku: the billing catalogue has no such product."}));
}

TEST(RevenueEvents, AValidatedSubscriptionSendsItsMonetizationThenBothTotals)
{
    RevenueHarness r;
    // 4.99 passes both limits in one step, so both totals follow the subscription event without
    // any earlier revenue.
    BankAnalyticsControllerExtensions::SendPurchaseMoneySpent(*r.harness.analytics, "sub.month", "GPA.3", 4.99, true);
    EXPECT_EQ(r.FirebaseNames(), (std::vector<std::string>{"purchase_money_spent", "subscription_monetization",
                                                           "total_monetization", "total_monetization_5_cent"}));
    const auto& spent = r.harness.sdk.analytics.events[0].parameters;
    EXPECT_EQ(std::get<std::string>(spent.at("transaction_id")), "GPA.3");
    EXPECT_DOUBLE_EQ(std::get<double>(spent.at("revenue_in_usd")), 4.99);
    EXPECT_EQ(r.harness.identity.preferences.GetDouble(std::string(AnalyticsConstants::AdsImpressionValueCentsKey)),
              0.0)
        << "purchases leave the ad sums alone";
}

} // namespace Orvane::Analytics::RevenueEventsTesting
