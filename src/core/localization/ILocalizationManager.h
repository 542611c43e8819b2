#pragma once

#include "platform/runtime/Event.h"
#include "src/core/localization/CultureInfo.h"
#include "src/core/localization/LocPair.h"

#include <string>
#include <vector>

namespace Orvane::Localization {

// The app's current language, its changes and the texts of its keys.
class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;

    // Raised with the new language code after every language change, and after new remote texts arrived.
    virtual Platform::Event<const std::string&>& OnLanguageChanged() = 0;
    // Raised with the new code before the language changes.
    virtual Platform::Event<const std::string&>& OnBeforeLanguageChanged() = 0;

    // Code of the current language ("en", "pt-BR").
    virtual std::string CurrentLanguageCode() const = 0;
    virtual const CultureInfo& CurrentCulture() const = 0;

    // Ignored until the remote texts have been checked, and for unknown or current codes.
    virtual void SetLanguage(const std::string& languageCode) = 0;

    // The raw text of the key in the current language; false (and value empty) when missing.
    virtual bool TryGetLocalizedValue(const std::string& key, std::string& value) const = 0;
    virtual bool TryGetLocalizedValue(const std::string& key, bool logErrorOnMissingKey, std::string& value) const = 0;

    // The display text of the key with the placeholders "${name}" replaced; "[key]" when missing.
    virtual std::string GetStringByKey(const std::string& key) const = 0;
    virtual std::string GetStringByKey(const std::string& key, const std::string& substitutionKey,
                                       const std::string& substitionValue) const = 0;
    virtual std::string GetStringByKey(const std::string& key, const LocPair& first, const LocPair& second) const = 0;
    virtual std::string GetStringByKey(const std::string& key, const LocPair& first, const LocPair& second,
                                       const LocPair& third) const = 0;
    virtual std::string GetStringByKey(const std::string& key, const std::vector<LocPair>& pairs) const = 0;
};

} // namespace Orvane::Localization
