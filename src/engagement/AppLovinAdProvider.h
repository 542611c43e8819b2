#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "src/core/json/JsonField.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/IAdProvider.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Sdk {
struct AdErrorInfo;
struct AdInfo;
struct AdReward;
} // namespace Platform::Sdk

namespace Orvane {
class AppSettings;
} // namespace Orvane

namespace Orvane::Analytics {

class AppLovinManager;
class IAdvertisingIdController;
class IAppsFlyerManager;

// The app's rewarded-ad provider over the ad-mediation SDK: one loaded ad per ad unit of the
// settings (reloaded with back-off after failures), one display at a time with custom data the
// back end confirms the reward by, and every paid impression reported.
class AppLovinAdProvider final : public AsyncInitializationServiceBase,
                                 public IAdProvider,
                                 public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "AppLovinAdProvider";
    static constexpr const char* AdPlatform = "AppLovin";

    // What travels with one display to the network's reward callback.
    struct CustomData {
        std::string guid;
        std::string appsflyerId;
        std::string advertisingId;

        static constexpr auto JsonFields()
        {
            return Json::Fields(Json::Field(&CustomData::guid, "guid"),
                                Json::Field(&CustomData::appsflyerId, "appsflyer_id"),
                                Json::Field(&CustomData::advertisingId, "advertising_id"));
        }
    };

    struct Dependencies {
        const AppSettings& appSettings;
        AppLovinManager& appLovinManager;
        IAdvertisingIdController& advertisingIdController;
        IAppsFlyerManager& appsFlyerManager;
    };

    explicit AppLovinAdProvider(Dependencies dependencies);
    ~AppLovinAdProvider() override;

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;
    void Dispose() override;

    bool IsInitialized() const override { return IsInitializationCompleted(); }
    void Init(const std::string& userId, Config::GameBalanceController& gameBalanceController,
              bool isUserConsentAccepted) override;
    void ValidateIntegration() override;
    bool IsRewardedVideoAvailable(std::string_view placementId) const override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::string_view placementId, std::function<void(AdDisplayResult)> callback) override;
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::string_view placementId, std::function<void(AdResult)> callback) override;

    Platform::Event<>& OnAdStared() override { return _onAdStared; }
    Platform::Event<>& OnAdEnded() override { return _onAdEnded; }
    ImpressionEvent& OnImpressionDataReady() override { return _onImpressionDataReady; }

    void Subscribe() override;
    void Unsubscribe() override;

    // Failed loads of the unit since its last successful one.
    int LoadRetryAttempt(const std::string& adUnitId) const;
    // The wait before the next load after `attempt` failures in a row: 2^min(attempt, 6) s.
    static double RetryDelaySeconds(int attempt);

private:
    void InitializeRewardedAds();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Platform::Sdk::AdErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Platform::Sdk::AdErrorInfo& errorInfo,
                                          const Platform::Sdk::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo);
    void ResetShowState(const std::string& adUnitId);
    // Answers the held callback once and forgets it.
    void Answer(AdDisplayResult result);
    void LoadRewardedAd(const std::string& adUnitId);
    Platform::Task<> LoadAfter(std::string adUnitId, double seconds, Platform::CancellationToken token);

    const AppSettings& _appSettings;
    AppLovinManager& _appLovinManager;
    IAdvertisingIdController& _advertisingIdController;
    IAppsFlyerManager& _appsFlyerManager;
    Platform::Event<> _onAdStared;
    Platform::Event<> _onAdEnded;
    ImpressionEvent _onImpressionDataReady;
    std::map<std::string, int, std::less<>> _rewardedAdLoadingRetryAttemptByUnitId;
    std::map<std::string, std::string, std::less<>> _adUnitIdByPlacementId;
    std::map<std::string, CustomData, std::less<>> _customDataByUnitId;
    bool _isDisposed = false;
    std::function<void(AdDisplayResult)> _rewardVideoResultCallback;
    bool _isRewardedVideoShowing = false;
    bool _isRewardGranted = false;
    std::vector<Platform::Subscription> _sdkSubscriptions;
    // Cancelled on dispose: pending reload waits end without loading.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Analytics
