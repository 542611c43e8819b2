/*
 * Runs rewarded ads from configuration to reward. Initialize builds the placements, ties them to
 * the account's view records and starts a detached loop that retries the product catalogue until
 * the status is Ok or the tries run out. A show request is checked, then blocks the UI, waits for
 * the provider's answer, records the view, credits the reward and reports back. The coroutines
 * hold the manager as a raw pointer, so after each wait they test the token that Dispose cancels
 * before touching it again.
 */
#include "src/engagement/ads/AdManager.h"

#include "src/backend/client/NetworkException.h"
#include "src/commerce/cashier/ICashierService.h"
#include "src/community/ILoginController.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/engagement/IAdProvider.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/UiBlocker.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace Orvane::Engagement {

using Platform::CancellationToken;
using Platform::Task;

namespace {

// The provider's one answer completes the display's task.
std::function<void(AdDisplayResult)> Completing(Platform::TaskCompletionSource<AdDisplayResult> source)
{
    // The lambda holds a copy of the source, which shares its state with the caller's, so the
    // provider can answer after the call that passed it has returned.
    return [source](AdDisplayResult result) mutable { source.TrySetResult(std::move(result)); };
}

} // namespace

AdManager::AdManager(Dependencies dependencies) : _d(std::move(dependencies)) { }

AdManager::~AdManager() = default;

void AdManager::Initialize()
{
    _adManagerConfig = _d.gameBalanceController.GetConfig<AdManagerConfig>(FirebaseNames::AdManagerConfig);
    _placementsConfig = _d.gameBalanceController.GetConfig<PlacementsConfig>(FirebaseNames::PlacementsConfig);
    // Defaults stand in for a missing configuration, so both pointers can be used without a check
    // from here on.
    if (!_adManagerConfig)
        _adManagerConfig = std::make_shared<AdManagerConfig>();
    if (!_placementsConfig)
        _placementsConfig = std::make_shared<PlacementsConfig>();

    // The first placement with an id wins and later ones are logged and dropped. The pointers stay
    // good because _placementsConfig keeps the list alive.
    std::vector<const PlacementConfig*> configs;
    for (const PlacementConfig& config : _placementsConfig->placements) {
        const bool known = std::any_of(configs.begin(), configs.end(),
                                       [&](const PlacementConfig* other) { return other->id == config.id; });
        if (known)
            Vessik::LogError("Duplicate placement id found, id = " + config.id, LogChannel);
        else
            configs.push_back(&config);
    }
    PlacementsData& data = CurrentPlacementsData();
    // All records are created before a placement takes one; the GetOrNew in the next loop then
    // finds its entry and adds none.
    for (const PlacementConfig* config : configs)
        data.GetOrNew(config->id);
    for (const PlacementConfig* config : configs) {
        auto& placement = _placementList.emplace_back(
            std::make_unique<Ads::Placement>(*config, data.GetOrNew(config->id), _d.timeManager));
        _placements.emplace(config->id, placement.get());
    }

    if (!_d.adProvider.IsInitialized())
        _d.adProvider.Init(_d.userId(), _d.gameBalanceController, true);
    _d.adProvider.Unsubscribe();
    _d.adProvider.Subscribe();

    _connectionSubscription =
        _d.connectionChanged.Subscribe([this](InternetConnectionState state) { OnConnectionChanged(state); });
    // The flag is ignored: login and logout can both change whose records are current.
    _loginSubscription = _d.loginController.OnLoginStatusChanged().Subscribe([this](bool) { LoadPlacementsData(); });
    // A deleted account takes its records with it: the pointers into them must go too.
    _userDataDeletedSubscription =
        _d.accountSpecificStorage.OnUserDataDeleted().Subscribe([this](int) { LoadPlacementsData(); });

    InitializeAsync(this, _initializeCancellationTokenSource.Token()).Forget();
}

void AdManager::Dispose()
{
    // Cancelling stops the running coroutines at their next check. The subscriptions go as well
    // because their handlers capture this.
    _initializeCancellationTokenSource.Cancel();
    _connectionSubscription.Reset();
    _loginSubscription.Reset();
    _userDataDeletedSubscription.Reset();
}

PlacementsData& AdManager::CurrentPlacementsData()
{
    auto data = _d.accountSpecificStorage.GetOrNew<PlacementsData>();
    if (data) {
        _placementsData = data.Record();
    } else {
        // The views then count into a record of their own, lost on quit, and the stored one
        // is left as it is.
        Vessik::LogError("Unable to read the placement views: " + data.Error(), LogChannel);
        // Cleared on each failed read, so counts kept here do not carry over to the next one.
        // Callers must point the placements at the returned record, since their old entries may be
        // gone.
        _detachedData = PlacementsData{};
        _placementsData = &_detachedData;
    }
    return *_placementsData;
}

