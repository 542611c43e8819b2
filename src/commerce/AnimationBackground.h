#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"
#include "src/commerce/CurrenciesSettings.h"

#include <string_view>

namespace Platform {
class Image;
class Text;
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Commerce {

// What the coin trails fly over: the default start point and the panel that counts a credited
// amount up from 0.
class AnimationBackground : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "UiElements/CountersAnimationBackground";
    static constexpr float AmountAnimationDuration = 0.5f;

    struct Elements {
        Platform::Image* currencyIcon = nullptr;
        Platform::Text* amountText = nullptr;
        Platform::Node* amountPanel = nullptr;
        Platform::RectTransform* animationStart = nullptr;
    };

    ~AnimationBackground() override;

    void SetElements(const Elements& elements) { _elements = elements; }
    void Init(CurrenciesSettings currenciesSettings) { _currenciesSettings = std::move(currenciesSettings); }

    // Shows the panel counting from 0 to `amount`.
    void AnimateSpend(CurrencyType currencyType, int amount);
    // The animation start's world position.
    Platform::Vector2 GetStartPoint() const;
    int DisplayValue() const { return _displayValue; }
    Platform::Node* AmountPanel() const { return _elements.amountPanel; }
    Platform::Text* AmountText() const { return _elements.amountText; }

    void OnDisable() override;

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    void SetAmountText(int value);

    Elements _elements;
    CurrenciesSettings _currenciesSettings;
    int _displayValue = 0;
};

} // namespace Orvane::Commerce
