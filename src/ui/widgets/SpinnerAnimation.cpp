/*
 * Rotates a node on each update and fades its image in on enable or Show and out on Hide, whose
 * completion callback deactivates the node.
 */
#include "src/ui/widgets/SpinnerAnimation.h"

#include "platform/runtime/Loop.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"

namespace Orvane::UI {

namespace {
constexpr float FadeSeconds = 0.1f;
}

void SpinnerAnimation::OnEnable()
{
    Show(false);
}

void SpinnerAnimation::OnDisable()
{
    Transform().SetLocalRotation(0.0f);
    if (_image)
        Platform::Tweens::Kill(_image, true);
}

void SpinnerAnimation::Update()
{
    const Platform::Loop* loop = Platform::Loop::Current();
    // At 90 degrees per second, a 0.1 s frame turns the node by 9 degrees.
    if (loop)
        Transform().Rotate(_speed * static_cast<float>(loop->UnscaledDeltaTime()));
}

void SpinnerAnimation::Show(bool isImmediate)
{
    if (!_image)
        return;
    Platform::Tweens::Kill(_image, true);
    // Activation follows the kill because a Hide fade completed there may run the callback that
    // switches the node off.
    GetNode().SetActive(true);
    Platform::TweenBindings::FadeTo(*_image, 1.0f, isImmediate ? 0.0f : FadeSeconds);
}

void SpinnerAnimation::Hide(bool isImmediate)
{
    if (!_image)
        return;
    Platform::Tweens::Kill(_image, true);
    Platform::TweenBindings::FadeTo(*_image, 0.0f, isImmediate ? 0.0f : FadeSeconds)
        .SetLink(GetNode())
        .OnComplete([this] { GetNode().SetActive(false); });
}

} // namespace Orvane::UI
