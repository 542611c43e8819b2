/*
 * Declares the manager that decides when a rewarded ad may be shown and carries out the show.
 * Initialize must come first, as it creates the placements and starts loading; SlowUpdate then
 * keeps the daily counts fresh, and Dispose ends the background work. Callers get placements as
 * const pointers and pass the same object back to ShowRewardedVideo.
 */
#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/core/config/records/AdManagerConfig.h"
#include "src/core/config/records/PlacementsConfig.h"
#include "src/core/time/ISlowUpdate.h"
#include "src/core/time/InternetConnectionState.h"
#include "src/engagement/IAdManager.h"
#include "src/engagement/ads/AdDisplayResult.h"
#include "src/engagement/ads/Placement.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {
class ITimeManager;
class UiBlocker;
} // namespace Orvane

namespace Orvane::Config {
class GameBalanceController;
} // namespace Orvane::Config

namespace Orvane::StorageSystem {
class AccountSpecificStorage;
} // namespace Orvane::StorageSystem

namespace Orvane::Commerce {
class ICashierService;
} // namespace Orvane::Commerce

namespace Orvane::Login {
class ILoginController;
} // namespace Orvane::Login

namespace Orvane::Analytics {
class IAdProvider;
class IAnalyticsController;
} // namespace Orvane::Analytics

namespace Orvane::Engagement {

// The rewarded-ad placements: their views per account, when each may show an ad, the ad itself
// and the reward through the cashier. Up once the product catalogue has loaded.
class AdManager final : public IAdManager,
                        public ISlowUpdate,
                        public Platform::IInitializable,
                        public Platform::IDisposable {
public:
    static constexpr std::string_view DefaultRewardedVideoPlacementId = "DefaultRewardedVideo";
    static constexpr std::string_view LogChannel = "AdManager";

    // The references are kept and not owned, so the services must outlive the manager's use of
    // them. The two functions are called when needed: loadProducts once per try, userId when
    // Initialize starts the provider.
    struct Dependencies {
        Analytics::IAdProvider& adProvider;
        Analytics::IAnalyticsController& analyticsController;
        // The product catalogue of the back end: true once loaded.
        std::function<Platform::Task<bool>()> loadProducts;
        Config::GameBalanceController& gameBalanceController;
        const ITimeManager& timeManager;
        UiBlocker& uiBlocker;
        Platform::Event<InternetConnectionState>& connectionChanged;
        Commerce::ICashierService& cashierService;
        StorageSystem::AccountSpecificStorage& accountSpecificStorage;
        Login::ILoginController& loginController;
        // The account id the ad SDK is started with.
        std::function<std::string()> userId;
    };

    explicit AdManager(Dependencies dependencies);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Call it once: a second call would append the placements to the list again.
    void Initialize() override;
    // The token stays cancelled afterwards, so the manager cannot be started again.
    void Dispose() override;
    void SlowUpdate() override;

    StatusType Status() const override { return _status; }
    Platform::Event<StatusType>& OnStatusChanged() override { return _onStatusChanged; }

    // The manager owns the result, which is null for an unknown id and before Initialize.
    const Engagement::Placement* GetPlacement(std::string_view placementId) const override;
    const Engagement::Placement* GetPlacementBySku(std::string_view sku) const override;
    bool IsRewardedVideoAvailable(std::string_view placementId) const override;
    bool IsRewardedVideoAvailable() const;
    // The callback runs after the reward has been processed. A request that is refused up front is
    // only logged and its callback is not called.
    void ShowRewardedVideo(const Engagement::Placement& placement, std::function<void(AdResult)> callback) override;
    void ValidateIntegration();

private:
    // The coroutines are static and take self openly, which makes each use of the manager after a
    // wait visible.
    static Platform::Task<> InitializeAsync(AdManager* self, Platform::CancellationToken token);
    static Platform::Task<> InitializeAsyncTry(AdManager* self, Platform::CancellationToken token);
    static Platform::Task<> Show(AdManager* self, Ads::Placement* placement, std::function<void(AdResult)> callback,
                                 Platform::CancellationToken token);
    static Platform::Task<> OnAdShown(AdManager* self, Ads::Placement* placement, AdDisplayResult result,
                                      std::function<void(AdResult)> callback, Platform::CancellationToken token);
    void SetStatus(StatusType status);
    // The reference is good until the current record changes; fetch it anew instead of keeping it.
    PlacementsData& CurrentPlacementsData();
    void LoadPlacementsData();
    bool IsRewardedVideoValidToShow(const Engagement::Placement* placement, std::string& message) const;
    void OnConnectionChanged(InternetConnectionState state);

    Dependencies _d;
    std::shared_ptr<AdManagerConfig> _adManagerConfig;
    std::shared_ptr<PlacementsConfig> _placementsConfig;
    // True for a whole round, pauses included, so that a restored connection cannot start a second
    // one beside it.
    bool _initializationInProgress = false;
    // Tries finished in the current round; a restored connection sets it back to 0.
    int _initializeTryNumber = 0;
    // One source serves both loading and showing, so Dispose stops them together.
    Platform::CancellationTokenSource _initializeCancellationTokenSource;
    // In configuration order; the map keys the same objects by id.
    std::vector<std::unique_ptr<Ads::Placement>> _placementList;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Ads::Placement*, std::less<>> _placements;
    // Points to the account's stored record, or to _detachedData when that cannot be read.
    PlacementsData* _placementsData = nullptr;
    PlacementsData _detachedData;
    Platform::Event<StatusType> _onStatusChanged;
    // Starts as Fail, so nothing can be shown before the first load succeeds.
    StatusType _status = StatusType::Fail;
    Platform::Subscription _connectionSubscription;
    Platform::Subscription _loginSubscription;
    Platform::Subscription _userDataDeletedSubscription;
};

} // namespace Orvane::Engagement
