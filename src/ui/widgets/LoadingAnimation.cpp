/*
 * Pulses a placeholder image between two colours and fades it in and out through its canvas group.
 * Image, settings and group must all be set; without them OnEnable deactivates the node and the
 * other steps do nothing.
 */
#include "src/ui/widgets/LoadingAnimation.h"

#include "platform/runtime/Loop.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Orvane::UI {

void LoadingAnimation::OnEnable()
{
    if (!IsComplete())
        GetNode().SetActive(false);
}

Platform::Color LoadingAnimation::ColorAt(double time) const
{
    // Maps the sine from -1..1 to 0..1: a sine of 0 gives 0.5, the colour midway. Speed is in
    // radians per second.
    const float t =
        std::clamp(0.5f + 0.5f * static_cast<float>(std::sin(_localPhaseOffset + _settings->speed * time)), 0.0f, 1.0f);
    return Platform::Color::LerpUnclamped(_settings->colorA, _settings->colorB, t);
}

void LoadingAnimation::Update()
{
    if (!IsComplete())
        return;
    const Platform::Loop* loop = Platform::Loop::Current();
    _blindImage->SetColor(ColorAt(loop ? loop->Time() : 0.0));
}

void LoadingAnimation::Show(bool isImmediate)
{
    if (!IsComplete())
        return;
    Platform::Tweens::Kill(_canvasGroup, true);
    _canvasGroup->SetAlpha(0.0f);
    // Activated after the kill, so the node ends up active whatever an earlier Hide did to it.
    GetNode().SetActive(true);
    if (isImmediate)
        _canvasGroup->SetAlpha(1.0f);
    else
        Platform::TweenBindings::FadeTo(*_canvasGroup, 1.0f, _settings->fadeDuration).SetLink(GetNode());
}

void LoadingAnimation::Hide(bool isImmediate)
{
    if (!IsComplete())
        return;
    Platform::Tweens::Kill(_canvasGroup, true);
    if (isImmediate) {
        _canvasGroup->SetAlpha(0.0f);
        GetNode().SetActive(false);
        return;
    }
    Platform::TweenBindings::FadeTo(*_canvasGroup, 0.0f, _settings->fadeDuration).SetLink(GetNode()).OnComplete([this] {
        GetNode().SetActive(false);
    });
}

void LoadingAnimationSynchronizer::Start()
{
    static std::mt19937 random{std::random_device{}()};
    // The range is one full turn in radians, which covers every point of the pulse.
    std::uniform_real_distribution<float> phase(0.0f, 6.2831855f);
    const float offset = phase(random);
    for (LoadingAnimation* animation : _loadingAnimations)
        if (animation)
            animation->SetPhaseOffset(offset);
}

} // namespace Orvane::UI
