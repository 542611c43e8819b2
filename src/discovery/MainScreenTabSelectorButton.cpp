/*
 * Keeps a main tab's caption in the current language without losing its selection colour. Start
 * subscribes to language changes and localises once; each later change localises again and then
 * replays the last selection state.
 */
#include "src/discovery/MainScreenTabSelectorButton.h"

#include "platform/di/Container.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/TextLocalizer.h"

namespace Orvane::Discovery {

void MainScreenTabSelectorButton::Inject(Platform::Container& container)
{
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void MainScreenTabSelectorButton::Start()
{
    if (_localizationManager)
        _languageChanged = _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) {
            ApplyCaption();
            // Runs after the caption is localised, so the remembered colours have the last word
            // over anything the localisation set.
            ApplyStateValue(_currentStateValue);
        });
    ApplyCaption();
}

void MainScreenTabSelectorButton::ApplyCaption()
{
    if (_labelLocalizer && !_labelLocalizer->LocalizationKey().empty())
        _labelLocalizer->Localize(std::vector<Localization::LocPair>{});
}

void MainScreenTabSelectorButton::ApplyStateValue(float stateValue)
{
    TabSelectorButtonWithColorTransition::ApplyStateValue(stateValue);
    // Remembered for the language callback, which has no state value of its own.
    _currentStateValue = stateValue;
}

} // namespace Orvane::Discovery
