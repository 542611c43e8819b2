#include "src/engagement/AppLovinAdProvider.h"

#include "platform/sdk/LocalAdMediation.h"
#include "src/backend/client/AppSettings.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/ConsentHarness_testsupport.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/engagement/IAppsFlyerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

using Analytics::AdDisplayResult;
using Analytics::AdResult;
using Analytics::AppLovinAdProvider;
using Analytics::AppLovinManager;
using nlohmann::json;

// The settings asset's units, in list order.
constexpr const char* AdPassUnit = "3f9a1c7e5b2d4a60";
constexpr const char* FreeCoinsUnit = "8b2e6d4f1a9c3e75";

// The fixed id lets the custom data test match the whole JSON text.
struct FixedAttributionId : Analytics::IAppsFlyerManager {
    std::string AppsflyerId() const override { return "af-device-1"; }
};

// Reports success only while id is not empty, as the provider takes false to mean that there is no
// id to send.
struct FixedAdvertisingId : Analytics::IAdvertisingIdController {
    std::string id = "gaid-1";
    bool TryGetAdvertisingId(std::string& advertisingId) override
    {
        advertisingId = id;
        return !id.empty();
    }
};

// The credentials service's start, failed by the test.
class CredentialsStart : public AsyncInitializationServiceBase { };

// Keeps the lines of kind "call" in log order and drops the rest, so a test can compare the exact
// sequence of calls made to the SDK.
std::vector<std::string> AdSdkCalls(const std::vector<json>& lines)
{
    std::vector<std::string> names;
    for (const json& line : lines)
        if (line["kind"] == "call")
            names.push_back(line["name"]);
    return names;
}

// The consent chain run to its end (outside the consent regions, a stored account), the ad
// SDK stand-in without a window, and the two ad services; every test starts as a new process.
class AdProviderFlow : public ::testing::Test {
protected:
    AdProviderFlow()
    {
        // The started flags are static and outlive a fixture. Left set by an earlier test, they
        // would let the manager complete without a user id or an SDK start.
        AppLovinManager::ResetProcessStateForTests();
        settings.Initialize();
        h.StoreToken();
    }
    ~AdProviderFlow() override
    {
        // The provider goes first, because it works through the manager and its SDK. Tests that
        // failed early may have created neither, hence the null checks.
        if (provider)
            provider->Dispose();
        if (manager)
            manager->Dispose();
        AppLovinManager::ResetProcessStateForTests();
    }

    void RunConsent()
    {
        // The manager's start depends on the tracking, GDPR and consent services, so this chain
        // has to finish before its own work can go on.
        h.StartAuth();
        h.StartChain();
        h.Frames();
        h.AnswerStatus(ConsentHarness::Status(false, true, 41));
        h.Frames(6);
    }

    void StartServices(const AsyncInitializationServiceBase* credentials = nullptr)
    {
        manager = std::make_unique<AppLovinManager>(h.cmp, h.gdpr, h.att, sdk);
        // Set before the start, which looks at the credentials service once, just before it begins
        // to wait for the user id.
        if (credentials != nullptr)
            manager->SetAuthService(*credentials);
        // Subscribes to the SDK's started event; without it the manager would never learn that the
        // SDK is running.
        manager->Initialize();
        provider = std::make_unique<AppLovinAdProvider>(
            AppLovinAdProvider::Dependencies{settings, *manager, advertisingId, attribution});
        // The tasks are kept in the fixture so that a test can check how each start ended.
        managerStart = manager->StartInitializationAsync(h.cancellation.Token());
        providerStart = provider->StartInitializationAsync(h.cancellation.Token());
    }

    // Consent, the user id and the SDK's start, then both units loaded.
    void StartWithLoadedAds()
    {
        RunConsent();
        StartServices();
        manager->SetUserId("41");
        // These frames let the SDK start and the provider ask for its loads; the advance below
        // then gives both loads the time they need.
        h.Frames(4);
        ASSERT_TRUE(provider->IsInitialized());
        Advance(LoadMs());
    }

