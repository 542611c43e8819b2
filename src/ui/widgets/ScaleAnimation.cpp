/*
 * Tweens a node's scale to a target and, once those loops complete, chains a second tween back to
 * the initial scale, which is also applied on enable.
 */
#include "src/ui/widgets/ScaleAnimation.h"

#include "platform/tween/TweenBindings.h"

namespace Orvane::UI {

void ScaleAnimation::OnEnable()
{
    Platform::TweenBindings::ScaleTo(Transform(), _initialScale, 0.0f).SetLink(GetNode());
}

void ScaleAnimation::Animate()
{
    // Both legs last _duration, so one loop of 0.2 s takes about 0.4 s there and back.
    Platform::TweenBindings::ScaleTo(Transform(), _targetScale, _duration)
        .SetEase(Platform::Ease::InOutBack)
        .SetLoops(_loops, Platform::LoopType::Restart)
        .SetLink(GetNode())
        .OnComplete(
            [this] { Platform::TweenBindings::ScaleTo(Transform(), _initialScale, _duration).SetLink(GetNode()); });
}

} // namespace Orvane::UI
