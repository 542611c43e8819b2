/*
 * Turns presses of the platform button into tab index events, and moves the look value towards 0
 * or 1, passing each new value to the subclass to draw.
 */
#include "src/screens/tabs/TabSelectorButton.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

#include <cmath>

namespace Orvane {

void TabSelectorButton::Awake()
{
    // The index is read at press time, so one assigned after Awake still counts.
    if (_button != nullptr)
        _buttonClick = _button->onClick.Subscribe([this] { _onClick.Invoke(_index); });
}

void TabSelectorButton::SetState(bool isOn, bool animate)
{
    // Stopped before the early return, or an old tween could carry the look away again.
    _tweener.Kill();
    const float target = isOn ? 1.0f : 0.0f;
    // The starting -1 equals neither target, so the first call gets past this check and draws.
    if (_state == target)
        return;
    if (!animate) {
        _state = target;
        ApplyStateValue(target);
        return;
    }
    // A change half done reverses in half the time.
    const float duration = _animationTime * std::abs(_state - target);
    _tweener = Platform::Tweens::Virtual(_state, target, duration,
                                         [this](float value) {
                                             _state = value;
                                             ApplyStateValue(value);
                                         })
                   .SetEase(Platform::Ease::Linear)
                   .SetTarget(this)
                   .SetLink(GetNode());
}

void TabSelectorButton::SetNewContentIndicatorActive(bool isActive)
{
    if (_newContentIndicator != nullptr)
        _newContentIndicator->SetActive(isActive);
}

} // namespace Orvane
