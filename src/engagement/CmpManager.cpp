/*
 * Drives a chain of SDK callbacks: update consent info, update it again, load the form, show it,
 * and read the stored purposes back. Each step starts the next one, and an error at a step of the
 * start ends the chain with the default consent, so the initialisation still completes. Both
 * endings meet in ApplyConsent, which stores the flags, announces them, marks the manager ready
 * and then reports changed purposes. The privacy options form enters later by its own path and
 * shares ApplyConsent, the ready flag and the cached purpose strings with the start.
 */
#include "src/engagement/CmpManager.h"

#include "src/core/logging/Vessik.h"
#include "src/engagement/AnalyticScreenIds.h"
#include "src/engagement/AttController.h"
#include "src/engagement/EventNames.h"
#include "src/engagement/GdprController.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ParameterNames.h"
#include "src/engagement/ScreenIdAnalyticsController.h"
#include "src/engagement/TcfReader.h"

#include <utility>

namespace Orvane::Analytics {

using Platform::Sdk::ConsentFormError;
using Platform::Sdk::ConsentInformationStatus;

namespace {

// The tests compare the whole logged line, for instance "Error while updating Consent info. Code:
// 7, Message: no network", so a change of wording here has to be made there too.
std::string Describe(const char* what, const ConsentFormError& error)
{
    return std::string(what) + " Code: " + std::to_string(error.errorCode) + ", Message: " + error.message;
}

} // namespace

CmpManager::CmpManager(Dependencies dependencies)
    : _attController(dependencies.attController), _analyticsController(dependencies.analyticsController),
      _gdprController(dependencies.gdprController), _consentManagement(dependencies.consentManagement)
{
}

std::vector<Platform::Task<bool>> CmpManager::DependentServices() const
{
    // The tracking answer has to be known first, because ApplyConsentFromTcfStringOrDefault reads
    // IsAuthorized to decide the three ad flags.
    return {_attController.InitializationTask(), _gdprController.InitializationTask()};
}

Platform::Task<> CmpManager::StartInitializationAsync(Platform::CancellationToken token)
{
    // Copied into the coroutine before the wait: the manager may be gone when the wait ends, and
    // then even reading _lifetime would touch a destroyed object. The check after the wait uses
    // this copy before any member is read.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
        co_return;
    // A repeated start, or one that resumes after Dispose, completes with true and sends no
    // request to the SDK.
    if (_isReady || _isDisposed) {
        TrySetInitializationResult(true);
        co_return;
    }
    _isReady = false;
    // The flow goes on in the SDK's callbacks and completes the initialisation when it ends.
    RequestConsentInfoUpdate();
}

void CmpManager::RequestConsentInfoUpdate()
{
    _consentRequestParameters = Platform::Sdk::ConsentRequestParameters{};
    // The handler captures a bare this, so it must go to the SDK through Guarded, as every handler
    // in this class does.
    auto updated = [this](const std::optional<ConsentFormError>& error) { OnConsentInfoUpdated(error); };
    _consentManagement.RequestConsentInfoUpdate(_consentRequestParameters, Guarded(updated));
}

Platform::Sdk::ConsentCallback CmpManager::Guarded(Platform::Sdk::ConsentCallback handler)
{
    // The token is held by value and checked before the handler runs, since the handler's captured
    // this may no longer be valid. After cancellation the callback is dropped silently: no flag
    // changes and no task completes.
    return [lifetime = _lifetime.Token(), handler = std::move(handler)](const std::optional<ConsentFormError>& error) {
        if (!lifetime.IsCancellationRequested())
            handler(error);
    };
}

void CmpManager::OnConsentInfoUpdated(const std::optional<ConsentFormError>& error)
{
    // A failed update leaves the cached purposes unset and skips the form altogether.
    if (error) {
        Vessik::LogError(Describe("Error while updating Consent info.", *error), LogChannel);
        SetConsentByDefault();
        return;
    }
    const ConsentInformationStatus status = _consentManagement.ConsentStatus();
    // An obtained consent counts as subject too: the user has already answered, but the rules
    // still apply to them. SetConsentByDefault may turn this back to false later in the same flow.
    _isUserSubjectToCmp = status == ConsentInformationStatus::Required || status == ConsentInformationStatus::Obtained;
    if (*_isUserSubjectToCmp) {
        // What the form will change is reported; what was stored before it is not.
        _cachedPurposeConsent = TcfReader::ReadPurposeConsent(_consentManagement.TcfStore());
        _cachedPurposeLi = TcfReader::ReadPurposeLi(_consentManagement.TcfStore());
    }
    // Statuses other than NotRequired go on, even those that left the subject flag false; the
    // second update decides what happens to them.
    if (status == ConsentInformationStatus::NotRequired) {
        SetConsentByDefault();
        return;
    }
    LoadAndShowConsentIfRequired();
}

void CmpManager::LoadAndShowConsentIfRequired()
{
    auto refreshed = [this](const std::optional<ConsentFormError>& error) { OnConsentInfoRefreshed(error); };
    // The status is read afresh once this second request returns, and that later value decides
    // whether a form is loaded.
    _consentManagement.RequestConsentInfoUpdate(Platform::Sdk::ConsentRequestParameters{}, Guarded(refreshed));
}

void CmpManager::OnConsentInfoRefreshed(const std::optional<ConsentFormError>& error)
{
    if (error) {
        Vessik::LogError(Describe("Error while updating Consent info.", *error), LogChannel);
        SetConsentByDefault();
        return;
    }
    // Only a required form is shown; every other status (an obtained consent among them)
    // ends the flow with what is stored, so the start never waits for a form that never comes.
    if (_consentManagement.ConsentStatus() != ConsentInformationStatus::Required) {
        ApplyConsentFromTcfStringOrDefault();
        return;
    }
    auto loaded = [this](const std::optional<ConsentFormError>& loadError) { OnConsentFormLoaded(loadError); };
    // Loading and showing are separate SDK steps with separate errors; the form is shown from the
    // load callback, once it is there.
    _consentManagement.LoadConsentForm(Guarded(loaded));
}

void CmpManager::OnConsentFormLoaded(const std::optional<ConsentFormError>& error)
{
    if (error) {
        Vessik::LogError(Describe("Error while loading Consent form.", *error), LogChannel);
        SetConsentByDefault();
        return;
    }
    // Sent after a successful load, so a form that could not be loaded is not counted as an opened
    // screen.
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(_analyticsController,
                                                         AnalyticScreenIds::GoogleCmpConsentNotice);
    auto dismissed = [this](const std::optional<ConsentFormError>& showError) { OnConsentFormDismissed(showError); };
    // The user reads the form as long as they like; the start's time limit waits meanwhile.
    _consentFormWait.emplace(WaitForUser());
    // The wait is taken before this call. If the SDK answered from inside it, a wait taken
    // afterwards would miss the reset in OnConsentFormDismissed and stay held.
    _consentManagement.ShowConsentForm(Guarded(dismissed));
}

void CmpManager::OnConsentFormDismissed(const std::optional<ConsentFormError>& error)
{
    // Released before the error check, so a failed form lets the start's time limit run again just
    // as an answered one does.
    _consentFormWait.reset();
    if (error) {
        Vessik::LogError(Describe("Error while showing Consent form.", *error), LogChannel);
        SetConsentByDefault();
        return;
    }
    ApplyConsentFromTcfStringOrDefault();
}

void CmpManager::SetConsentByDefault()
{
    // Set before the announcement, so a subscriber that asks IsUserSubjectToCmp from its handler
    // already sees false. This overrides a true stored earlier in the flow, for example when a
    // required form fails to load.
    _isUserSubjectToCmp = false;
    ApplyConsent(true, true, true, true);
}

void CmpManager::ApplyConsentFromTcfStringOrDefault()
{
    const Platform::Sdk::ITcfStore& store = _consentManagement.TcfStore();
    const int gdprApplies = TcfReader::ReadGdprApplies(store);
    const std::optional<std::string> purposes = TcfReader::ReadPurposeConsent(store);
    // Absent and empty purposes are treated alike, and a regulation value of 0 wins even over a
    // full "1111111111". A string that is not empty but grants nothing passes this check and gives
    // real refusals, not the default.
    if (gdprApplies == 0 || !purposes || purposes->empty()) {
        // After a form the SDK should have stored the purposes: say once why the default applies.
        Vessik::LogError(gdprApplies == 0 ? "Unable to use the TCF purposes: TCF does not apply, default consent"
                                          : "Unable to use the TCF purposes: none stored, default consent",
                         LogChannel);
        SetConsentByDefault();
        return;
    }
    const TcfConsent consent = TcfReader::GetConsent(*purposes);
    const bool authorized = _attController.IsAuthorized();
    // Tracking permission limits the ad flags but not analytics. Purposes "1" give false, true,
    // true, false for personalised ads, analytics, ad storage and ad user data; without the
    // permission, ad storage becomes false as well.
    ApplyConsent(consent.personalizedAds && authorized, consent.analytics, consent.adStorage && authorized,
                 consent.adUserData && authorized);
}

void CmpManager::ApplyConsent(bool personalizedAds, bool analytics, bool adStorage, bool adUserData)
{
    // Unchanged flags are not announced twice. The ready check matters on the first run: the
    // fields start as false, so a user who refuses everything would otherwise match them and
    // subscribers would never hear of it.
    if (_isReady && personalizedAds == _adConsent && analytics == _analyticsConsent && adStorage == _adStorageConsent &&
        adUserData == _adUserDataConsent) {
        FinishConsentFlow();
        return;
    }
    _adConsent = personalizedAds;
    _analyticsConsent = analytics;
    _adStorageConsent = adStorage;
    _adUserDataConsent = adUserData;
    // On the first run the manager is not ready yet at this point, so subscribers should use the
    // arguments: the HasConsent methods still log an error and answer false.
    OnConsentStatusUpdated().Invoke(personalizedAds, analytics, adStorage, adUserData);
    FinishConsentFlow();
    // Must follow FinishConsentFlow, because the event takes its values from HasConsent methods
    // that answer false until _isReady is set.
    SendCmpAnalytics();
}

void CmpManager::FinishConsentFlow()
{
    // Set before the task completes, so code that the completed task resumes can ask for the
    // consent at once.
    _isReady = true;
    VESSIK_LOG("Consent status " + std::to_string(static_cast<int>(_consentManagement.ConsentStatus())), LogChannel);
    TcfReader::LogTcfKeys(_consentManagement.TcfStore());
    TrySetInitializationResult(true);
}

void CmpManager::SendCmpAnalytics()
{
    const std::optional<std::string> purposeConsent = TcfReader::ReadPurposeConsent(_consentManagement.TcfStore());
    const std::optional<std::string> purposeLi = TcfReader::ReadPurposeLi(_consentManagement.TcfStore());
    // An absent string equals another absent one but differs from an empty one. A change in either
    // string is enough to send the event.
    if (purposeConsent == _cachedPurposeConsent && purposeLi == _cachedPurposeLi)
        return;
    _analyticsController.SendEvent(EventNames::CmpConsentStatusReceived, ParameterNames::HasAcceptedPersonalizedAds,
                                   HasConsentForPersonalizedAds(), ParameterNames::HasAcceptedAnalytics,
                                   HasConsentForAnalytics(), ParameterNames::IabtcfPurposeConsents, purposeConsent,
                                   ParameterNames::IabtcfPurposeLi, purposeLi);
    // Remembering what was sent makes the next privacy options answer compare with this report
    // instead of the state before the start.
    _cachedPurposeConsent = purposeConsent;
    _cachedPurposeLi = purposeLi;
}

bool CmpManager::HasConsentForPersonalizedAds() const
{
    // Asking too early is answered as a refusal, so a caller cannot mistake an unfinished flow for
    // a granted consent.
    if (!_isReady) {
        Vessik::LogError("HasConsentForPersonalizedAds called before initialization complete", LogChannel);
        return false;
    }
    return _adConsent;
}

bool CmpManager::HasConsentForAdStorage() const
{
    if (!_isReady) {
        Vessik::LogError("HasConsentForAdStorage called before initialization complete", LogChannel);
        return false;
    }
    return _adConsent;
}

bool CmpManager::HasConsentForAnalytics() const
{
    if (!_isReady) {
        Vessik::LogError("HasConsentForAnalytics called before initialization complete", LogChannel);
        return false;
    }
    return _analyticsConsent;
}

void CmpManager::ShowCmpForExistingUser()
{
    // Further calls while the form is open are ignored and send no screen event.
    // OnPrivacyOptionsDismissed lifts the block on both its paths.
    if (_isFormRequestedToShow)
        return;
    _isFormRequestedToShow = true;
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(_analyticsController,
                                                         AnalyticScreenIds::GoogleCmpConsentPreferences);
    auto dismissed = [this](const std::optional<ConsentFormError>& error) { OnPrivacyOptionsDismissed(error); };
    _consentManagement.ShowPrivacyOptionsForm(Guarded(dismissed));
}

void CmpManager::OnPrivacyOptionsDismissed(const std::optional<ConsentFormError>& error)
{
    // Unlike a failure during the start, this one keeps the flags already in force; applying the
    // default here could overwrite a refusal the user gave earlier.
    if (error) {
        _isFormRequestedToShow = false;
        Vessik::LogError("Error while load consent: " + error->message, LogChannel);
        return;
    }
    ApplyConsentFromTcfStringOrDefault();
    // Cleared after the consent is applied, so a subscriber that asks for the form during the
    // announcement does not open a second one.
    _isFormRequestedToShow = false;
}

void CmpManager::Dispose()
{
    // Read by StartInitializationAsync after its wait: a start that gets there later finishes
    // without asking the SDK.
    _isDisposed = true;
}

} // namespace Orvane::Analytics
