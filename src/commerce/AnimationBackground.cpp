/*
 * Shows a credited amount counting up on a panel and gives the point from which coins set off.
 * RegisterTemplate builds the node tree in code and hands its parts to the component through
 * SetElements. Init has to supply the currency settings before AnimateSpend can find an icon. The
 * running count is a tween that has the component as its target, which is how a new count or the
 * destructor stops it.
 */
#include "src/commerce/AnimationBackground.h"

#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/core/logging/Vessik.h"

#include <cmath>
#include <string>

namespace Orvane::Commerce {

// The tween's callbacks capture this component, so the tween must be gone before the object is.
AnimationBackground::~AnimationBackground()
{
    Platform::Tweens::Kill(this);
}

void AnimationBackground::AnimateSpend(CurrencyType currencyType, int amount)
{
    // Stops a count still under way; otherwise two tweens would write to the same text in turn.
    Platform::Tweens::Kill(this);
    _displayValue = 0;
    if (_elements.amountPanel)
        _elements.amountPanel->SetActive(true);
    // Written at once so that the last amount is not seen before the first tween step.
    SetAmountText(0);
    if (_elements.currencyIcon) {
        // Missing settings cost only the icon, which keeps its earlier sprite; the count still
        // runs.
        if (_currenciesSettings.HasSettings(currencyType))
            _elements.currencyIcon->SetSprite(_currenciesSettings.GetSettings(currencyType).defaultSprite);
        else
            Vessik::LogError("Unable to show the icon of " + std::string(CurrencyTypeName(currencyType)) +
                                 ": the currency has no currencies settings",
                             "AnimationBackground");
    }
    Platform::Tweens::Virtual(0.0f, static_cast<float>(amount), AmountAnimationDuration,
                              [this](float value) {
                                  // Rounds to the nearest whole number, so 14.6 shows as 15. With
                                  // an amount of 30 the linear count reaches 15 after 0.25 of its
                                  // 0.5 seconds.
                                  _displayValue = static_cast<int>(std::lround(value));
                                  SetAmountText(_displayValue);
                              })
        .SetEase(Platform::Ease::Linear)
        .SetTarget(this)
        .SetLink(GetNode())
        .OnComplete([this, amount] {
            // Sets the exact integer at the end, because a float cannot hold every large int:
            // 16777217 would become 16777216.
            _displayValue = amount;
            SetAmountText(amount);
        });
}

void AnimationBackground::SetAmountText(int value)
{
    if (_elements.amountText)
        _elements.amountText->SetText(std::to_string(value));
}

Platform::Vector2 AnimationBackground::GetStartPoint() const
{
    // Falls back to the component's own transform when no start node was wired.
    const Platform::RectTransform& start = _elements.animationStart ? *_elements.animationStart : Transform();
    return start.Position().XY();
}

void AnimationBackground::OnDisable()
{
    // Hidden here so that enabling the background again does not bring back an old amount;
    // AnimateSpend turns the panel on.
    if (_elements.amountPanel)
        _elements.amountPanel->SetActive(false);
}

void AnimationBackground::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName("CountersAnimationBackground");
        root.Transform().FillParent();
        auto& background = root.AddComponent<AnimationBackground>();

        // The coins leave from the middle of the screen, where the credited amount shows.
        Platform::Node& start = root.CreateChild("AnimationStart");
        Platform::RectTransform& startRect = start.Transform();
        startRect.SetAnchorMin({0.5f, 0.5f});
        startRect.SetAnchorMax({0.5f, 0.5f});
        startRect.SetSizeDelta({10.0f, 10.0f});
        startRect.SetAnchoredPosition({0.0f, 0.0f});

        Platform::Node& panel = root.CreateChild("AmountPanel");
        Platform::RectTransform& panelRect = panel.Transform();
        panelRect.SetAnchorMin({0.5f, 0.5f});
        panelRect.SetAnchorMax({0.5f, 0.5f});
        panelRect.SetSizeDelta({420.0f, 150.0f});
        panelRect.SetAnchoredPosition({0.0f, 0.0f});
        auto& plate = panel.AddComponent<Platform::Image>();
        plate.SetColor(Platform::Color(0.11f, 0.09f, 0.2f, 0.9f));
        // The panel only displays, so its plate, icon and text all leave input to whatever lies
        // beneath.
        plate.SetRaycastTarget(false);

        Platform::Node& icon = panel.CreateChild("CurrencyIcon");
        Platform::RectTransform& iconRect = icon.Transform();
        iconRect.SetAnchorMin({0.0f, 0.5f});
        iconRect.SetAnchorMax({0.0f, 0.5f});
        iconRect.SetSizeDelta({110.0f, 110.0f});
        // With a centred pivot, the 110 wide icon spans 30 to 140 from the panel's left edge, just
        // short of the text, which starts at 150.
        iconRect.SetAnchoredPosition({85.0f, 0.0f});
        auto& iconImage = icon.AddComponent<Platform::Image>();
        iconImage.SetRaycastTarget(false);
        iconImage.SetPreserveAspect(true);

        Platform::Node& amount = panel.CreateChild("Amount");
        Platform::RectTransform& amountRect = amount.Transform();
        amountRect.SetAnchorMin({0.0f, 0.0f});
        amountRect.SetAnchorMax({1.0f, 1.0f});
        // Stretched over the panel with insets, the text gets 420 - 150 - 20 = 250 units of width.
        amountRect.SetOffsetMin({150.0f, 0.0f});
        amountRect.SetOffsetMax({-20.0f, 0.0f});
        auto& text = amount.AddComponent<Platform::Text>();
        text.SetFontSize(80);
        text.SetColor(Platform::Color(1.0f, 0.85f, 0.3f));
        text.SetAlignment(Platform::HorizontalTextAlignment::Center, Platform::VerticalTextAlignment::Middle);
        text.SetRaycastTarget(false);
        // Starts hidden, until the first AnimateSpend.
        panel.SetActive(false);

        // Follows the field order of Elements. The pointers refer to nodes under this same root,
        // so they belong to one built instance.
        background.SetElements({&iconImage, &text, &panel, &startRect});
    });
}

} // namespace Orvane::Commerce
