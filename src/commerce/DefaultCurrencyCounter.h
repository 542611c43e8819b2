#pragma once

#include "src/commerce/CurrencyCounter.h"

#include <string>
#include <string_view>

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane {
class IScreenManager;
} // namespace Orvane

namespace Orvane::Commerce {

// The counter of the counter templates: icon, number and a plus sign; a tap opens the shop.
class DefaultCurrencyCounter : public CurrencyCounter {
public:
    static constexpr std::string_view TemplatePath = "UiElements/DefaultCurrencyCounter";

    void SetPlusSign(Platform::Node* plusSign) { _plusSign = plusSign; }
    Platform::Node* PlusSign() const { return _plusSign; }

    void Inject(Platform::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;

    // The coin counter's template: a pill anchored at its parent's top-right corner.
    static void BuildView(Platform::Node& root, CurrencyType currencyType);
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

protected:
    bool ActionIsAvailable() const override;
    void UpdateCounterElements() override;
    void ClickAction() override;

private:
    IScreenManager* _screenManager = nullptr;
    Platform::Node* _plusSign = nullptr;
    Platform::Subscription _stackChanged;
    Platform::Subscription _interactivityFollowed;
};

} // namespace Orvane::Commerce