    static double LoadMs() { return Platform::Sdk::LocalAdMediation::LoadMs; }
    void Advance(double ms)
    {
        // The clock moves first; the frames then run whatever has become due, such as a reload
        // whose wait is over.
        h.t.loop.Advance(ms);
        h.Frames(2);
    }
    // Second by second, as a countdown needs.
    void AdvanceSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i)
            Advance(1000.0);
    }

    // Counts load requests, not loaded ads: the first load and one reload after a display make 2.
    std::size_t LoadsOf(const std::string& unit) const
    {
        std::size_t count = 0;
        for (const json& line : sdk.LinesNamed("load_rewarded_ad"))
            count += line["ad_unit_id"] == unit ? 1 : 0;
        return count;
    }

    // Shows AdPass1 and collects every result handed to its callback.
    void Show(const char* placement = "AdPass1")
    {
        provider->ShowRewardedVideo(placement, [this](AdDisplayResult result) { results.push_back(result); });
    }

    // Members are destroyed in reverse order, so the provider goes before the manager, and both go
    // before the SDK, settings and id sources they refer to. The harness stays first because the
    // SDK's log path is built from its folder.
    ConsentHarness h;
    AppSettings settings;
    Platform::Sdk::LocalAdMediation sdk{h.folder.Path() / "sdk" / "ads.jsonl"};
    FixedAttributionId attribution;
    FixedAdvertisingId advertisingId;
    std::unique_ptr<AppLovinManager> manager;
    std::unique_ptr<AppLovinAdProvider> provider;
    Platform::Task<> managerStart, providerStart;
    std::vector<AdDisplayResult> results;
};

TEST_F(AdProviderFlow, TheSdkStartsAfterConsentWithTheUserIdThenEveryUnitLoadsInListOrder)
{
    RunConsent();
    StartServices();
    h.Frames(4);
    // Waiting for the user id.
    EXPECT_TRUE(sdk.LinesNamed("initialize_sdk").empty());
    EXPECT_FALSE(manager->IsInitializationCompleted());

    manager->SetUserId("41");
    // The id only releases the waiting start. Completion comes with the SDK's own event, some
    // frames later.
    EXPECT_FALSE(manager->IsInitializationCompleted());
    h.Frames(4);
    ASSERT_TRUE(manager->InitializationTask().IsCompletedSuccessfully());
    EXPECT_TRUE(manager->InitializationTask().GetResult());
    ASSERT_TRUE(provider->IsInitialized());
    // The whole sequence is compared: the user id and the consent settings must reach the SDK
    // before initialize_sdk, and no load may come ahead of it.
    EXPECT_EQ(AdSdkCalls(sdk.Lines()),
              (std::vector<std::string>{"set_user_id", "set_verbose_logging", "set_do_not_sell", "set_has_user_consent",
                                        "initialize_sdk", "load_rewarded_ad", "load_rewarded_ad"}));
    EXPECT_EQ(sdk.LinesNamed("set_verbose_logging")[0]["enabled"], false);
    EXPECT_EQ(sdk.LinesNamed("set_do_not_sell")[0]["do_not_sell"], false);
    // Outside the consent regions the default consent grants personalised ads.
    EXPECT_EQ(sdk.LinesNamed("set_has_user_consent")[0]["has_user_consent"], true);
    EXPECT_EQ(sdk.LinesNamed("initialize_sdk")[0]["user_id"], "41");
    const std::vector<json> loads = sdk.LinesNamed("load_rewarded_ad");
    EXPECT_EQ(loads[0]["ad_unit_id"], AdPassUnit);
    EXPECT_EQ(loads[1]["ad_unit_id"], FreeCoinsUnit);

    // A later id goes to the SDK too; consent changes follow at once.
    manager->SetUserId("42");
    EXPECT_EQ(sdk.LinesNamed("set_user_id").back()["user_id"], "42");
    // The first argument is the ads consent, the only one passed on; the three true values must
    // not change the false that the SDK receives.
    Analytics::ICmpManager::OnConsentStatusUpdated().Invoke(false, true, true, true);
    EXPECT_EQ(sdk.LinesNamed("set_has_user_consent").back()["has_user_consent"], false);
}

TEST_F(AdProviderFlow, AReloadAfterTheSdkStartedCompletesAtOnceWithoutStartingItAgain)
{
    StartWithLoadedAds();
    provider->Dispose();
    manager->Dispose();
    provider.reset();
    manager.reset();

    // The same SDK object and process state are used again, as after a scene reload, so the new
    // manager finds the SDK already running.
    StartServices();
    h.Frames(3);
    // No user id given to this one: it does not need one.
    ASSERT_TRUE(manager->InitializationTask().IsCompletedSuccessfully());
    EXPECT_TRUE(provider->IsInitialized());
    EXPECT_EQ(sdk.LinesNamed("initialize_sdk").size(), 1u);
}

