/*
 * Declares a tab button that adds a localised caption to the colour transition of its base class.
 * It remembers the last state value passed through ApplyStateValue so that the colours can be
 * applied again after a language change.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "src/screens/tabs/TabSelectorButtonWithColorTransition.h"

namespace Platform {
class Text;
}
namespace Orvane::Localization {
class ILocalizationManager;
class TextLocalizer;
} // namespace Orvane::Localization

namespace Orvane::Discovery {

// A main tab's button: its caption follows the language and keeps the selection's colours.
class MainScreenTabSelectorButton final : public TabSelectorButtonWithColorTransition {
public:
    // Template settings.
    void SetCaption(Platform::Text* label, Localization::TextLocalizer* labelLocalizer)
    {
        _label = label;
        _labelLocalizer = labelLocalizer;
    }

    void Inject(Platform::Container& container) override;
    void Start() override;
    // Ends the callback that captures this before the button goes away.
    void OnDestroy() override { _languageChanged.Reset(); }

protected:
    void ApplyStateValue(float stateValue) override;

private:
    void ApplyCaption();

    Platform::Text* _label = nullptr;
    Localization::TextLocalizer* _labelLocalizer = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    // Starts at 0, the value replayed if the language changes before a first state arrives.
    float _currentStateValue = 0;
    Platform::Subscription _languageChanged;
};

} // namespace Orvane::Discovery
