#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/sdk/IConsentManagement.h"

#include <functional>
#include <optional>
#include <string>

namespace Platform {
class INativeAlerts;
class PreferenceStore;
} // namespace Platform

namespace Platform::Sdk {

struct LocalConsentManagementOptions {
    // What every consent-information update finds; outside the consent regions by default.
    ConsentInformationStatus status = ConsentInformationStatus::NotRequired;
    // The user's answer in the forms, stored as the TCF purpose strings.
    std::string purposeConsents = "1111111111";
    std::string purposeLegitimateInterests = "1111111111";
    // Faults of the SDK's steps, reported instead of their result.
    std::optional<ConsentFormError> updateError;
    std::optional<ConsentFormError> loadError;
    std::optional<ConsentFormError> showError;
    std::optional<ConsentFormError> privacyOptionsError;
    // Without a dialog in the window: whether an open form is answered on the next frame;
    // otherwise it stays open until AnswerOpenForms.
    bool answerFormsAtOnce = true;
};

// Local stand-in for the consent-management SDK. It keeps the IAB TCF v2 values in the
// device's preference store under their "IABTCF_" keys, where the app reads them, as the
// SDK does in a phone's default preferences. Given the window's dialogs, a form asks the user
// there ("Accept all" stores the configured purposes, "Reject all" none); otherwise it
// answers with the configured purposes. Main thread only; callbacks run on a later frame.
class LocalConsentManagement : public IConsentManagement, private ITcfStore {
public:
    LocalConsentManagement(PreferenceStore& preferences, LocalConsentManagementOptions options = {},
                           INativeAlerts* dialogs = nullptr);
    ~LocalConsentManagement() override;
    LocalConsentManagement(const LocalConsentManagement&) = delete;
    LocalConsentManagement& operator=(const LocalConsentManagement&) = delete;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override;
    ConsentInformationStatus ConsentStatus() const override { return _status; }
    void LoadConsentForm(ConsentCallback loaded) override;
    void ShowConsentForm(ConsentCallback dismissed) override;
    void ShowPrivacyOptionsForm(ConsentCallback dismissed) override;
    const ITcfStore& TcfStore() const override { return *this; }

    LocalConsentManagementOptions& Options() { return _options; }
    // Closes the forms left open (answerFormsAtOnce false) with the configured answer.
    void AnswerOpenForms();

    int UpdateRequests() const { return _updateRequests; }
    int ConsentFormsShown() const { return _consentFormsShown; }
    int PrivacyOptionsFormsShown() const { return _privacyOptionsFormsShown; }

private:
    std::optional<std::string> GetString(const std::string& key) const override;
    std::optional<int> GetInt(const std::string& key) const override;

    void Later(std::function<void()> work);
    void OpenForm(ConsentCallback dismissed, const std::optional<ConsentFormError>& error);
    void StoreAnswer(bool accepted);

    PreferenceStore& _preferences;
    LocalConsentManagementOptions _options;
    INativeAlerts* _dialogs = nullptr;
    ConsentInformationStatus _status = ConsentInformationStatus::Unknown;
    std::vector<std::function<void()>> _openForms;
    int _updateRequests = 0;
    int _consentFormsShown = 0;
    int _privacyOptionsFormsShown = 0;
    // Cancelled on destruction, so no posted answer runs into a destroyed SDK.
    CancellationTokenSource _lifetime;
};

} // namespace Platform::Sdk
