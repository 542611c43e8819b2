/*
 * Creates tween and sequence cores, registers each with the single TweenManager and returns a
 * handle around the same shared core. The typed To overloads differ only in the value type they
 * pass to one template. Stopping, completing and querying are forwarded to the manager, and its
 * results are returned unchanged.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenManager.h"

namespace Platform {

namespace {

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
{
    // Only a duration that compares greater than zero is kept, so zero, a negative and NaN all
    // become 0: -2 gives 0, while 0.5 stays 0.5.
    auto core = std::make_shared<detail::TweenerCore<T>>(std::move(getter), std::move(setter), endValue,
                                                         duration > 0.0f ? duration : 0.0f);
    // The core must be registered before the next line moves the pointer out of it; the other way
    // round, Add would receive an empty pointer.
    TweenManager::Instance().Add(core);
    return Tween(std::move(core));
}

} // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration)
{
    return Make<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration)
{
    return Make<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration)
{
    return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration)
{
    return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> setter)
{
    // No getter is passed: the start is the given from, not a value read back from the caller.
    auto core =
        std::make_shared<detail::TweenerCore<float>>(std::move(setter), from, to, duration > 0.0f ? duration : 0.0f);
    TweenManager::Instance().Add(core);
    return Tween(std::move(core));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback)
{
    // The tween has zero length and an empty setter, so the delay set below supplies the whole
    // wait and the completion callback is its only effect.
    Tween tween = Virtual(0.0f, 1.0f, 0.0f, nullptr);
    tween.SetDelay(delay).SetEase(Ease::Linear).OnComplete(std::move(callback));
    return tween;
}

Sequence Tweens::NewSequence()
{
    auto core = std::make_shared<detail::SequenceCore>();
    TweenManager::Instance().Add(core);
    return Sequence(std::move(core));
}

std::size_t Tweens::Kill(const void* target, bool complete)
{
    return TweenManager::Instance().KillTarget(target, complete);
}

std::size_t Tweens::KillById(const TweenId& id, bool complete)
{
    return TweenManager::Instance().KillId(id, complete);
}

std::size_t Tweens::Complete(const TweenId& id)
{
    return TweenManager::Instance().CompleteId(id);
}

std::size_t Tweens::CompleteTarget(const void* target)
{
    return TweenManager::Instance().CompleteTarget(target);
}

std::size_t Tweens::KillAll(bool complete)
{
    return TweenManager::Instance().KillAll(complete);
}

bool Tweens::IsTweening(const void* target)
{
    return TweenManager::Instance().IsTweening(target);
}

} // namespace Platform
