/*
 * Holds the language options and the selected code for a dropdown, and reports changes through two
 * separate events. SetValue reports a pick through the selection event, while SetLanguages and
 * SetSelectedLanguageWithoutNotify change the state from code and raise the update event.
 */
#include "src/media/audio/AudioPlayerScreenLanguageValuesProvider.h"

#include <utility>

#include "platform/di/Container.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/core/localization/LocalizationManager.h"

namespace Orvane::Media {

void AudioPlayerScreenLanguageValuesProvider::Inject(Platform::Container& container)
{
    Component::Inject(container);
    // Either service may come back null; SetLanguages checks both before using them.
    Construct(container.TryResolve<Localization::LanguageNameService>(),
              container.TryResolve<Localization::LocalizationManager>());
}

void AudioPlayerScreenLanguageValuesProvider::SetValue(std::string key)
{
    // Stored before the event goes out, so a handler that calls GetValue already reads the new
    // code.
    _selectedLanguage = key;
    _onLanguageSelected.Invoke(std::move(key));
}

void AudioPlayerScreenLanguageValuesProvider::SetLanguages(const std::optional<std::vector<std::string>>& codes,
                                                           std::string selectedLanguage)
{
    _selectedLanguage = std::move(selectedLanguage);
    // Cleared before codes is looked at, so nullopt leaves an empty list.
    _availableLanguages.clear();
    if (codes) {
        // Copied because normalizing edits the list in place.
        std::vector<std::string> known = *codes;
        if (_localizationManager != nullptr)
            _localizationManager->NormalizeLanguageCodes(known);
        for (const std::string& code : known)
            _availableLanguages.push_back({code, _languageNameService != nullptr
                                                     ? _languageNameService->GetNameForIsoCode(code)
                                                     : Localization::LanguageNameService::NativeNameOrCode(code)});
    }
    _onUpdate.Invoke();
}

void AudioPlayerScreenLanguageValuesProvider::SetSelectedLanguageWithoutNotify(std::string code)
{
    _selectedLanguage = std::move(code);
    _onUpdate.Invoke();
}

} // namespace Orvane::Media
