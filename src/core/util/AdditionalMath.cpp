/*
 * Wraps numbers into a cycle, rounds them to multiples and finds a value's relative position
 * between two ends. The float and double wraps share one template, and both rounding overloads end
 * in the same half-to-even step and clamp.
 */
#include "src/core/util/AdditionalMath.h"

#include <cmath>
#include <limits>

namespace Orvane::Utils {

namespace {

template <class Real>
Real CycleReal(Real value, Real size)
{
    if (size == 0)
        return 0;
    // fmod keeps the sign of the value: -0.5 with size 3 stays -0.5, and adding the size gives
    // 2.5. The outer fmod brings values that were already positive back below the size.
    const Real wrapped = std::fmod(std::fmod(value, size) + size, size);
    // An infinite or NaN value makes fmod return NaN, which becomes 0 here.
    return std::isnan(wrapped) ? Real(0) : wrapped;
}

int ClampToInt(double value)
{
    // NaN and the limits are handled first because converting a double that does not fit to int is
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Round half to even regardless of the current floating-point rounding mode.
float RoundHalfToEven(float value)
{
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f)
        return floor + 1;
    if (fraction < 0.5f)
        return floor;
    // Exactly half: an even floor is kept and an odd one goes up, so 2.5 gives 2, 3.5 gives 4 and
    // -1.5 gives -2.
    return std::fmod(floor, 2.0f) == 0 ? floor : floor + 1;
}

} // namespace

int AdditionalMath::Cycle(int value, int size)
{
    if (size == 0)
        return 0;
    // In 64 bits the sum cannot overflow, and the smallest int modulo -1 is well defined.
    const long long wide = size;
    return static_cast<int>(((value % wide) + wide) % wide);
}

float AdditionalMath::Cycle(float value, float size)
{
    return CycleReal(value, size);
}

double AdditionalMath::Cycle(double value, double size)
{
    return CycleReal(value, size);
}

int AdditionalMath::RoundToMultiplesOf(float value, int roundTo)
{
    if (roundTo == 0)
        return ClampToInt(RoundHalfToEven(value));
    const float steps = RoundHalfToEven(value / static_cast<float>(roundTo));
    return ClampToInt(static_cast<double>(steps) * roundTo);
}

int AdditionalMath::RoundToMultiplesOf(int value, int roundTo)
{
    return RoundToMultiplesOf(static_cast<float>(value), roundTo);
}

float AdditionalMath::InverseLerpUnclamped(float a, float b, float value)
{
    if (a == b)
        return 0;
    return (value - a) / (b - a);
}

} // namespace Orvane::Utils
