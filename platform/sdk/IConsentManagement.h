#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform::Sdk {

// The consent-management SDK's view of the user's consent information.
enum class ConsentInformationStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

// An SDK failure as the SDK reports it.
struct ConsentFormError {
    int errorCode = 0;
    std::string message;
};

// Options of one consent-information update; the defaults are the SDK's.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

// Absent when the step succeeded.
using ConsentCallback = std::function<void(const std::optional<ConsentFormError>&)>;

// The IAB TCF v2 values the SDK keeps in the device's default preferences.
class ITcfStore {
public:
    virtual ~ITcfStore() = default;
    // None when the key is missing or holds another kind of value.
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual std::optional<int> GetInt(const std::string& key) const = 0;
};

// The consent-management SDK. Every callback runs later on the main thread, never inside
// the call that asked for it.
class IConsentManagement {
public:
    virtual ~IConsentManagement() = default;

    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) = 0;
    virtual ConsentInformationStatus ConsentStatus() const = 0;
    virtual void LoadConsentForm(ConsentCallback loaded) = 0;
    // Shows the loaded form; `dismissed` runs when the user closed it.
    virtual void ShowConsentForm(ConsentCallback dismissed) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentCallback dismissed) = 0;

    virtual const ITcfStore& TcfStore() const = 0;
};

} // namespace Platform::Sdk
