/*
 * Starts the ad SDK once per process, after the consent services are ready and a user id is known,
 * and keeps its user id and consent up to date. The start suspends until SetUserId supplies the id
 * or the credentials service fails; the SDK's own event then completes the initialization. Static
 * process state lets a manager created later reuse the running SDK.
 */
#include "src/engagement/AppLovinManager.h"

#include "platform/sdk/IAdMediation.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/AttController.h"
#include "src/engagement/CmpManager.h"
#include "src/engagement/GdprController.h"

#include <stdexcept>

namespace Orvane::Analytics {

namespace {

// The SDK is started once per process; scene reloads find it running.
struct AdSdkProcessState {
    // Set once InitializeSdk has been called; isInitialized follows when the SDK reports back.
    // Between the two, a new manager waits for the event instead of starting the SDK again.
    bool initializationHasStarted = false;
    bool isInitialized = false;
};

AdSdkProcessState& AdSdkProcess()
{
    static AdSdkProcessState state;
    return state;
}

// Runs detached and takes its arguments by value, so it does not touch the manager after a
// suspension.
Platform::Task<> EndWaitWhenFailed(Platform::Task<bool> authStart, Platform::TaskCompletionSource<std::string> userId,
                                   Platform::CancellationToken alive)
{
    // The exception is swallowed because the outcome is read from the task itself below.
    try {
        co_await authStart;
    } catch (...) {
    }
    if (alive.IsCancellationRequested() || authStart.IsCompletedSuccessfully())
        co_return;
    // A cancelled start carries no exception, so one is made for it. If the user id came first,
    // the Try form leaves it in place.
    userId.TrySetException(authStart.IsFaulted()
                               ? authStart.Exception()
                               : std::make_exception_ptr(std::runtime_error("the credentials service did not start")));
}

} // namespace

AppLovinManager::AppLovinManager(CmpManager& cmpManager, GdprController& gdprController, AttController& attController,
                                 Platform::Sdk::IAdMediation& sdk)
    : _cmpManager(cmpManager), _gdprController(gdprController), _attController(attController), _sdk(sdk)
{
}

void AppLovinManager::ResetProcessStateForTests()
{
    AdSdkProcess() = AdSdkProcessState{};
}

std::vector<Platform::Task<bool>> AppLovinManager::DependentServices() const
{
    return {_attController.InitializationTask(), _gdprController.InitializationTask(),
            _cmpManager.InitializationTask()};
}

void AppLovinManager::Initialize()
{
    // Subscribed before any start, so the SDK's event cannot be missed, even when an earlier
    // manager made the call.
    _sdkInitializedSubscription = _sdk.OnSdkInitialized().Subscribe([this] { OnSdkInitialized(); });
    _consentSubscription = ICmpManager::OnConsentStatusUpdated().Subscribe(
        [this](bool ads, bool analytics, bool adStorage, bool adUserData) {
            CmpManagerOnConsentStatusUpdated(ads, analytics, adStorage, adUserData);
        });
}

void AppLovinManager::Dispose()
{
    _sdkInitializedSubscription.Reset();
    _consentSubscription.Reset();
    _isDisposed = true;
    _lifetime.Cancel();
}

Platform::Task<> AppLovinManager::StartInitializationAsync(Platform::CancellationToken token)
{
    const Platform::CancellationToken alive = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || _isDisposed || alive.IsCancellationRequested())
        co_return;
    AdSdkProcessState& process = AdSdkProcess();
    // No user id is awaited here, since the running SDK needs no second start.
    if (process.isInitialized) {
        TrySetInitializationResult(true);
        co_return;
    }
    // A start of an earlier scene is in flight: the SDK's callback completes this one too.
    if (process.initializationHasStarted)
        co_return;

    // Without this, a failed ghost creation would keep the start waiting for a user id that never
    // comes, and the start's failure popup would never show.
    if (_authService != nullptr)
        EndWaitWhenFailed(_authService->InitializationTask(), _setUserIdCompletionSource, alive).Forget();
    try {
        Platform::Task<std::string> userId = _setUserIdCompletionSource.GetTask();
        co_await userId;
    } catch (const std::exception& error) {
        if (alive.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Unable to start the ad SDK without a user id: ") + error.what(), LogChannel);
        TrySetInitializationResult(false);
        co_return;
    } catch (...) {
        if (alive.IsCancellationRequested())
            co_return;
        Vessik::LogError("Unable to start the ad SDK without a user id", LogChannel);
        TrySetInitializationResult(false);
        co_return;
    }
    if (_isDisposed || alive.IsCancellationRequested())
        co_return;
    // The settings go in before InitializeSdk, so the SDK starts with the current consent; later
    // changes arrive through the consent subscription.
    _sdk.SetVerboseLogging(false);
    _sdk.SetDoNotSell(false);
    _sdk.SetHasUserConsent(_cmpManager.HasConsentForPersonalizedAds());
    // No result is set after this call. OnSdkInitialized does that when the SDK is ready.
    _sdk.InitializeSdk();
    process.initializationHasStarted = true;
}

void AppLovinManager::OnSdkInitialized()
{
    AdSdkProcess().isInitialized = true;
    TrySetInitializationResult(true);
}

void AppLovinManager::SetUserId(const std::string& userId)
{
    // Passed to the SDK before the waiting start is released, so the id is there when the SDK
    // starts. A later id still reaches the SDK, while the completed wait ignores it.
    _sdk.SetUserId(userId);
    _setUserIdCompletionSource.TrySetResult(userId);
}

void AppLovinManager::CmpManagerOnConsentStatusUpdated(bool ads, bool, bool, bool)
{
    _sdk.SetHasUserConsent(ads);
}

} // namespace Orvane::Analytics
