/*
 * Stands in for the localization manager in tests, with no text tables behind it. Each lookup
 * answers with the key itself, so a test can compare texts by key. SetLanguage stores the code and
 * then raises the change event, so a test drives a language switch by one call.
 */
#pragma once

#include "src/core/localization/ILocalizationManager.h"

#include <string>
#include <vector>

namespace Orvane::Testing {

// A language that changes only when the test says so; texts are their keys.
class FakeLocalizationManager : public Localization::ILocalizationManager {
public:
    // Public, so a test can also set it directly, which raises no event.
    std::string code = "en";
    Platform::Event<const std::string&> languageChanged;
    // SetLanguage does not raise this one; a test that needs it invokes it itself.
    Platform::Event<const std::string&> beforeLanguageChanged;

    Platform::Event<const std::string&>& OnLanguageChanged() override { return languageChanged; }
    Platform::Event<const std::string&>& OnBeforeLanguageChanged() override { return beforeLanguageChanged; }
    std::string CurrentLanguageCode() const override { return code; }
    // Stays English whatever SetLanguage was given; only the code changes.
    const Localization::CultureInfo& CurrentCulture() const override { return _culture; }
    void SetLanguage(const std::string& languageCode) override
    {
        // Stored before the event, so a handler that reads CurrentLanguageCode gets the new
        // language.
        code = languageCode;
        languageChanged.Invoke(languageCode);
    }
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        value = key;
        return true;
    }
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        return TryGetLocalizedValue(key, value);
    }
    std::string GetStringByKey(const std::string& key) const override { return key; }
    std::string GetStringByKey(const std::string& key, const std::string&, const std::string&) const override
    {
        return key;
    }
    std::string GetStringByKey(const std::string& key, const Localization::LocPair&,
                               const Localization::LocPair&) const override
    {
        return key;
    }
    std::string GetStringByKey(const std::string& key, const Localization::LocPair&, const Localization::LocPair&,
                               const Localization::LocPair&) const override
    {
        return key;
    }
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>&) const override
    {
        return key;
    }

private:
    Localization::CultureInfo _culture{"en", "English"};
};

} // namespace Orvane::Testing
