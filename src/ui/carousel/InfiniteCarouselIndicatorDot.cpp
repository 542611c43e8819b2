/*
 * Drives one dot's look from a single number, 0 for off and 1 for on, that sets width and colour
 * alike. SetState either writes the end value at once or tweens towards it, and both ways go
 * through ApplyState. A press of the button is passed on as OnClick with the dot's Index.
 */
#include "src/ui/carousel/InfiniteCarouselIndicatorDot.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Orvane::UI {

void InfiniteCarouselIndicatorDot::SetLooks(Platform::Color colorOn, Platform::Color colorOff, float widthOn,
                                            float widthOff)
{
    // Only stored: the new looks show at the next ApplyState, which SetState skips when the dot is
    // already in the wanted state.
    _colorOn = colorOn;
    _colorOff = colorOff;
    _widthOn = widthOn;
    _widthOff = widthOff;
}

void InfiniteCarouselIndicatorDot::Start()
{
    if (_button != nullptr)
        _clickSubscription = _button->onClick.Subscribe([this] { OnClick(Index); });
}

void InfiniteCarouselIndicatorDot::SetState(bool isOn, bool animate)
{
    const float target = isOn ? 1.0f : 0.0f;
    if (_state == target)
        return;
    _tweener.Kill();
    if (!animate) {
        ApplyState(target);
        return;
    }
    // The time shrinks with the distance left: turned on from 0.25 with an animation time of 0.4
    // s, the tween runs 0.75 x 0.4 = 0.3 s.
    _tweener = Platform::Tweens::To([this] { return _state; }, [this](float state) { ApplyState(state); }, target,
                                    _animationTime * std::fabs(_state - target))
                   .SetEase(Platform::Ease::Linear)
                   .SetLink(GetNode());
}

void InfiniteCarouselIndicatorDot::ApplyState(float state)
{
    _state = state;
    // The state starts at -1, so a tween from there passes through negative values; the clamp
    // shows those as fully off.
    const float t = std::clamp(state, 0.0f, 1.0f);
    Transform().SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal,
                                          _widthOff + (_widthOn - _widthOff) * t);
    // A row of dots reflows as one of them widens.
    Platform::LayoutRebuilder::MarkLayoutForRebuild(Transform());
    if (_image != nullptr)
        _image->SetColor(Platform::Color::Lerp(_colorOff, _colorOn, t));
}

} // namespace Orvane::UI