TEST_F(AdProviderFlow, AFailedCredentialsStartEndsTheWaitForTheUserIdWithFalse)
{
    ErrorLines errors;
    RunConsent();
    CredentialsStart credentials;
    StartServices(&credentials);
    h.Frames(2);
    EXPECT_FALSE(manager->IsInitializationCompleted());
    // The exception travels from the credentials task into the user id wait, where the manager
    // catches and logs it.
    credentials.TrySetInitializationException(std::make_exception_ptr(std::runtime_error("ghost creation failed")));
    h.Frames(4);
    // The failure is reported as a completed task holding false, not as a faulted task, so the
    // provider can read the result and stop without loading.
    ASSERT_TRUE(manager->InitializationTask().IsCompletedSuccessfully());
    EXPECT_FALSE(manager->InitializationTask().GetResult());
    EXPECT_TRUE(managerStart.IsCompletedSuccessfully());
    EXPECT_TRUE(providerStart.IsCompleted());
    EXPECT_TRUE(sdk.LinesNamed("initialize_sdk").empty());
    EXPECT_TRUE(sdk.LinesNamed("load_rewarded_ad").empty());
    ASSERT_EQ(errors.On("AppLovinManager").size(), 1u);
    EXPECT_NE(errors.On("AppLovinManager")[0].find("ghost creation failed"), std::string::npos);
}

TEST_F(AdProviderFlow, ARewardedViewSucceedsWithTheGuidOfItsCustomData)
{
    StartWithLoadedAds();
    ASSERT_TRUE(provider->IsRewardedVideoAvailable("AdPass1"));
    int started = 0, ended = 0;
    std::vector<std::shared_ptr<const Analytics::AdImpressionData>> impressions;
    // The handles must stay in named variables, since a subscription ends with its handle.
    Platform::Subscription s1 = provider->OnAdStared().Subscribe([&] { ++started; });
    Platform::Subscription s2 = provider->OnAdEnded().Subscribe([&] { ++ended; });
    Platform::Subscription s3 = provider->OnImpressionDataReady().Subscribe(
        [&](std::shared_ptr<const Analytics::AdImpressionData> data) { impressions.push_back(std::move(data)); });
    Show();
    const std::vector<json> shows = sdk.LinesNamed("show_rewarded_ad");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["ad_unit_id"], AdPassUnit);
    EXPECT_EQ(shows[0]["placement"], "AdPass1");
    const std::string customData = shows[0]["custom_data"];
    // The pattern asks for a version 4 GUID, with 4 opening the third group and 8, 9, a or b the
    // fourth, and for the three keys in the order of JsonFields. The capture group picks out the
    // guid.
    const std::regex shape(
        R"re(\{"guid":"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})","appsflyer_id":"af-device-1","advertising_id":"gaid-1"\})re");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(customData, match, shape)) << customData;
    const std::string guid = match[1];

    h.Frames(2);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_DOUBLE_EQ(impressions[0]->revenue, 0.004);
    EXPECT_EQ(impressions[0]->adPlatform, "AppLovin");
    EXPECT_EQ(impressions[0]->adSource, "LocalAdNetwork");
    EXPECT_EQ(impressions[0]->adUnitName, AdPassUnit);
    EXPECT_EQ(impressions[0]->adFormat, "REWARDED");
    EXPECT_EQ(impressions[0]->placement, "AdPass1");
    EXPECT_EQ(impressions[0]->adUnitId, AdPassUnit);

    // While it shows: another placement is refused, this one has no loaded ad.
    Show("FreeCoins1");
    Show("AdPass1");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Result, AdResult::AlreadyShowing);
    EXPECT_EQ(results[1].Result, AdResult::NotAvailable);
    // Cleared so that the later count of 1 covers only the answer to the ad on screen.
    results.clear();

    // The reward arrives within these five seconds, yet the callback stays silent until the ad is
    // closed.
    AdvanceSeconds(5);
    EXPECT_EQ(sdk.LinesNamed("ad_received_reward").size(), 1u);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(sdk.Close());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Result, AdResult::Success);
    // The guid handed back must be the one sent with the display, as it ties the result to the
    // reward confirmed elsewhere.
    EXPECT_EQ(results[0].AuctionId, guid);
    EXPECT_EQ(ended, 1);
    // The unit loads again.
    EXPECT_EQ(LoadsOf(AdPassUnit), 2u);
}

TEST_F(AdProviderFlow, AnAdClosedBeforeItsRewardIsCanceledAndAPlacementWithoutUnitIsNotAvailable)
{
    StartWithLoadedAds();
    Show();
    h.Frames(2);
    // One second less than in the successful view, so the ad closes without a reward.
    AdvanceSeconds(4);
    ASSERT_TRUE(sdk.Close());
    Show("NoSuchPlacement");
    // An empty callback must be skipped, since calling an empty std::function throws. It adds no
    // result, so two are expected below.
    provider->ShowRewardedVideo("NoSuchPlacement", nullptr);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Result, AdResult::Canceled);
    EXPECT_EQ(results[0].AuctionId, std::nullopt);
    EXPECT_EQ(results[1].Result, AdResult::NotAvailable);
    EXPECT_FALSE(provider->IsRewardedVideoAvailable("NoSuchPlacement"));
}

