#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/tween/TweenId.h"

namespace Platform {

class Loop;

namespace detail {
class TweenCore;
}

// Runs every top-level tween. It hooks itself into the current Loop's Tweens phase when the first
// tween of that loop is made; without a loop, Update is called by hand.
class TweenManager {
public:
    static TweenManager& Instance();

    // Advances every tween to the given clock readings (seconds); each tween follows the scaled or
    // the unscaled one as it asks. A tween made since the last update counts from its creation.
    void Update(double scaledTime, double unscaledTime);

    void Add(const std::shared_ptr<detail::TweenCore>& tween);

    // Each returns how many running top-level tweens matched.
    std::size_t KillTarget(const void* target, bool complete = false);
    std::size_t KillId(const TweenId& id, bool complete = false);
    std::size_t CompleteId(const TweenId& id);
    std::size_t CompleteTarget(const void* target);
    std::size_t KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    std::size_t ActiveCount() const;

    // Drops every tween without callbacks; used when a loop goes away and by test set-up.
    void Clear();

private:
    TweenManager() = default;
    void AttachToCurrentLoop();
    template <class Match, class Action>
    std::size_t ForEachMatching(Match match, Action action);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    int _updating = 0;
    double _scaledNow = 0.0;
    double _unscaledNow = 0.0;
    Loop* _loop = nullptr;
    std::weak_ptr<void> _loopAlive;
    Subscription _phase;
};

} // namespace Platform
