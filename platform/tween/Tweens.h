#pragma once

#include <functional>

#include "platform/render/Color.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"

namespace Platform {

// Making tweens, and stopping them by target or id. Only top-level tweens match a target or id;
// tweens inside a sequence go with their sequence.
class Tweens {
public:
    // From the getter's value at start to endValue over the duration (seconds).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    // Any value: the setter receives from..to.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> setter);
    // Calls back once after the delay.
    static Tween DelayedCall(float delay, std::function<void()> callback);
    static Sequence NewSequence();

    static std::size_t Kill(const void* target, bool complete = false);
    static std::size_t KillById(const TweenId& id, bool complete = false);
    static std::size_t Complete(const TweenId& id);
    static std::size_t CompleteTarget(const void* target);
    static std::size_t KillAll(bool complete = false);
    static bool IsTweening(const void* target);
};

} // namespace Platform
