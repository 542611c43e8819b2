#pragma once

#include "platform/runtime/Event.h"

#include <optional>

namespace Orvane::Analytics {

// The consent step as the app-services start sees it.
class ICmpManager {
public:
    virtual ~ICmpManager() = default;

    // True when consent is required or obtained, false when not required or set by default;
    // no value before the consent information arrived.
    virtual std::optional<bool> IsUserSubjectToCmp() const = 0;
    // Shows the privacy-options form (one at a time) and applies the consent again after it.
    virtual void ShowCmpForExistingUser() = 0;

    // Raised with (personalizedAds, analytics, adStorage, adUserData) whenever the user's
    // consent choices are known or change; one event for the whole process.
    static Platform::Event<bool, bool, bool, bool>& OnConsentStatusUpdated()
    {
        static Platform::Event<bool, bool, bool, bool> event;
        return event;
    }
};

} // namespace Orvane::Analytics
