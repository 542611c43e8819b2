/*
 * Shows one reward as an icon and a number, and counts the number up when more is added. SetReward
 * replaces the stored reward and hides the node if the amount is not positive; AddReward adds to
 * the stored amount and either writes the text or starts a tween towards the new total. The tween
 * is registered under the item itself, so a newer count or the item's destruction can stop it.
 */
#include "src/commerce/store/CurrencyItem.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/ICountersManager.h"
#include "src/ui/helpers/TemplateNodes.h"
#include "src/ui/widgets/ScaleAnimation.h"

#include <charconv>
#include <cmath>

namespace Orvane::Commerce {

void CurrencyItem::Inject(Platform::Container& container)
{
    // A manager already given through SetCountersManager is kept.
    if (_countersManager == nullptr)
        _countersManager = container.TryResolve<ICountersManager>();
}

void CurrencyItem::OnDestroy()
{
    // Stops a running count before it can write to a text that is going away.
    Platform::Tweens::Kill(this);
}

// Puts a comma wherever the number of digits left is a multiple of three. For 1234567 that is
// before index 1, with six left, and index 4, with three left.
std::string CurrencyItem::WithThousandsSeparators(int value)
{
    // Widened before negating, because the smallest int has no positive counterpart in int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text.push_back(',');
        text.push_back(digits[i]);
    }
    return value < 0 ? "-" + text : text;
}

void CurrencyItem::SetReward(const Reward& reward, bool isActiveIcon, std::shared_ptr<Platform::Sprite> customIcon)
{
    _reward = reward;
    if (_valueText != nullptr)
        _valueText->SetText("");
    const bool active = reward.amount > 0;
    GetNode().SetActive(active);
    if (!active)
        return;
    if (customIcon && _currencyImage != nullptr) {
        _currencyImage->SetSprite(std::move(customIcon));
        _currencyImage->SetEnabled(true);
    } else {
        SetIcon(reward, isActiveIcon);
    }
    if (_valueText != nullptr)
        _valueText->SetText(_prefix + std::to_string(reward.amount));
}

void CurrencyItem::SetIcon(const Reward& reward, bool isActiveIcon)
{
    if (_currencyImage == nullptr)
        return;
    // Without a counters manager the current sprite stays and only its visibility is set.
    if (_countersManager != nullptr)
        _currencyImage->SetSprite(_countersManager->GetCurrenciesSettings().GetSettings(reward.currency).defaultSprite);
    _currencyImage->SetEnabled(isActiveIcon);
}

void CurrencyItem::AddReward(const Reward& newReward, bool isAnimate)
{
    if (newReward.currency != _reward.currency)
        return;
    // The stored amount jumps to the total at once, while the text may still be counting. Adding
    // 50 to 100 stores 150 and counts from 100 to 150.
    _reward.amount += newReward.amount;
    if (isAnimate && _scaleAnimation != nullptr)
        AnimateReward(_reward.amount);
    else if (_valueText != nullptr)
        _valueText->SetText(_prefix + std::to_string(_reward.amount));
}

void CurrencyItem::AnimateReward(int targetValue)
{
    if (_valueText == nullptr)
        return;
    // Recovers the number on display: with prefix "+", the text "+1,200" becomes "1,200", then
    // "1200", then 1200. The min keeps substr from throwing when the text is shorter than the
    // prefix.
    std::string shown = _valueText->GetText().substr(std::min(_prefix.size(), _valueText->GetText().size()));
    std::erase(shown, ',');
    int from = 0;
    // Blank or non-numeric text makes the count start from 0.
    if (std::from_chars(shown.data(), shown.data() + shown.size(), from).ec != std::errc())
        from = 0;
    if (_scaleAnimation != nullptr)
        _scaleAnimation->Animate();
    Platform::Text* text = _valueText;
    const std::string prefix = _prefix;
    // Two counts must not write the same text. As the start was read from the display, a count
    // stopped at 120 goes on from 120.
    Platform::Tweens::Kill(this);
    Platform::Tweens::Virtual(static_cast<float>(from), static_cast<float>(targetValue), _countDuration,
                              [text, prefix](float value) {
                                  text->SetText(prefix + WithThousandsSeparators(static_cast<int>(std::lround(value))));
                              })
        .SetTarget(this)
        .SetLink(GetNode());
}

void CurrencyItem::AddPrefix(const std::string& prefix)
{
    _prefix = prefix;
    // Patches the number already shown; later writes add the stored prefix themselves.
    if (_valueText != nullptr)
        _valueText->SetText(prefix + _valueText->GetText());
}

void CurrencyItem::SetTextAlpha(float alpha)
{
    if (_valueText == nullptr)
        return;
    Platform::Color color = _valueText->GetColor();
    color.a = alpha;
    _valueText->SetColor(color);
}

void CurrencyItem::BuildView(Platform::Node& root)
{
    root.Transform().SetSizeDelta({220, 72});
    UI::PreferredSize(root, 220, 72);
    // The icon is 60 high with 6 above and below in the 72 high item, and the value starts at 70
    // and fills the rest of the 220 width.
    Platform::Node& icon = UI::TopLeftNode(root, "Icon", 0, 6, 60, 60);
    auto& image = icon.AddComponent<Platform::Image>();
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    Platform::Node& value = UI::TopLeftNode(root, "Value", 70, 0, 150, 72);
    auto& text = UI::MiddleText(value, 48, Platform::Color(0.12f, 0.1f, 0.2f, 1));
    auto& pulse = root.AddComponent<UI::ScaleAnimation>();
    pulse.SetTargetScale(1.1f);
    pulse.SetDuration(0.08f);
    root.AddComponent<CurrencyItem>().SetElements(&image, &text, &pulse);
}

void CurrencyItem::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName("CurrencyItem");
        BuildView(root);
    });
}

} // namespace Orvane::Commerce
