#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace Platform {

// Tweens and callbacks on one timeline that plays, loops, eases and dies as one tween. Its ease
// applies to the timeline as a whole and is linear unless set. Build it before its first update;
// later additions are refused with a warning.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    // Adds the tween at the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Adds the tween at the start time of the last thing added, so the two play together.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Delays everything already in the sequence by the interval.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    detail::SequenceCore* Timeline() const { return static_cast<detail::SequenceCore*>(_core.get()); }
};

} // namespace Platform
