#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/screens/BaseScreen.h"

#include <string>
#include <string_view>
#include <utility>

namespace Platform {
class Button;
class Node;
} // namespace Platform

namespace Orvane {

class LanguageItem;

namespace Localization {
class LocalizationManager;
} // namespace Localization

// The full screen listing every language the app has texts for, one row each.
class LanguageSelectorScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "LanguageSelectorScreen";
    static constexpr std::string_view TemplatePath = "Screens/LanguageSelectorScreen";

    void Inject(Platform::Container& container) override;
    std::string AnalyticsScreenId() const override { return "app_language_select"; }

    // Template values: the rows' parent, the row template and the back button.
    void SetViews(Platform::Node* languageTogglesContainer, Platform::TemplateRegistry::Builder languageToggleOrigin,
                  Platform::Button* backButton)
    {
        _languageTogglesContainer = languageTogglesContainer;
        _languageToggleOrigin = std::move(languageToggleOrigin);
        _backButton = backButton;
    }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    Platform::Node* LanguageTogglesContainer() const { return _languageTogglesContainer; }
    Platform::Button* BackButton() const { return _backButton; }

    // The screen's template: title bar with the back button and the scrolling list of rows.
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    Platform::Node* _languageTogglesContainer = nullptr;
    Platform::TemplateRegistry::Builder _languageToggleOrigin;
    Platform::Button* _backButton = nullptr;
    Localization::LocalizationManager* _localizationManager = nullptr;
    Platform::Container* _instantiator = nullptr;
    Platform::Subscription _backClick;
};

} // namespace Orvane
