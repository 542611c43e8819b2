/*
 * Keeps rewarded ads loaded for the configured ad units and runs one display at a time on top of
 * the mediation SDK. Start-up waits for the SDK manager, subscribes to the SDK's events and asks
 * for a load per unit; from then on those events drive the work. A display holds the caller's
 * callback, a custom data record and the showing flag until a hide or a display failure answers
 * the callback, clears that state and loads the unit again. Failed loads are retried after a
 * growing delay, and a lifetime token stops those waits on dispose or destruction.
 */
#include "src/engagement/AppLovinAdProvider.h"

#include "platform/runtime/Awaiters.h"
#include "platform/sdk/IAdMediation.h"
#include "src/backend/client/AppSettings.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/Guid.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/IAdvertisingIdController.h"
#include "src/engagement/IAppsFlyerManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Orvane::Analytics {

namespace {

// Caps the wait between loads at 2^6 = 64 seconds, however many failures follow.
constexpr int MaxRetryExponent = 6;

std::string Describe(const Platform::Sdk::AdErrorInfo& error)
{
    return "[ErrorInfo code: " + std::to_string(error.code) + ", message: " + error.message + "]";
}

std::string Describe(const Platform::Sdk::AdInfo& info)
{
    return "[AdInfo adUnitIdentifier: " + info.adUnitIdentifier + ", adFormat: " + info.adFormat +
           ", networkName: " + info.networkName + ", placement: " + info.placement + "]";
}

} // namespace

AppLovinAdProvider::AppLovinAdProvider(Dependencies dependencies)
    : _appSettings(dependencies.appSettings), _appLovinManager(dependencies.appLovinManager),
      _advertisingIdController(dependencies.advertisingIdController), _appsFlyerManager(dependencies.appsFlyerManager)
{
}

AppLovinAdProvider::~AppLovinAdProvider()
{
    // A coroutine still suspended in the start or in a reload wait holds its own copy of the
    // token, so it can see the end of the object without reading a member.
    _lifetime.Cancel();
}

std::vector<Platform::Task<bool>> AppLovinAdProvider::DependentServices() const
{
    return {_appLovinManager.InitializationTask()};
}

Platform::Task<> AppLovinAdProvider::StartInitializationAsync(Platform::CancellationToken token)
{
    // Taken before the first suspension and tested before _isDisposed below: once the object is
    // gone, only this local copy may be read.
    const Platform::CancellationToken alive = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || alive.IsCancellationRequested() || _isDisposed)
        co_return;
    // The SDK did not start (the start is failing anyway): there is nothing to load from.
    if (!_appLovinManager.InitializationTask().GetResult()) {
        TrySetInitializationResult(false);
        co_return;
    }
    // Success means that the loads were asked for, not that an ad is ready; callers learn that
    // from IsRewardedVideoAvailable.
    InitializeRewardedAds();
    TrySetInitializationResult(true);
}

void AppLovinAdProvider::Dispose()
{
    _isDisposed = true;
    Unsubscribe();
    _lifetime.Cancel();
}

void AppLovinAdProvider::Init(const std::string&, Config::GameBalanceController&, bool) { }

void AppLovinAdProvider::ValidateIntegration()
{
    _appLovinManager.Sdk().ShowMediationDebugger();
}

bool AppLovinAdProvider::IsRewardedVideoAvailable(std::string_view placementId) const
{
    // A placement missing from the settings counts as not available, and so does any placement
    // before start-up has filled the map.
    const auto unit = _adUnitIdByPlacementId.find(placementId);
    return unit != _adUnitIdByPlacementId.end() && _appLovinManager.Sdk().IsRewardedAdReady(unit->second);
}

bool AppLovinAdProvider::IsRewardedVideoAvailable() const
{
    return std::any_of(_adUnitIdByPlacementId.begin(), _adUnitIdByPlacementId.end(),
                       [this](const auto& entry) { return _appLovinManager.Sdk().IsRewardedAdReady(entry.second); });
}

