/*
 * Declares a reward view whose stored amount is the truth and whose text may lag behind it during
 * a count. The image, text and pulse are handed in through SetElements and not owned.
 */
#pragma once

#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "src/commerce/Reward.h"

#include <memory>
#include <string>

namespace Platform {
class Image;
class Text;
class TemplateRegistry;
} // namespace Platform
namespace Orvane::UI {
class ScaleAnimation;
}

namespace Orvane::Commerce {

class ICountersManager;

// One amount of one currency with its icon.
class CurrencyItem : public Platform::Component {
public:
    static constexpr std::string_view TemplatePath = "Store/CurrencyItem";

    void Inject(Platform::Container& container) override;

    // The reward is stored even when its amount hides the node, so GetReward still returns it. A
    // custom icon replaces the currency's own and is enabled whatever isActiveIcon says.
    void SetReward(const Reward& reward, bool isActiveIcon = true, std::shared_ptr<Platform::Sprite> customIcon = {});
    const Reward& GetReward() const { return _reward; }
    void SetIcon(const Reward& reward, bool isActiveIcon);
    // Same currency only.
    void AddReward(const Reward& newReward, bool isAnimate);
    // Counts the shown number up (or down) to the target, with a pulse.
    void AnimateReward(int targetValue);
    void AddPrefix(const std::string& prefix);
    void SetTextAlpha(float alpha);

    // Null is accepted for each of the three: the methods skip the part they lack, and without a
    // pulse AddReward writes the total directly.
    void SetElements(Platform::Image* currencyImage, Platform::Text* valueText, UI::ScaleAnimation* scaleAnimation)
    {
        _currencyImage = currencyImage;
        _valueText = valueText;
        _scaleAnimation = scaleAnimation;
    }
    // Length of the whole count, however far the number has to go.
    void SetCountDuration(float seconds) { _countDuration = seconds; }
    // Call it before Inject to keep Inject from looking one up.
    void SetCountersManager(ICountersManager* countersManager) { _countersManager = countersManager; }
    Platform::Text* ValueText() const { return _valueText; }
    Platform::Image* CurrencyImage() const { return _currencyImage; }

    // 1234567 as "1,234,567".
    static std::string WithThousandsSeparators(int value);

    static void BuildView(Platform::Node& root);
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    void OnDestroy() override;

    Platform::Image* _currencyImage = nullptr;
    Platform::Text* _valueText = nullptr;
    UI::ScaleAnimation* _scaleAnimation = nullptr;
    ICountersManager* _countersManager = nullptr;
    float _countDuration = 0.5f;
    Reward _reward;
    std::string _prefix;
};

} // namespace Orvane::Commerce
