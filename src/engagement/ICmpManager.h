#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Analytics {

// The consent step as the app-services start sees it.
class ICmpManager {
public:
    virtual ~ICmpManager() = default;

    // Raised with (personalizedAds, analytics, adStorage, adUserData) whenever the user's
    // consent choices are known or change; one event for the whole process.
    static Platform::Event<bool, bool, bool, bool>& OnConsentStatusUpdated()
    {
        static Platform::Event<bool, bool, bool, bool> event;
        return event;
    }
};

} // namespace Orvane::Analytics
