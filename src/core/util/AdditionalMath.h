#pragma once

#include <cstdint>

namespace Orvane::Utils {

class AdditionalMath final {
public:
    AdditionalMath() = delete;

    // Wraps the value into [0, size) for a positive size; a zero size gives 0.
    static int Cycle(int value, int size);
    static float Cycle(float value, float size);
    static double Cycle(double value, double size);

    // Nearest multiple of roundTo, halves to even; a zero step only rounds to a whole number.
    // Results beyond the integer range are clamped.
    static int RoundToMultiplesOf(float value, int roundTo);
    static int RoundToMultiplesOf(int value, int roundTo);

    static std::uint32_t Max(std::uint32_t a, std::uint32_t b) { return a > b ? a : b; }

    // 0 when a equals b.
    static float InverseLerpUnclamped(float a, float b, float value);
};

} // namespace Orvane::Utils
