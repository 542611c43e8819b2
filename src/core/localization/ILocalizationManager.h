#pragma once

#include "platform/runtime/Event.h"

#include <string>

namespace Orvane::Localization {

// The app's current language and its changes.
class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;

    // Two-letter code of the current language ("en").
    virtual std::string CurrentLanguageCode() const = 0;
    // Raised with the new language code after every language change.
    virtual Platform::Event<const std::string&>& OnLanguageChanged() = 0;
};

} // namespace Orvane::Localization
