/*
 * Declares a component that serves a dropdown with language options and the selected code. The
 * owner fills it through SetLanguages, the dropdown reads it through the provider interface, and
 * SetValue passes a pick on to OnLanguageSelected subscribers.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "src/reader/IReadPageScreenSettingDropdownValueProvider.h"
#include "src/reader/ReadPageSettingOption.h"

namespace Orvane::Localization {
class LanguageNameService;
class LocalizationManager;
} // namespace Orvane::Localization

namespace Orvane::Media {

// The audio player's language option: the episode's languages the app knows, each under its
// own name.
class AudioPlayerScreenLanguageValuesProvider final : public Platform::Component,
                                                      public Reader::IReadPageScreenSettingDropdownValueProvider {
public:
    void Inject(Platform::Container& container) override;
    // Keeps both pointers without owning them, so the services must outlive their use here.
    void Construct(Localization::LanguageNameService* languageNameService,
                   Localization::LocalizationManager* localizationManager)
    {
        _languageNameService = languageNameService;
        _localizationManager = localizationManager;
    }

    Platform::Event<std::string>& OnLanguageSelected() { return _onLanguageSelected; }

    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override
    {
        return _onUpdate.Subscribe(std::move(handler));
    }
    // Refers to the live list: SetLanguages clears and refills it, so references to its elements
    // do not survive that call.
    const std::vector<Reader::ReadPageSettingOption>& GetValues() override { return _availableLanguages; }
    // Can be a code that GetValues does not list, since nothing checks the selection against the
    // options.
    std::string GetValue() const override { return _selectedLanguage; }
    // The overlay's pick: told on, for the screen to confirm.
    void SetValue(std::string key) override;

    void SetLanguages(const std::optional<std::vector<std::string>>& codes, std::string selectedLanguage);
    // Raises the update event but not the selection event, so undoing a pick does not count as
    // another pick.
    void SetSelectedLanguageWithoutNotify(std::string code);

private:
    Localization::LanguageNameService* _languageNameService = nullptr;
    Localization::LocalizationManager* _localizationManager = nullptr;
    Platform::Event<std::string> _onLanguageSelected;
    Platform::Event<> _onUpdate;
    std::string _selectedLanguage;
    std::vector<Reader::ReadPageSettingOption> _availableLanguages;
};

} // namespace Orvane::Media
