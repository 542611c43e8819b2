/*
 * Fades a canvas group in, holds it, fades it out and destroys its own node. Init starts that
 * sequence, and Skip replaces it with a shorter fade-out. Both carry this component as their
 * target, so Kill(this) reaches either one. The elements have to be set before Start and Init read
 * them.
 */
#include "src/commerce/premium/PremiumSubscriptionActivatedAnimation.h"

#include "platform/scene/Node.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Orvane::Commerce {

void PremiumSubscriptionActivatedAnimation::Start()
{
    if (_elements.skipButton != nullptr)
        _skipClick = _elements.skipButton->onClick.Subscribe([this] { Skip(); });
}

void PremiumSubscriptionActivatedAnimation::OnDestroy()
{
    _skipClick.Reset();
    Platform::Tweens::Kill(this);
}

void PremiumSubscriptionActivatedAnimation::Init(bool isWeekly)
{
    if (_elements.crownImage != nullptr)
        _elements.crownImage->SetSprite(isWeekly ? _elements.weeklySprite : _elements.yearlySprite);
    if (_elements.canvasGroup == nullptr)
        return;
    _elements.canvasGroup->SetAlpha(0);
    Platform::Node* node = &GetNode();
    Platform::Tweens::NewSequence()
        .Append(Platform::TweenBindings::FadeTo(*_elements.canvasGroup, 1, _elements.fadeTime))
        .AppendInterval(_elements.visibleTime)
        .Append(Platform::TweenBindings::FadeTo(*_elements.canvasGroup, 0, _elements.fadeTime))
        .AppendCallback([node] { node->Destroy(); })
        .SetTarget(this)
        .SetLink(GetNode());
}

void PremiumSubscriptionActivatedAnimation::Skip()
{
    // Dropping the click first makes a second press do nothing. The old sequence is killed so that
    // it does not drive the same alpha as the new fade.
    _skipClick.Reset();
    Platform::Tweens::Kill(this);
    Platform::Node* node = &GetNode();
    const float alpha = _elements.canvasGroup != nullptr ? _elements.canvasGroup->Alpha() : 0;
    if (_elements.canvasGroup == nullptr || alpha <= 0) {
        node->Destroy();
        return;
    }
    // The time shrinks with the alpha to keep the fade's pace: at alpha 0.5 and a fade time of 0.3
    // s it takes 0.15 s.
    Platform::TweenBindings::FadeTo(*_elements.canvasGroup, 0, alpha * _elements.fadeTime)
        .OnComplete([node] { node->Destroy(); })
        .SetTarget(this)
        .SetLink(GetNode());
}

} // namespace Orvane::Commerce
