/*
 * Implements the tween handle: settings and controls are written straight into the shared
 * TweenCore, so copies of a handle see the same change. Calls on an empty handle fall through to a
 * neutral result. Some settings close at a certain point: delay and loops once the tween has
 * started or joined a sequence, callbacks once it has ended.
 */
#include "platform/tween/Tween.h"

namespace Platform {

Tween& Tween::SetEase(Ease ease)
{
    if (_core) {
        _core->ease = ease;
        // A named ease replaces an earlier curve, so the last SetEase call wins.
        _core->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot)
{
    if (_core) {
        _core->overshoot = overshoot;
    }
    return SetEase(ease);
}

Tween& Tween::SetEase(AnimationCurve curve)
{
    if (_core) {
        _core->curve = std::make_shared<const AnimationCurve>(std::move(curve));
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    // A sequence copies delay and full length into its entry when it adopts a tween; a later
    // change would not reach that entry.
    if (_core && !_core->started && _core->parent == nullptr) {
        _core->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (_core && !_core->started && _core->parent == nullptr) {
        // Zero loops means one play; negative values stay as they are.
        _core->loops = loops == 0 ? 1 : loops;
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(TweenId id)
{
    if (_core) {
        _core->id = std::move(id);
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (_core) {
        _core->target = target;
    }
    return *this;
}

Tween& Tween::SetLink(Node& node)
{
    if (_core) {
        _core->hasLink = true;
        _core->link = node.Weak();
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale)
{
    if (_core) {
        _core->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback)
{
    // Terminate has already dropped the callbacks of an ended tween; one stored now would never
    // run.
    if (_core && _core->active) {
        _core->onStart = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (_core && _core->active) {
        _core->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (_core && _core->active) {
        _core->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback)
{
    if (_core && _core->active) {
        _core->onKill = std::move(callback);
    }
    return *this;
}

void Tween::Pause()
{
    // A child moves only when its sequence drives it, so its own paused flag is left alone.
    if (_core && _core->parent == nullptr) {
        _core->paused = true;
    }
}

void Tween::Play()
{
    if (_core && _core->parent == nullptr) {
        _core->paused = false;
    }
}

void Tween::Kill(bool complete)
{
    if (_core) {
        _core->Kill(complete);
    }
}

void Tween::Complete()
{
    if (_core) {
        _core->Complete();
    }
}

float Tween::Duration(bool includeLoops) const
{
    if (!_core) {
        return 0.0f;
    }
    return includeLoops ? static_cast<float>(_core->FullDuration()) : _core->duration;
}

const TweenId& Tween::Id() const
{
    // Gives an empty handle something lasting to return by reference.
    static const TweenId none;
    return _core ? _core->id : none;
}

Task<bool> Tween::AwaitCompletion() const
{
    if (!_core) {
        return Task<bool>::FromResult(false);
    }
    // An ended tween will not signal again, so the answer comes from its recorded outcome.
    if (!_core->active) {
        return Task<bool>::FromResult(_core->completed);
    }
    // Made on the first await and shared by later ones; Terminate sets its result.
    if (!_core->done) {
        _core->done = std::make_unique<TaskCompletionSource<bool>>();
    }
    return _core->done->GetTask();
}

} // namespace Platform
