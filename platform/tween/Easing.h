#pragma once

namespace Platform {

enum class Ease {
    Unset, // takes the library default (Easing::Default)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// Easing curves over t in 0..1: each gives 0 at 0 and 1 at 1; the back curves overshoot on the way.
class Easing {
public:
    // The library default when a tween names no ease, as in common tween libraries.
    static constexpr Ease Default = Ease::OutQuad;
    static constexpr float DefaultOvershoot = 1.70158f;

    static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);
};

} // namespace Platform