// Moves the existing placements to the current account's records. The Placement objects themselves
// stay, so pointers handed out by GetPlacement remain valid across a change of account.
void AdManager::LoadPlacementsData()
{
    PlacementsData& data = CurrentPlacementsData();
    // Every entry first: appending may move the earlier ones.
    for (const auto& placement : _placementList)
        data.GetOrNew(placement->Id());
    for (const auto& placement : _placementList)
        placement->UpdateData(data.GetOrNew(placement->Id()));
}

void AdManager::SetStatus(StatusType status)
{
    if (_status == status)
        return;
    // Stored before the event, so a listener that asks for Status sees the new value. An unchanged
    // status raises no event.
    _status = status;
    _onStatusChanged.Invoke(status);
}

// One round of tries. With initRetriesCount 3 and retryCooldownSeconds 5, three failures take
// three tries with a pause of 5000 ms after each, the last included; only then does the round end.
// A count of 0 makes no try at all.
Task<> AdManager::InitializeAsync(AdManager* self, CancellationToken token)
{
    self->_initializationInProgress = true;
    while (self->_initializeTryNumber < self->_adManagerConfig->initRetriesCount && self->_status != StatusType::Ok) {
        Task<> trying = InitializeAsyncTry(self, token);
        co_await trying;
        if (token.IsCancellationRequested())
            co_return;
        self->_initializeTryNumber += 1;
        // Success leaves at once, without sitting through the pause.
        if (self->_status == StatusType::Ok)
            break;
        Task<> pausing = Platform::Delay(self->_adManagerConfig->retryCooldownSeconds * 1000.0, token);
        try {
            co_await pausing;
        } catch (const Platform::OperationCanceledException&) {
            co_return;
        }
        if (token.IsCancellationRequested())
            co_return;
    }
    self->_initializationInProgress = false;
}

// Makes one try and turns its outcome into a status. Exceptions from the catalogue are logged and
// end as Fail instead of leaving the coroutine, which lets the loop in InitializeAsync go on to
// the next try.
Task<> AdManager::InitializeAsyncTry(AdManager* self, CancellationToken token)
{
    self->SetStatus(StatusType::InProgress);
    bool loaded = false;
    try {
        Task<bool> loading = self->_d.loadProducts();
        loaded = co_await loading;
    } catch (const Platform::OperationCanceledException&) {
        // A cancellation can come from this manager's token or from within the load. The first
        // ends quietly; the second counts as an ordinary failed try.
        if (token.IsCancellationRequested())
            co_return;
        Vessik::LogError("AdManager initialization failed, unexpected exception, message = The operation was canceled.",
                         LogChannel);
    } catch (const Network::NetworkException& exception) {
        if (token.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("AdManager initialization failed, network exception, message = ") +
                             exception.what(),
                         LogChannel);
    } catch (const std::exception& exception) {
        if (token.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("AdManager initialization failed, unexpected exception, message = ") +
                             exception.what(),
                         LogChannel);
    }
    if (token.IsCancellationRequested())
        co_return;
    self->SetStatus(loaded ? StatusType::Ok : StatusType::Fail);
}

void AdManager::OnConnectionChanged(InternetConnectionState state)
{
    // Between two tries the status is Fail while the round still runs, so the progress flag is
    // tested too; otherwise a reconnect during the pause would start a second loop beside the
    // first.
    if (state != InternetConnectionState::Active || _status != StatusType::Fail || _initializationInProgress)
        return;
    // A restored connection earns a fresh round of tries.
    _initializeTryNumber = 0;
    InitializeAsync(this, _initializeCancellationTokenSource.Token()).Forget();
}

// Clears the view counts left from an earlier day, so a new day starts at zero without a view
// having to happen first.
void AdManager::SlowUpdate()
{
    if (_status != StatusType::Ok)
        return;
    const DateTime now = _d.timeManager.UtcNow();
    for (const auto& placement : _placementList)
        placement->RefreshViewCount(now);
}

const Engagement::Placement* AdManager::GetPlacement(std::string_view placementId) const
{
    const auto it = _placements.find(placementId);
    return it == _placements.end() ? nullptr : it->second;
}

