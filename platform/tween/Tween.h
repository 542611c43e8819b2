#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/Task.h"
#include "platform/scene/Node.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenId.h"

namespace Platform {

// A handle to a running tween or sequence; copies refer to the same tween. A tween plays as soon as
// it is made: its start value is read when its delay is over, and it is removed once it completes
// or is killed. An empty handle (default-constructed) ignores every call.
//
// A tween put into a sequence is driven by that sequence: Kill, Complete and Pause on it are ignored.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) { }

    bool IsValid() const { return static_cast<bool>(_core); }
    // Not yet completed or killed.
    bool IsActive() const { return _core && _core->active; }
    bool IsPlaying() const { return IsActive() && !_core->paused; }
    bool IsComplete() const { return _core && _core->completed; }

    // Settings; call them right after making the tween, before its first update.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    Tween& SetTarget(const void* target);
    // The tween is killed (without completing) when the node is destroyed.
    Tween& SetLink(Node& node);
    // true: the tween follows unscaled time and ignores the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops the tween where it stands; with complete, first jumps to the end as Complete does.
    void Kill(bool complete = false);
    // Jumps to the end values, raises OnComplete, then ends the tween.
    void Complete();

    float Duration(bool includeLoops = true) const;
    float Delay() const { return _core ? _core->delay : 0.0f; }
    int Loops() const { return _core ? _core->loops : 0; }
    const TweenId& Id() const;
    const void* Target() const { return _core ? _core->target : nullptr; }

    // Completes with true when the tween completes and with false when it is killed first.
    Task<bool> AwaitCompletion() const;

    const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }
    friend bool operator==(const Tween& a, const Tween& b) { return a._core == b._core; }

protected:
    std::shared_ptr<detail::TweenCore> _core;
};

} // namespace Platform
