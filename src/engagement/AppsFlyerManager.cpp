/*
 * Configures and starts the attribution SDK after the consent form is done, then forwards consent
 * changes to it. The listener and the started flag live in a process-wide state, so a manager
 * built after a scene reload finds the SDK running and merely reports success. Consent,
 * credentials, listener, invite template and purchase connector are all handed over before the SDK
 * is started.
 */
#include "src/engagement/AppsFlyerManager.h"

#include "platform/sdk/IAttributionSdk.h"
#include "src/backend/client/AppSettings.h"
#include "src/engagement/CmpManager.h"

#include <memory>

namespace Orvane::Analytics {

namespace {

// What outlives the scene: the SDK is started once per process and calls back into one listener.
struct ProcessState {
    std::unique_ptr<AppsFlyerListener> listener;
    bool isInitialized = false;
};

ProcessState& Process()
{
    static ProcessState state;
    return state;
}

} // namespace

// Creates the listener if this is the first manager in the process.
AppsFlyerManager::AppsFlyerManager(Dependencies dependencies)
    : _appSettings(dependencies.appSettings), _cmpManager(dependencies.cmpManager), _sdk(dependencies.sdk)
{
    Listener();
}

AppsFlyerListener& AppsFlyerManager::Listener()
{
    ProcessState& process = Process();
    if (!process.listener)
        process.listener = std::make_unique<AppsFlyerListener>();
    return *process.listener;
}

bool AppsFlyerManager::IsSdkStarted()
{
    return Process().isInitialized;
}

// Destroys the listener too, so references and SDK pointers obtained from Listener() earlier must
// not be used afterwards.
void AppsFlyerManager::ResetProcessStateForTests()
{
    Process() = ProcessState{};
}

// The start reads consent values from this service, so it has to wait for its result.
std::vector<Platform::Task<bool>> AppsFlyerManager::DependentServices() const
{
    return {_cmpManager.InitializationTask()};
}

Platform::Task<> AppsFlyerManager::StartInitializationAsync(Platform::CancellationToken token)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
        co_return;
    ProcessState& process = Process();
    if (process.isInitialized) {
        // A scene reload: the SDK runs on with what it was given.
        TrySetInitializationResult(true);
        co_return;
    }
    const AppsflyerSettings& settings = _appSettings.Data().appsflyerSettings;
    _sdk.SetIsDebug(false);
    // Set before the SDK is initialised and started, so that it begins with the user's choice.
    UpdateConsent(_cmpManager.HasConsentForPersonalizedAds(), _cmpManager.HasConsentForAnalytics(),
                  _cmpManager.HasConsentForAdStorage(), false);
    // The SDK keeps calling this listener after the manager is gone, which is why the process owns
    // it and not the manager.
    _sdk.InitSdk(settings.devKey, settings.iosAppId, &Listener());
    _sdk.EnableTcfDataCollection(true);
    _sdk.SetAppInviteOneLinkId(settings.appInviteOneLinkID);
    InitPurchaseConnector();
    _sdk.StartSdk();
    // Set after StartSdk returns: if an earlier step throws, the flag stays false and a later
    // manager goes through the setup again.
    process.isInitialized = true;
    // The handler captures this manager, so the subscription must end before the manager does;
    // Dispose resets it.
    _consentSubscription = ICmpManager::OnConsentStatusUpdated().Subscribe(
        [this](bool personalizedAds, bool analytics, bool adStorage, bool adUserData) {
            UpdateConsent(personalizedAds, analytics, adStorage, adUserData);
        });
    TrySetInitializationResult(true);
}

// Whether the user is subject to GDPR is asked of the consent manager on each call, while the
// choices come from the arguments.
void AppsFlyerManager::UpdateConsent(bool personalizedAds, bool analyticsConsent, bool adStorage, bool)
{
    Platform::Sdk::AttributionConsent consent;
    consent.isUserSubjectToGdpr = _cmpManager.IsUserSubjectToCmp();
    consent.hasConsentForDataUsage = analyticsConsent;
    consent.hasConsentForAdsPersonalization = personalizedAds;
    consent.hasConsentForAdStorage = adStorage;
    _sdk.SetConsentData(consent);
}

// One listener object serves both roles, conversion data and purchase reports. Observation begins
// here, ahead of StartSdk.
void AppsFlyerManager::InitPurchaseConnector()
{
    Platform::Sdk::PurchaseConnectorOptions options;
    options.store = Platform::Sdk::PurchaseConnectorStore::Google;
    options.autoLogInAppPurchases = true;
    options.autoLogSubscriptions = true;
    _sdk.InitPurchaseConnector(options, &Listener());
    _sdk.StartObservingTransactions();
}

// Reaches the SDK at once, whether or not it has been started, whereas SetCustomerUserId changes
// the stored copy alone.
void AppsFlyerManager::SetUserId(const std::string& userId)
{
    _customerUserId = userId;
    _sdk.SetCustomerUserId(userId);
}

std::string AppsFlyerManager::AppsflyerId() const
{
    return _sdk.GetAppsFlyerId();
}

// Ends this manager's consent forwarding. The SDK and the listener carry on for the next manager.
void AppsFlyerManager::Dispose()
{
    _consentSubscription.Reset();
}

} // namespace Orvane::Analytics