void AppLovinAdProvider::ShowRewardedVideo(std::string_view placementId, std::function<void(AdDisplayResult)> callback)
{
    // Availability is tested before the showing flag, which decides the answer during a display:
    // asking again for the placement on screen gives NotAvailable while its unit has no further ad
    // loaded, whereas another placement with a ready ad gives AlreadyShowing.
    if (!IsRewardedVideoAvailable(placementId)) {
        if (callback)
            callback(AdDisplayResult::NotAvailable());
        return;
    }
    if (_isRewardedVideoShowing) {
        if (callback)
            callback(AdDisplayResult::AlreadyShowing());
        return;
    }
    // Callback, record and flag are all set before the SDK call, so an event raised from inside
    // that call finds them.
    _rewardVideoResultCallback = std::move(callback);
    std::string advertisingId;
    // A missing advertising id does not stop the display; it travels as an empty string.
    if (!_advertisingIdController.TryGetAdvertisingId(advertisingId))
        advertisingId.clear();
    CustomData data{NewGuid(), _appsFlyerManager.AppsflyerId(), advertisingId};
    const std::string adUnitId = _adUnitIdByPlacementId.find(placementId)->second;
    // Serialised before the move below empties data. The stored record keeps the guid that the
    // hide handler later returns with a success.
    const std::string json = Json::JsonMapper::ToJson(data);
    _customDataByUnitId[adUnitId] = std::move(data);
    _isRewardedVideoShowing = true;
    _appLovinManager.Sdk().ShowRewardedAd(adUnitId, std::string(placementId), json);
}

void AppLovinAdProvider::ShowInterstitial(std::string_view, std::function<void(AdResult)>) { }

void AppLovinAdProvider::Subscribe()
{
    Platform::Sdk::RewardedAdCallbacks& sdk = _appLovinManager.Sdk().Rewarded();
    using Platform::Sdk::AdErrorInfo;
    using Platform::Sdk::AdInfo;
    using Platform::Sdk::AdReward;
    // Dropping the old handles first keeps a second Subscribe call from handling each event twice.
    _sdkSubscriptions.clear();
    _sdkSubscriptions.push_back(
        sdk.onAdLoaded.Subscribe([this](const std::string& unit, const AdInfo&) { OnRewardedAdLoadedEvent(unit); }));
    _sdkSubscriptions.push_back(sdk.onAdLoadFailed.Subscribe(
        [this](const std::string& unit, const AdErrorInfo& error) { OnRewardedAdLoadFailedEvent(unit, error); }));
    _sdkSubscriptions.push_back(
        sdk.onAdDisplayed.Subscribe([this](const std::string&, const AdInfo&) { OnRewardedAdDisplayedEvent(); }));
    _sdkSubscriptions.push_back(sdk.onAdClicked.Subscribe([](const std::string&, const AdInfo&) {}));
    _sdkSubscriptions.push_back(sdk.onAdRevenuePaid.Subscribe(
        [this](const std::string& unit, const AdInfo& info) { OnRewardedAdRevenuePaidEvent(unit, info); }));
    _sdkSubscriptions.push_back(
        sdk.onAdHidden.Subscribe([this](const std::string& unit, const AdInfo&) { OnRewardedAdHiddenEvent(unit); }));
    _sdkSubscriptions.push_back(
        sdk.onAdDisplayFailed.Subscribe([this](const std::string& unit, const AdErrorInfo& error, const AdInfo& info) {
            OnRewardedAdFailedToDisplayEvent(unit, error, info);
        }));
    _sdkSubscriptions.push_back(sdk.onAdReceivedReward.Subscribe(
        [this](const std::string&, const AdReward&, const AdInfo&) { OnRewardedAdReceivedRewardEvent(); }));
}

void AppLovinAdProvider::Unsubscribe()
{
    _sdkSubscriptions.clear();
}

void AppLovinAdProvider::InitializeRewardedAds()
{
    // The handlers go in before the first load, so no load result can be missed.
    Subscribe();
    for (const AdUnitSettings& unit : _appSettings.Data().appLovinSettings.Data().adUnits) {
        LoadRewardedAd(unit.adUnitId);
        // A placement listed twice keeps the later unit, though a load is requested for both.
        _adUnitIdByPlacementId[unit.placementId] = unit.adUnitId;
        _rewardedAdLoadingRetryAttemptByUnitId[unit.adUnitId] = 0;
    }
}

void AppLovinAdProvider::LoadRewardedAd(const std::string& adUnitId)
{
    _appLovinManager.Sdk().LoadRewardedAd(adUnitId);
}

int AppLovinAdProvider::LoadRetryAttempt(const std::string& adUnitId) const
{
    const auto found = _rewardedAdLoadingRetryAttemptByUnitId.find(adUnitId);
    return found == _rewardedAdLoadingRetryAttemptByUnitId.end() ? 0 : found->second;
}

double AppLovinAdProvider::RetryDelaySeconds(int attempt)
{
    // Attempts 1, 2 and 3 give 2, 4 and 8 seconds; attempt 7 is cut to 6 and gives 64.
    return std::pow(2.0, std::min(attempt, MaxRetryExponent));
}

