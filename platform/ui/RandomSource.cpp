#include "platform/ui/RandomSource.h"

#include <cmath>
#include <numbers>

namespace Platform {

RandomSource::RandomSource() : _engine(std::random_device{}()) { }

RandomSource& RandomSource::Shared()
{
    static RandomSource shared;
    return shared;
}

float RandomSource::Value()
{
    // The engine's top 24 bits: every value is exact in a float and below 1. The standard
    // distributions are left out on purpose, since their results differ between libraries.
    return static_cast<float>(_engine() >> 8U) * (1.0f / 16777216.0f);
}

int RandomSource::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(_engine() % span));
}

Vector2 RandomSource::InsideUnitCircle()
{
    const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

} // namespace Platform
