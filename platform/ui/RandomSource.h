#pragma once

#include "platform/scene/Vector2.h"

#include <cstdint>
#include <random>

namespace Platform {

// Pseudo-random numbers for effects (scattered particles, flight paths). A service may be given
// its own seeded source so that a picture comes out the same on every run; the shared one is
// seeded from the system once. Main thread only.
class RandomSource {
public:
    RandomSource();
    explicit RandomSource(std::uint32_t seed) : _engine(seed) { }

    static RandomSource& Shared();

    void Seed(std::uint32_t seed) { _engine.seed(seed); }
    // A number in [0, 1).
    float Value();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A point of the unit disc, spread evenly over its area.
    Vector2 InsideUnitCircle();

private:
    std::mt19937 _engine;
};

} // namespace Platform
