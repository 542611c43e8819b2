/*
 * Draws one row of a drop-down list and relays its button's clicks. Init fills in the text and
 * icons and sets the look without animation; SetSelected later moves a state value towards 0 or 1,
 * and ApplyState turns that value into colours and alphas. Both the instant and the animated
 * change end in ApplyState, so the look always matches the state.
 */
#include "src/screens/overlay/OverlayDropdownOptionsButton.h"

#include "platform/di/Container.h"
#include "platform/tween/Tweens.h"
#include "src/core/localization/LocalizationExtension.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

void OverlayDropdownOptionsButton::Inject(Platform::Container& container)
{
    if (_localizationManager == nullptr)
        _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void OverlayDropdownOptionsButton::SetIcons(Platform::Image* iconOn, Platform::Image* iconOff)
{
    _iconOn = iconOn;
    _iconOff = iconOff;
}

void OverlayDropdownOptionsButton::SetColors(Platform::Color colorOn, Platform::Color colorOff)
{
    _colorOn = colorOn;
    _colorOff = colorOff;
}

void OverlayDropdownOptionsButton::Init(const OverlayDropdown::Option& option, bool isSelected)
{
    if (_label != nullptr) {
        if (option.nameKey.empty()) {
            _label->SetText(option.nameValue);
        } else {
            // The row's own manager comes first, then the global one; with neither, the key itself
            // is shown as the text.
            const Localization::ILocalizationManager* manager =
                _localizationManager != nullptr ? _localizationManager
                                                : Localization::LocalizationExtension::LocalizationManager();
            _label->SetText(manager != nullptr ? manager->GetStringByKey(option.nameKey) : option.nameKey);
        }
    }
    if (_iconOn != nullptr && option.iconActive)
        _iconOn->SetSprite(option.iconActive);
    if (_iconOff != nullptr && option.iconDefault)
        _iconOff->SetSprite(option.iconDefault);
    // Not animated, so the list opens with its current choice already lit.
    SetSelected(isSelected, false);
}

void OverlayDropdownOptionsButton::SetSelected(bool isSelected, bool animate)
{
    // A tween still running towards the old target would keep overwriting the state.
    _tween.Kill();
    const float target = isSelected ? 1.0f : 0.0f;
    if (!animate) {
        ApplyState(target);
        return;
    }
    // The time shrinks with the distance left, so the speed stays the same. With 0.3 seconds,
    // going from 0 to 1 takes 0.3, while turning back at 0.4 to reach 0 takes 0.12.
    _tween = Platform::Tweens::Virtual(_state, target, _animationTime * std::fabs(_state - target),
                                       [this](float state) { ApplyState(state); });
    _tween.SetEase(Platform::Ease::Linear);
    _tween.SetLink(GetNode());
}

void OverlayDropdownOptionsButton::ApplyState(float state)
{
    // The state is stored as given; the clamp limits just the value used for the look.
    _state = state;
    const float s = std::clamp(state, 0.0f, 1.0f);
    if (_label != nullptr)
        _label->SetColor(Platform::Color::Lerp(_colorOff, _colorOn, s));
    // The two icons cross-fade: at 0.25 with opaque colours, the off icon has alpha 0.75 and the
    // on icon and background have 0.25.
    if (_iconOff != nullptr)
        _iconOff->SetColor(_colorOff.WithAlpha(_colorOff.a * (1.0f - s)));
    if (_iconOn != nullptr)
        _iconOn->SetColor(_colorOn.WithAlpha(_colorOn.a * s));
    if (_background != nullptr)
        _background->SetAlpha(s);
}

void OverlayDropdownOptionsButton::Start()
{
    // Clicks are relayed from Start on; a row without a button never raises its event.
    if (_button != nullptr)
        _buttonClick = _button->onClick.Subscribe([this] { _onClick.Invoke(); });
}

void OverlayDropdownOptionsButton::OnDestroy()
{
    // The handler captures this, so the subscription ends before the row is gone.
    _buttonClick.Reset();
}

} // namespace Orvane
