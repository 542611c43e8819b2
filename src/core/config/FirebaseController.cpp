/*
 * Starts the app-services SDK and forwards consent choices to its analytics. A start launches the
 * dependency check without awaiting it, then waits on the service's own completion, which the
 * check settles as true, false or an exception. Ready state is written before that completion is
 * settled, and OnReady is raised last. Consent travels separately: Initialize subscribes to the
 * consent event, and Dispose ends the subscription.
 */
#include "src/core/config/FirebaseController.h"

#include "src/core/logging/Vessik.h"
#include "src/engagement/ICmpManager.h"

#include <map>

namespace Orvane::Config {

using Platform::Sdk::ConsentStatus;
using Platform::Sdk::ConsentType;

Platform::Task<> FirebaseController::StartInitializationAsync(Platform::CancellationToken token)
{
    if (_isReady) {
        // A reload after a successful start.
        TrySetInitializationResult(true);
        co_return;
    }
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    // The check's task is dropped, so its outcome reaches this start only through the completion
    // awaited next; a stored exception is rethrown there.
    CheckDependencies().Forget();
    co_await InitializationTask();
}

Platform::Task<> FirebaseController::CheckDependencies()
{
    // The SDK may answer (or break off its check) only after this controller is gone, as
    // when the app quits while the start waits.
    const Platform::CancellationToken lifetime = Lifetime();
    try {
        const Platform::Sdk::DependencyStatus status = co_await _appServices.CheckAndFixDependenciesAsync();
        // Tested right after resuming, before a member is touched, because the members may be gone
        // by now.
        if (lifetime.IsCancellationRequested())
            co_return;
        if (status != Platform::Sdk::DependencyStatus::Available) {
            Vessik::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                                 Platform::Sdk::DependencyStatusName(status),
                             LogChannel);
            _isReady = false;
            TrySetInitializationResult(false);
            co_return;
        }
        // Pointer and flag are set before the completion, so code that it resumes already finds
        // IsReady() true and FirebaseApp() non-null.
        _firebaseApp = &_appServices;
        _isReady = true;
        _appServices.Crashlytics().SetReportUncaughtExceptionsAsFatal(true);
        TrySetInitializationResult(true);
        OnReady.Invoke();
    } catch (...) {
        if (!lifetime.IsCancellationRequested())
            TrySetInitializationException(std::current_exception());
    }
}

void FirebaseController::Initialize()
{
    _consentSubscription = Analytics::ICmpManager::OnConsentStatusUpdated().Subscribe(
        [this](bool personalizedAds, bool analytics, bool adStorage, bool adUserData) {
            CmpManagerOnConsentStatusUpdated(personalizedAds, analytics, adStorage, adUserData);
        });
}

void FirebaseController::Dispose()
{
    _consentSubscription.Reset();
}

void FirebaseController::CmpManagerOnConsentStatusUpdated(bool personalizedAds, bool analytics, bool adStorage,
                                                          bool adUserData)
{
    // A refusal is sent as an explicit Denied instead of being left out, so each update overwrites
    // all four types.
    const auto status = [](bool granted) { return granted ? ConsentStatus::Granted : ConsentStatus::Denied; };
    // The map's order is the enumeration's: ad storage, analytics storage, ad user data, ad personalisation.
    const std::map<ConsentType, ConsentStatus> consent{
        {ConsentType::AdStorage, status(adStorage)},
        {ConsentType::AnalyticsStorage, status(analytics)},
        {ConsentType::AdUserData, status(adUserData)},
        {ConsentType::AdPersonalization, status(personalizedAds)},
    };
    _appServices.Analytics().SetConsent(consent);
}

} // namespace Orvane::Config
