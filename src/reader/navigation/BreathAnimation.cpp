/*
 * Runs an endless scale tween on the component's own node and keeps its handle, so that a
 * relaunch, a stop or destruction can end it.
 */
#include "src/reader/navigation/BreathAnimation.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/Tweens.h"

namespace Orvane::Reader {

void BreathAnimation::Launch()
{
    // Without this, a second launch would leave two tweens writing the same scale.
    _tweener.Kill();
    Platform::RectTransform* transform = &GetNode().Transform();
    _tweener = Platform::Tweens::To(std::function<Platform::Vector3()>([transform] { return transform->LocalScale(); }),
                                    std::function<void(Platform::Vector3)>(
                                        [transform](Platform::Vector3 scale) { transform->SetLocalScale(scale); }),
                                    Platform::Vector3{_tagetScale, _tagetScale, _tagetScale}, _duration)
                   .SetEase(_easeType)
                   .SetLoops(-1, Platform::LoopType::Yoyo)
                   .SetLink(GetNode());
}

void BreathAnimation::Kill()
{
    _tweener.Kill();
    // The tween can be stopped in mid-breath, so the scale has to be put back here.
    GetNode().Transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void BreathAnimation::OnDestroy()
{
    _tweener.Kill();
}

} // namespace Orvane::Reader