TEST_F(AdProviderFlow, AHideOrDisplayFailureWithoutCustomDataStillAnswersTheHeldCallbackOnce)
{
    StartWithLoadedAds();
    const Platform::Sdk::AdInfo other{"unknown-unit", "REWARDED", "LocalAdNetwork", "", 0.0};
    for (const bool hidden : {true, false}) {
        results.clear();
        // Gives the reload from the previous round's close time to finish, so the placement is
        // ready again.
        Advance(LoadMs());
        ASSERT_TRUE(provider->IsRewardedVideoAvailable("AdPass1"));
        Show();
        // The SDK reports the end of an ad unit no record was stored for.
        if (hidden)
            sdk.Rewarded().onAdHidden.Invoke("unknown-unit", other);
        else
            sdk.Rewarded().onAdDisplayFailed.Invoke("unknown-unit", Platform::Sdk::AdErrorInfo{-1, "broken"}, other);
        ASSERT_EQ(results.size(), 1u) << hidden;
        EXPECT_EQ(results[0].Result, hidden ? AdResult::Canceled : AdResult::Failure);
        EXPECT_EQ(results[0].AuctionId, std::nullopt);
        // The display is over: the real end of the ad answers nobody.
        ASSERT_TRUE(sdk.Close());
        // The callback was taken out when the first event answered it, so the real close finds
        // none and the count stays at 1.
        EXPECT_EQ(results.size(), 1u) << hidden;
    }
    // Without a display in progress a hidden ad only reloads its unit.
    const std::size_t loads = LoadsOf(AdPassUnit);
    // With no callback held, the handler must not read a result; the one visible effect is a
    // further load.
    sdk.Rewarded().onAdHidden.Invoke(AdPassUnit, other);
    EXPECT_EQ(LoadsOf(AdPassUnit), loads + 1);
}

TEST_F(AdProviderFlow, FailedLoadsBackOffUpToSixtyFourSecondsAndASuccessResetsTheWait)
{
    ErrorLines errors;
    // Both units fail in step, seven times each.
    sdk.Options().failLoads = 14;
    RunConsent();
    StartServices();
    manager->SetUserId("41");
    h.Frames(4);
    // Each round lets the load fail, then looks just before and just after the wait ends: for 8
    // seconds, at 7.9 and 8.1. The last two rounds are both 64 because attempt 7 is cut to
    // exponent 6.
    for (const double seconds : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        Advance(LoadMs());
        const std::size_t loads = LoadsOf(AdPassUnit);
        Advance(seconds * 1000.0 - 100.0);
        EXPECT_EQ(LoadsOf(AdPassUnit), loads) << seconds;
        Advance(200.0);
        EXPECT_EQ(LoadsOf(AdPassUnit), loads + 1) << seconds;
    }
    // The reload after the seventh failure is still running, so the count holds until it succeeds
    // and sets it to 0.
    EXPECT_EQ(provider->LoadRetryAttempt(AdPassUnit), 7);
    Advance(LoadMs());
    EXPECT_EQ(provider->LoadRetryAttempt(AdPassUnit), 0);
    // Two units with seven failures each give 14 lines, the first for the unit that was loaded
    // first.
    ASSERT_EQ(errors.On("AppLovinAdProvider").size(), 14u);
    EXPECT_EQ(errors.On("AppLovinAdProvider")[0], std::string("OnRewardedAdLoadFailedEvent: ") + AdPassUnit +
                                                      " error:[ErrorInfo code: 204, message: No fill]");

    // After the success the next failure waits 2 s again.
    sdk.Options().failLoads = 1;
    // Closing the ad requests the load that is set to fail. Its wait is checked at 1.9 and 2.1
    // seconds.
    Show();
    ASSERT_TRUE(sdk.Close());
    Advance(LoadMs());
    const std::size_t loads = LoadsOf(AdPassUnit);
    Advance(1900.0);
    EXPECT_EQ(LoadsOf(AdPassUnit), loads);
    Advance(200.0);
    EXPECT_EQ(LoadsOf(AdPassUnit), loads + 1);
}

TEST_F(AdProviderFlow, ADisposedProviderLeavesItsPendingReloadsUndone)
{
    sdk.Options().failLoads = 2;
    RunConsent();
    StartServices();
    manager->SetUserId("41");
    h.Frames(4);
    Advance(LoadMs());
    provider->Dispose();
    // Three seconds is past the 2-second wait of a first failure, so a reload that was still alive
    // would show up as a second load.
    Advance(3000.0);
    EXPECT_EQ(LoadsOf(AdPassUnit), 1u);
    EXPECT_EQ(LoadsOf(FreeCoinsUnit), 1u);
}

} // namespace
} // namespace Orvane::Testing
