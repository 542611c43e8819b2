#pragma once

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Button;
class Text;
class Toggle;
} // namespace Platform

namespace Orvane {

class UniversalPopupHelper;

namespace Localization {
class ILocalizationManager;
class LanguageNameService;
} // namespace Localization

// One row of the language selector: the language's own name and a toggle that is on for the
// current language. A tap on another language asks for confirmation, then switches.
class LanguageItem : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;

    // Template values.
    void SetViews(Platform::Text* languageText, Platform::Toggle* toggle, Platform::Button* button)
    {
        _languageText = languageText;
        _toggle = toggle;
        _button = button;
    }
    void SetTextColors(Platform::Color selected, Platform::Color deselected)
    {
        _selectedTextColor = selected;
        _deselectedTextColor = deselected;
    }
    // Services, for rows built by hand.
    void SetServices(Localization::ILocalizationManager& localizationManager,
                     UniversalPopupHelper& universalPopupHelper, Localization::LanguageNameService& languageNameService)
    {
        _localizationManager = &localizationManager;
        _universalPopupHelper = &universalPopupHelper;
        _languageNameService = &languageNameService;
    }

    void Setup(std::string languageCode);
    void UpdateView(const std::string& currentLanguageCode);
    void ShowLanguageChangePopUp();
    void SetLanguage();

    const std::string& LanguageCode() const { return _languageCode; }
    Platform::Toggle* GetToggle() const { return _toggle; }
    Platform::Text* LanguageText() const { return _languageText; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Text* _languageText = nullptr;
    Platform::Toggle* _toggle = nullptr;
    Platform::Button* _button = nullptr;
    Platform::Color _selectedTextColor{};
    Platform::Color _deselectedTextColor{};
    Localization::ILocalizationManager* _localizationManager = nullptr;
    UniversalPopupHelper* _universalPopupHelper = nullptr;
    Localization::LanguageNameService* _languageNameService = nullptr;
    std::string _languageCode;
    Platform::Subscription _click;
    Platform::Subscription _languageChanged;
};

} // namespace Orvane
