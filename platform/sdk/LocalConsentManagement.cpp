/*
 * Answers consent requests from the configured options or from the user's choice in a dialog, and
 * keeps the outcome as a status plus TCF values in the preference store. Callbacks go through
 * Later, which posts them to the current loop, so a caller is not called back from inside its own
 * request. Both kinds of form share OpenForm, which asks in a dialog, answers by itself or queues
 * the form until AnswerOpenForms. An accepted or refused form ends in StoreAnswer before its
 * callback runs, so the callback already sees the new values.
 */
#include "platform/sdk/LocalConsentManagement.h"

#include "platform/device/PreferenceStore.h"
#include "platform/runtime/Loop.h"
#include "platform/sdk/INativeAlerts.h"

#include <stdexcept>
#include <utility>

namespace Platform::Sdk {

namespace {

// These names are set by the IAB TCF standard and are what readers look up, so they have to match
// it exactly.
constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";
constexpr const char* PurposeConsentsKey = "IABTCF_PurposeConsents";
constexpr const char* PurposeLegitimateInterestsKey = "IABTCF_PurposeLegitimateInterests";
constexpr const char* TcStringKey = "IABTCF_TCString";

} // namespace

LocalConsentManagement::LocalConsentManagement(PreferenceStore& preferences, LocalConsentManagementOptions options,
                                               INativeAlerts* dialogs)
    : _preferences(preferences), _options(std::move(options)), _dialogs(dialogs)
{
}

LocalConsentManagement::~LocalConsentManagement()
{
    _lifetime.Cancel();
}

void LocalConsentManagement::Later(std::function<void()> work)
{
    Loop* loop = Loop::Current();
    // Without a loop the callback could never run and the caller would wait for good, so this
    // throws instead of dropping the work.
    if (loop == nullptr)
        throw std::logic_error("The consent-management SDK answers on the main loop");
    // The closure holds its own token and tests it before the work, because the work itself uses
    // the object, which may be destroyed by then.
    loop->Post([lifetime = _lifetime.Token(), work = std::move(work)] {
        if (!lifetime.IsCancellationRequested())
            work();
    });
}

void LocalConsentManagement::RequestConsentInfoUpdate(const ConsentRequestParameters&, ConsentCallback done)
{
    ++_updateRequests;
    // The options are read when the posted work runs, so a change made through Options() before
    // that frame still counts. An update error leaves the status and the preferences as they were.
    Later([this, done = std::move(done)] {
        if (_options.updateError) {
            done(_options.updateError);
            return;
        }
        // A user who answered keeps the answer; otherwise the region decides.
        if (_status != ConsentInformationStatus::Obtained)
            _status = _options.status;
        // Only this outcome is stored at once. When consent is required, nothing is written until
        // a form is answered.
        if (_status == ConsentInformationStatus::NotRequired) {
            _preferences.SetInt(GdprAppliesKey, 0);
            _preferences.RequestSave();
        }
        done(std::nullopt);
    });
}

void LocalConsentManagement::LoadConsentForm(ConsentCallback loaded)
{
    Later([this, loaded = std::move(loaded)] { loaded(_options.loadError); });
}

void LocalConsentManagement::ShowConsentForm(ConsentCallback dismissed)
{
    // The count covers attempts, so a form that is set to fail is counted too.
    ++_consentFormsShown;
    OpenForm(std::move(dismissed), _options.showError);
}

void LocalConsentManagement::ShowPrivacyOptionsForm(ConsentCallback dismissed)
{
    ++_privacyOptionsFormsShown;
    OpenForm(std::move(dismissed), _options.privacyOptionsError);
}

void LocalConsentManagement::OpenForm(ConsentCallback dismissed, const std::optional<ConsentFormError>& error)
{
    // A configured error skips the dialog. When the dialog is used, answerFormsAtOnce plays no
    // part, since the user decides when to answer.
    if (_dialogs != nullptr && !error) {
        // Both buttons close the dialog; the answer goes back on a later frame, as the SDK's does.
        auto answer = [this, dismissed](bool accepted) {
            Later([this, dismissed, accepted] {
                StoreAnswer(accepted);
                dismissed(std::nullopt);
            });
        };
        // Each button holds its own copy of the answer closure, which is why the callback is
        // copied into it above and not moved.
        std::vector<INativeAlerts::Button> buttons{{"Reject all", false, [answer] { answer(false); }},
                                                   {"Accept all", false, [answer] { answer(true); }}};
        _dialogs->ShowAlert("Your privacy choices",
                            "We and our partners store and read data on this device for ads, their measurement "
                            "and the improvement of the app.",
                            std::move(buttons));
        return;
    }
    // The error is copied as the form opens, so later changes to the options do not affect it.
    // With an error nothing is stored, and the callback waits just as long as a normal answer
    // would.
    auto answer = [this, dismissed = std::move(dismissed), error] {
        if (!error)
            StoreAnswer(true);
        dismissed(error);
    };
    if (_options.answerFormsAtOnce)
        Later(std::move(answer));
    else
        _openForms.emplace_back(std::move(answer));
}

void LocalConsentManagement::AnswerOpenForms()
{
    // The list is emptied first, so a second call cannot answer the same form twice.
    std::vector<std::function<void()>> forms = std::exchange(_openForms, {});
    for (auto& form : forms)
        Later(std::move(form));
}

// With "1011" and "0100" configured, accepting stores those strings and the TC string
// "local.1011.0100", while refusing stores "0000" twice and "local.0000.0000".
void LocalConsentManagement::StoreAnswer(bool accepted)
{
    // A refusal keeps every purpose off, at the length of the configured answer.
    const std::string consents =
        accepted ? _options.purposeConsents : std::string(_options.purposeConsents.size(), '0');
    const std::string interests =
        accepted ? _options.purposeLegitimateInterests : std::string(_options.purposeLegitimateInterests.size(), '0');
    _status = ConsentInformationStatus::Obtained;
    _preferences.SetInt(GdprAppliesKey, 1);
    _preferences.SetString(PurposeConsentsKey, consents);
    _preferences.SetString(PurposeLegitimateInterestsKey, interests);
    _preferences.SetString(TcStringKey, "local." + consents + "." + interests);
    _preferences.RequestSave();
}

std::optional<std::string> LocalConsentManagement::GetString(const std::string& key) const
{
    // Absence is reported as nullopt and not as a default, so a stored empty string stays distinct
    // from a missing key.
    return _preferences.FindString(key);
}

std::optional<int> LocalConsentManagement::GetInt(const std::string& key) const
{
    return _preferences.FindInt(key);
}

} // namespace Platform::Sdk