void AppLovinAdProvider::OnRewardedAdLoadedEvent(const std::string& adUnitId)
{
    _rewardedAdLoadingRetryAttemptByUnitId[adUnitId] = 0;
}

void AppLovinAdProvider::OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                                     const Platform::Sdk::AdErrorInfo& errorInfo)
{
    Vessik::LogError("OnRewardedAdLoadFailedEvent: " + adUnitId + " error:" + Describe(errorInfo), LogChannel);
    // A unit without an entry starts from 0, so its first failure counts as 1 and waits 2 seconds.
    const int attempt = ++_rewardedAdLoadingRetryAttemptByUnitId[adUnitId];
    LoadAfter(adUnitId, RetryDelaySeconds(attempt), _lifetime.Token()).Forget();
}

// The unit id is taken by value, because the wait outlasts the event handler whose string
// reference it came from.
Platform::Task<> AppLovinAdProvider::LoadAfter(std::string adUnitId, double seconds, Platform::CancellationToken token)
{
    try {
        Platform::Task<> wait = Platform::Delay(seconds * 1000.0, token);
        co_await wait;
    } catch (...) {
        // Whatever ends the wait early ends the retry too. Nobody awaits this detached task, so
        // nothing is passed on.
        co_return;
    }
    if (token.IsCancellationRequested() || _isDisposed)
        co_return;
    LoadRewardedAd(adUnitId);
}

void AppLovinAdProvider::OnRewardedAdDisplayedEvent()
{
    _onAdStared.Invoke();
}

void AppLovinAdProvider::OnRewardedAdReceivedRewardEvent()
{
    // Only noted here; the caller is answered when the ad is hidden. A reward followed by a hide
    // gives Success, a hide without one gives Cancelled.
    _isRewardGranted = true;
}

void AppLovinAdProvider::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                                          const Platform::Sdk::AdErrorInfo& errorInfo,
                                                          const Platform::Sdk::AdInfo& adInfo)
{
    Vessik::LogError("OnRewardedAdFailedToDisplayEvent: " + Describe(adInfo) + " error:" + Describe(errorInfo),
                     LogChannel);
    // Answered whether or not a record is stored for the unit, so the caller's block is lifted.
    std::function<void(AdDisplayResult)> callback = std::exchange(_rewardVideoResultCallback, {});
    // The callback was moved out first, so it survives the reset. It runs once the flag is down
    // and may therefore ask for another placement's display straight away.
    ResetShowState(adUnitId);
    if (callback)
        callback(AdDisplayResult::Failure());
    LoadRewardedAd(adUnitId);
}

void AppLovinAdProvider::OnRewardedAdHiddenEvent(const std::string& adUnitId)
{
    // Listeners run before the reset, so a display of another ready placement requested by one of
    // them is still refused as AlreadyShowing.
    _onAdEnded.Invoke();
    std::function<void(AdDisplayResult)> callback = std::exchange(_rewardVideoResultCallback, {});
    // Worked out before ResetShowState, which erases the record holding the guid and lowers the
    // reward flag.
    std::optional<AdDisplayResult> result;
    if (callback) {
        const auto data = _customDataByUnitId.find(adUnitId);
        // A hidden ad of another unit than the one asked for still ends the display: the
        // caller must not wait for ever.
        if (data != _customDataByUnitId.end() && _isRewardGranted)
            result = AdDisplayResult::Success(data->second.guid);
        else
            result = AdDisplayResult::Cancelled();
    }
    ResetShowState(adUnitId);
    if (callback)
        callback(*result);
    LoadRewardedAd(adUnitId);
}

void AppLovinAdProvider::ResetShowState(const std::string& adUnitId)
{
    // Only the reported unit's record goes; one left behind for another unit is overwritten when
    // that unit is next shown.
    if (!adUnitId.empty())
        _customDataByUnitId.erase(adUnitId);
    _rewardVideoResultCallback = {};
    _isRewardedVideoShowing = false;
    _isRewardGranted = false;
}

// Works apart from the show state: a paid impression neither answers the callback nor grants the
// reward.
void AppLovinAdProvider::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Platform::Sdk::AdInfo& adInfo)
{
    auto data = std::make_shared<AdImpressionData>();
    data->revenue = adInfo.revenue;
    data->adPlatform = AdPlatform;
    data->adSource = adInfo.networkName;
    data->adUnitName = adInfo.adUnitIdentifier;
    data->adFormat = adInfo.adFormat;
    data->placement = adInfo.placement;
    data->adUnitId = adUnitId;
    _onImpressionDataReady.Invoke(std::move(data));
}

} // namespace Orvane::Analytics
