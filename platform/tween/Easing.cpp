/*
 * Turns linear progress into eased progress, without keeping any state. Evaluate picks the formula
 * by enumerator; the power eases share three helpers that differ only in the exponent, and the
 * overshoot matters to the back eases alone.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace Platform {

namespace {

float InPower(float t, int n)
{
    return std::pow(t, static_cast<float>(n));
}
float OutPower(float t, int n)
{
    // The ease-in curve turned around both axes: for n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
float InOutPower(float t, int n)
{
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5.
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot)
{
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Unset:
        // The recursion ends after one step because Default is a named ease, not Unset.
        return Evaluate(Default, t, overshoot);
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * pi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to exactly
        // 0. OutExpo has the same gap at t = 1.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) {
            return 0.0f;
        }
        if (t >= 1.0f) {
            return 1.0f;
        }
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
        // Below zero until t reaches overshoot / (overshoot + 1): with 1.70158, t = 0.5 gives
        // about -0.088. An overshoot of 0 leaves a plain cubic.
        return (overshoot + 1.0f) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutBack: {
        const float s = overshoot * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((s + 1.0f) * u - s) / 2.0f;
        }
        // Here u runs from -1 to 0; at u = -1 the result is (-1 + 2) / 2 = 0.5, where the first
        // half ends.
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
    }
    }
    // Reached only by a value that is not an enumerator, since the cases above all return.
    return t;
}

} // namespace Platform
