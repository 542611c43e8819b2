#pragma once

#include "platform/di/IDisposable.h"
#include "platform/sdk/IConsentManagement.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/ICmpManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Analytics {

class AttController;
class GdprController;
class IAnalyticsController;

// The consent form at start: runs the consent-management SDK's flow once the legal and
// tracking steps are done, turns the stored TCF purposes into the four consent flags and
// announces them through the process-wide OnConsentStatusUpdated.
class CmpManager final : public AsyncInitializationServiceBase, public ICmpManager, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "CmpManager";

    struct Dependencies {
        AttController& attController;
        IAnalyticsController& analyticsController;
        GdprController& gdprController;
        Platform::Sdk::IConsentManagement& consentManagement;
    };

    explicit CmpManager(Dependencies dependencies);

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    bool HasConsentForPersonalizedAds() const;
    // The personalised-ads consent: the ad SDKs store ads only for users who accept them.
    bool HasConsentForAdStorage() const;
    bool HasConsentForAnalytics() const;
    std::optional<bool> IsUserSubjectToCmp() const override { return _isUserSubjectToCmp; }
    void ShowCmpForExistingUser() override;

    void Dispose() override;

private:
    void RequestConsentInfoUpdate();
    void OnConsentInfoUpdated(const std::optional<Platform::Sdk::ConsentFormError>& error);
    void LoadAndShowConsentIfRequired();
    void OnConsentInfoRefreshed(const std::optional<Platform::Sdk::ConsentFormError>& error);
    void OnConsentFormLoaded(const std::optional<Platform::Sdk::ConsentFormError>& error);
    void OnConsentFormDismissed(const std::optional<Platform::Sdk::ConsentFormError>& error);
    void SetConsentByDefault();
    void ApplyConsentFromTcfStringOrDefault();
    void ApplyConsent(bool personalizedAds, bool analytics, bool adStorage, bool adUserData);
    void FinishConsentFlow();
    void SendCmpAnalytics();
    // Wraps an SDK callback so it never runs into a destroyed manager.
    Platform::Sdk::ConsentCallback Guarded(Platform::Sdk::ConsentCallback handler);
    void OnPrivacyOptionsDismissed(const std::optional<Platform::Sdk::ConsentFormError>& error);

    bool _adConsent = false;
    bool _adStorageConsent = false;
    bool _adUserDataConsent = false;
    bool _analyticsConsent = false;
    bool _isReady = false;
    bool _isDisposed = false;
    AttController& _attController;
    IAnalyticsController& _analyticsController;
    GdprController& _gdprController;
    Platform::Sdk::IConsentManagement& _consentManagement;
    bool _isFormRequestedToShow = false;
    // Held while the start's consent form is open.
    std::optional<UserWait> _consentFormWait;
    Platform::Sdk::ConsentRequestParameters _consentRequestParameters;
    std::optional<std::string> _cachedPurposeConsent;
    std::optional<std::string> _cachedPurposeLi;
    std::optional<bool> _isUserSubjectToCmp;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Analytics
