#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/render/Color.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/runtime/WeakRef.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenId.h"

namespace Platform {

enum class LoopType { Restart, Yoyo };

namespace detail {

class SequenceCore;

// The shared state behind a Tween handle. Top-level tweens are advanced by the TweenManager;
// tweens inside a sequence are moved by their sequence.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1; // negative: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = Easing::DefaultOvershoot;
    std::shared_ptr<const AnimationCurve> curve;
    bool ignoreTimeScale = false;
    TweenId id;
    const void* target = nullptr;
    bool hasLink = false;
    WeakRef<Node> link;
    // Set by bindings: false once the animated object is gone, which kills the tween unapplied.
    std::function<bool()> targetAlive;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // State.
    bool started = false;
    bool active = true;
    bool paused = false;
    bool completing = false;
    bool completed = false;
    SequenceCore* parent = nullptr;
    double elapsed = 0.0; // since creation, delay included
    double lastScaled = 0.0;
    double lastUnscaled = 0.0;
    std::unique_ptr<TaskCompletionSource<bool>> done;

    bool IsInfinite() const { return loops < 0; }
    // Length of all loops; an endless tween counts one loop (as inside a sequence).
    double FullDuration() const { return static_cast<double>(duration) * (IsInfinite() ? 1 : loops); }
    float EaseAt(float t) const { return curve ? curve->Evaluate(t) : Easing::Evaluate(ease, t, overshoot); }
    bool TargetsAlive() const { return !(hasLink && link.Expired()) && (!targetAlive || targetAlive()); }

    // Captures the start values and raises onStart, once.
    void Startup();
    // Moves to a position in 0..FullDuration (delay excluded) and applies the values there.
    virtual void GotoPosition(double position) = 0;
    // Back to the start values, for a restarting sequence.
    virtual void Rewind();

    // Top-level driving.
    void Advance(double dt);
    void Complete();
    void Kill(bool complete);
    // Ends the tween: raises onKill, settles the awaiters; completedNormally tells them how it ended.
    virtual void Terminate(bool completedNormally);
    // Drops callbacks and accessors, breaking cycles of handles captured in their own callbacks.
    virtual void ReleasePayload();

protected:
    virtual void CaptureStart() = 0;
    void Finish();
};

template <class T>
T TweenLerp(const T& from, const T& to, float t)
{
    return from + (to - from) * t;
}
template <>
inline Color TweenLerp(const Color& from, const Color& to, float t)
{
    return Color::LerpUnclamped(from, to, t);
}

// Animates one value from where it stands when the tween starts to an end value.
template <class T>
class TweenerCore final : public TweenCore {
public:
    TweenerCore(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue)
    {
        duration = seconds;
    }
    // A tween with a fixed start value; it reads nothing.
    TweenerCore(std::function<void(T)> setter, T startValue, T endValue, float seconds)
        : _setter(std::move(setter)), _start(startValue), _end(endValue)
    {
        duration = seconds;
    }

    void GotoPosition(double position) override
    {
        float t = 1.0f;
        long loop = 0;
        if (duration > 0.0f) {
            loop = static_cast<long>(position / duration);
            double local = position - static_cast<double>(loop) * duration;
            const long lastLoop = IsInfinite() ? std::numeric_limits<long>::max() : loops - 1;
            if (loop > lastLoop) {
                loop = lastLoop;
                local = duration;
            }
            t = static_cast<float>(local / duration);
        } else {
            loop = IsInfinite() ? 0 : loops - 1;
        }
        if (loopType == LoopType::Yoyo && loop % 2 == 1) {
            t = 1.0f - t;
        }
        if (_setter) {
            _setter(TweenLerp(_start, _end, EaseAt(t)));
        }
    }

    void ReleasePayload() override
    {
        TweenCore::ReleasePayload();
        _getter = nullptr;
        _setter = nullptr;
    }

protected:
    void CaptureStart() override
    {
        if (_getter) {
            _start = _getter();
        }
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end{};
};

// A timeline of tweens and callbacks that plays as one tween.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Each returns false (and changes nothing) when the sequence already started or the tween
    // cannot be nested (already started, nested elsewhere, killed).
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool InsertCallback(double at, std::function<void()> callback);
    bool AppendCallback(std::function<void()> callback);

    void GotoPosition(double position) override;
    void Rewind() override;
    void Terminate(bool completedNormally) override;
    void ReleasePayload() override;

protected:
    void CaptureStart() override { }

private:
    struct Entry {
        double start = 0.0;
        double length = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool finished = false;
    };

    bool CanEdit() const;
    bool Adopt(const std::shared_ptr<TweenCore>& tween);
    double SequenceTime(long loop, double local) const;
    void RewindChildren();
    void Segment(double from, double to);

    static constexpr double BeforeStart = -std::numeric_limits<double>::infinity();

    std::vector<Entry> _entries;
    double _lastInsertAt = 0.0;
    double _previous = BeforeStart;
    long _loop = 0;
};

} // namespace detail
} // namespace Platform
