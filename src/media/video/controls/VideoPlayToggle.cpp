/*
 * Drives the button's two images from pointer events. A press fades the animation image in; a
 * release fades it out, flips the value and raises onValueChanged. Both fades use the animation
 * image's node as tween target, so each new one first kills whatever is running there.
 */
#include "src/media/video/controls/VideoPlayToggle.h"

#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Orvane::Media {

void VideoPlayToggle::SetIsOn(bool value)
{
    if (value == _isOn)
        return;
    _isOn = value;
    onValueChanged.Invoke(value);
}

void VideoPlayToggle::SetSprites(std::shared_ptr<Platform::Sprite> defaultSprite,
                                 std::shared_ptr<Platform::Sprite> pressedSprite)
{
    _defaultSprite = std::move(defaultSprite);
    _pressedSprite = std::move(pressedSprite);
    if (_mainImage)
        _mainImage->SetSprite(_defaultSprite);
    if (_animationImage) {
        _animationImage->SetSprite(_pressedSprite);
        _animationImage->SetAlpha(0.0f);
    }
}

void VideoPlayToggle::ShowImmediately(bool pressed)
{
    if (_animationImage) {
        // Kills the running fade first, or it would go on overwriting the alpha set here.
        Platform::Tweens::Kill(&_animationImage->GetNode());
        _animationImage->SetAlpha(pressed ? 1.0f : 0.0f);
    }
    if (_mainImage)
        _mainImage->SetSprite(pressed ? _pressedSprite : _defaultSprite);
}

void VideoPlayToggle::OnPointerDown(Platform::PointerEventData&)
{
    if (!_animationImage)
        return;
    Platform::Node& target = _animationImage->GetNode();
    Platform::Tweens::Kill(&target);
    // The main image takes the pressed sprite only once the fade has finished; a release before
    // that kills the tween and then puts the default sprite back.
    Platform::TweenBindings::FadeTo(*_animationImage, 1.0f, _animationDuration).SetTarget(&target).OnComplete([this] {
        if (_mainImage)
            _mainImage->SetSprite(_pressedSprite);
    });
}

void VideoPlayToggle::OnPointerUp(Platform::PointerEventData&)
{
    if (_animationImage) {
        Platform::Node& target = _animationImage->GetNode();
        Platform::Tweens::Kill(&target);
        if (_mainImage)
            _mainImage->SetSprite(_defaultSprite);
        Platform::TweenBindings::FadeTo(*_animationImage, 0.0f, _animationDuration).SetTarget(&target);
    } else if (_mainImage) {
        _mainImage->SetSprite(_defaultSprite);
    }
    // Flipped even when there is no animation image, where the press itself did nothing.
    _isOn = !_isOn;
    onValueChanged.Invoke(_isOn);
}

} // namespace Orvane::Media