const Engagement::Placement* AdManager::GetPlacementBySku(std::string_view sku) const
{
    // The map is walked in order of id, so if two placements share a sku, the one with the smaller
    // id is returned.
    for (const auto& [id, placement] : _placements)
        if (placement->Sku() == sku)
            return placement;
    return nullptr;
}

bool AdManager::IsRewardedVideoAvailable(std::string_view placementId) const
{
    return _status == StatusType::Ok && _d.adProvider.IsRewardedVideoAvailable(placementId);
}

bool AdManager::IsRewardedVideoAvailable() const
{
    return _status == StatusType::Ok && _d.adProvider.IsRewardedVideoAvailable();
}

void AdManager::ValidateIntegration()
{
    _d.adProvider.ValidateIntegration();
}

// The null test must come first because the later ones use the placement. The message is written
// only when the answer is false, and names the first condition that failed.
bool AdManager::IsRewardedVideoValidToShow(const Engagement::Placement* placement, std::string& message) const
{
    if (placement == nullptr)
        message = "Placement is null";
    else if (_status != StatusType::Ok)
        message = "AdManager is not ready";
    else if (!IsRewardedVideoAvailable(placement->Id()))
        message = "Rewarded video is not available";
    else if (!placement->IsReady())
        message = "Placement is not ready";
    else
        return true;
    return false;
}

void AdManager::ShowRewardedVideo(const Engagement::Placement& placement, std::function<void(AdResult)> callback)
{
    std::string message;
    if (!IsRewardedVideoValidToShow(&placement, message)) {
        Vessik::LogError("Failed to show rewarded video, message = " + message, LogChannel);
        return;
    }
    // Only this manager's own placements count views.
    const auto it = _placements.find(placement.Id());
    // Compared by address, so a copy with a known id is refused. The lookup also yields the
    // mutable object that Show needs to record the view.
    if (it == _placements.end() || it->second != &placement) {
        Vessik::LogError("Failed to show rewarded video, message = Placement is not known, id = " + placement.Id(),
                         LogChannel);
        return;
    }
    Show(this, it->second, std::move(callback), _initializeCancellationTokenSource.Token()).Forget();
}

Task<> AdManager::Show(AdManager* self, Ads::Placement* placement, std::function<void(AdResult)> callback,
                       CancellationToken token)
{
    const std::vector<Analytics::EventParameter> parameters{{"placement", placement->Id()}};
    self->_d.analyticsController.SendEvent("rewarded_video_show_requested", parameters);
    // The UI is blocked under self as the key, and OnAdShown releases it with the same key once
    // the ad and its reward are done.
    Task<> blocking = self->_d.uiBlocker.BlockAsync(self, std::string(LogChannel));
    co_await blocking;
    if (token.IsCancellationRequested())
        co_return;
    Platform::TaskCompletionSource<AdDisplayResult> shown;
    self->_d.adProvider.ShowRewardedVideo(placement->Id(), Completing(shown));
    // The task is taken from the same source the provider completes, so an answer given during the
    // call above is not lost.
    Task<AdDisplayResult> showing = shown.GetTask();
    AdDisplayResult result = co_await showing;
    if (token.IsCancellationRequested())
        co_return;
    Task<> finishing = OnAdShown(self, placement, std::move(result), std::move(callback), token);
    co_await finishing;
}

Task<> AdManager::OnAdShown(AdManager* self, Ads::Placement* placement, AdDisplayResult result,
                            std::function<void(AdResult)> callback, CancellationToken token)
{
    // A Success without an auction id records no view and credits nothing, yet the callback still
    // receives Success.
    if (result.Result == AdResult::Success && result.AuctionId) {
        try {
            // The view is recorded and saved before the cashier is asked, so a failed credit still
            // uses up a view and starts the cooldown.
            placement->SetStateViewed(self->_d.timeManager.UtcNow());
            self->_d.accountSpecificStorage.Save();
            Task<> crediting = self->_d.cashierService.ProcessAdRewards(placement->Id(), *result.AuctionId);
            co_await crediting;
        } catch (const std::exception& exception) {
            // The failure stops here so that the steps below still run: the UI is released and the
            // callback gets the display's result, not the cashier's.
            Vessik::LogError(std::string("Unable to credit the ad reward: ") + exception.what(), LogChannel);
        }
        if (token.IsCancellationRequested())
            co_return;
    }
    // Released before the callback, so that the callback finds the UI free.
    self->_d.uiBlocker.Unblock(self);
    if (callback)
        callback(result.Result);
}

} // namespace Orvane::Engagement
